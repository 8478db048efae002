#include "preview/panoloader.h"

#include <QImageReader>
#include <QSize>

#include <optional>

namespace {

PanoLoadResult refuse(PanoLoadResult::Status status, const QString &text) {
    PanoLoadResult r;
    r.status = status;
    r.title = QStringLiteral("Warning");
    r.text = text;
    return r;
}

// The width test comes first: a too-wide picture gets the size warning whatever its ratio.
// With the ratio, the width limit bounds the height as well.
std::optional<PanoLoadResult> checkSize(const QSize &size) {
    if (size.width() > kMaxPanoWidth)
        return refuse(PanoLoadResult::Status::TooBig,
                      QStringLiteral("Picture is to big! <p> maximum size is 7500x3750 </p>"));
    if (size.width() != 2 * size.height())
        return refuse(PanoLoadResult::Status::NotTwoToOne,
                      QStringLiteral("Picture ratio is not 2:1 <p> this is not a panorama </p>"));
    return std::nullopt;
}

PanoLoadResult unreadable() {
    return refuse(PanoLoadResult::Status::Unreadable,
                  QStringLiteral("Picture could not be read <p> the background is unchanged </p>"));
}

} // namespace

PanoLoadResult loadPano(const QString &path) {
    QImageReader reader(path);
    // The content decides the format, not the file name's extension.
    reader.setDecideFormatFromContent(true);

    const QSize headerSize = reader.size();
    if (headerSize.isValid()) {
        if (auto refused = checkSize(headerSize))
            return *refused;
    } else if (!reader.canRead()) {
        return unreadable();
    }
    // A format whose header does not tell the size is decoded first and checked after.

    QImage image = reader.read();
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return unreadable();
    if (auto refused = checkSize(image.size()))
        return *refused;

    PanoLoadResult r;
    r.status = PanoLoadResult::Status::Accepted;
    r.image = image;
    return r;
}
