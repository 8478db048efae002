/*
 * Keeps a background picture that is either ready or still a future; image() settles the future on
 * first use, so draw() can block until decoding ends.
 */
#include "render/previewbackground.h"

#include <QPainter>
#include <QRect>

PreviewBackground::PreviewBackground(const QImage &image) : m_image(image) {}

void PreviewBackground::setImage(const QImage &image) {
    // A future left here would replace the new picture at the next image() call.
    m_pending = {};
    m_image = image;
}

void PreviewBackground::setPending(std::shared_future<QImage> image) {
    m_image = QImage();
    m_pending = std::move(image);
}

const QImage &PreviewBackground::image() const {
    if (m_pending.valid()) {
        m_image = m_pending.get();
        m_pending = {};
    }
    return m_image;
}

void PreviewBackground::draw(QPainter &painter, const QRect &target) const {
    const QImage &picture = image();
    if (picture.isNull())
        return;
    painter.drawImage(QRectF(target), picture, QRectF(picture.rect()));
}
