/*
 * Looks up an image's metadata texts by their exiv2 keys and builds the DJI ones; an absent key
 * gives an empty string, so callers see a missing tag and an empty one alike.
 */
#include "import/imagemetadata.h"

QString checkKey(const MetadataMap &map, const QString &key) {
    return map.value(key);
}

QString metakey::djiKey(const char *set, const char *property) {
    return QLatin1String("Xmp.") + QLatin1String(set) + QLatin1Char('.') + QLatin1String(property);
}

ExifTexts getExifDNG(const ImageMetadata &image) {
    return {checkKey(image.exif, QLatin1String(metakey::model)),
            checkKey(image.exif, QLatin1String(metakey::focal35)),
            checkKey(image.exif, QLatin1String(metakey::dateTime))};
}

QString getImageDate(const ImageMetadata &image) {
    return checkKey(image.exif, QLatin1String(metakey::dateTime));
}
