/*
 * Walks a folder tree, reads the images found there and sorts them into panoramas, mapping runs,
 * bursts and single pictures. readCard() drives it: openFolder() and walkFolder() fill a Walk with
 * folders and image entries, readInOrder() reads those entries, and the results are cut into
 * sequences of folders that carry on from one another. Each sequence goes to groupSequence(),
 * which splits it by camera, orders it with timeOrder() and turns the groups into CardPanorama
 * values through makePanorama(). Entries are tied to their folder by index, and the grouping
 * relies on a folder's entries lying side by side in walk order.
 */
#include "import/cardimport.h"

#include "import/cameraidentity.h"
#include "import/filelocality.h"
#include "import/folderlisting.h"
#include "import/imageentry.h"
#include "import/metadatareader.h"
#include "import/parallelreading.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <numeric>
#include <set>
#include <utility>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace {

// A folder of the card and whether it is one of DJI's panorama mode.
struct CardFolder {
    QString path;
    bool panoramaFolder = false;
};

// An image to read: its folder (an index into the folders) and its entry there.
struct CardEntry {
    // An index stays valid while the walk appends further folders; a reference into the vector
    // would not.
    int folder = 0;
    ListedName entry;
};

// The state one walk shares through its recursion. A folder has to pass openFolder() before
// walkFolder() lists it, since that is where the seen sets are filled.
struct Walk {
    QVector<CardFolder> folders;
    QVector<CardEntry> entries;
    QVector<CardFile> skipped;
    std::set<std::pair<quint64, quint64>> seen; // (device, inode) of the folders listed
    QSet<QString> seenPaths;                    // their canonical paths, where there are no inodes
    const std::atomic_bool *cancel = nullptr;   // stops the walk when set
};

// Why a folder cannot be listed, or "" when it can. Marks it as seen; `seenAlready` is set for a
// folder listed before (a link back up the tree, or two links to one folder).
QString openFolder(Walk &walk, const QString &path, bool *seenAlready) {
    *seenAlready = false;
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // stat follows links, so a link and its target give the same device and inode and count as one
    // folder.
    if (::stat(native.constData(), &st) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // Inserted before the folder is opened, so a folder that cannot be read is also known from
    // then on: a second link to it is reported as seen already, not as unreadable a second time.
    if (!walk.seen.insert({quint64(st.st_dev), quint64(st.st_ino)}).second) {
        *seenAlready = true;
        return QString();
    }
    // Opened just to learn whether it can be listed. A plain file passes the stat above and is
    // turned down here with the system's own message.
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::closedir(dir);
#else
    const QFileInfo info(path);
    if (!info.isDir() || !info.isReadable())
        return QStringLiteral("not a readable folder");
    // The canonical path has its links resolved, which makes it stand in for the inode pair here.
    const QString canonical = info.canonicalFilePath();
    if (walk.seenPaths.contains(canonical)) {
        *seenAlready = true;
        return QString();
    }
    walk.seenPaths.insert(canonical);
#endif
    return QString();
}

// Follows links, so a link to a folder is walked like a folder. A name that cannot be examined,
// such as a broken link, counts as no folder and goes on to the image name test.
bool isFolder(const QString &path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
#else
    return QFileInfo(path).isDir();
#endif
}

// Lists `path` and the folders below it, depth first: a folder's images come before its subfolders.
void walkFolder(Walk &walk, const QString &path, bool panoramaFolder) {
    // Checked on entry to each folder, so a stop lets the folder being listed finish and keeps the
    // entries gathered so far.
    if (walk.cancel && walk.cancel->load())
        return;
    // Taken before the append, so it is the position this folder is about to get.
    const int index = walk.folders.size();
    walk.folders.append({path, panoramaFolder});
    QVector<ListedName> names = listFolder(path);
    // Sorted names make the walk independent of the order the file system lists them in, and put
    // 100MEDIA before 101MEDIA, the order carriesOn() expects.
    std::sort(names.begin(), names.end(),
              [](const ListedName &a, const ListedName &b) { return codePointLess(a.name, b.name); });
    // Subfolders are held back until this folder's own names are done. Descending at once would
    // put their entries between this folder's, and readCard() takes a folder's entries as one
    // unbroken stretch.
    QStringList subfolders;
    for (const ListedName &n : names) {
        const QString child = path + QLatin1Char('/') + n.name;
        if (!n.notAFile.isEmpty()) {
            if (keepImageName(n.name))
                walk.entries.append({index, n}); // named among the skipped files by the import
            else
                walk.skipped.append({child, n.notAFile});
        } else if (isFolder(child)) {
            subfolders.append(n.name);
        } else if (keepImageName(n.name)) {
            walk.entries.append({index, n});
        }
    }
    // The flag is meant for the direct children: in PANORAMA/100_0001 the folder 100_0001 gets it,
    // while images lying in PANORAMA itself and folders below 100_0001 do not.
    const bool inPanoramaFolder =
        QFileInfo(path).fileName().compare(QLatin1String("PANORAMA"), Qt::CaseInsensitive) == 0;
    for (const QString &name : subfolders) {
        const QString child = path + QLatin1Char('/') + name;
        bool seenAlready = false;
        const QString problem = openFolder(walk, child, &seenAlready);
        if (seenAlready)
            walk.skipped.append({child, QStringLiteral("a link to a folder read already")});
        else if (!problem.isEmpty())
            walk.skipped.append({child, QStringLiteral("folder cannot be read: ") + problem});
        else
            walkFolder(walk, child, inPanoramaFolder);
    }
}

// The reader of the card: empty files and cloud placeholders are named, not read (reading a
// placeholder would download it).
ImageMetadata readCardFile(const QString &path) {
    if (isFileLocal(path))
        return readImageFile(path);
    ImageMetadata m;
    // isFileLocal() turns down both kinds of file, so the size tells them apart: zero bytes means
    // empty, anything else a placeholder.
    m.problem = QFileInfo(path).size() == 0 ? QStringLiteral("empty file")
                                            : QStringLiteral("not on the local disk (a cloud placeholder)");
    return m;
}

// Takes the images by value because it reorders them. The times and the model are read off after
// the sort, so they depend on it.
CardPanorama makePanorama(GroupKind kind, const QString &folder, bool panoramaFolder,
                          QVector<FolderImage> images) {
    CardPanorama p;
    p.kind = kind;
    p.folder = folder;
    p.panoramaFolder = panoramaFolder;
    sortByDate(images);
    QVector<GeoPosition> positions;
    for (const FolderImage &image : images) {
        if (captureSeconds(image.date)) {
            // The first dated picture sets firstTime once and each dated one overwrites lastTime,
            // so undated pictures at either end leave the span alone.
            if (p.firstTime.isEmpty())
                p.firstTime = image.date;
            p.lastTime = image.date;
        } else {
            p.undated.append(image.name);
        }
        if (!hasDjiAngles(image.metadata))
            ++p.withoutAngles;
        // Built for its position alone; the empty name, the number 1 and the flag play no part in
        // what is kept.
        const ImportedEntry entry = importedEntry(QString(), image.metadata, 1, image.date, false);
        if (entry.position && isKnownPosition(*entry.position))
            positions.append(*entry.position);
    }
    if (!images.isEmpty())
        p.model = firstModelText(getExifDNG(images.first().metadata).model);
    p.position = meanPosition(positions);
    // The move comes last, as the model above is still read from images.
    p.images = std::move(images);
    return p;
}

// A readable image of a shooting sequence and the folder it lies in.
struct SequenceImage {
    int folder = 0;
    FolderImage image;
};

// Whether `next` carries on the numbered folder `previous` as a camera does when one fills up:
// siblings named like 100MEDIA and 101MEDIA.
bool carriesOn(const CardFolder &previous, const CardFolder &next) {
    // A panorama mode folder holds a shoot of its own, so it neither continues a sequence nor is
    // continued.
    if (previous.panoramaFolder || next.panoramaFolder)
        return false;
    const QFileInfo a(previous.path), b(next.path);
    if (a.path() != b.path())
        return false;
    // Three digits exactly, then letters or underscores. 100MEDIA to 101MEDIA carries on; 100MEDIA
    // to 102MEDIA does not, nor does 100MEDIA to 101OTHER, and 999MEDIA has no successor because
    // 1000MEDIA fails the pattern.
    static const QRegularExpression numbered(QStringLiteral("^([0-9]{3})([A-Za-z_]+)$"));
    const QRegularExpressionMatch ma = numbered.match(a.fileName()), mb = numbered.match(b.fileName());
    return ma.hasMatch() && mb.hasMatch() && ma.captured(2) == mb.captured(2) &&
           mb.captured(1).toInt() == ma.captured(1).toInt() + 1;
}

// One camera's pictures of a sequence in the order grouping takes them: by time, an undated one
// beside its neighbours in file order (the previous dated one, or the next when none comes
// before it).
QVector<int> timeOrder(const QVector<SequenceImage> &readable, const QVector<int> &camera,
                       QVector<GroupedPicture> *pictures) {
    // `camera` holds indices into `readable`. On return, picture k of `pictures` belongs to the
    // k-th returned index, which is how the caller gets from a grouped picture back to its image.
    pictures->clear();
    for (int index : camera) {
        const ImageMetadata &m = readable[index].image.metadata;
        GroupedPicture p;
        p.time = captureSeconds(readable[index].image.date);
        const std::optional<GeoPosition> at = importedEntry(QString(), m, 1, QString(), false).position;
        if (at && isKnownPosition(*at))
            p.position = at;
        // The yaw is taken out with value(), so the angles have to be known to exist first.
        if (hasDjiAngles(m))
            p.heading = imageValues(m).gimbalYaw.value();
        pictures->append(p);
    }
    // First pass, forwards: an undated picture takes the time of the last dated one before it.
    // Undated, 10:00, undated, 10:05 becomes undated, 10:00, 10:00, 10:05.
    std::optional<qint64> last;
    for (GroupedPicture &p : *pictures) {
        if (p.time)
            last = p.time;
        else
            p.time = last;
    }
    // Second pass, backwards, for the undated pictures at the start that the first pass could not
    // fill: the example becomes 10:00, 10:00, 10:00, 10:05. The original date is asked again
    // because a filled-in time looks like a real one by now.
    std::optional<qint64> following;
    for (int i = pictures->size() - 1; i >= 0; --i) {
        if (captureSeconds(readable[camera[i]].image.date))
            following = (*pictures)[i].time;
        if (!(*pictures)[i].time)
            (*pictures)[i].time = following;
    }
    QVector<int> order(camera.size());
    std::iota(order.begin(), order.end(), 0);
    // Stability keeps pictures of equal time in file order, which is what holds an undated one
    // beside its neighbour. When no picture is dated, each compares as 0 and the file order
    // stands.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return (*pictures)[a].time.value_or(0) < (*pictures)[b].time.value_or(0);
    });
    QVector<GroupedPicture> sorted;
    QVector<int> indices;
    for (int i : order) {
        sorted.append((*pictures)[i]);
        indices.append(camera[i]);
    }
    *pictures = sorted;
    return indices;
}

// Groups one sequence's readable images (in folder and name order) into panoramas, mapping
// runs, bursts and single pictures.
void groupSequence(const QVector<CardFolder> &folders, const QVector<SequenceImage> &readable,
                   const CardOptions &options, CardReading &out) {
    if (readable.isEmpty())
        return;
    QVector<PictureGroup> groups;
    // Looking at the first image is enough: carriesOn() refuses panorama folders, so such a
    // sequence comes from one folder. Its pictures form one group whatever their times, positions
    // or models say.
    if (folders[readable.first().folder].panoramaFolder) {
        PictureGroup all{GroupKind::Panorama, QVector<int>(readable.size())};
        std::iota(all.pictures.begin(), all.pictures.end(), 0);
        // Too few pictures turn the whole folder into singles, which are listed with a reason
        // further down.
        if (all.pictures.size() < options.minimumPictures)
            all.kind = GroupKind::Single;
        groups.append(all);
    } else {
        // By camera first (in order of appearance), so that two cameras' interleaved pictures
        // stay apart; then by time and place.
        QStringList models;
        QVector<QVector<int>> byCamera;
        for (int i = 0; i < readable.size(); ++i) {
            const QString model = getExifDNG(readable[i].image.metadata).model;
            int camera = models.indexOf(model);
            if (camera < 0) {
                camera = models.size();
                models.append(model);
                byCamera.append(QVector<int>());
            }
            byCamera[camera].append(i);
        }
        // Binds to the GroupingRules part of the options without copying it.
        const GroupingRules &rules = options;
        for (const QVector<int> &camera : byCamera) {
            QVector<GroupedPicture> pictures;
            const QVector<int> indices = timeOrder(readable, camera, &pictures);
            for (PictureGroup group : groupPictures(pictures, rules)) {
                // groupPictures() numbers the pictures by their place in the time-ordered list;
                // this turns the numbers back into indices into `readable`.
                for (int &i : group.pictures)
                    i = indices[i];
                groups.append(group);
            }
        }
    }

    QVector<CardPanorama> found;
    for (PictureGroup group : groups) {
        // Also makes first() the picture from the earliest folder, which the folder and the
        // panorama flag below are taken from.
        std::sort(group.pictures.begin(), group.pictures.end()); // folder and name order
        if (group.kind == GroupKind::Single) {
            const QString reason =
                QStringLiteral("one of %1 pictures taken together; a panorama has at least %2")
                    .arg(group.pictures.size())
                    .arg(options.minimumPictures);
            for (int i : group.pictures)
                out.singles.append(
                    {folders[readable[i].folder].path + QLatin1Char('/') + readable[i].image.name, reason});
            continue;
        }
        const int first = readable[group.pictures.first()].folder;
        const bool oneFolder = std::all_of(group.pictures.begin(), group.pictures.end(),
                                           [&](int i) { return readable[i].folder == first; });
        // Folders in one sequence are siblings, so the parent of the first is the parent of them
        // all.
        const QString folder = oneFolder ? folders[first].path : QFileInfo(folders[first].path).path();
        QVector<FolderImage> images;
        images.reserve(group.pictures.size());
        for (int i : group.pictures) {
            images.append(readable[i].image);
            // With the parent as folder, the name has to carry the subfolder, so that folder,
            // slash and name still lead to the file. It also keeps apart a DJI_0001.JPG in
            // 100MEDIA and another in 101MEDIA.
            if (!oneFolder)
                images.last().name = QFileInfo(folders[readable[i].folder].path).fileName() +
                                     QLatin1Char('/') + images.last().name;
        }
        found.append(makePanorama(group.kind, folder, folders[first].panoramaFolder, std::move(images)));
    }
    // The fixed-width date text sorts as time does, and groups without a time have an empty text
    // and come first. The sort covers this sequence alone, so the card's list stays in folder
    // order.
    std::stable_sort(found.begin(), found.end(), [](const CardPanorama &a, const CardPanorama &b) {
        return codePointLess(a.firstTime, b.firstTime);
    });
    // Singles were taken out above, so whatever is not a panorama here is a mapping run or a
    // burst.
    for (CardPanorama &p : found)
        (p.kind == GroupKind::Panorama ? out.panoramas : out.runs).append(std::move(p));
}

} // namespace

// Pictures from 10:15:02 to 10:16:32 on one day give 90.
qint64 CardPanorama::spanSeconds() const {
    const std::optional<qint64> first = captureSeconds(firstTime);
    const std::optional<qint64> last = captureSeconds(lastTime);
    return first && last ? *last - *first : 0;
}

std::optional<qint64> captureSeconds(const QString &date) {
    // Read by hand: QDateTime's parser costs as much as reading the image's metadata.
    if (date.size() != 19)
        return std::nullopt;
    // Gives -1 when a character is not an ASCII digit, which the range checks below turn down
    // along with real values out of range.
    const auto number = [&date](int from, int digits) {
        int value = 0;
        for (int i = from; i < from + digits; ++i) {
            const ushort c = date[i].unicode();
            if (c < '0' || c > '9')
                return -1;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    for (const int at : {4, 7})
        if (date[at] != QLatin1Char(':'))
            return std::nullopt;
    if (date[10] != QLatin1Char(' ') || date[13] != QLatin1Char(':') || date[16] != QLatin1Char(':'))
        return std::nullopt;
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    // A date of all zeros, as in "0000:00:00 00:00:00", fails here on its month. A second of 60 is
    // refused too.
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // 2000 is a leap year, 2100 is not, so "2026:02:29" is refused by the day test below.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int monthDays[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > monthDays[month - 1])
        return std::nullopt;
    // Days since 1970-01-01 of the civil date (March-based years, so that leap days come last).
    const int y = year - (month <= 2 ? 1 : 0);
    // The calendar repeats every 400 years, or 146097 days. For 2026:05:01, era is 5, yearOfEra
    // 26, dayOfYear 61 (1 March is 0) and dayOfEra 9557, so days is 730485 + 9557 - 719468 =
    // 20574.
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const qint64 days = qint64(era) * 146097 + dayOfEra - 719468;
    // days is 64 bits wide, which carries the product past the range of int: 20574 days and
    // 10:15:02 give 1777630502.
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

double distanceMetres(const GeoPosition &a, const GeoPosition &b) {
    constexpr double radius = 6371008.8; // the earth's mean radius
    constexpr double toRadians = 3.14159265358979323846 / 180;
    const double dLat = (b.latitude - a.latitude) * toRadians;
    const double dLon = (b.longitude - a.longitude) * toRadians;
    // The haversine formula, which stays accurate for the short distances between neighbouring
    // pictures. One degree of latitude comes to about 111195 metres.
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(a.latitude * toRadians) *
                                                                   std::cos(b.latitude * toRadians) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push the root just above 1 for points on opposite sides of the earth, where
    // asin would give NaN.
    return 2 * radius * std::asin(std::min(1.0, std::sqrt(h)));
}

QString panoramaStem(const QString &date, const QString &model) {
    QString camera;
    // Spaces, NULs, slashes and underscores are among what is dropped, so "FC 3582" becomes
    // "FC3582".
    for (const QChar c : model)
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
            camera += c;
    if (camera.isEmpty())
        camera = QStringLiteral("camera");
    const std::optional<qint64> seconds = captureSeconds(date);
    // captureSeconds() counts in UTC, so formatting in UTC gives back the digits the camera wrote;
    // a local zone would shift the hour.
    const QString time = seconds ? QDateTime::fromSecsSinceEpoch(*seconds, QTimeZone::utc())
                                       .toString(QStringLiteral("yyyy-MM-dd_HHmmss"))
                                 : QStringLiteral("undated");
    return time + QLatin1Char('_') + camera;
}

CardReading readCard(const QString &root, const CardOptions &options, const CardProgress &progress,
                     const std::atomic_bool *cancel) {
    CardReading out;
    out.root = root;
    Walk walk;
    walk.cancel = cancel;
    bool seenAlready = false;
    // Opening the root through openFolder() also marks it as seen, so a link further down that
    // leads back to it is not followed.
    const QString problem = openFolder(walk, root, &seenAlready);
    if (!problem.isEmpty()) {
        out.skipped.append({root, QStringLiteral("folder cannot be read: ") + problem});
        return out;
    }
    walkFolder(walk, root, false);

    const ImageReader read = options.read ? options.read : ImageReader(readCardFile);
    // A thread count given by the caller wins. Otherwise a reader of the caller's own gets one
    // thread, and 0 leaves the number to the reading.
    const int threads = options.threads > 0 ? options.threads : options.read ? 1 : 0;
    // Folds the cancel flag into the progress answer, so both ways of stopping reach readInOrder()
    // as one false. Once the flag is set, the caller's progress is not called.
    const ImportProgress step = [&](int done, int total) {
        if (cancel && cancel->load())
            return false;
        return progress ? progress(done, total) : true;
    };
    const QVector<FolderImage> images = readInOrder(
        walk.entries.size(),
        [&](int i) {
            const CardEntry &e = walk.entries[i];
            return readFolderImage(walk.folders[e.folder].path, e.entry, read);
        },
        step, &out.cancelled, threads);

    out.skipped += walk.skipped;
    QVector<SequenceImage> sequence;
    int lastFolder = -1;
    int i = 0;
    // Image i belongs to entry i. A stopped reading gives fewer images than entries, so the loops
    // are bounded by the images. Each turn of the outer loop takes one whole folder.
    while (i < images.size()) {
        const int folder = walk.entries[i].folder;
        // A folder that does not carry on from the last one closes the sequence: 100MEDIA and
        // 101MEDIA are grouped together, and 103MEDIA after them starts afresh.
        if (lastFolder >= 0 && !carriesOn(walk.folders[lastFolder], walk.folders[folder])) {
            groupSequence(walk.folders, sequence, options, out);
            sequence.clear();
        }
        bool anyReadable = false;
        for (; i < images.size() && walk.entries[i].folder == folder; ++i) {
            const FolderImage &image = images[i];
            const QString path = walk.folders[folder].path + QLatin1Char('/') + image.name;
            if (!image.notAFile.isEmpty()) {
                out.skipped.append({path, image.notAFile});
            } else if (!image.metadata.readable) {
                out.skipped.append({path, image.metadata.problem});
            } else if (const QString why = valuesOutOfRange(imageValues(image.metadata)); !why.isEmpty()) {
                out.skipped.append({path, why});
            } else {
                sequence.append({folder, image});
                ++out.imagesRead;
                anyReadable = true;
            }
        }
        // A folder without a readable image does not become the one to carry on from, as it added
        // nothing to the sequence.
        if (anyReadable)
            lastFolder = folder;
    }
    // The loop groups a sequence when the next one begins, so the last is still waiting. The
    // counts taken here mark where its groups start in the two lists.
    const int panoramasBefore = out.panoramas.size();
    const int runsBefore = out.runs.size();
    groupSequence(walk.folders, sequence, options, out);
    // Stopped part-way, the sequence being read then may lack pictures: its groups say so
    // rather than pass for whole ones.
    if (out.cancelled && images.size() < walk.entries.size()) {
        for (int k = panoramasBefore; k < out.panoramas.size(); ++k)
            out.panoramas[k].incomplete = true;
        for (int k = runsBefore; k < out.runs.size(); ++k)
            out.runs[k].incomplete = true;
    }

    // One set serves both lists, so a run cannot share a panorama's name. Panoramas are named
    // first; of three groups with the same stem, the later two get _2 and _3.
    QSet<QString> names;
    for (QVector<CardPanorama> *groups : {&out.panoramas, &out.runs})
        for (CardPanorama &p : *groups) {
            const QString stem = panoramaStem(p.firstTime, p.model);
            p.name = stem;
            for (int n = 2; names.contains(p.name); ++n)
                p.name = stem + QLatin1Char('_') + QString::number(n);
            names.insert(p.name);
        }
    return out;
}

ImportResult panoramaImport(const AppState &s, const CardPanorama &panorama) {
    return importImages(s, panorama.folder, panorama.images);
}
