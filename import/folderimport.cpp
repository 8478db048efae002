/*
 * Turns a folder of images into a plan of shots and hands that plan to the application state.
 * importFolder lists, reads and date-sorts the entries through sortFiles, then importImages folds
 * them into an ImportResult; both take the state as const. applyImport writes the result to the
 * state, and completeImportedPlan fills the plan's remaining fields from that state, so it has to
 * run after applyImport. An entry that cannot be used is recorded with its reason and passed over,
 * while a file that is not local ends the scan with the shots gathered so far.
 */
#include "import/folderimport.h"

#include "import/cameraidentity.h"
#include "import/filelocality.h"
#include "import/folderlisting.h"
#include "import/imageentry.h"
#include "import/metadatareader.h"
#include "import/parallelreading.h"
#include "optics/catalogue.h"
#include "optics/equivalentfocal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

// The three texts go in with a single arg call, so a "%3" inside a model text stays as it is
// instead of being replaced by the count.
QString importStatus(const QString &model, const QString &focal, int images) {
    return QCoreApplication::translate("FolderImport",
                                       "Create generic xml from image folder with xmp-exif data, %1 "
                                       "%2mm, %3 images")
        .arg(model, focal, numtext::integer(images));
}

QString noDataText(const QString &folder) {
    return QStringLiteral("No valid XMP Exif data in this folder found\n\nFolder  ") + folder +
           QStringLiteral("\n\n"
                          "Could not create xml file\n"
                          "The folder must content JPG files with DJI in the picture name\n"
                          "Adobe developped RAW files as JPG files works fine");
}

QString skippedSuffix(int skipped) {
    if (skipped <= 0)
        return QString();
    return QCoreApplication::translate("FolderImport", " (%1 unreadable files skipped)")
        .arg(numtext::integer(skipped));
}

QString stoppedSuffix(const QString &name) {
    if (name.isEmpty())
        return QString();
    return QCoreApplication::translate("FolderImport", " (scan stopped at %1, not on the local disk)")
        .arg(name);
}

QString withoutAnglesSuffix(int images) {
    if (images <= 0)
        return QString();
    return QCoreApplication::translate("FolderImport", " (%1 images without gimbal angles)")
        .arg(numtext::integer(images));
}

QString chooserStartFolder(const AppState &s) {
    if (!s.LASTFILE.isEmpty() && QFileInfo::exists(s.LASTFILE))
        return s.LASTFILE;
    return QDir::currentPath();
}

bool acceptChosenFolder(const QString &answer) {
    return answer.size() > 3 && QFileInfo(answer).isDir();
}

bool keepImageName(const QString &name) {
    const bool extension = name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".JPG")) ||
                           name.endsWith(QLatin1String(".dng")) || name.endsWith(QLatin1String(".DNG"));
    // "DJI_0001.JPG" passes; "DJI_0001.Jpg" and "dji_0001.jpg" do not.
    return extension && (name.contains(QLatin1String("DJI")) || name.contains(QLatin1String("PAN")));
}

QVector<ListedName> listImageNames(const QString &folder) {
    // Every entry counts, hidden ones and subfolders too: a subfolder with an image's name is
    // skipped later as unreadable.
    QVector<ListedName> names = listFolder(folder);
    // This order also settles images with equal dates, because sortByDate is stable and leaves
    // them as they were listed.
    std::sort(names.begin(), names.end(),
              [](const ListedName &a, const ListedName &b) { return codePointLess(a.name, b.name); });
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const ListedName &n) { return !keepImageName(n.name); }),
                names.end());
    return names;
}

FolderImage readFolderImage(const QString &folder, const ListedName &entry, const ImageReader &read) {
    const QString path = folder + QLatin1Char('/') + entry.name;
    FolderImage image;
    image.name = entry.name;
    // A reason found while listing stands; the file system is asked about the path only when there
    // is none.
    image.notAFile = entry.notAFile.isEmpty() ? notARegularFile(path) : entry.notAFile;
    if (image.notAFile.isEmpty()) {
        image.metadata = read ? read(path) : readImageFile(path);
        image.date = getImageDate(image.metadata);
    } else {
        image.metadata.problem = image.notAFile;
    }
    return image;
}

void sortByDate(QVector<FolderImage> &images) {
    std::stable_sort(images.begin(), images.end(), [](const FolderImage &a, const FolderImage &b) {
        // The dates are compared as texts. Exif writes them year first with fixed widths, as in
        // "2023:05:01 10:00:00", so text order is time order.
        return codePointLess(a.date, b.date);
    });
}

QVector<FolderImage> sortFiles(const QString &folder, const ImageReader &read, const ImportProgress &progress,
                               bool *cancelled, int threads) {
    const QVector<ListedName> names = listImageNames(folder);
    if (threads <= 0 && read)
        threads = 1; // a test's reader need not be safe on several threads
    // The lambda may run on several threads at once. It shares `names` by reference, which is
    // const, so indexing it does not detach the vector.
    QVector<FolderImage> images = readInOrder(
        names.size(), [&](int i) { return readFolderImage(folder, names[i], read); }, progress, cancelled,
        threads);
    sortByDate(images);
    return images;
}

namespace {

// What the status adds to its message: skipped files, the file that stopped the scan, and last
// the images whose angles are missing.
QString statusSuffixes(const ImportResult &r) {
    return skippedSuffix(r.skipped.size()) +
           stoppedSuffix(r.stoppedAt.isEmpty() ? QString() : QFileInfo(r.stoppedAt).fileName()) +
           withoutAnglesSuffix(r.withoutAngles.size());
}

} // namespace

// With a fixed lens of 28 mm in the catalogue, images at 27 mm keep the catalogue's angles (1 is
// not more than 1), while one image at 26 mm is enough to switch the whole import to the images'
// own.
bool takesImageAngles(const CameraRecord *camera, const QVector<std::optional<AnglesOfView>> &angles) {
    const bool anyAngles =
        std::any_of(angles.begin(), angles.end(), [](const auto &a) { return a.has_value(); });
    if (!anyAngles)
        return false;
    // The null test comes first because the other two read the camera's code.
    if (!camera || usesZoomSlider(camera->code) || usesFocalList(camera->code))
        return true;
    return std::any_of(angles.begin(), angles.end(), [camera](const auto &a) {
        return a && std::abs(a->focal35 - camera->focal35) > catalogueFocalTolerance;
    });
}

ImportResult importFolder(const AppState &s, const QString &folder, const ImportHooks &hooks) {
    bool cancelled = false;
    const QVector<FolderImage> images =
        sortFiles(folder, hooks.read, hooks.progress, &cancelled, hooks.threads);
    return importImages(s, folder, images, hooks, cancelled);
}

ImportResult importImages(const AppState &s, const QString &folder, const QVector<FolderImage> &images,
                          const ImportHooks &hooks, bool cancelled) {
    ImportResult r;
    r.cancelled = cancelled;
    // The number the next shot will get, so the shots taken so far are count - 1. Skipped entries
    // do not advance it, which keeps the numbering without gaps.
    int count = 1;
    bool sync = true;
    QString date;
    QVector<GeoPosition> positions;
    QVector<std::optional<AnglesOfView>> angles; // per shot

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
            // The shots before this file are kept: if the third of five images is not local, count
            // is 3 and a plan of two shots is still made.
            break;
        }
        if (!image.metadata.readable) {
            r.skipped.append(path);
            r.problems.append(image.metadata.problem);
            continue;
        }
        const QString outOfRange = valuesOutOfRange(imageValues(image.metadata));
        if (!outOfRange.isEmpty()) {
            r.skipped.append(path);
            r.problems.append(outOfRange);
            continue;
        }
        // True for the first image that passes the checks above, which need not be the first in
        // `images`. Its camera row then serves the angles of every later shot.
        if (count == 1) {
            const ExifTexts texts = getExifDNG(image.metadata);
            r.cameraSeen = true;
            r.model = firstModelText(texts.model);
            r.focal = texts.focal35;
            r.firstDate = texts.date;
            r.camera = modelName(r.model);
            r.cameraRow = r.camera.isEmpty() ? -1 : cameraIndex(r.camera);
            if (r.cameraRow >= 0)
                r.maxGimbal = CAM()[r.cameraRow].maxGimbal;
        }
        // Appended once for each shot, even when empty, so that angles[i] and plan.shots[i] belong
        // to the same image. A `continue` between here and the shot's append would shift them
        // apart.
        angles.append(anglesOfImage(image.metadata, cameraAt(r.cameraRow)));
        date = image.date;
        if (!hasDjiAngles(image.metadata))
            r.withoutAngles.append(path);
        ImportedEntry entry = importedEntry(r.camera, image.metadata, count, date, s.options.aeb);
        entry.shot.fileName = image.name;
        r.plan.shots.append(entry.shot);
        // Overwritten by each shot, so the last one's text remains, whereas `positions` gathers
        // those that have a position for the mean.
        r.coordinates = entry.coordinates;
        if (entry.position)
            positions.append(*entry.position);
        ++count;
    }

    if (!sync) {
        r.notSynchronized = true;
        if (hooks.warnNotSynchronized)
            hooks.warnNotSynchronized();
    }

    r.images = count - 1;
    // count is one ahead, so this asks for at least two shots.
    if (count > 2) {
        r.created = true;
        r.lastDate = date;
        r.plan.kind = Plan::Kind::Import;
        r.plan.model = r.model;
        r.plan.lens = r.focal;
        r.plan.position = meanPosition(positions);
        // The images' own angles where the catalogue does not know the lens they were taken with.
        if (takesImageAngles(cameraAt(r.cameraRow), angles)) {
            for (int i = 0; i < angles.size(); ++i) {
                // A shot whose image gives no focal length gets an empty value here; the plan's
                // own imageAngles takes the first one present.
                r.plan.shots[i].angles = angles[i];
                if (angles[i] && !r.plan.imageAngles)
                    r.plan.imageAngles = angles[i];
            }
        }
        r.xmlFile = s.mydocs + QLatin1Char('/') + r.camera + QStringLiteral("-GENERIC-") +
                    stampText(s.clock()) + QStringLiteral(".xml");
        r.status = importStatus(r.model, r.focal, count - 1) + statusSuffixes(r);
    } else {
        // Drops a single shot that may have been gathered. The camera, date and coordinates stay
        // in the result, and applyImport still uses them.
        r.plan = Plan();
        r.status = QLatin1String(importtext::noDataStatus) + statusSuffixes(r);
        r.paneText = noDataText(folder);
    }
    return r;
}

void applyImport(AppState &s, const QString &folder, const ImportResult &result, const LensControls &lens) {
    s.LASTFILE = folder;
    // Tested apart from `created`: one readable image makes no plan but still sets the camera, the
    // first date and the place.
    if (result.cameraSeen) {
        s.shoot.firstDate = result.firstDate;
        s.options.camera = result.camera;
        if (result.cameraRow >= 0) {
            calc(s, lens);
            // Set after calc, so the value left in the optics is the import's. Without a catalogue
            // row the optics stay as they were.
            s.optics.maxGimbal = result.maxGimbal;
        }
        s.shoot.coordinates = result.coordinates;
    }
    if (result.created) {
        s.shoot.lastDate = result.lastDate;
        s.files.xml = result.xmlFile;
        s.plan = result.plan;
        s.planOnMap = true;
        s.planInTextPane = true;
    } else {
        s.plan = Plan();
        s.planOnMap = false;
        s.planInTextPane = false;
    }
    // Cleared whether or not a plan was made; completeImportedPlan puts "GENERIC" into the plan's
    // copy of the options only.
    s.options.gridDirection.clear();
}

void completeImportedPlan(AppState &s, const ImportResult &result) {
    if (!result.created)
        return;
    Plan &plan = s.plan;
    plan.options = s.options;
    // Has to follow the copy of the options, which would overwrite it with the state's empty
    // pattern.
    plan.options.gridDirection = QStringLiteral("GENERIC");
    plan.optics = s.optics;
    plan.platform = s.SYSTEM;
    // These come from s.shoot, where applyImport put the dates and place of this import; called
    // before it, the plan would carry the previous ones.
    plan.firstDate = s.shoot.firstDate;
    plan.lastDate = s.shoot.lastDate;
    plan.coordinates = s.shoot.coordinates;
}
