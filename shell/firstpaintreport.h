#pragma once

#include <QObject>

class QWidget;

// For the start-up benchmark (bench/startup): when the environment variable
// ORBISK_EXIT_AFTER_FIRST_PAINT is set, the window's first frame ends the program, which first
// prints "first-paint-ns N" on standard output, N being the monotonic clock in nanoseconds once
// that frame is painted. Without the variable nothing is installed.
class FirstPaintReport : public QObject {
    Q_OBJECT
  public:
    static constexpr char variable[] = "ORBISK_EXIT_AFTER_FIRST_PAINT";
    static void installIfAsked(QWidget *window);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    using QObject::QObject;
    bool m_seen = false;
};
