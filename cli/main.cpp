// orbisk-plan: the window's plans without the window, for scripted shoots and checks.

#include "base/clock.h"
#include "base/documentsfolder.h"
#include "base/numbertext.h"
#include "base/platform.h"
#include "base/textfile.h"
#include "cli/planoptions.h"
#include "coverage/coveragejson.h"
#include "coverage/coveragetext.h"
#include "coverage/plancoverage.h"
#include "import/cardimport.h"
#include "import/folderimport.h"
#include "mission/djiwaypointmission.h"
#include "mission/litchimission.h"
#include "mission/missioncheck.h"
#include "mission/missionpictures.h"
#include "mission/missionreport.h"
#include "model/appstate.h"
#include "plans/huginproject.h"
#include "plans/presets.h"
#include "render/svgexport.h"
#include "session/cardoutput.h"
#include "session/panoramastitch.h"
#include "session/plansession.h"
#include "stitch/hugintools.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>

#if defined(Q_OS_WIN)
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The offscreen platform asks for a runtime folder that a plain shell may not have; that note is
// no concern of a command that never shows a window, so it is kept off standard error.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    static const QtMessageHandler next = qInstallMessageHandler(nullptr);
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (next)
        next(type, context, message);
}

// --check-mission says Written for a flyable mission and NotWritten for one that is not.
enum Exit { Written = 0, NotWritten = 1, UsageError = 2 };

// Control characters (a newline in a path, say) shown as \xNN escapes, so that a message stays
// one line and shows what was given.
QString shown(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            out +=
                QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QByteArray shownBytes(const QByteArray &bytes) {
    QByteArray out;
    for (const char c : bytes) {
        const uchar u = uchar(c);
        if (u < 0x20 || u == 0x7f)
            out += "\\x" + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

void say(const QString &message) {
    std::fprintf(stderr, "orbisk-plan: %s\n", shown(message).toLocal8Bit().constData());
}

int fail(int status, const QString &message) {
    say(message);
    return status;
}

struct Output {
    QString option; // the option that asked for it, for messages
    QString path;   // "-" is standard output
    QByteArray bytes;
};

#if !defined(Q_OS_WIN)
// A standard stream the caller closed would be the next descriptor opened: a temporary file would
// become "standard output" and get the XML. A placeholder keeps the number taken; the output one
// is read-only, so that writing the XML there fails as it should.
void holdClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int held = ::open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
            if (held >= 0 && held != fd) {
                ::dup2(held, fd);
                ::close(held);
            }
        }
}
#endif

// An interrupt stops a stitch between two steps or kills the tool that runs, so that its working
// folder is removed and no half-written photo is left.
std::atomic<bool> stitchCancel{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void cancelStitch(int) {
    stitchCancel.store(true);
}

void cancelStitchOnInterrupt() {
    std::signal(SIGINT, cancelStitch);
    std::signal(SIGTERM, cancelStitch);
}

// A stitch's request as orbisk-plan makes it: each step on standard error, after `prefix`.
StitchRequest stitchRequest(const PlanOptions &options, const HuginTools &tools,
                            const std::shared_ptr<QString> &prefix) {
    StitchRequest request;
    request.width = options.stitchWidth;
    request.fill.sky = options.fillSky;
    request.fill.nadir = options.fillNadir;
    request.tools = tools;
    request.cancel = &stitchCancel;
    request.progress = [prefix](const StepProgress &step) {
        say(QStringLiteral("%1step %2/%3 %4")
                .arg(*prefix)
                .arg(step.step + 1)
                .arg(step.steps)
                .arg(step.title));
    };
    return request;
}

// How a stitch went: how its pictures were aligned and how much its fill took.
QString stitchDetails(const StitchResult &result) {
    QString text = QStringLiteral("aligned by %1").arg(result.alignment.text());
    if (result.alignment.controlPoints > 0)
        text += QStringLiteral(", %1 control points, mean error %2 px")
                    .arg(result.alignment.controlPoints)
                    .arg(numtext::real(numtext::round(result.alignment.meanErrorPx, 2)));
    const QString filled = fillSummary(result);
    if (!filled.isEmpty())
        text += QStringLiteral(", ") + filled;
    return text;
}

// --import-card: every panorama of the card into the output folder, one line each on standard
// output, what was passed over on standard error.
int importCard(const PlanOptions &options, const Clock &clock, const HuginTools &tools) {
    if (!QFileInfo(options.outDir).isDir())
        return fail(
            NotWritten,
            QStringLiteral("--out-dir %1 is not an existing folder; nothing written").arg(options.outDir));
    CardStart start;
    start.state = AppState::startValues(clock);
    start.state.SYSTEM = platform::osName();
    start.state.mydocs = options.outDir;
    start.controls = options.controls;
    CardOptions grouping;
    grouping.gapSeconds = options.gapSeconds;
    const QString root = QDir::cleanPath(QFileInfo(options.importCardDir).absoluteFilePath());
    const CardReading card = readCard(root, grouping);
    for (const CardFile &file : card.skipped)
        say(QStringLiteral("skipped %1: %2").arg(file.path, file.reason));
    for (const CardPanorama &p : card.panoramas)
        if (!p.undated.isEmpty())
            say(QStringLiteral("%1: no valid capture time in %2; grouped with the pictures beside them")
                    .arg(p.folder, p.undated.join(QStringLiteral(", "))));
    for (const CardPanorama &run : card.runs)
        say(QStringLiteral(
                "%1 of %2 pictures in %3, %4 to %5: no panorama, not checked (listed in the summary)")
                .arg(groupKindText(run.kind))
                .arg(run.images.size())
                .arg(QDir(root).relativeFilePath(run.folder), run.firstTime, run.lastTime));
    if (!card.singles.isEmpty())
        say(QStringLiteral("%1 single picture%2 in no panorama (listed in the summary)")
                .arg(card.singles.size())
                .arg(QLatin1String(card.singles.size() == 1 ? "" : "s")));

    const QString outDir = QDir::cleanPath(QFileInfo(options.outDir).absoluteFilePath());
    const auto line = [&card](const CardPanorama &p, const SavedPanorama &saved) {
        QString text = QStringLiteral("%1 %2: %3 pictures in %4")
                           .arg(saved.number)
                           .arg(saved.stem)
                           .arg(p.images.size())
                           .arg(QDir(card.root).relativeFilePath(p.folder));
        if (!p.firstTime.isEmpty())
            text += QStringLiteral(", %1 to %2").arg(p.firstTime, p.lastTime);
        text += saved.checked ? QStringLiteral(", covered ") + coverage::coverageText(saved.figures)
                              : QStringLiteral(", coverage not checked");
        if (!saved.error.isEmpty())
            text += QStringLiteral(", not written: ") + saved.error;
        if (saved.stitch && saved.stitch->written)
            text += QStringLiteral(", stitched into %1 (%2)")
                        .arg(QFileInfo(saved.stitch->jpeg).fileName(), stitchDetails(*saved.stitch));
        else if (saved.stitch)
            text += QStringLiteral(", not stitched: ") + saved.stitch->error;
        std::printf("%s\n", shown(text).toLocal8Bit().constData());
        std::fflush(stdout);
    };
    CardStitch stitch;
    const auto prefix = std::make_shared<QString>();
    if (options.stitch) {
        stitch.request = stitchRequest(options, tools, prefix);
        stitch.starting = [prefix](int number, int total, const QString &stem) {
            *prefix = QStringLiteral("stitching %1/%2 %3: ").arg(number).arg(total).arg(stem);
        };
    }
    const CardSave save = saveCard(card, start, outDir, {}, line, options.stitch ? &stitch : nullptr);
    if (save.cancelled)
        return fail(NotWritten, QStringLiteral("cancelled; the panoramas before it are written"));
    if (!save.csvFile.isEmpty())
        say(QStringLiteral("summary: %1 and %2").arg(save.csvFile, save.jsonFile));
    if (!save.error.isEmpty())
        return fail(NotWritten, save.error);
    if (card.imagesRead == 0)
        return fail(NotWritten, QStringLiteral("no DJI image could be read below %1").arg(root));
    return Written;
}

// --check-mission: what the aircraft would do with the file, on standard output; a file that is no
// mission at all gets one line on standard error.
int checkMission(const PlanOptions &options) {
    const mission::MissionCheck check =
        mission::checkMissionFile(options.checkMissionPath, options.aircraftHint);
    if (!check.error.isEmpty())
        return fail(NotWritten, QStringLiteral("%1: %2").arg(options.checkMissionPath, check.error));
    for (const QString &line : mission::missionReport(check))
        std::printf("%s\n", shown(line).toLocal8Bit().constData());
    std::fflush(stdout);
    return check.flyable() ? Written : NotWritten;
}

QList<QByteArray> rawArguments(int argc, char *argv[]) {
    QList<QByteArray> raw;
    for (int i = 0; i < argc; ++i)
        raw << QByteArray(argv[i]);
    return raw;
}

} // namespace

int main(int argc, char *argv[]) {
#if !defined(Q_OS_WIN)
    holdClosedStandardStreams();
#endif
    const QList<QByteArray> raw = rawArguments(argc, argv); // before Qt takes out its own options
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    // Checked once the application has set up the locale, whose encoding decodes the arguments.
    const QByteArray badPath = unrepresentablePath(raw);
    if (!badPath.isEmpty()) {
        std::fprintf(stderr, "orbisk-plan: %s\n", shownBytes(badPath).constData()); // the bytes as given
        // A mission to check under such a name is one that cannot be read, not a misuse.
        return badPath.startsWith("--check-mission") ? NotWritten : UsageError;
    }
    PlanOptions options;
    QString error;
    if (!parsePlanOptions(QCoreApplication::arguments(), &options, &error))
        return fail(UsageError, error);
    if (options.help) {
        std::fputs(planUsage().toLocal8Bit().constData(), stdout);
        return Written;
    }
    if (options.version) {
        std::printf("orbisk-plan %s\n", AppState::VERSION);
        return Written;
    }
    if (!options.checkMissionPath.isEmpty())
        return checkMission(options);
    // Before the GUI application: its font library reads the variable too, and complains.
    Clock clock = systemClock();
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    if (!epoch.isEmpty()) {
        bool ok = false;
        const qint64 seconds = epoch.trimmed().toLongLong(&ok);
        if (!ok)
            return fail(UsageError, QStringLiteral("SOURCE_DATE_EPOCH '%1' is not a whole number of seconds")
                                        .arg(QString::fromLocal8Bit(epoch)));
        clock = fixedClock(QDateTime::fromSecsSinceEpoch(seconds));
    }

    // A missing tool is named before anything is read or written.
    HuginTools tools;
    if (options.stitch) {
        tools = findHuginTools();
        const QString problem = missingToolsProblem(tools);
        if (!problem.isEmpty())
            return fail(NotWritten, problem + QStringLiteral("; nothing written"));
        cancelStitchOnInterrupt();
    }

    if (!options.importCardDir.isEmpty())
        return importCard(options, clock, tools);

    if (!options.svgPath.isEmpty() || !options.outDir.isEmpty()) {
        // The preview's SVG needs fonts, hence a GUI application; it never shows a window, so
        // the offscreen platform serves with or without a display.
        app.reset();
        qInstallMessageHandler(quietMessages);
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        Q_INIT_RESOURCE(images); // the preview's background lives in the GUI library
    }

    AppState state = AppState::startValues(clock);
    state.SYSTEM = platform::osName();
    // Only the default names use the documents folder; it is never created here.
    state.mydocs =
        options.outDir.isEmpty() ? documentsfolder::path(documentsfolder::homeText()) : options.outDir;

    // The window as it starts, then the controls as given, then what a change of app does.
    PlanSession session(state);
    session.applyControls(options.controls);
    // Then the sliders as a user moves them.
    if (options.columns >= 0)
        session.setColumns(options.columns);
    if (options.rows >= 0)
        session.setRows(options.rows);
    if (options.maxGimbal >= 0)
        session.setMaxGimbal(options.maxGimbal);

    const bool preset = !options.preset.isEmpty();
    bool hasCsv = false;
    bool hasJs = false;
    if (!options.importDir.isEmpty()) {
        // "Create XML from Exif..." on the folder, as the window runs it after its chooser.
        const QString folder = QDir::cleanPath(QFileInfo(options.importDir).absoluteFilePath());
        if (!acceptChosenFolder(folder))
            return fail(UsageError, QStringLiteral("--import '%1' cannot be an image folder").arg(folder));
        ImportHooks hooks;
        hooks.warnNotSynchronized = [] {
            say(QStringLiteral("warning: ") + QLatin1String(importtext::notSynchronized));
        };
        const ImportResult result = session.importFolder(folder, hooks);
        for (int i = 0; i < result.skipped.size(); ++i)
            say(QStringLiteral("skipped %1: %2").arg(result.skipped[i], result.problems.value(i)));
        if (!result.stoppedAt.isEmpty())
            say(QStringLiteral("the scan stopped at %1: not on the local disk").arg(result.stoppedAt));
        for (const QString &path : result.withoutAngles)
            say(QStringLiteral("no gimbal angles in %1: entered with yaw 0 and pitch 0").arg(path));
        if (!result.created) { // the message in the text pane's place, lines and all
            std::fprintf(stderr, "orbisk-plan: %s\n", session.xmlText().toLocal8Bit().constData());
            return NotWritten;
        }
    } else if (preset) {
        session.loadPreset(*presets::byCode(options.preset));
        if (!options.csvPath.isEmpty())
            return fail(UsageError, QStringLiteral("--csv: a DJI GO4 preset plan has no CSV"));
        if (!options.jsPath.isEmpty())
            return fail(UsageError, QStringLiteral("--js: a DJI GO4 preset plan has no flight script"));
    } else {
        if (!session.create())
            return fail(UsageError,
                        QStringLiteral("these controls make no plan (the hand-held gimbal, --osmo, has "
                                       "no left-right plan)"));
        hasCsv = true;
        hasJs = session.view().saveJsEnabled;
        if (!options.jsPath.isEmpty() && !hasJs)
            return fail(UsageError,
                        QStringLiteral("--js: only the skarvel left-right and split plans of the drone "
                                       "gimbal have a flight script to save"));
    }

    // What to tell once every usage error is ruled out.
    QStringList notes;
    if (options.closeGaps) {
        const int added = session.closeCoverageGaps();
        notes << QStringLiteral("%1 picture%2 added to close the coverage gaps")
                     .arg(added)
                     .arg(QLatin1String(added == 1 ? "" : "s"));
    }

    QVector<Output> outputs;
    const bool toOutDir = !options.outDir.isEmpty();
    if (!options.xmlPath.isEmpty() || toOutDir ||
        (options.csvPath.isEmpty() && options.jsPath.isEmpty() && options.svgPath.isEmpty() &&
         options.coveragePath.isEmpty() && options.litchiPath.isEmpty() && options.kmzPath.isEmpty() &&
         options.huginPath.isEmpty() && options.stitchPath.isEmpty())) {
        const QString path = !options.xmlPath.isEmpty() ? options.xmlPath
                             : toOutDir                 ? state.files.xml
                                                        : QStringLiteral("-");
        outputs.append({!options.xmlPath.isEmpty() ? QStringLiteral("--xml") : QStringLiteral("--out-dir"),
                        path, textfile::xmlFileBytes(session.xmlText())});
    }
    if (hasCsv && (!options.csvPath.isEmpty() || toOutDir))
        outputs.append({options.csvPath.isEmpty() ? QStringLiteral("--out-dir") : QStringLiteral("--csv"),
                        options.csvPath.isEmpty() ? state.files.csv : options.csvPath,
                        textfile::plainFileBytes(session.csvText())});
    if (hasJs && (!options.jsPath.isEmpty() || toOutDir))
        outputs.append({options.jsPath.isEmpty() ? QStringLiteral("--out-dir") : QStringLiteral("--js"),
                        options.jsPath.isEmpty() ? state.files.script : options.jsPath,
                        textfile::plainFileBytes(session.scriptText())});

    // Presets keep the last computed plan's SVG name, which a fresh start does not have.
    const QString svgPath = !options.svgPath.isEmpty()               ? options.svgPath
                            : toOutDir && !state.files.svg.isEmpty() ? state.files.svg
                                                                     : QString();
    if (!svgPath.isEmpty())
        outputs.append({options.svgPath.isEmpty() ? QStringLiteral("--out-dir") : QStringLiteral("--svg"),
                        svgPath,
                        previewSvg(state, QImage(QStringLiteral(":/pano.jpg")), QSize(540, 270), true)});

    if (!options.coveragePath.isEmpty())
        outputs.append(
            {QStringLiteral("--coverage"), options.coveragePath, coverage::planCoverageJson(state)});

    if (!options.huginPath.isEmpty()) {
        // The images by their paths relative to the project's folder (the working folder for
        // standard output), so that the project and the images can move together.
        const QDir projectFolder = options.huginPath == QLatin1String("-")
                                       ? QDir::current()
                                       : QFileInfo(options.huginPath).absoluteDir();
        const QString folder = QDir::cleanPath(QFileInfo(options.importDir).absoluteFilePath());
        QStringList names;
        for (const Shot &shot : state.plan.shots)
            if (shot.role == Shot::Role::Imported)
                names << projectFolder.relativeFilePath(folder + QLatin1Char('/') + shot.fileName);
        const QString problem = huginProjectProblem(state.plan, names);
        if (!problem.isEmpty())
            return fail(UsageError, QStringLiteral("--hugin: %1; nothing written").arg(problem));
        outputs.append(
            {QStringLiteral("--hugin"), options.huginPath, huginProject(state.plan, names).toUtf8()});
    }

    const auto addNotes = [&notes](const QStringList &more) {
        for (const QString &note : more)
            if (!notes.contains(note))
                notes << note;
    };
    // Without --at an import flies where its images were taken (DJI's gimbal yaw is a compass
    // heading, so yaw 0 faces north unless --facing says otherwise).
    MissionPlace place = options.place;
    if ((!options.litchiPath.isEmpty() || !options.kmzPath.isEmpty()) && !options.placeGiven) {
        if (!state.plan.position)
            return fail(UsageError, QStringLiteral("%1: the images hold no position; give --at LAT,LON and "
                                                   "--height M; nothing written")
                                        .arg(!options.litchiPath.isEmpty() ? QStringLiteral("--litchi")
                                                                           : QStringLiteral("--kmz")));
        place.latitude = state.plan.position->latitude;
        place.longitude = state.plan.position->longitude;
        place.height = state.plan.position->height;
        const QString problem = mission::placeProblem(place);
        if (!problem.isEmpty())
            return fail(UsageError,
                        QStringLiteral("the images' place cannot be flown (%1); give --at and --height; "
                                       "nothing written")
                            .arg(problem));
    }
    const Plan flown = options.gapsOnly ? mission::gapShotsOnly(state.plan) : state.plan;
    if (options.gapsOnly && flown.shots.isEmpty())
        return fail(UsageError,
                    QStringLiteral("--gaps-only: the plan has no gap to reshoot; nothing written"));
    if (!options.litchiPath.isEmpty()) {
        const LitchiMission mission = litchiMission(flown, place);
        if (!mission.error.isEmpty())
            return fail(UsageError, QStringLiteral("--litchi: %1; nothing written").arg(mission.error));
        addNotes(mission.notes);
        // What the file flies, read back from it: waypoints, pictures and the time in the air.
        addNotes({QStringLiteral("--litchi: ") +
                  mission::flightSummary(mission::checkMission(mission.csv, flown.options.camera))});
        outputs.append({QStringLiteral("--litchi"), options.litchiPath, mission.csv});
    }
    if (!options.kmzPath.isEmpty()) {
        const DjiWaypointMission mission =
            djiWaypointMission(flown, place, options.droneEnum, options.kmzApp, clock);
        if (!mission.error.isEmpty())
            return fail(UsageError,
                        QStringLiteral("--kmz: %1%2; nothing written")
                            .arg(mission.error,
                                 options.droneEnum || mission::aircraftOfCamera(state.plan.options.camera)
                                     ? QString()
                                     : QStringLiteral(" (--drone-enum N[/SUB] gives them)")));
        addNotes(mission.notes);
        addNotes({QStringLiteral("--kmz for %1: %2")
                      .arg(mission::djiAppName(mission.app), mission::flightSummary(mission::checkMission(
                                                                 mission.kmz, flown.options.camera)))});
        outputs.append({QStringLiteral("--kmz"), options.kmzPath, mission.kmz});
    }

    // One file named twice would silently keep only the last output written to it.
    if (!options.stitchPath.isEmpty()) {
        for (const Output &o : outputs)
            for (const QString &stitched : {options.stitchPath, stitchedProjectPath(options.stitchPath)})
                if (o.path != QLatin1String("-") && textfile::sameTarget(o.path, stitched))
                    return fail(
                        UsageError,
                        QStringLiteral("%1 '%2' and the stitch's '%3' are the same file; nothing written")
                            .arg(o.option, o.path, stitched));
    }
    for (int i = 0; i < outputs.size(); ++i)
        for (int j = i + 1; j < outputs.size(); ++j)
            if (outputs[i].path != QLatin1String("-") && outputs[j].path != QLatin1String("-") &&
                textfile::sameTarget(outputs[i].path, outputs[j].path))
                return fail(UsageError,
                            QStringLiteral("%1 '%2' and %3 '%4' are the same file; nothing written")
                                .arg(outputs[i].option, outputs[i].path, outputs[j].option, outputs[j].path));
    for (const QString &note : notes)
        say(note);

    if (toOutDir && !QFileInfo(options.outDir).isDir())
        return fail(
            NotWritten,
            QStringLiteral("--out-dir %1 is not an existing folder; nothing written").arg(options.outDir));

    QVector<textfile::FileContent> files;
    QByteArray standardOutput;
    bool toStandardOutput = false;
    for (const Output &o : outputs) {
        if (o.path == QLatin1String("-")) {
            standardOutput = o.bytes;
            toStandardOutput = true;
        } else {
            files.append({o.path, o.bytes});
        }
    }
#if defined(Q_OS_WIN)
    if (toStandardOutput)
        _setmode(_fileno(stdout), _O_BINARY); // the bytes carry their line ends already
#endif
    // Standard output gets its bytes when every file is ready and before any is replaced: a
    // closed or full standard output leaves every file as it was.
    const auto writeStandardOutput = [&](QString *error) {
        QString cause;
        if (!toStandardOutput || textfile::writeDescriptor(1, standardOutput, &cause))
            return true;
        *error = QStringLiteral("cannot write to standard output: ") + cause;
        return false;
    };
    if (!textfile::writeFiles(files, &error, writeStandardOutput))
        return fail(NotWritten, error);
    if (!options.stitchPath.isEmpty()) {
        const QString folder = QDir::cleanPath(QFileInfo(options.importDir).absoluteFilePath());
        const auto prefix = std::make_shared<QString>(QStringLiteral("stitching: "));
        const StitchResult result =
            stitchImport(state.plan, folder, options.stitchPath, stitchRequest(options, tools, prefix));
        if (!result.written)
            return fail(NotWritten, result.cancelled
                                        ? QStringLiteral("the stitch was cancelled; nothing of it written")
                                        : QStringLiteral("--stitch: ") + result.error);
        say(QStringLiteral("stitched %1 (%2x%3), %4; its project: %5")
                .arg(options.stitchPath)
                .arg(result.size.width)
                .arg(result.size.height)
                .arg(stitchDetails(result), QFileInfo(result.project).fileName()));
    }
    return Written;
}
