#pragma once

#include "render/previewpainter.h"

#include <QWidget>

class PreviewBackground;
struct AppState;

// The sphere preview as a widget of its own: it maps the plan's points, kept in degrees, to its
// own pixels (width / 360 per degree) and paints background, grid, footprints, numbers, path and
// lens lines over its whole area. It only reads the state. The window's form places it (a
// promoted widget) and the window hands it the state; until then it paints nothing.
class PreviewWidget : public QWidget {
    Q_OBJECT
  public:
    explicit PreviewWidget(QWidget *parent = nullptr);
    explicit PreviewWidget(const AppState &state, QWidget *parent = nullptr);

    void setState(const AppState *state) { m_state = state; }
    void setBackground(const PreviewBackground *background) { m_context.background = background; }
    const PreviewBackground *background() const { return m_context.background; }
    // Added to every font size of the preview, as the window adds it to its own.
    void setFontStep(int fs) { m_context.fs = fs; }
    // Coverage gaps in the widget's pixels; nullptr shows none. The path must outlive the paint.
    void setGaps(const QPainterPath *gaps) { m_context.gaps = gaps; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    const AppState *m_state = nullptr;
    PreviewContext m_context;
};
