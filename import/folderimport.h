#pragma once

#include "import/folderlisting.h" // codePointLess, displayedFileName
#include "import/imagemetadata.h"
#include "model/appstate.h"
#include "optics/optics.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

// "Create XML from Exif...": the XML of a shoot already taken, rebuilt from a folder of DJI images
// in order of capture. The window chooses the folder and shows the result; everything else is here.

namespace importtext {
inline constexpr char chooserTitle[] = QT_TRANSLATE_NOOP("FolderImport", "Choose Directory");
inline constexpr char warningTitle[] = QT_TRANSLATE_NOOP("FolderImport", "Warning");
inline constexpr char notSynchronized[] =
    QT_TRANSLATE_NOOP("FolderImport", "The images are apparently not synchronized with the cloud!");
inline constexpr char noDataStatus[] = "No valid XMP Exif data found!";
} // namespace importtext

// "Create generic xml from image folder with xmp-exif data, FC6310 24mm, 12 images"
QString importStatus(const QString &model, const QString &focal, int images);
// The text pane's text when fewer than two images were read.
QString noDataText(const QString &folder);
// " (3 unreadable files skipped)", or "" for none.
QString skippedSuffix(int skipped);
// " (scan stopped at DJI_0003.JPG, not on the local disk)": the file that ended the scan as not
// local, by its name in the folder; "" for none.
QString stoppedSuffix(const QString &name);
// " (2 images without gimbal angles)", or "" for none.
QString withoutAnglesSuffix(int images);

// Where the folder chooser opens: LASTFILE when something of that path exists, else the
// working folder.
QString chooserStartFolder(const AppState &s);
// The chooser's answer is taken when it is longer than three characters (not "", "/" or "C:/")
// and names an existing folder.
bool acceptChosenFolder(const QString &answer);

// Names ending in .jpg, .JPG, .dng or .DNG that hold "DJI" or "PAN" (case counts).
bool keepImageName(const QString &name);

// One image of the folder with everything its single parse gave.
struct FolderImage {
    QString name; // as listed; for a name the file-name encoding cannot hold, its displayed form
    QString date; // "Exif.Image.DateTime"; "" when absent or unreadable
    ImageMetadata metadata;
    // Why the entry was passed over without being read: its name cannot be handed to the file
    // system again, or it is no regular file (after following links: a folder, a named pipe, a
    // device, a link to nothing or a loop of links). Empty for a regular file.
    QString notAFile;
};

// Reads one image; readImageFile unless a test puts another in.
using ImageReader = std::function<ImageMetadata(const QString &path)>;
// Called before each image is read with the images read so far and the images to read, and once
// at the end; returning false stops the reading there.
using ImportProgress = std::function<bool(int done, int total)>;

// The images to import in import order: kept names in code-point order, each image read once,
// then a stable sort by date text (equal dates keep name order, no date comes first). With
// `progress` stopping it, only the images read so far (in name order) are sorted and returned.
// The folder is listed by the names as the file system holds them: an entry whose name is not
// valid in the file-name encoding is kept (when its shown name passes the filter) with notAFile
// set, as are entries that are no regular files; neither is read.
// The images are read on `threads` threads (0: readingThreads(), or 1 with a test's `read`); the
// result does not depend on how many.
QVector<FolderImage> sortFiles(const QString &folder, const ImageReader &read = {},
                               const ImportProgress &progress = {}, bool *cancelled = nullptr,
                               int threads = 0);

// The steps of sortFiles, for imports that gather their images elsewhere (a memory card).
// The entries of `folder` that keepImageName keeps, in code-point order.
QVector<ListedName> listImageNames(const QString &folder);
// One listed entry of `folder` read into a FolderImage (an entry that is no file is not read).
FolderImage readFolderImage(const QString &folder, const ListedName &entry, const ImageReader &read = {});
// The stable sort by date text into import order (no date first, equal dates keep their order).
void sortByDate(QVector<FolderImage> &images);

// A fixed lens whose images give a 35 mm focal length this close to the catalogue's is the
// catalogue's lens: the tag holds whole millimetres and the catalogue the maker's nominal figure,
// whole millimetres too, so one lens may read up to 1 mm apart. A lens 2 mm off (a Mavic Pro's
// images say 26 mm, the catalogue 28 mm) is some 6 % narrower or wider than the check would draw.
inline constexpr double catalogueFocalTolerance = 1.0; // mm

// Whether an import of `camera`'s images (nullptr: a camera without a catalogue row) draws,
// checks and stitches them with their own angles of view (`angles`, one per image, nothing where
// an image gives no focal length) rather than the catalogue's: when any image gives them and the
// camera has no row, zooms or changes lenses (usesZoomSlider, usesFocalList), or an image's focal
// length is off the catalogue's fixed one by more than catalogueFocalTolerance.
bool takesImageAngles(const CameraRecord *camera, const QVector<std::optional<AnglesOfView>> &angles);

// What the import calls back into the window (or orbisk-plan). Each may be left empty.
struct ImportHooks {
    ImportProgress progress;
    // The scan stopped at a file that is not local (ImportResult::stoppedAt): show the warning
    // box (once, modal).
    std::function<void()> warnNotSynchronized;
    // Test seams: readImageFile and isFileLocal when empty.
    ImageReader read;
    std::function<bool(const QString &path)> isLocal;
    // Threads that read the images: 0 for readingThreads(), or 1 when `read` is set.
    int threads = 0;
};

// What the import found. The caller applies it: the first image's camera and dates to the state,
// the plan when one was made, the catalogue row to the camera selector.
struct ImportResult {
    bool created = false;         // at least two images read: `plan` holds them
    int images = 0;               // images read
    bool cameraSeen = false;      // an image was read: camera, firstDate and coordinates are its
    QString camera;               // KAMERA: the first image's camera code ("" when unknown)
    int cameraRow = -1;           // catalogue row of that camera; -1: none
    int maxGimbal = -1;           // that camera's highest gimbal pitch, when it has a row
    QString firstDate;            // FD: the first image's date
    QString lastDate;             // LD: the last image's date, when created
    QString coordinates;          // COOR: where the last image read was taken
    Plan plan;                    // the shots, in import order; options, optics and header texts
                                  // are the caller's to fill (see applyImport)
    QString xmlFile;              // the plan's default file, when created
    QString paneText;             // the text pane's text when nothing was created
    bool notSynchronized = false; // the scan stopped at a file that is not local
    bool cancelled = false;       // the progress callback stopped the reading
    QString stoppedAt;            // the file that is not local (path), when notSynchronized
    QStringList skipped;          // files passed over as unreadable (paths)
    QStringList problems;         // why, one per skipped file
    QStringList withoutAngles;    // images read without DJI gimbal values, entered at yaw and pitch 0
    QString model;                // first image's model text
    QString focal;                // first image's 35 mm focal length text
    QString status;               // the status bar message
};

// Reads the images of `folder` (already accepted by acceptChosenFolder) into an imported plan.
// Reads the state (AEB, the documents folder, the clock) but changes nothing.
ImportResult importFolder(const AppState &s, const QString &folder, const ImportHooks &hooks = {});

// The part of importFolder after the reading: the result for `images` of `folder` in import
// order (as sortFiles gives them); `cancelled` says the reading was stopped.
ImportResult importImages(const AppState &s, const QString &folder, const QVector<FolderImage> &images,
                          const ImportHooks &hooks = {}, bool cancelled = false);

// Applies what the import found to the state, as the window's import leaves it: LASTFILE, the
// first image's camera with the optics of `lens` (when the catalogue knows it), the dates and the
// place, and the plan on show (or none). The pattern is left empty.
void applyImport(AppState &s, const QString &folder, const ImportResult &result, const LensControls &lens);

// The finished imported plan: the state's options (pattern "GENERIC") and optics, the dates and
// the place, the images' model and lens texts.
void completeImportedPlan(AppState &s, const ImportResult &result);
