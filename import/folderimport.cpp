#include "import/folderimport.h"

#include "import/cameraidentity.h"
#include "import/filelocality.h"
#include "import/imageentry.h"
#include "import/metadatareader.h"
#include "optics/catalogue.h"
#include "plans/xmlwriter.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

// Code units ordered as their code points: surrogates above the rest of the BMP.
inline uint codePointRank(ushort unit)
{
    if (unit >= 0xE000)
        return unit - 0x800u;
    if (unit >= 0xD800)
        return unit + 0x2000u;
    return unit;
}

} // namespace

QString importStatus(const QString &model, const QString &focal, int images)
{
    return QStringLiteral("Create generic xml from image folder with xmp-exif data, ") + model +
           QLatin1Char(' ') + focal + QStringLiteral("mm, ") + numtext::integer(images) +
           QStringLiteral(" images");
}

QString noDataText(const QString &folder)
{
    return QStringLiteral("No valid XMP Exif data in this folder found\n\nFolder  ") + folder +
           QStringLiteral("\n\n"
                          "Could not create xml file\n"
                          "The folder must content JPG files with DJI in the picture name\n"
                          "Adobe developped RAW files as JPG files works fine");
}

QString skippedSuffix(int skipped)
{
    if (skipped <= 0)
        return QString();
    return QStringLiteral(" (") + numtext::integer(skipped) + QStringLiteral(" unreadable files skipped)");
}

QString chooserStartFolder(const AppState &s)
{
    if (!s.LASTFILE.isEmpty() && QFileInfo::exists(s.LASTFILE))
        return s.LASTFILE;
    return QDir::currentPath();
}

bool acceptChosenFolder(const QString &answer)
{
    return answer.size() > 3 && QFileInfo(answer).isDir();
}

bool keepImageName(const QString &name)
{
    const bool extension = name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".JPG")) ||
                           name.endsWith(QLatin1String(".dng")) || name.endsWith(QLatin1String(".DNG"));
    return extension && (name.contains(QLatin1String("DJI")) || name.contains(QLatin1String("PAN")));
}

bool codePointLess(const QString &a, const QString &b)
{
    const int n = qMin(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        const ushort x = a.at(i).unicode();
        const ushort y = b.at(i).unicode();
        if (x != y)
            return codePointRank(x) < codePointRank(y);
    }
    return a.size() < b.size();
}

QVector<FolderImage> sortFiles(const QString &folder, const ImageReader &read, const ImportProgress &progress,
                               bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    // Every entry counts, hidden ones and subfolders too: a subfolder with an image's name is
    // skipped later as unreadable.
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), codePointLess);
    names.erase(
        std::remove_if(names.begin(), names.end(), [](const QString &n) { return !keepImageName(n); }),
        names.end());

    const int total = names.size();
    QVector<FolderImage> images;
    images.reserve(total);
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total)) {
            if (cancelled)
                *cancelled = true;
            break;
        }
        const QString path = folder + QLatin1Char('/') + names[i];
        FolderImage image;
        image.name = names[i];
        image.metadata = read ? read(path) : readImageFile(path);
        image.date = getImageDate(image.metadata);
        images.append(std::move(image));
    }
    if (progress && images.size() == total)
        progress(total, total);

    std::stable_sort(images.begin(), images.end(), [](const FolderImage &a, const FolderImage &b) {
        return codePointLess(a.date, b.date);
    });
    return images;
}

QString importedXml(const AppState &s, const QString &model, const QString &focal, int images,
                    const QString &entries)
{
    // The writer escapes the texts it is handed; the start and end times it takes from the state,
    // and here they come from the images too.
    AppState header = s;
    header.FD = xmlEscaped(s.FD);
    header.LD = xmlEscaped(s.LD);
    return xmlheaderG(header, QString(), model, focal, images, s.COOR) + xmlfooter(entries);
}

ImportResult importFolder(AppState &s, const QString &folder, const LensControls &lens, int xoffset,
                          int yoffset, const ImportHooks &hooks)
{
    ImportResult r;
    s.LASTFILE = folder;
    s.pts.clear();
    s.pts2.clear();
    s.GRID_DIRECTION = QStringLiteral("GENERIC");
    s.XMLTEXT.clear();
    int count = 1;
    bool sync = true;
    QString model;
    QString focal;
    QString date;

    const QVector<FolderImage> images = sortFiles(folder, hooks.read, hooks.progress, &r.cancelled);
    QString entries;
    for (const FolderImage &image : images) {
        const QString path = folder + QLatin1Char('/') + image.name;
        if (!(hooks.isLocal ? hooks.isLocal(path) : isFileLocal(path))) {
            sync = false;
            break;
        }
        if (!image.metadata.readable) {
            r.skipped.append(path);
            r.problems.append(image.metadata.problem);
            continue;
        }
        if (count == 1) {
            const ExifTexts texts = getExifDNG(image.metadata);
            model = firstModelText(texts.model);
            focal = texts.focal35;
            s.FD = texts.date;
            s.KAMERA = modelName(model);
            const int row = s.KAMERA.isEmpty() ? -1 : cameraIndex(s.KAMERA);
            if (row >= 0) {
                calc(s, lens);
                r.cameraRow = row;
                if (hooks.selectCamera)
                    hooks.selectCamera(row);
                s.MAXGIMB = CAM()[row].maxGimbal;
            }
        }
        date = image.date;
        entries += xmpDNG(s, image.metadata, count, date, s.AEB);
        ++count;
    }

    if (!sync) {
        r.notSynchronized = true;
        if (hooks.warnNotSynchronized)
            hooks.warnNotSynchronized();
    }

    r.images = count - 1;
    r.model = model;
    r.focal = focal;
    if (count > 2) {
        s.LD = date;
        s.XMLFILE = s.mydocs + QLatin1Char('/') + s.KAMERA + QStringLiteral("-GENERIC-") +
                    stampText(s.clock()) + QStringLiteral(".xml");
        for (const QPointF &p : std::as_const(s.pts2))
            s.pts.append(QPointF(p.x() + xoffset, p.y() + yoffset));
        s.XMLTEXT = importedXml(s, model, focal, count - 1, entries);
        r.created = true;
        r.fontFamily = QStringLiteral("Courier New");
        r.fontSize = 10;
        r.status = importStatus(model, focal, count - 1) + skippedSuffix(r.skipped.size());
        if (hooks.setMaxGimbal)
            hooks.setMaxGimbal(s.MAXGIMB);
    } else {
        s.pts = {QPointF(0, 0)};
        r.status = QLatin1String(importtext::noDataStatus) + skippedSuffix(r.skipped.size());
        r.fontFamily = QStringLiteral("Arial");
        r.fontSize = 9;
        s.XMLTEXT = noDataText(folder);
    }
    s.GRID_DIRECTION.clear();
    return r;
}
