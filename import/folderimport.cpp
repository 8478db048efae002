#include "import/folderimport.h"

#include "import/cameraidentity.h"
#include "import/filelocality.h"
#include "import/folderlisting.h"
#include "import/imageentry.h"
#include "import/metadatareader.h"
#include "optics/catalogue.h"
#include "plans/xmlwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

QString importStatus(const QString &model, const QString &focal, int images)
{
    return QCoreApplication::translate("FolderImport", "Create generic xml from image folder with xmp-exif data, %1 "
                                                       "%2mm, %3 images")
        .arg(model, focal, numtext::integer(images));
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
    return QCoreApplication::translate("FolderImport", " (%1 unreadable files skipped)").arg(numtext::integer(skipped));
}

QString stoppedSuffix(const QString &name)
{
    if (name.isEmpty())
        return QString();
    return QCoreApplication::translate("FolderImport", " (scan stopped at %1, not on the local disk)").arg(name);
}

QString withoutAnglesSuffix(int images)
{
    if (images <= 0)
        return QString();
    return QCoreApplication::translate("FolderImport", " (%1 images without gimbal angles)").arg(numtext::integer(images));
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

QVector<FolderImage> sortFiles(const QString &folder, const ImageReader &read, const ImportProgress &progress,
                               bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    // Every entry counts, hidden ones and subfolders too: a subfolder with an image's name is
    // skipped later as unreadable.
    QVector<ListedName> names = listFolder(folder);
    std::sort(names.begin(), names.end(),
              [](const ListedName &a, const ListedName &b) { return codePointLess(a.name, b.name); });
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const ListedName &n) { return !keepImageName(n.name); }),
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
        const QString path = folder + QLatin1Char('/') + names[i].name;
        FolderImage image;
        image.name = names[i].name;
        image.notAFile = names[i].notAFile.isEmpty() ? notARegularFile(path) : names[i].notAFile;
        if (image.notAFile.isEmpty()) {
            image.metadata = read ? read(path) : readImageFile(path);
            image.date = getImageDate(image.metadata);
        } else {
            image.metadata.problem = image.notAFile;
        }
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
    header.plan.firstDate = xmlEscaped(s.plan.firstDate);
    header.plan.lastDate = xmlEscaped(s.plan.lastDate);
    return xmlheaderG(header, QString(), model, focal, images, s.plan.coordinates) + xmlfooter(entries);
}

namespace {

// What the status adds to its message: skipped files, the file that stopped the scan, and last
// the images whose angles are missing.
QString statusSuffixes(const ImportResult &r)
{
    return skippedSuffix(r.skipped.size()) +
           stoppedSuffix(r.stoppedAt.isEmpty() ? QString() : QFileInfo(r.stoppedAt).fileName()) +
           withoutAnglesSuffix(r.withoutAngles.size());
}

} // namespace

ImportResult importFolder(AppState &s, const QString &folder, const LensControls &lens,
                          const ImportHooks &hooks) {
    ImportResult r;
    s.LASTFILE = folder;
    // The window may repaint while the images are read (its progress dialog processes events),
    // so pts keeps the old plan's points until the new list is complete.
    s.plan.importPoints.clear();
    s.options.gridDirection = QStringLiteral("GENERIC");
    s.plan.xml.clear();
    int count = 1;
    bool sync = true;
    QString model;
    QString focal;
    QString date;

    const QVector<FolderImage> images = sortFiles(folder, hooks.read, hooks.progress, &r.cancelled);
    QString entries;
    for (const FolderImage &image : images) {
        const QString path = folder + QLatin1Char('/') + image.name;
        // Entries that are no files to read say nothing about the cloud: they are passed over.
        // A regular file, even an empty one, is tested: a cloud placeholder ends the scan.
        if (!image.notAFile.isEmpty()) {
            r.skipped.append(path);
            r.problems.append(image.notAFile);
            continue;
        }
        if (!(hooks.isLocal ? hooks.isLocal(path) : isFileLocal(path))) {
            sync = false;
            r.stoppedAt = path;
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
            s.plan.firstDate = texts.date;
            s.options.camera = modelName(model);
            const int row = s.options.camera.isEmpty() ? -1 : cameraIndex(s.options.camera);
            if (row >= 0) {
                calc(s, lens);
                r.cameraRow = row;
                if (hooks.selectCamera)
                    hooks.selectCamera(row);
                s.optics.maxGimbal = CAM()[row].maxGimbal;
            }
        }
        date = image.date;
        if (!hasDjiAngles(image.metadata))
            r.withoutAngles.append(path);
        entries += xmpDNG(s, image.metadata, count, date, s.options.aeb);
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
        s.plan.lastDate = date;
        s.plan.xmlFile = s.mydocs + QLatin1Char('/') + s.options.camera + QStringLiteral("-GENERIC-") +
                         stampText(s.clock()) + QStringLiteral(".xml");
        s.plan.points = s.plan.importPoints;
        s.plan.xml = importedXml(s, model, focal, count - 1, entries);
        r.created = true;
        r.fontFamily = QStringLiteral("Courier New");
        r.fontSize = 10;
        r.status = importStatus(model, focal, count - 1) + statusSuffixes(r);
        if (hooks.setMaxGimbal)
            hooks.setMaxGimbal(s.optics.maxGimbal);
    } else {
        s.plan.points = {QPointF(0, 0)};
        r.status = QLatin1String(importtext::noDataStatus) + statusSuffixes(r);
        r.fontFamily = QStringLiteral("Arial");
        r.fontSize = 9;
        s.plan.xml = noDataText(folder);
    }
    s.options.gridDirection.clear();
    return r;
}
