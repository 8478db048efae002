#include "shell/previewwidget.h"

#include <QPainter>

PreviewWidget::PreviewWidget(const AppState &state, QWidget *parent) : QWidget(parent), m_state(state) {
    m_context.xoffset = 0;
    m_context.yoffset = 0;
    m_context.pen = QPen(QColor(0, 0, 0), 1);
    m_context.brush = QBrush(QColor(141, 180, 226, 100));
    // The controls around the map take the clicks; the preview only shows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PreviewWidget::paintEvent(QPaintEvent *) {
    m_context.area = size();
    QPainter painter(this);
    paintPreview(painter, m_state, m_context);
}
