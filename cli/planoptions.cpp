/*
 * Turns the command line of orbisk-plan into a filled PlanOptions, or into one error text that
 * names the first problem found. parsePlanOptions does this in a fixed order: syntax, repeated
 * options, help and version, then --check-mission, which returns early, then the sources (card or
 * folder), the controls, the output paths and last the mission. The helpers return false with
 * *error set, and each step relies on fields filled by earlier ones, so the order matters.
 * unrepresentablePath is a separate pass over the raw argument bytes, looking for file names that
 * would not survive decoding to QString.
 */
#include "cli/planoptions.h"

#include "optics/catalogue.h"
#include "optics/optics.h"
#include "plans/presets.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

#ifdef Q_OS_UNIX
#include <langinfo.h>
#endif

// The position of a name in this list is the value stored in Controls::app, so the order is part
// of the contract: "skarvel-left-right" is 3. Adding a name in the middle would shift the meaning
// of the later positions. The names must stay lower case, because parsePlanOptions lowers the
// typed name before looking it up.
const QStringList &appNames() {
    static const QStringList names = {QStringLiteral("litchi-up-down"), QStringLiteral("litchi-left-right"),
                                      QStringLiteral("skarvel-up-down"), QStringLiteral("skarvel-left-right"),
                                      QStringLiteral("skarvel-split")};
    return names;
}

// The one help text: the QCommandLineOption objects below carry no descriptions of their own.
// Ranges and defaults are written out here as plain text, so a change to the ranges constants, to
// a limit checked in this code or to a default has to be repeated here by hand.
QString planUsage() {
    return QStringLiteral(
        "Usage: orbisk-plan [OPTIONS]\n"
        "Writes the shooting plan that the orbisk window makes for the same controls.\n"
        "\n"
        "  --camera CODE     catalogue code (X3, MAV, HAS2, ...), default X3\n"
        "  --app NAME        litchi-up-down | litchi-left-right | skarvel-up-down |\n"
        "                    skarvel-left-right | skarvel-split   (app selector items 0..4; default "
        "skarvel-left-right)\n"
        "  --focal MM        12 | 15 | 17 | 25 | 45 (focal selector; used by X5, X5S), default 12\n"
        "  --zoom MM         24..75 (zoom slider; used by ZOO, FUL, X7), default 24\n"
        "  --zenith N        0 | 2 | 5 | 9 zenith pictures, default 0\n"
        "  --no-nadir        nadir box unchecked\n"
        "  --osmo            hand-held gimbal box checked\n"
        "  --portrait        Portrait box checked (applies to any camera, as MAVP does)\n"
        "  --square          \"Distortion 1:1\" box checked\n"
        "  --aeb             AEB box checked\n"
        "  --overlap P       20..40, default 30\n"
        "  --columns H       6..25 pictures per row   (default: Optimize's suggestion)\n"
        "  --rows V          3..12 rows               (default: Optimize's suggestion)\n"
        "  --max-gimbal DEG  0..70 maximum-gimbal slider (default: the camera's value)\n"
        "  --preset NAME     MAV | AIR | HAS | ZOO | SPA | X4S  (a DJI GO4 menu entry instead of a computed "
        "plan)\n"
        "  --import DIR      folder of DJI images (\"Create XML from Exif...\")\n"
        "  --hugin FILE      with --import, a Hugin project (.pto) placing the images, named relative to\n"
        "                    FILE's folder, ready to stitch\n"
        "  --import-card DIR every panorama on a memory card (the folder tree below DIR): with --out-dir,\n"
        "                    per panorama its XML, Hugin project and coverage check, and the summary\n"
        "                    panoramas.csv and panoramas.json; one line per panorama on standard output\n"
        "  --gap SECONDS     with --import-card, a longer pause between pictures starts a new panorama\n"
        "                    (0..86400, default 30)\n"
        "  --stitch FILE     with --import, stitch the images into a 360 photo (JPEG, equirectangular\n"
        "                    2:1 with 360 metadata) with Hugin's tools (hugin-tools, enblend), and keep\n"
        "                    the optimised project beside it as NAME.stitched.pto\n"
        "  --stitch          with --import-card, stitch every panorama into NAME.jpg in --out-dir\n"
        "  --stitch-width W  the 360 photo's width in pixels, 360..16384 (default: the pictures' own\n"
        "                    sharpness, at most 16384)\n"
        "                    The sky round the zenith that no picture covers is filled with a smooth sky\n"
        "                    continued from the pictures round it; the summary says how much.\n"
        "  --no-sky-fill     with --stitch, leave the open sky black\n"
        "  --fill-nadir      with --stitch, fill the open ground round the nadir the same way (left\n"
        "                    black otherwise: it often holds what a picture of the ground should show)\n"
        "  --xml FILE --csv FILE --js FILE --svg FILE      (FILE '-' is standard output)\n"
        "  --out-dir DIR     every output the plan has, under its default file name, with DIR in place of "
        "the\n"
        "                    documents folder (an output also given by name goes there instead)\n"
        "  --coverage FILE   the coverage check of the plan as JSON (covered share, gaps and the pictures\n"
        "                    that close them, chosen open caps, row overlaps)\n"
        "  --close-gaps      append the pictures that close the coverage gaps before writing anything\n"
        "  --gaps-only       with --close-gaps, the missions fly only the pictures that close the gaps\n"
        "  --litchi FILE     the plan as a Litchi waypoint mission (CSV for Litchi's mission editor)\n"
        "  --kmz FILE        the plan as a DJI waypoint mission (WPML in a KMZ, for DJI Pilot 2 and DJI "
        "Fly)\n"
        "  (no output option: the XML goes to standard output)\n"
        "\n"
        "Where a mission flies (--litchi and --kmz need --at and --height; an --import takes the place\n"
        "and height its images recorded unless these are given):\n"
        "  --at LAT,LON      the place in decimal degrees (latitude -90..90, longitude -180..180)\n"
        "  --height M        metres above the take-off point, -200..500\n"
        "  --facing DEG      the compass heading the plan's yaw 0 faces, -360..360 (default 0, north)\n"
        "  --settle S        seconds to wait before each picture, 0..30 (default 1)\n"
        "  --drone-enum N[/SUB]  the aircraft's WPML values (droneEnumValue, droneSubEnumValue) for a KMZ\n"
        "                    of a camera whose aircraft orbisk has none for (known: Mavic 3 Enterprise,\n"
        "                    camera M3E, 77/0; Mini 4 Pro, camera MMI4, 68/0; Matrice 30 67/0)\n"
        "  --kmz-app APP     pilot2 | fly: write the KMZ as DJI Pilot 2 or DJI Fly writes it (default:\n"
        "                    the aircraft's app; for --drone-enum values DJI Pilot 2 for the enterprise\n"
        "                    aircraft DJI documents, DJI Fly for any other)\n"
        "  Pictures beyond the gimbal's reach (-90 to its upward limit) are left out and named on\n"
        "  standard error; the hand-held gimbal (--osmo) has no mission.\n"
        "\n"
        "Checking a mission (ours or any other tool's):\n"
        "  --check-mission FILE  reads a Litchi CSV or a DJI KMZ and prints what the aircraft would do:\n"
        "                    the app and dialect, the aircraft, the waypoints, each picture's heading,\n"
        "                    tilt and zoom, the estimated time in the air and every problem; with\n"
        "                    --camera CODE, the aircraft of a file that names none (a Litchi CSV).\n"
        "                    Exit status 0 flyable, 1 not flyable or not readable, 2 a usage error.\n"
        "\n"
        "  --version         print the program's name and version\n"
        "  --help            print this text\n"
        "\n"
        "SOURCE_DATE_EPOCH (seconds since 1970), when set, is the time of every time text, in local time.\n"
        "Exit status: 0 written, 1 a file could not be written, 2 a usage error (nothing is written).\n");
}

namespace {

// Options that take a value; the value of the path options names a file or folder.
const char *const valuedOptions[] = {
    "camera",     "app",         "focal",  "zoom",    "zenith",        "overlap", "columns",     "rows",
    "max-gimbal", "preset",      "import", "xml",     "csv",           "js",      "svg",         "coverage",
    "out-dir",    "litchi",      "kmz",    "at",      "height",        "facing",  "settle",      "drone-enum",
    "hugin",      "import-card", "gap",    "kmz-app", "check-mission", "stitch",  "stitch-width"};
// Each name here must also stand in valuedOptions, because unrepresentablePath drops an option
// that is not valued before it asks whether it is a path. valuedOptions in turn must match the
// options declared with valued() in parsePlanOptions.
const char *const pathOptions[] = {"import",      "xml",           "csv",    "js",  "svg",
                                   "coverage",    "out-dir",       "litchi", "kmz", "hugin",
                                   "import-card", "check-mission", "stitch"};

// The name of the encoding file names are read in, as the C library has it from the locale.
QByteArray localeEncoding() {
#ifdef Q_OS_UNIX
    // nl_langinfo returns a pointer to storage the C library may overwrite on a later call, so the
    // text is copied into a QByteArray at once.
    return QByteArray(nl_langinfo(CODESET));
#else
    // Worded to fit inside the parentheses of the message that unrepresentablePath builds.
    return QByteArrayLiteral("the system's code page");
#endif
}

// Taking the array by reference lets the compiler deduce N, so a list can grow without a separate
// count. The comparison is of the text, not of pointers, because one side is a QByteArray.
template <size_t N> bool listed(const char *const (&names)[N], const QByteArray &name) {
    for (const char *each : names)
        if (name == each)
            return true;
    return false;
}

} // namespace

// Returns an error text for the first path option whose value cannot be carried through QString
// unchanged, or an empty array when there is none. It needs the bytes as the program received
// them: after decoding, a damaged name can no longer be told from a good one. The scan starts at 1
// because argument 0 is the program's name.
QByteArray unrepresentablePath(const QList<QByteArray> &arguments) {
    for (int i = 1; i < arguments.size(); ++i) {
        const QByteArray &arg = arguments[i];
        if (arg == "--")
            break; // the rest are positional arguments, refused anyway
        // Path options have long names only, so a single dash or a plain word cannot begin one.
        if (!arg.startsWith("--"))
            continue;
        // For "--xml=a.xml" the '=' is at index 5, so mid(2, 3) gives "xml". Without '=' the
        // length is -1, which makes mid() take everything after the dashes.
        const int equals = arg.indexOf('=');
        const QByteArray name = arg.mid(2, equals < 0 ? -1 : equals - 2);
        // A switch such as --aeb takes no value, so the argument after it must stay in the scan;
        // it may be a path option itself.
        if (!listed(valuedOptions, name))
            continue;
        // Stays empty when the option is the last argument. An empty name passes the check below,
        // and the parser later reports that the value is absent.
        QByteArray value;
        if (equals >= 0)
            value = arg.mid(equals + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        // The round trip shows the loss. In a UTF-8 locale a lone byte 0xE9 decodes to the
        // replacement character, which encodes as the three bytes EF BF BD; these differ from the
        // input, so the program would open or create a file under another name than the one typed.
        if (listed(pathOptions, name) && QFile::encodeName(QFile::decodeName(value)) != value)
            return "--" + name + " '" + value +
                   "': the name cannot be represented in the file-name encoding (" + localeEncoding() +
                   (name == "check-mission" ? "); not read" : "); nothing written");
    }
    return QByteArray();
}

namespace {

// Base 10 is fixed, so "010" is ten and "0x10" is refused. Text that is empty, has trailing
// letters or overflows int also gives false, and *value then keeps what it held.
bool readInt(const QString &text, int *value) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        *value = v;
    return ok;
}

// An integer option within [lo, hi].
bool rangedValue(const QCommandLineParser &p, const QString &name, int lo, int hi, int *value,
                 QString *error) {
    // *value is written only on success, so a default held by the caller survives an error.
    // Callers ask isSet() first: an option that was not given would read as empty text and fail
    // here.
    const QString text = p.value(name);
    int v = 0;
    // The arg() overload with two strings fills both places in one pass, so a "%1" typed by the
    // user is shown as it is and not replaced.
    if (!readInt(text, &v)) {
        *error = QStringLiteral("--%1 needs a whole number, not '%2'").arg(name, text);
        return false;
    }
    // Both ends are included: for --gap with 0..86400, 86400 passes and 86401 is refused. The
    // message can show the parsed number, since the text is known to be a whole number by now.
    if (v < lo || v > hi) {
        *error = QStringLiteral("--%1 %2 is out of range %3..%4").arg(name).arg(v).arg(lo).arg(hi);
        return false;
    }
    *value = v;
    return true;
}

// An integer option that must be one of `allowed`; the result is its position.
bool listedValue(const QCommandLineParser &p, const QString &name, const QVector<int> &allowed, int *index,
                 QString *error) {
    // The caller gets a position, not the number typed: --zenith 5 against {0, 2, 5, 9} stores 2.
    // Reordering an allowed list therefore changes what is stored for the same command line.
    const QString text = p.value(name);
    int v = 0;
    QStringList shown;
    for (int a : allowed)
        shown << QString::number(a);
    // readInt comes first, so text that is no number fails even where 0 is an allowed value and v
    // still holds its initial 0.
    if (readInt(text, &v) && allowed.contains(v)) {
        *index = allowed.indexOf(v);
        return true;
    }
    *error = QStringLiteral("--%1 '%2' is not one of %3").arg(name, text, shown.join(QStringLiteral(", ")));
    return false;
}

// A decimal number in the C locale; `what` says what it counts, for the message.
bool realValue(const QCommandLineParser &p, const QString &name, const char *what, double *value,
               QString *error) {
    const QString text = p.value(name);
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        *error = QStringLiteral("--%1 needs a number of %2, not '%3'").arg(name, QLatin1String(what), text);
        return false;
    }
    *value = v;
    return true;
}

// --drone-enum N[/SUB]: the aircraft's values for the KMZ.
bool readDroneEnum(const QCommandLineParser &p, PlanOptions *options, QString *error) {
    // "77/0" gives drone 77 and sub 0, while "77" leaves sub at the default of DroneEnum. "77/" is
    // refused, because split() keeps the empty second part and readInt fails on it. For the same
    // reason values[0] exists even for an empty text.
    const QString text = p.value(QStringLiteral("drone-enum"));
    const QStringList values = text.split(QLatin1Char('/'));
    mission::DroneEnum drone;
    bool ok = values.size() <= 2 && readInt(values[0], &drone.drone) &&
              (values.size() == 1 || readInt(values[1], &drone.sub));
    if (!ok || drone.drone < 0 || drone.drone > 65535 || drone.sub < 0 || drone.sub > 65535) {
        *error = QStringLiteral("--drone-enum '%1' is not N or N/SUB (whole numbers 0..65535)").arg(text);
        return false;
    }
    // Stored only after both numbers have passed, so a refused value leaves options->droneEnum as
    // it was.
    options->droneEnum = drone;
    return true;
}

// The missions' outputs and where they fly; a place without a mission, or a mission without a
// place, is a usage error, and so is a KMZ of a camera whose aircraft has no known values.
bool missionOptions(const QCommandLineParser &p, PlanOptions *options, QString *error) {
    // Must run after the paths, the import folder, the preset and the controls have been read,
    // because it decides from those fields and not from the parser whether a mission is wanted and
    // for which aircraft.
    const bool mission = !options->litchiPath.isEmpty() || !options->kmzPath.isEmpty();
    // Only used to word the messages; when both missions are asked for, they name --litchi.
    const QString missionOption =
        !options->litchiPath.isEmpty() ? QStringLiteral("--litchi") : QStringLiteral("--kmz");
    // Without a mission these options would have no effect, so they are refused instead of being
    // dropped in silence.
    for (const char *name : {"at", "height", "facing", "settle"})
        if (p.isSet(QLatin1String(name)) && !mission) {
            *error = QStringLiteral("--%1 places a mission: give --litchi FILE or --kmz FILE too")
                         .arg(QLatin1String(name));
            return false;
        }
    if (p.isSet(QStringLiteral("drone-enum")) && options->kmzPath.isEmpty()) {
        *error = QStringLiteral("--drone-enum is for the DJI mission: give --kmz FILE too");
        return false;
    }
    if (p.isSet(QStringLiteral("kmz-app"))) {
        const QString app = p.value(QStringLiteral("kmz-app"));
        if (options->kmzPath.isEmpty()) {
            *error = QStringLiteral("--kmz-app is for the DJI mission: give --kmz FILE too");
            return false;
        }
        // Compared exactly, so "Pilot2" is refused, unlike --app and --camera, which ignore case.
        if (app != QLatin1String("pilot2") && app != QLatin1String("fly")) {
            *error = QStringLiteral("--kmz-app '%1' is not one of pilot2, fly").arg(app);
            return false;
        }
        options->kmzApp = app == QLatin1String("pilot2") ? mission::DjiApp::Pilot2 : mission::DjiApp::Fly;
    }
    // The place and aircraft options have been refused above if there is no mission, so nothing is
    // left to read.
    if (!mission)
        return true;
    if (options->controls.osmo) {
        *error = QStringLiteral("%1: a hand-held gimbal plan (--osmo) has no mission").arg(missionOption);
        return false;
    }
    // An import's images may hold the place; without --at the check comes after the import.
    if (!p.isSet(QStringLiteral("at")) && !p.isSet(QStringLiteral("height")) &&
        !options->importDir.isEmpty()) {
        // Only facing and settle can be checked now. placeGiven is not set on this path, which
        // tells later code that latitude, longitude and height do not come from the command line.
        MissionPlace &place = options->place;
        if ((p.isSet(QStringLiteral("facing")) &&
             !realValue(p, QStringLiteral("facing"), "degrees", &place.facing, error)) ||
            (p.isSet(QStringLiteral("settle")) &&
             !realValue(p, QStringLiteral("settle"), "seconds", &place.settle, error)))
            return false;
        // placeProblem looks at the whole place, but here only facing and settle can hold typed
        // values, so a text that does not begin with "facing" is put down to --settle.
        const QString problem = mission::placeProblem(place);
        if (!problem.isEmpty()) {
            *error = (problem.startsWith(QLatin1String("facing")) ? QStringLiteral("--facing: ")
                                                                  : QStringLiteral("--settle: ")) +
                     problem;
            return false;
        }
    } else {
        // Reached without an import, or when an import is given with at least one of the two
        // options. Giving only --at with an import is thus an error: a typed place has to be
        // complete and is not mixed with the recorded one.
        for (const char *name : {"at", "height"})
            if (!p.isSet(QLatin1String(name))) {
                *error = QStringLiteral("%1 needs --at LAT,LON and --height M: where the mission flies")
                             .arg(missionOption);
                return false;
            }
        options->placeGiven = true;
    }
    // The camera of an import is not known yet, so the aircraft check is skipped here, but a typed
    // --drone-enum can already be read and refused.
    if (!options->placeGiven) {
        if (p.isSet(QStringLiteral("drone-enum")) && !readDroneEnum(p, options, error))
            return false;
        return true;
    }
    MissionPlace &place = options->place;
    const QString at = p.value(QStringLiteral("at"));
    // A decimal comma is caught by the count of parts: "48,1,11,5" splits into four, so both flags
    // stay false and the text is refused, while "48.1, 11.5" splits into two and is trimmed.
    const QStringList parts = at.split(QLatin1Char(','));
    bool latOk = false, lonOk = false;
    if (parts.size() == 2) {
        place.latitude = parts[0].trimmed().toDouble(&latOk);
        place.longitude = parts[1].trimmed().toDouble(&lonOk);
    }
    if (!latOk || !lonOk) {
        *error = QStringLiteral("--at '%1' is not LAT,LON in decimal degrees").arg(at);
        return false;
    }
    // The || chain stops at the first failure, so *error holds the message for that option. Facing
    // and settle keep the defaults of MissionPlace when they are not given.
    if (!realValue(p, QStringLiteral("height"), "metres", &place.height, error) ||
        (p.isSet(QStringLiteral("facing")) &&
         !realValue(p, QStringLiteral("facing"), "degrees", &place.facing, error)) ||
        (p.isSet(QStringLiteral("settle")) &&
         !realValue(p, QStringLiteral("settle"), "seconds", &place.settle, error)))
        return false;
    const QString problem = mission::placeProblem(place);
    if (!problem.isEmpty()) {
        // The option is picked by the first word of the problem text, so this depends on the
        // wording of mission::placeProblem. A new or reworded message there that begins otherwise
        // would be reported under --settle.
        const QString option =
            problem.startsWith(QLatin1String("latitude")) || problem.startsWith(QLatin1String("longitude"))
                ? QStringLiteral("--at")
            : problem.startsWith(QLatin1String("height")) ? QStringLiteral("--height")
            : problem.startsWith(QLatin1String("facing")) ? QStringLiteral("--facing")
                                                          : QStringLiteral("--settle");
        *error = option + QStringLiteral(": ") + problem;
        return false;
    }
    // Values given by hand replace the lookup by camera, so aircraftProblem is not asked in that
    // case. That is what lets a camera with no known aircraft still get a KMZ.
    if (p.isSet(QStringLiteral("drone-enum"))) {
        if (!readDroneEnum(p, options, error))
            return false;
    } else if (!options->kmzPath.isEmpty() && options->importDir.isEmpty()) {
        // The camera is known now, except for an import's: that one is checked after the import.
        const QString camera =
            !options->preset.isEmpty() ? options->preset : CAM()[options->controls.camera].code;
        // A preset's code is used here as a camera code and takes precedence over --camera.
        // Otherwise the code comes from the catalogue entry at controls.camera, which
        // parsePlanOptions has already checked if it was typed.
        const QString problem = mission::aircraftProblem(camera, QString());
        if (!problem.isEmpty()) {
            *error = QStringLiteral("--kmz: %1; give them with --drone-enum N[/SUB]").arg(problem);
            return false;
        }
    }
    return true;
}

// --check-mission reads one file and writes nothing; only --camera may name its aircraft.
bool checkMissionOptions(const QCommandLineParser &p, PlanOptions *options, QString *error) {
    // Runs before any plan option is read, so on this path the controls stay as the caller passed
    // them and only the mission's path and the aircraft hint are filled.
    options->checkMissionPath = p.value(QStringLiteral("check-mission"));
    if (options->checkMissionPath.isEmpty()) {
        *error = QStringLiteral("--check-mission needs a file name");
        return false;
    }
    // Goes through the options actually typed, so an option added later is refused here without a
    // change. --help and --version never get this far, because they return earlier.
    for (const QString &name : p.optionNames())
        if (name != QLatin1String("check-mission") && name != QLatin1String("camera")) {
            *error = QStringLiteral("--%1 cannot go with --check-mission, which reads a mission and writes "
                                    "nothing (only --camera may name its aircraft)")
                         .arg(name);
            return false;
        }
    // The hint takes the catalogue's spelling, not the user's: "x3" is stored as "X3". An empty
    // hint after the loop means that no code matched, so this relies on the field being empty on
    // entry.
    if (p.isSet(QStringLiteral("camera"))) {
        const QString code = p.value(QStringLiteral("camera"));
        for (const CameraRecord &camera : CAM())
            if (camera.code.compare(code, Qt::CaseInsensitive) == 0)
                options->aircraftHint = camera.code;
        if (options->aircraftHint.isEmpty()) {
            *error = QStringLiteral("--camera '%1' is not a camera code of the catalogue").arg(code);
            return false;
        }
    }
    return true;
}

} // namespace

namespace {

// --stitch and --stitch-width: an import's 360 photo, or every panorama's of a card.
bool stitchOptions(const QCommandLineParser &p, PlanOptions *options, QString *error) {
    // Asks the parser and not options->importCardDir or importDir, which are filled only after
    // this function has returned.
    const bool card = p.isSet(QStringLiteral("import-card"));
    for (const char *fill : {"no-sky-fill", "fill-nadir"})
        if (p.isSet(QLatin1String(fill)) && !p.isSet(QStringLiteral("stitch"))) {
            *error = QStringLiteral("--%1 is about a stitch's open caps: give --stitch too")
                         .arg(QLatin1String(fill));
            return false;
        }
    // The two caps have opposite defaults: the sky is filled unless it is switched off, the ground
    // only when asked for. Both fields are set even without --stitch, so they say nothing about
    // whether a stitch is wanted; options->stitch does.
    options->fillSky = !p.isSet(QStringLiteral("no-sky-fill"));
    options->fillNadir = p.isSet(QStringLiteral("fill-nadir"));
    if (p.isSet(QStringLiteral("stitch-width"))) {
        if (!p.isSet(QStringLiteral("stitch"))) {
            *error = QStringLiteral("--stitch-width sizes a stitch: give --stitch too");
            return false;
        }
        // When the option is absent, stitchWidth keeps the caller's value, which stands for the
        // width chosen from the pictures.
        if (!rangedValue(p, QStringLiteral("stitch-width"), 360, 16384, &options->stitchWidth, error))
            return false;
    }
    if (!p.isSet(QStringLiteral("stitch")))
        return true;
    options->stitch = true;
    options->stitchPath = p.value(QStringLiteral("stitch"));
    if (card) {
        // A bare --stitch arrives here with an empty value, thanks to the rewriting in
        // parsePlanOptions. A name can only come from "--stitch=FILE", and one file cannot serve
        // several panoramas.
        if (!options->stitchPath.isEmpty()) {
            *error = QStringLiteral("--stitch takes no file with --import-card: every panorama is stitched "
                                    "into NAME.jpg in --out-dir");
            return false;
        }
        return true;
    }
    if (!p.isSet(QStringLiteral("import"))) {
        *error = QStringLiteral("--stitch stitches the images of an import: give --import DIR (or "
                                "--import-card DIR --out-dir DIR) too");
        return false;
    }
    // Refusing "-" here is why the count of outputs to standard output in parsePlanOptions can
    // leave stitchPath out.
    if (options->stitchPath.isEmpty() || options->stitchPath == QLatin1String("-")) {
        *error = QStringLiteral("--stitch needs the name of the JPEG to write (not standard output)");
        return false;
    }
    return true;
}

} // namespace

// Fills *options in place and returns false with *error set at the first problem, when some fields
// may already have changed; the options are then not to be used. Fields whose option is absent,
// such as columns, rows and maxGimbal, mostly keep what the caller passed, so a freshly
// constructed PlanOptions is expected. True with help or version set means that nothing else was
// read or checked.
bool parsePlanOptions(const QStringList &givenArguments, PlanOptions *options, QString *error) {
    // A card's --stitch names no file (each panorama has its own): given bare, it is read as
    // --stitch with an empty value, so that one option serves both forms.
    QStringList arguments = givenArguments;
    // Has to look at the raw arguments, since the rewriting must happen before the parser sees
    // them. Both spellings count, "--import-card DIR" and "--import-card=DIR".
    const bool card = std::any_of(arguments.cbegin(), arguments.cend(), [](const QString &a) {
        return a == QLatin1String("--import-card") || a.startsWith(QLatin1String("--import-card="));
    });
    // Without this, in "--stitch --out-dir DIR" the parser would take "--out-dir" as the file to
    // stitch and leave DIR as a stray word. Without a card a bare --stitch is left alone, so the
    // parser takes the next argument as its file or reports that there is none.
    if (card)
        for (QString &a : arguments)
            if (a == QLatin1String("--stitch"))
                a = QStringLiteral("--stitch=");
    QCommandLineParser p;
    // An option after a stray word is still read as an option, so "orbisk-plan word --help" shows
    // the help, and without --help the word is refused by name below.
    p.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // A value name that is not empty is what makes Qt expect a value; the switches are declared
    // without one. The description is left empty because planUsage holds the text.
    const auto valued = [](const char *name, const char *valueName) {
        return QCommandLineOption(QString::fromLatin1(name), QString(), QString::fromLatin1(valueName));
    };
    // An option that takes a value needs an entry in valuedOptions as well, and in pathOptions if
    // it names a file or folder, or unrepresentablePath will not follow the arguments as this
    // parser does.
    p.addOptions({
        QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}),
        valued("camera", "CODE"),
        valued("app", "NAME"),
        valued("focal", "MM"),
        valued("zoom", "MM"),
        valued("zenith", "N"),
        QCommandLineOption(QStringLiteral("no-nadir")),
        QCommandLineOption(QStringLiteral("osmo")),
        QCommandLineOption(QStringLiteral("portrait")),
        QCommandLineOption(QStringLiteral("square")),
        QCommandLineOption(QStringLiteral("aeb")),
        valued("overlap", "P"),
        valued("columns", "H"),
        valued("rows", "V"),
        valued("max-gimbal", "DEG"),
        valued("preset", "NAME"),
        valued("import", "DIR"),
        valued("hugin", "FILE"),
        valued("import-card", "DIR"),
        valued("gap", "SECONDS"),
        valued("stitch", "FILE"),
        valued("stitch-width", "W"),
        QCommandLineOption(QStringLiteral("no-sky-fill")),
        QCommandLineOption(QStringLiteral("fill-nadir")),
        valued("xml", "FILE"),
        valued("csv", "FILE"),
        valued("js", "FILE"),
        valued("svg", "FILE"),
        valued("out-dir", "DIR"),
        valued("coverage", "FILE"),
        QCommandLineOption(QStringLiteral("close-gaps")),
        QCommandLineOption(QStringLiteral("gaps-only")),
        valued("litchi", "FILE"),
        valued("kmz", "FILE"),
        valued("at", "LAT,LON"),
        valued("height", "M"),
        valued("facing", "DEG"),
        valued("settle", "S"),
        valued("drone-enum", "N[/SUB]"),
        valued("kmz-app", "APP"),
        valued("check-mission", "FILE"),
        QCommandLineOption(QStringLiteral("version")),
    });
    // parse() only reports a failure, where process() would print and end the program. Help is
    // declared as an ordinary option for the same reason: the caller decides what to print and the
    // exit status.
    if (!p.parse(arguments)) {
        *error = p.errorText();
        return false;
    }
    // Last-wins would silently drop what the user typed first.
    const QStringList given = p.optionNames();
    // optionNames() has one entry for each time an option was typed, in order. The search starts
    // at i + 1, so a hit is at least 1 and -1 means there is no second one. "-h --help" passes,
    // because the names are compared as typed.
    for (int i = 0; i < given.size(); ++i)
        if (given.indexOf(given[i], i + 1) > 0) {
            *error = QStringLiteral("%1%2 is given more than once")
                         .arg(QLatin1String(given[i].size() == 1 ? "-" : "--"), given[i]);
            return false;
        }
    // Comes before the checks of values, so --help works beside a wrong --zoom or a folder that
    // does not exist. An unknown or repeated option is still reported first.
    if (p.isSet(QStringLiteral("help"))) {
        options->help = true;
        return true;
    }
    if (p.isSet(QStringLiteral("version"))) {
        options->version = true;
        return true;
    }
    if (!p.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument '%1'").arg(p.positionalArguments().first());
        return false;
    }
    // Returns before the defaults and controls below, because the check makes no plan.
    if (p.isSet(QStringLiteral("check-mission")))
        return checkMissionOptions(p, options, error);
    if (p.isSet(QStringLiteral("gap")) && !p.isSet(QStringLiteral("import-card"))) {
        *error = QStringLiteral("--gap groups the pictures of a card: give --import-card DIR too");
        return false;
    }
    // Before the card and import blocks, so a stitch without either source is reported as such. It
    // also refuses a file name with a card early.
    if (!stitchOptions(p, options, error))
        return false;
    if (p.isSet(QStringLiteral("import-card"))) {
        options->importCardDir = p.value(QStringLiteral("import-card"));
        // Also false for an empty name and for a path that does not exist, so no separate test is
        // needed for those.
        if (!QFileInfo(options->importCardDir).isDir()) {
            *error = QStringLiteral("--import-card '%1' is not a folder").arg(options->importCardDir);
            return false;
        }
        // The card writes its own files under its own names: no other output, plan or place.
        for (const char *name :
             {"import", "preset", "xml", "csv", "js", "svg", "coverage", "close-gaps", "gaps-only", "litchi",
              "kmz", "kmz-app", "at", "height", "facing", "settle", "drone-enum"})
            if (p.isSet(QLatin1String(name))) {
                *error = QStringLiteral("--%1 cannot go with --import-card, which writes the files of "
                                        "every panorama into --out-dir")
                             .arg(QLatin1String(name));
                return false;
            }
        // Only the presence is checked here; the folder's name is stored near the end of this
        // function, along with that of an ordinary plan.
        if (!p.isSet(QStringLiteral("out-dir")) || p.value(QStringLiteral("out-dir")).isEmpty()) {
            *error = QStringLiteral("--import-card needs --out-dir DIR: the folder for the panoramas' files");
            return false;
        }
        // 0 is allowed. When the option is absent, gapSeconds keeps the caller's value.
        if (p.isSet(QStringLiteral("gap")) &&
            !rangedValue(p, QStringLiteral("gap"), 0, 86400, &options->gapSeconds, error))
            return false;
    }
    if (p.isSet(QStringLiteral("import"))) {
        options->importDir = p.value(QStringLiteral("import"));
        // Later checks take a filled importDir to mean that an import was asked for. That holds
        // because an empty name is no folder and is refused here.
        if (!QFileInfo(options->importDir).isDir()) {
            *error = QStringLiteral("--import '%1' is not a folder").arg(options->importDir);
            return false;
        }
        if (p.isSet(QStringLiteral("preset"))) {
            *error = QStringLiteral("--import and --preset make two different plans; choose one");
            return false;
        }
        // With only these two names in the list, the first letter is enough to choose the wording;
        // a third name would need a better test.
        for (const char *name : {"csv", "js"})
            if (p.isSet(QLatin1String(name))) {
                *error =
                    QStringLiteral("--%1: an imported plan has no %2")
                        .arg(QLatin1String(name), QLatin1String(name[0] == 'c' ? "CSV" : "flight script"));
                return false;
            }
    }

    // From here on the controls are read and checked for an import or a card too, so a wrong value
    // is refused whatever the source. The overlap is set to its default here, over anything the
    // caller passed, before --overlap can change it.
    Controls &c = options->controls;
    c.overlap = 30;
    if (p.isSet(QStringLiteral("camera"))) {
        const QString code = p.value(QStringLiteral("camera"));
        // -1 marks "not found" and replaces the default camera, so a mistyped code cannot fall
        // back to it. The loop runs to the end, so the last match would win if a code were listed
        // twice.
        c.camera = -1;
        for (int i = 0; i < CAM().size(); ++i)
            if (CAM()[i].code.compare(code, Qt::CaseInsensitive) == 0)
                c.camera = i;
        if (c.camera < 0) {
            *error = QStringLiteral("--camera '%1' is not a camera code of the catalogue").arg(code);
            return false;
        }
    }
    if (p.isSet(QStringLiteral("app"))) {
        const QString name = p.value(QStringLiteral("app"));
        // indexOf gives -1 for an unknown name; otherwise the position is the app number.
        c.app = appNames().indexOf(name.toLower());
        if (c.app < 0) {
            *error = QStringLiteral("--app '%1' is not one of %2")
                         .arg(name, appNames().join(QStringLiteral(", ")));
            return false;
        }
    }
    // c.focal becomes a position in I_F(), not millimetres.
    if (p.isSet(QStringLiteral("focal")) && !listedValue(p, QStringLiteral("focal"), I_F(), &c.focal, error))
        return false;
    // Unlike the focal length, the zoom is stored as the number typed. The limits come from the
    // ranges constants and are inclusive.
    if (p.isSet(QStringLiteral("zoom")) &&
        !rangedValue(p, QStringLiteral("zoom"), ranges::zoomMin, ranges::zoomMax, &c.zoom, error))
        return false;
    // Stores the position too: 9 zenith pictures become 3.
    if (p.isSet(QStringLiteral("zenith")) &&
        !listedValue(p, QStringLiteral("zenith"), {0, 2, 5, 9}, &c.zenith, error))
        return false;
    // The switches are assigned whether typed or not, so an absent one resets its field. The nadir
    // is the inverted one: it is on unless --no-nadir is given.
    c.nadir = !p.isSet(QStringLiteral("no-nadir"));
    c.osmo = p.isSet(QStringLiteral("osmo"));
    c.portrait = p.isSet(QStringLiteral("portrait"));
    c.distortion = p.isSet(QStringLiteral("square"));
    c.aeb = p.isSet(QStringLiteral("aeb"));
    if (p.isSet(QStringLiteral("overlap")) &&
        !rangedValue(p, QStringLiteral("overlap"), ranges::overlapMin, ranges::overlapMax, &c.overlap, error))
        return false;
    // An absent --columns or --rows leaves the field untouched, which stands for Optimize's
    // suggestion; the two are independent, so one may be typed and the other suggested.
    if (p.isSet(QStringLiteral("columns")) &&
        !rangedValue(p, QStringLiteral("columns"), ranges::ahoMin, ranges::ahoMax, &options->columns, error))
        return false;
    if (p.isSet(QStringLiteral("rows")) &&
        !rangedValue(p, QStringLiteral("rows"), ranges::aveMin, ranges::aveMax, &options->rows, error))
        return false;
    if (p.isSet(QStringLiteral("max-gimbal")) &&
        !rangedValue(p, QStringLiteral("max-gimbal"), ranges::maxGimbMin, ranges::maxGimbMax,
                     &options->maxGimbal, error))
        return false;
    if (p.isSet(QStringLiteral("preset"))) {
        const QString name = p.value(QStringLiteral("preset"));
        // The name is raised to upper case for the lookup, so "mav" finds MAV. A null result means
        // an unknown name, and the codes are then listed from presets::all(), so the message
        // follows the table.
        const presets::Preset *preset = presets::byCode(name.toUpper());
        if (!preset) {
            QStringList codes;
            for (const presets::Preset &each : presets::all())
                codes << each.code;
            *error =
                QStringLiteral("--preset '%1' is not one of %2").arg(name, codes.join(QStringLiteral(", ")));
            return false;
        }
        // Keeps the table's spelling. A filled preset is how missionOptions knows to take the
        // aircraft from the preset instead of from --camera.
        options->preset = preset->code;
    }

    // Refusing an empty name keeps a rule the checks below depend on: an empty path field means
    // that the output was not asked for. An absent option counts as success and leaves the target
    // alone.
    const auto path = [&](const char *name, QString *target) -> bool {
        const QString key = QString::fromLatin1(name);
        if (!p.isSet(key))
            return true;
        *target = p.value(key);
        if (target->isEmpty()) {
            *error = QStringLiteral("--%1 needs a file name ('-' for standard output)").arg(key);
            return false;
        }
        return true;
    };
    // Stops at the first bad path, so its message is not overwritten by a later one.
    if (!path("xml", &options->xmlPath) || !path("csv", &options->csvPath) || !path("js", &options->jsPath) ||
        !path("svg", &options->svgPath) || !path("coverage", &options->coveragePath) ||
        !path("litchi", &options->litchiPath) || !path("kmz", &options->kmzPath) ||
        !path("hugin", &options->huginPath))
        return false;
    // Also what refuses --hugin beside --import-card: the card's own list does not name it, but
    // --import is refused there, so importDir is empty here.
    if (!options->huginPath.isEmpty() && options->importDir.isEmpty()) {
        *error = QStringLiteral("--hugin places the images of an import: give --import DIR too");
        return false;
    }
    options->closeGaps = p.isSet(QStringLiteral("close-gaps"));
    options->gapsOnly = p.isSet(QStringLiteral("gaps-only"));
    // Needs the mission paths filled above. Without --close-gaps there would be no gap pictures to
    // keep, and without a mission nothing that flies only those.
    if (options->gapsOnly &&
        (!options->closeGaps || (options->litchiPath.isEmpty() && options->kmzPath.isEmpty()))) {
        *error = QStringLiteral("--gaps-only is for a mission of the gap pictures: give --close-gaps and "
                                "--litchi FILE or --kmz FILE too");
        return false;
    }
    // After the paths and controls, which it reads, and before the count below, so a mission
    // without a place is reported first.
    if (!missionOptions(p, options, error))
        return false;
    // Each comparison adds 0 or 1, so two outputs named "-" give 2 and are refused; their contents
    // would run together in one stream. A new output that accepts "-" has to be added to this sum.
    const int toStdout =
        int(options->coveragePath == QLatin1String("-")) + int(options->xmlPath == QLatin1String("-")) +
        int(options->csvPath == QLatin1String("-")) + int(options->jsPath == QLatin1String("-")) +
        int(options->svgPath == QLatin1String("-")) + int(options->litchiPath == QLatin1String("-")) +
        int(options->kmzPath == QLatin1String("-")) + int(options->huginPath == QLatin1String("-"));
    if (toStdout > 1) {
        *error = QStringLiteral("only one output can go to standard output ('-')");
        return false;
    }
    // Whether the folder exists is not tested here, unlike the folders that are read. The empty
    // name is refused, so an empty outDir means that the option was not given.
    if (p.isSet(QStringLiteral("out-dir"))) {
        options->outDir = p.value(QStringLiteral("out-dir"));
        if (options->outDir.isEmpty()) {
            *error = QStringLiteral("--out-dir needs a folder");
            return false;
        }
    }
    return true;
}
