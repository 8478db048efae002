#pragma once

#include <QImage>

#include <future>

class QPainter;
class QRect;

// The preview's background picture (the window's grafik). Painting draws the whole picture
// scaled into the preview area.
class PreviewBackground {
  public:
    PreviewBackground() = default;
    explicit PreviewBackground(const QImage &image);

    void setImage(const QImage &image);
    // A picture still being decoded elsewhere: it is waited for when first drawn or asked for.
    void setPending(std::shared_future<QImage> image);
    const QImage &image() const;

    // The whole picture, source rectangle (0, 0, width, height), scaled into target.
    void draw(QPainter &painter, const QRect &target) const;

  private:
    mutable QImage m_image;
    mutable std::shared_future<QImage> m_pending;
};
