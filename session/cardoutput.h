#pragma once

#include "coverage/coverage.h"
#include "coverage/coveragetext.h"
#include "import/cardimport.h"
#include "model/appstate.h"
#include "model/controls.h"
#include "session/panoramastitch.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

// The files of a memory card's panoramas: for each the XML exactly as a folder import of its
// images writes it, the Hugin project and the coverage check; and the summary of the card.

// How every panorama's session starts: the state and the controls of a fresh orbisk-plan (or of
// the window) before its import.
struct CardStart {
    AppState state;
    Controls controls;
};

// One panorama made ready to write.
struct PanoramaOutput {
    ImportResult import;       // as the folder import gives it
    QByteArray xml;            // the XML file's bytes
    QByteArray coverage;       // the coverage check as JSON, as orbisk-plan --coverage writes it
    QByteArray huginProject;   // empty when the images cannot be named in a project
    QString huginProblem;      // why there is no project, or empty
    Plan plan;                 // the imported plan as the session completed it, for a stitch
    bool checked = false;      // the coverage check ran (the camera is in the catalogue)
    QString notChecked;        // why not
    coverage::Figures figures; // what the check found, for the coverage text
    // The check itself and the pictures as it counted them, for a map of the panorama.
    std::optional<coverage::Report> report;
    QVector<coverage::Picture> pictures;
};

// Imports `panorama` into a session started as `start` and renders its files. The Hugin project
// names the images relative to `projectFolder`, where it is to lie.
PanoramaOutput panoramaOutput(const CardStart &start, const CardPanorama &panorama,
                              const QString &projectFolder);

// A panorama as it was saved: its figures and the file names written.
struct SavedPanorama {
    int number = 0;    // from 1, in the card's order
    QString stem;      // the name its files share in the folder
    QStringList files; // names written, in the folder
    bool checked = false;
    QString notChecked;
    coverage::Figures figures;
    QString error; // why its files could not be written; "" when they were
    QString note;  // a file left out and why (no Hugin project for a name it cannot hold), or ""
    // Asked for a stitch: what it wrote (its JPEG among `files`) or why not.
    std::optional<StitchResult> stitch;
};

// What "save all" did.
struct CardSave {
    QVector<SavedPanorama> panoramas;
    QString csvFile, jsonFile; // the summary's names in the folder; "" when not written
    QString error;             // the first failure; "" when everything was written
    bool cancelled = false;
};

// Called before each panorama is written with those written so far; false stops after the
// current one and writes the summary of what was written.
using SaveProgress = std::function<bool(int done, int total)>;

// Stitching each panorama into NAME.jpg (and NAME.stitched.pto) once its files are written.
struct CardStitch {
    StitchRequest request; // its progress is told each step of the panorama being stitched
    // Before each panorama's stitch: its number from 1, of how many, and its stem.
    std::function<void(int number, int total, const QString &stem)> starting;
};

// Writes every panorama's files and the summary into the existing folder `outDir`. Nothing is
// overwritten: a panorama's files take its name (NAME.xml, NAME.pto, NAME.coverage.json), or
// NAME_2, NAME_3 ... when a file of that name is there already; the summary is
// panoramas.csv and panoramas.json, or panoramas_2 ... likewise. `perPanorama` (may be empty) is
// told of each panorama as it is written. With `stitch` each panorama is stitched too, its stem
// chosen so that NAME.jpg and NAME.stitched.pto are free as well; a cancelled stitch stops the
// card as `progress` does.
CardSave saveCard(const CardReading &card, const CardStart &start, const QString &outDir,
                  const SaveProgress &progress = {},
                  const std::function<void(const CardPanorama &, const SavedPanorama &)> &perPanorama = {},
                  const CardStitch *stitch = nullptr);

// The summary of the card as the files hold it: one line per panorama, then one per single
// picture and one per skipped file. `saved` gives each panorama's figures and files (in order;
// panoramas beyond it were not written). When any panorama was asked for a stitch the CSV has a
// last column `stitched` and the JSON a "stitched" object per panorama; otherwise they are as
// they were before stitching existed.
// `savingCancelled`: the saving was stopped before every panorama was written.
QByteArray cardSummaryCsv(const CardReading &card, const QVector<SavedPanorama> &saved);
QByteArray cardSummaryJson(const CardReading &card, const QVector<SavedPanorama> &saved,
                           bool savingCancelled = false);

// The stem in `folder` that no file with any of `suffixes` takes yet: `wanted`, else
// wanted_2, wanted_3 ...; `taken` holds stems chosen already (and gets the new one). The stem is
// taken at once: the files `reserve` names (suffixes, all of them when empty) are created empty
// and exclusively, so that another process saving into the folder at the same moment chooses
// another stem; writing the files then replaces them. Empty when none can be created (`error`).
QString freeStem(const QString &folder, const QString &wanted, const QStringList &suffixes,
                 QStringList *taken, const QStringList &reserve = {}, QString *error = nullptr);

// Removes the files freeStem created for `stem` that are still empty: a write that failed
// leaves no placeholder behind.
void releaseStem(const QString &folder, const QString &stem, const QStringList &reserved);
