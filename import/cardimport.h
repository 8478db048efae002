#pragma once

#include "import/folderimport.h"
#include "import/picturegroups.h"
#include "model/plan.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <optional>

// A memory card (or any folder tree) read at once: every DJI image below a folder, grouped into
// the panoramas it holds. Everything here is plain values and free functions, safe to run on a
// worker thread; a panorama becomes the same ImportResult a folder import of its images gives.

// How images are grouped into panoramas (see GroupingRules for the figures).
struct CardOptions : GroupingRules {
    int threads = 0;  // threads reading the images; 0: readingThreads()
    ImageReader read; // test seam: readImageFile when empty (then one thread)
};

// A file of the card that is in no panorama, and why.
struct CardFile {
    QString path;
    QString reason;
};

// One panorama found on the card (or, in CardReading::runs, a mapping run or a burst).
struct CardPanorama {
    GroupKind kind = GroupKind::Panorama;
    // The folder its images lie in. A shoot that went on from one numbered folder into the next
    // (100MEDIA, 101MEDIA) lies in their common parent, its images named "100MEDIA/DJI_0999.JPG".
    QString folder;
    bool panoramaFolder = false;         // a folder of DJI's panorama mode (.../PANORAMA/<name>/)
    QVector<FolderImage> images;         // in import order, as a folder import of them sorts them
    QString firstTime;                   // capture time of the first and the last picture, as the images
    QString lastTime;                    // write it ("2026:05:01 10:15:02"); "" when none has one
    QString model;                       // the first picture's camera model text
    std::optional<GeoPosition> position; // the mean of the pictures' positions
    QStringList undated;                 // pictures whose time was missing or malformed (names)
    int withoutAngles = 0;               // pictures without DJI gimbal angles
    bool incomplete = false;             // the reading stopped in its sequence: pictures may be missing
    QString name;                        // unique among the card's panoramas: "2026-05-01_101502_FC3582"

    QString firstFile() const { return images.isEmpty() ? QString() : images.first().name; }
    QString lastFile() const { return images.isEmpty() ? QString() : images.last().name; }
    // The capture time span in seconds; 0 when unknown.
    qint64 spanSeconds() const;
};

// What a card held.
struct CardReading {
    QString root;
    QVector<CardPanorama> panoramas; // by folder (in code-point order), then by time
    QVector<CardPanorama> runs;      // mapping runs and bursts: no panoramas, not checked
    QVector<CardFile> singles;       // readable pictures in no panorama, with the group they came from
    QVector<CardFile> skipped;       // files and folders that could not be read, with the reason
    int imagesRead = 0;              // readable DJI images
    bool cancelled = false;          // the reading was stopped: what was found so far
};

// Called with the images read so far and the images found; returning false stops the reading.
using CardProgress = std::function<bool(int done, int total)>;

// Walks the tree below `root` (each folder once: links are followed, but never into a folder seen
// already; unreadable folders are skipped and named), reads every image the folder import would
// read, and groups them. `cancel`, when given, stops the reading as soon as it is set (from any
// thread); `progress` is called on the calling thread.
CardReading readCard(const QString &root, const CardOptions &options = {}, const CardProgress &progress = {},
                     const std::atomic_bool *cancel = nullptr);

// The pictures of a panorama as the folder import gives them: the same result, plan and status
// as importFolder on a folder holding just these images.
ImportResult panoramaImport(const AppState &s, const CardPanorama &panorama);

// The capture time of a date text "yyyy:MM:dd HH:mm:ss" (UTC, as the camera gives no zone);
// nothing when it is missing or malformed.
std::optional<qint64> captureSeconds(const QString &date);

// Distance in metres between two positions on the earth's mean sphere.
double distanceMetres(const GeoPosition &a, const GeoPosition &b);

// The name stem "2026-05-01_101502_FC3582" of a panorama first taken at `date` by `model`
// ("undated" without a time; the model's letters, digits and dashes only, "camera" when none).
QString panoramaStem(const QString &date, const QString &model);
