/*
 * Draws the preview by passing the state and a paint context to paintPreview. The state is kept as
 * a pointer, so it must outlive the widget.
 */
#include "shell/previewwidget.h"

#include <QPainter>

PreviewWidget::PreviewWidget(QWidget *parent) : QWidget(parent) {
    m_context.xoffset = 0;
    m_context.yoffset = 0;
    m_context.pen = QPen(QColor(0, 0, 0), 1);
    m_context.brush = QBrush(QColor(141, 180, 226, 100));
    // The controls around the map take the clicks; the preview only shows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

PreviewWidget::PreviewWidget(const AppState &state, QWidget *parent) : PreviewWidget(parent) {
    m_state = &state;
}

void PreviewWidget::paintEvent(QPaintEvent *) {
    if (!m_state)
        return;
    // Taken anew at each paint, so the drawing follows a resize.
    m_context.area = size();
    QPainter painter(this);
    paintPreview(painter, *m_state, m_context);
}
