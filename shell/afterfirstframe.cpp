#include "shell/afterfirstframe.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace {

class FirstFrameWatch : public QObject {
  public:
    FirstFrameWatch(QWidget *window, std::function<void()> work) : QObject(window), m_work(std::move(work)) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint)
            return false;
        watched->removeEventFilter(this);
        // The children paint after the window in the same pass, and the frame goes to the screen
        // at its end: the work waits for the event loop.
        QTimer::singleShot(0, parent(), std::move(m_work));
        deleteLater();
        return false;
    }

  private:
    std::function<void()> m_work;
};

} // namespace

void afterFirstFrame(QWidget *window, std::function<void()> work) {
    window->installEventFilter(new FirstFrameWatch(window, std::move(work)));
}
