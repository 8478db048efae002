#pragma once

#include <QImage>

class QPainter;
class QRect;

// The preview's background picture (the window's grafik). Painting draws the whole picture
// scaled into the preview area.
class PreviewBackground {
  public:
    PreviewBackground() = default;
    explicit PreviewBackground(const QImage &image);

    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }

    // The whole picture, source rectangle (0, 0, width, height), scaled into target.
    void draw(QPainter &painter, const QRect &target) const;

  private:
    QImage m_image;
};
