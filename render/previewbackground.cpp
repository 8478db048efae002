#include "render/previewbackground.h"

#include <QPainter>
#include <QRect>

PreviewBackground::PreviewBackground(const QImage &image) : m_image(image) {}

void PreviewBackground::setImage(const QImage &image) {
    m_image = image;
}

void PreviewBackground::draw(QPainter &painter, const QRect &target) const {
    if (m_image.isNull())
        return;
    painter.drawImage(QRectF(target), m_image, QRectF(m_image.rect()));
}
