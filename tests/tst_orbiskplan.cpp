/*
 * Runs the built orbisk-plan program as a child process and checks its exit status, both output
 * streams and the files it leaves behind. Before each test init() makes a fresh home and output
 * folder; run() and runShell() both go through start(), which sets the environment and returns a
 * Run to compare with fixtures or literal texts. The tests expect status 0 for success, 2 for a
 * command line that is refused, and mostly 1 for input or output that fails. A fixed epoch and
 * time zone keep names and time stamps the same on every run.
 */
#include "fullfilesystem.h"
#include "importimages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// orbisk-plan run as a user runs it: outputs, default names, time, and every refusal.
class TestOrbiskPlan : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void defaultOutputIsTheXml();
    void namedOutputs();
    void outDirUsesDefaultNames_data();
    void outDirUsesDefaultNames();
    void clockIsLocalTime();
    void controlsReachThePlan_data();
    void controlsReachThePlan();
    void usageErrors_data();
    void usageErrors();
    void svgOfThePlan();
    void importOfAFolder();
    void importNamesWhatItPassedOver();
    void badEpochIsAUsageError();
    void unwritableOutputs();
    void fullFileSystemKeepsTheOldFile();
    void failedSyncKeepsTheOldFile_data();
    void failedSyncKeepsTheOldFile();
    void nonRegularTargets();
    void outputsNamingOneFile_data();
    void outputsNamingOneFile();
    void unrepresentableNames_data();
    void unrepresentableNames();
    void failedStandardOutputWritesNoFile_data();
    void failedStandardOutputWritesNoFile();
    void help();
    void version();
    void missionsOfThePlan();
    void kmzAppChoosesTheDialect_data();
    void kmzAppChoosesTheDialect();
    void kmzTimeFromTheEpoch();
    void missionsOfAPreset();
    void missionsOnAFullOrReadOnlyDisk();
    void gapCountComesAfterUsageErrors();
    void controlCharactersAreShownEscaped();
    void gapMissionOfAnImport();
    void checkMission_data();
    void checkMission();
    void checkMissionOfAnUnreadableName();

  private:
    // What one finished child process left behind. The status stays -1 when the program did not
    // start, crashed or ran out of time, so a comparison with 0, 1 or 2 fails then.
    struct Run {
        int status = -1;
        QByteArray out;
        QByteArray err;
    };
    // The default epoch and UTC belong together with startupBase and the fixtures: changing either
    // default changes the stamps that those hold.
    Run run(const QStringList &args, const QString &tz = QStringLiteral("UTC"),
            const QByteArray &epoch = "1772373909");
    // Through the shell, for what QProcess cannot do: arguments of raw bytes (octal escapes \0NNN
    // of printf's %b in `args`) and redirections of the program's standard streams.
    Run runShell(const QStringList &args, const QString &redirection = QString());
    // Starts a program in the output folder with the test's home, time zone, locale and epoch.
    Run start(const QString &program, const QStringList &args, const QString &tz, const QByteArray &epoch);
    // Lists hidden and system entries too, so that a leftover temporary file, a named pipe or a
    // dangling link shows up in the comparison.
    QStringList outDirEntries() const;

    // Set in the programs' environment beyond the above; init() empties it.
    QProcessEnvironment m_environment;
    // Both folders are owned here and replaced by init(); deleting the old QTemporaryDir also
    // removes its folder from the disk.
    QScopedPointer<QTemporaryDir> m_home;
    QScopedPointer<QTemporaryDir> m_out;
};

namespace {

// A fixture that cannot be opened gives a marker text, not an empty array, so that a missing file
// can never match a program that printed nothing. The bytes are read without text translation,
// which makes line ends part of the comparison.
QByteArray fixture(const QString &name) {
    QFile f(QStringLiteral(ORBISK_TEST_DATA "/plans/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing fixture");
}

// Also returns a marker when the file cannot be opened, so a check for an empty or a given content
// fails clearly if the file is not there.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The default file name, without its ending, of the plan that the program makes when no options
// are given. The stamp at its end is the default epoch in UTC with the day first; a test that runs
// in another zone has to replace the time part, as clockIsLocalTime() does.
const QString startupBase = QStringLiteral("skarvelSpherical X3 20mm 6x3 gimbal=drone grid=spherical "
                                           "FOH=67.14 nadir=True zenith=0 01-03-2026_14h05m09s");

} // namespace

// Qt Test calls this before each test function and again before each data row, so a row never sees
// the files of the row before. If a check fails here, the test itself is not run.
void TestOrbiskPlan::init() {
    m_home.reset(new QTemporaryDir);
    m_out.reset(new QTemporaryDir);
    QVERIFY(m_home->isValid() && m_out->isValid());
    // The home folder gets a Documents folder but nothing inside it, so a test can tell whether
    // the program made a folder of its own there.
    QVERIFY(QDir(m_home->path()).mkdir(QStringLiteral("Documents")));
    m_environment.clear();
}

// Starts from the test's own environment and replaces only what would make the output depend on
// the machine: home, time zone, locale and epoch. A program still running when this returns is
// killed by QProcess's destructor, so a hanging child cannot outlive its test.
TestOrbiskPlan::Run TestOrbiskPlan::start(const QString &program, const QStringList &args, const QString &tz,
                                          const QByteArray &epoch) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home->path());
    env.insert(QStringLiteral("TZ"), tz);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::fromLatin1(epoch));
    // Inserted last so that a test's own values win over the ones above and over those inherited
    // from the system.
    env.insert(m_environment);
    p.setProcessEnvironment(env);
    // Relative names such as "plan.xml" in the tests therefore land in the output folder, where
    // outDirEntries() sees them.
    p.setWorkingDirectory(m_out->path());
    p.start(program, args);
    Run r;
    // Covers a program that cannot be started, one that takes longer than 30 seconds and one that
    // dies from a signal. The untouched Run goes back with status -1 and empty outputs.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

TestOrbiskPlan::Run TestOrbiskPlan::run(const QStringList &args, const QString &tz, const QByteArray &epoch) {
    return start(QStringLiteral(ORBISK_PLAN_EXE), args, tz, epoch);
}

// Builds a script of the form exec "$0" "$(printf '%b' 'ARG')" ... and hands it to sh. An argument
// must not hold a single quote, which would end the quoting, and line ends at its tail are lost,
// because $(...) strips them. The double quotes keep spaces and empty arguments whole.
TestOrbiskPlan::Run TestOrbiskPlan::runShell(const QStringList &args, const QString &redirection) {
    // With exec the program takes the shell's place, so the exit status and the signals that
    // start() sees are the program's own.
    QString script = QStringLiteral("exec \"$0\"");
    for (const QString &arg : args)
        script += QStringLiteral(" \"$(printf '%b' '") + arg + QStringLiteral("')\"");
    script += QLatin1Char(' ') + redirection;
    // The first word after the script becomes $0 in it, which passes the program's path without
    // any quoting inside the script.
    return start(QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral(ORBISK_PLAN_EXE)},
                 QStringLiteral("UTC"), "1772373909");
}

QStringList TestOrbiskPlan::outDirEntries() const {
    return QDir(m_out->path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Without options the XML goes to standard output and nothing is written to disk.
void TestOrbiskPlan::defaultOutputIsTheXml() {
    const Run r = run({});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.out, fixture(QStringLiteral("x3-skarvel-left-right.xml")));
    // The output has plain line feeds only.
    QVERIFY(!r.out.contains('\r'));
    // The documents folder is only named, never made.
    QVERIFY(!QFileInfo::exists(m_home->path() + QStringLiteral("/Documents/orbisk")));
    QCOMPARE(outDirEntries(), QStringList());
}

// Naming any output replaces the default one: the XML goes to its file, and standard output holds
// just the script, because only --js was given "-". Comparing the whole of r.out would show it if
// XML were mixed in.
void TestOrbiskPlan::namedOutputs() {
    const Run r = run({"--xml", "plan.xml", "--csv", "plan.csv", "--js", "-"});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, fixture(QStringLiteral("x3-skarvel-left-right.js")));
    QCOMPARE(readAll(m_out->filePath(QStringLiteral("plan.xml"))),
             fixture(QStringLiteral("x3-skarvel-left-right.xml")));
    QCOMPARE(readAll(m_out->filePath(QStringLiteral("plan.csv"))),
             fixture(QStringLiteral("x3-skarvel-left-right.csv")));
    QCOMPARE(outDirEntries(), QStringList({"plan.csv", "plan.xml"}));
}

// The files column must be in name order (.csv, .js, .svg, .xml), because outDirEntries() sorts by
// name and QCOMPARE on lists heeds the order.
void TestOrbiskPlan::outDirUsesDefaultNames_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("skarvel left right: xml, csv, script")
        << QStringList()
        << QStringList(
               {startupBase + ".csv", startupBase + ".js", startupBase + ".svg", startupBase + ".xml"});
    const QString litchiRows = QStringLiteral(
        "Litchi X3 20mm 6x3 gimbal=drone grid=spherical FOH=67.14 nadir=True zenith=0 01-03-2026_14h05m09s");
    QTest::newRow("litchi left right: no script to save")
        << QStringList({"--app", "litchi-left-right"})
        << QStringList({litchiRows + ".csv", litchiRows + ".svg", litchiRows + ".xml"});
    const QString upDown =
        QStringLiteral("skarvelLinear up down X3 20mm 6x3 gimbal=osmo grid=linear FOH=67.14 "
                       "nadir=False zenith=2 01-03-2026_14h05m09s");
    QTest::newRow("skarvel up down, hand-held")
        << QStringList({"--app", "skarvel-up-down", "--osmo", "--no-nadir", "--zenith", "2"})
        << QStringList({upDown + ".csv", upDown + ".svg", upDown + ".xml"});
    QTest::newRow("preset: the XML only")
        << QStringList({"--preset", "MAV"}) << QStringList({"MAV-GO4-ZENITH-0.xml"});
    QTest::newRow("preset with 5 zenith")
        << QStringList({"--preset", "air", "--zenith", "5"}) << QStringList({"AIR-GO4-ZENITH-2.xml"});
    // The CSV is missing from the list because "-" sends it to standard output; the other default
    // files are still written.
    QTest::newRow("a named output goes where named")
        << QStringList({"--csv", "-"})
        << QStringList({startupBase + ".js", startupBase + ".svg", startupBase + ".xml"});
}

// Checks the names for all rows and the contents only where a fixture exists: the startup plan,
// the MAV preset, and the CSV that goes to standard output.
void TestOrbiskPlan::outDirUsesDefaultNames() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, files);
    const Run r = run(args + QStringList({"--out-dir", m_out->path()}));
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(outDirEntries(), files);
    // Only the row without arguments gives exactly the plan that the fixtures hold.
    if (args.isEmpty()) {
        QCOMPARE(readAll(m_out->filePath(startupBase + ".xml")),
                 fixture(QStringLiteral("x3-skarvel-left-right.xml")));
        QCOMPARE(readAll(m_out->filePath(startupBase + ".js")),
                 fixture(QStringLiteral("x3-skarvel-left-right.js")));
    }
    if (args == QStringList({"--preset", "MAV"}))
        QCOMPARE(readAll(m_out->filePath(files.first())), fixture(QStringLiteral("mav-go4-zenith-0.xml")));
    if (args.contains(QStringLiteral("--csv")))
        QCOMPARE(r.out, fixture(QStringLiteral("x3-skarvel-left-right.csv")));
    // The program may name a folder under Documents, but using --out-dir must not make it.
    QVERIFY(!QFileInfo::exists(m_home->path() + QStringLiteral("/Documents/orbisk")));
}

// In a POSIX zone text the sign counts westward, so "CET-1" lies one hour east of UTC. The shift
// has to show in the file name as well as in the XML, whose stamps have the year first.
void TestOrbiskPlan::clockIsLocalTime() {
    // 1772373909 is 2026-03-01 14:05:09 UTC, 15:05:09 an hour east (a POSIX zone: no tzdata needed).
    const Run r = run({"--out-dir", m_out->path()}, QStringLiteral("CET-1"));
    QCOMPARE(r.status, 0);
    // replace() changes the string it is called on, so it works on a copy of the constant
    // startupBase.
    const QByteArray xml =
        readAll(m_out->filePath(QString(startupBase).replace("14h05m09s", "15h05m09s") + ".xml"));
    QVERIFY(xml.contains("    <startTime>2026-03-01_15h05m09s</startTime>\n"));
    QVERIFY(xml.contains("    <endTime>2026-03-01_15h05m09s</endTime>\n"));
    // One time element for each of the 16 pictures of the startup plan; svgOfThePlan() counts the
    // same 16 as footprints.
    QCOMPARE(xml.count("    <time>2026-03-01_15h05m09s</time>\n"), 16);
}

// Each row changes a few controls and names a piece of the XML that shows the change. The pieces
// are cut where the rest of the line does not matter for that control, so several of them end in a
// space.
void TestOrbiskPlan::controlsReachThePlan_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("camera and app")
        << QStringList({"--camera", "SPA", "--app", "skarvel-up-down"})
        << "<title>skarvelLinear SPA 7x3 + 1 Nadir 0 Zenith 25mm CUTH 32% CUTV 46%</title>";
    QTest::newRow("camera code in any case")
        << QStringList({"--camera", "has2"}) << "<title>skarvelSpherical HAS2 ";
    // The title does not repeat the option's number: --focal 45 on the X5 comes out as 94mm.
    QTest::newRow("focal list") << QStringList({"--camera", "X5", "--focal", "45"})
                                << "<title>skarvelSpherical X5 24x11 + 1 Nadir 0 Zenith 94mm CUTH ";
    QTest::newRow("zoom") << QStringList({"--camera", "ZOO", "--zoom", "48"})
                          << "<preset>skarvelSpherical ZOO Raster spherical 48mm</preset>";
    QTest::newRow("counts as slider moves") << QStringList({"--columns", "8", "--rows", "4"})
                                            << "<title>skarvelSpherical X3 8x4 + 1 Nadir 0 Zenith 20mm ";
    // The expected text spans two line ends and the indentation, which ties the pitch of 50 to the
    // picture with id 1. A search for the pitch alone would also be met by a later picture.
    QTest::newRow("max gimbal") << QStringList({"--max-gimbal", "50"})
                                << "<pict bracket=\"1\" id=\"1\">\n    <time>2026-03-01_14h05m09s</time>\n"
                                   "    <position pitch=\"50\" roll=\"0\" yaw=\"0\"/></pict>";
    QTest::newRow("overlap") << QStringList({"--overlap", "40"}) << "<title>skarvelSpherical X3 7x3 ";
    QTest::newRow("portrait on any camera")
        << QStringList({"--portrait"}) << "<cameraOrientation>portrait</cameraOrientation>";
    QTest::newRow("square") << QStringList({"--square"}) << "ratio=\"1:1\"/>";
    // The last picture, number 16, is the one checked, so the bracket count must reach to the end
    // of the plan.
    QTest::newRow("bracketing") << QStringList({"--aeb"}) << "<pict bracket=\"3\" id=\"16\">";
    QTest::newRow("hand-held column plan") << QStringList({"--osmo", "--app", "litchi-up-down"})
                                           << "<position pitch=\"-30\" roll=\"0\" yaw=\"0\"/>";
    QTest::newRow("split") << QStringList({"--app", "skarvel-split"})
                           << "<position pitch=\"30\" roll=\"0\" yaw=\"-180\"/></pict>";
    QTest::newRow("preset header") << QStringList({"--preset", "X4S"})
                                   << "<preset>DJI GO4 X4S Raster spherical 24mm</preset>";
}

// No output is named in the rows, so the XML is on standard output. It is ISO-8859-1, hence
// toLatin1(); a failure shows the first 1500 bytes of what came instead.
void TestOrbiskPlan::controlsReachThePlan() {
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    const Run r = run(args);
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.contains(expected.toLatin1()), r.out.left(1500).constData());
}

// Every row holds one reason for refusal and a part of the message that must name it. For number
// ranges the rows sit right beside the limits: 5 and 26 for 6..25, so a limit moved by one is
// noticed.
void TestOrbiskPlan::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList({"--bogus"}) << "bogus";
    QTest::newRow("missing value") << QStringList({"--camera"}) << "camera";
    QTest::newRow("positional argument") << QStringList({"X3"}) << "unexpected argument 'X3'";
    QTest::newRow("columns low") << QStringList({"--columns", "5"}) << "--columns 5 is out of range 6..25";
    QTest::newRow("columns high") << QStringList({"--columns", "26"}) << "--columns 26 is out of range 6..25";
    QTest::newRow("columns not a number") << QStringList({"--columns", "six"}) << "--columns";
    QTest::newRow("rows low") << QStringList({"--rows", "2"}) << "--rows 2 is out of range 3..12";
    QTest::newRow("rows high") << QStringList({"--rows", "13"}) << "--rows 13 is out of range 3..12";
    QTest::newRow("overlap low") << QStringList({"--overlap", "19"}) << "--overlap 19 is out of range 20..40";
    QTest::newRow("overlap high") << QStringList({"--overlap", "41"})
                                  << "--overlap 41 is out of range 20..40";
    QTest::newRow("zoom low") << QStringList({"--zoom", "23"}) << "--zoom 23 is out of range 24..75";
    QTest::newRow("zoom high") << QStringList({"--zoom", "76"}) << "--zoom 76 is out of range 24..75";
    QTest::newRow("max gimbal high") << QStringList({"--max-gimbal", "71"})
                                     << "--max-gimbal 71 is out of range 0..70";
    // The option is given with "=", yet the message shows name and value separated by a space.
    QTest::newRow("max gimbal negative")
        << QStringList({"--max-gimbal=-1"}) << "--max-gimbal -1 is out of range";
    QTest::newRow("unknown camera") << QStringList({"--camera", "P4P"}) << "--camera 'P4P'";
    QTest::newRow("focal not in the list")
        << QStringList({"--focal", "13"}) << "--focal '13' is not one of 12, 15";
    QTest::newRow("zenith not a choice")
        << QStringList({"--zenith", "3"}) << "--zenith '3' is not one of 0, 2, 5, 9";
    QTest::newRow("unknown app") << QStringList({"--app", "litchi"}) << "--app 'litchi'";
    QTest::newRow("unknown preset") << QStringList({"--preset", "X3"}) << "--preset 'X3'";
    QTest::newRow("csv of a preset") << QStringList({"--preset", "MAV", "--csv", "p.csv"}) << "no CSV";
    QTest::newRow("script of a preset")
        << QStringList({"--preset", "MAV", "--js", "-"}) << "no flight script";
    QTest::newRow("script of a litchi row plan")
        << QStringList({"--app", "litchi-left-right", "--js", "p.js"}) << "--js";
    QTest::newRow("script of a column plan")
        << QStringList({"--app", "skarvel-up-down", "--js", "-"}) << "--js";
    QTest::newRow("hand-held left right") << QStringList({"--osmo"}) << "no plan";
    // The refusal must come for each way of asking for an output, so the neighbouring rows use the
    // default output, a named file and standard output.
    QTest::newRow("hand-held split to a file")
        << QStringList({"--osmo", "--app", "skarvel-split", "--xml", "p.xml"}) << "no plan";
    QTest::newRow("hand-held litchi rows, csv")
        << QStringList({"--osmo", "--app", "litchi-left-right", "--csv", "-"}) << "no plan";
    QTest::newRow("import of no folder") << QStringList({"--import", "no-such-folder"}) << "is not a folder";
    QTest::newRow("csv of an import") << QStringList({"--import", ".", "--csv", "-"}) << "no CSV";
    QTest::newRow("import and preset") << QStringList({"--import", ".", "--preset", "MAV"}) << "choose one";
    QTest::newRow("hugin without an import")
        << QStringList({"--hugin", "p.pto"})
        << "--hugin places the images of an import: give --import DIR too";
    QTest::newRow("hugin twice") << QStringList({"--import", ".", "--hugin", "a.pto", "--hugin", "b.pto"})
                                 << "--hugin is given more than once";
    QTest::newRow("hugin and xml to standard output")
        << QStringList({"--import", ".", "--hugin", "-", "--xml", "-"}) << "only one output";
    QTest::newRow("two outputs to standard output")
        << QStringList({"--xml", "-", "--csv", "-"}) << "standard output";
    QTest::newRow("camera twice") << QStringList({"--camera", "X3", "--camera", "MAV"})
                                  << "--camera is given more than once";
    QTest::newRow("app twice, once with =")
        << QStringList({"--app=litchi-up-down", "--app", "skarvel-split"}) << "--app is given more than once";
    QTest::newRow("box twice") << QStringList({"--aeb", "--aeb"}) << "--aeb is given more than once";
    QTest::newRow("xml twice") << QStringList({"--xml", "a.xml", "--xml", "b.xml"})
                               << "--xml is given more than once";
    // One --out-dir is enough here, because usageErrors() puts its own in front of the row's
    // arguments.
    QTest::newRow("out-dir twice") << QStringList({"--out-dir", "."}) << "--out-dir is given more than once";
    // A valid place and height, added to rows that test something else, so that a missing --at
    // cannot be the reason for the refusal. In those rows + binds tighter than <<, so the lists
    // are joined before they enter the table.
    const QStringList place = {"--at", "47.1,8.2", "--height", "30"};
    QTest::newRow("place without a mission") << place << "--at places a mission";
    QTest::newRow("settle without a mission")
        << QStringList({"--settle", "2"}) << "--settle places a mission";
    QTest::newRow("mission without a place") << QStringList({"--litchi", "m.csv"}) << "--litchi needs --at";
    QTest::newRow("mission without a height")
        << QStringList({"--kmz", "m.kmz", "--camera", "M3E", "--at", "1,2"}) << "--kmz needs --at";
    QTest::newRow("latitude beyond the pole")
        << QStringList({"--litchi", "m.csv", "--at", "90.5,8", "--height", "3"})
        << "--at: latitude 90.5 is beyond -90..90";
    QTest::newRow("longitude beyond the date line")
        << QStringList({"--litchi", "m.csv", "--at", "1,-181", "--height", "3"}) << "--at: longitude -181";
    QTest::newRow("place not two numbers")
        << QStringList({"--litchi", "m.csv", "--at", "47.1", "--height", "3"})
        << "--at '47.1' is not LAT,LON";
    QTest::newRow("place in words") << QStringList(
                                           {"--litchi", "m.csv", "--at", "here,there", "--height", "3"})
                                    << "--at 'here,there'";
    QTest::newRow("height in words") << QStringList({"--litchi", "m.csv", "--at", "1,2", "--height", "high"})
                                     << "--height needs a number of metres, not 'high'";
    QTest::newRow("height too high") << QStringList({"--litchi", "m.csv", "--at", "1,2", "--height", "501"})
                                     << "--height: height 501 m is outside -200..500 m";
    QTest::newRow("negative settle time")
        << QStringList({"--litchi", "m.csv", "--settle", "-1"}) + place << "--settle: settle time -1 s";
    QTest::newRow("facing in words") << QStringList({"--litchi", "m.csv", "--facing", "north"}) + place
                                     << "--facing needs a number of degrees";
    QTest::newRow("hand-held gimbal mission")
        << QStringList({"--osmo", "--app", "skarvel-up-down", "--litchi", "m.csv"}) + place
        << "--litchi: a hand-held gimbal plan (--osmo) has no mission";
    // The X3 has no built-in aircraft values; missionsOfThePlan() shows the same camera accepted
    // once --drone-enum gives them.
    QTest::newRow("kmz of a camera without aircraft values")
        << QStringList({"--camera", "X3", "--kmz", "m.kmz"}) + place
        << "--kmz: the DJI waypoint values of the Phantom 3 Pro, X3 are not known";
    QTest::newRow("kmz of a preset without aircraft values")
        << QStringList({"--preset", "MAV", "--kmz", "m.kmz"}) + place
        << "values of the Mavic Pro are not known";
    QTest::newRow("drone values without a kmz")
        << QStringList({"--drone-enum", "77"}) << "give --kmz FILE too";
    QTest::newRow("drone values not numbers")
        << QStringList({"--kmz", "m.kmz", "--drone-enum", "77/x"}) + place << "--drone-enum '77/x'";
    QTest::newRow("kmz app without a kmz")
        << QStringList({"--kmz-app", "fly"}) << "--kmz-app is for the DJI mission: give --kmz FILE too";
    QTest::newRow("kmz app beside a litchi mission only")
        << QStringList({"--camera", "M3E", "--litchi", "m.csv", "--kmz-app", "pilot2"}) + place
        << "--kmz-app is for the DJI mission";
    QTest::newRow("kmz app unknown") << QStringList(
                                            {"--camera", "M3E", "--kmz", "m.kmz", "--kmz-app", "go4"}) +
                                            place
                                     << "--kmz-app 'go4' is not one of pilot2, fly";
    QTest::newRow("kmz app empty") << QStringList({"--camera", "M3E", "--kmz", "m.kmz", "--kmz-app", ""}) +
                                          place
                                   << "--kmz-app '' is not one of pilot2, fly";
    QTest::newRow("kmz app twice") << QStringList({"--camera", "M3E", "--kmz", "m.kmz", "--kmz-app", "fly",
                                                   "--kmz-app", "fly"}) +
                                          place
                                   << "--kmz-app is given more than once";
    QTest::newRow("litchi twice") << QStringList({"--litchi", "a", "--litchi", "b"}) + place
                                  << "--litchi is given more than once";
    QTest::newRow("litchi and kmz to standard output")
        << QStringList({"--camera", "M3E", "--litchi", "-", "--kmz", "-"}) + place << "standard output";
    QTest::newRow("gaps only without closing them")
        << QStringList({"--litchi", "m.csv", "--gaps-only"}) + place << "--gaps-only is for a mission";
    QTest::newRow("gaps only without a mission")
        << QStringList({"--close-gaps", "--gaps-only"}) << "--gaps-only is for a mission";
    // "m" and "./m" differ as texts but name one file, so comparing the option values alone would
    // miss it.
    QTest::newRow("mission and XML to one file") << QStringList({"--xml", "m", "--litchi", "./m"}) + place
                                                 << "--xml 'm' and --litchi './m' are the same file";
}

// A refusal must be complete: status 2, exactly one line on standard error, nothing on standard
// output and no file.
void TestOrbiskPlan::usageErrors() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // --out-dir asks for files on purpose. If the program started to write before it had checked
    // all its options, the listing at the end would show them.
    const Run r = run(QStringList({"--out-dir", m_out->path()}) + args);
    QCOMPARE(r.status, 2);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.startsWith("orbisk-plan: "), r.err.constData());
    // One line end in all, so neither a second message nor the help text follows the error.
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY(r.err.endsWith('\n'));
    QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
    QCOMPARE(outDirEntries(), QStringList());
}

void TestOrbiskPlan::svgOfThePlan() {
    // Only the SVG asked for: no XML on standard output.
    Run r = run({"--svg", "plan.svg"});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.err, QByteArray());
    const QByteArray svg = readAll(m_out->filePath(QStringLiteral("plan.svg")));
    QVERIFY(svg.contains("viewBox=\"0 0 540 270\""));
    QCOMPARE(svg.count("fill-rule=\"evenodd\" d="), 16); // one footprint per picture of the X3 row plan
    // The SVG is UTF-8, so the degree sign is the two bytes C2 B0. The space after it also ends
    // the hex escape in the C++ literal.
    QVERIFY(svg.contains("6x3 X3 FOV 67.14\xc2\xb0 x FOH 83.97\xc2\xb0 3mm"));

    r = run({"--preset", "MAV", "--svg", "-"});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\""));
    // The preset is another plan with 34 pictures, which shows that the count follows the plan and
    // is not fixed.
    QCOMPARE(r.out.count("fill-rule=\"evenodd\" d="), 34);
}

// Goes through one import in steps that build on each other: the XML by its default name, the
// Hugin project, both aimed at one file, and a folder without pictures. The images are copied
// first, because the test adds a broken file beside them.
void TestOrbiskPlan::importOfAFolder() {
    QTemporaryDir images;
    for (const QString &name : QDir(QStringLiteral(ORBISK_TEST_DATA "/import")).entryList({"*.jpg"}))
        QVERIFY(QFile::copy(QStringLiteral(ORBISK_TEST_DATA "/import/") + name, images.filePath(name)));
    // Has an image's name but plain text as content. It must cost only a message, not the whole
    // import.
    QFile broken(images.filePath(QStringLiteral("DJI_9999.JPG")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture at all");
    broken.close();

    Run r = run({"--import", images.path(), "--out-dir", m_out->path()});
    QCOMPARE(r.status, 0);
    // The unreadable file is named on standard error and the rest is imported.
    QVERIFY2(r.err.contains("skipped " + QFile::encodeName(broken.fileName())), r.err.constData());
    // The default name of an import carries the stamp with the year first, unlike the names of the
    // other plans.
    QCOMPARE(outDirEntries(), QStringList{QStringLiteral("-GENERIC-2026-03-01_14h05m09s.xml")});
    const QByteArray xml = readAll(m_out->filePath(outDirEntries().first()));
    QVERIFY(xml.contains("<title>mm model FLIR CAM  5 pictures</title>"));
    QCOMPARE(xml.count("<pict "), 5);
    QVERIFY(xml.contains("\xb0 ")); // the position's degree signs as single ISO-8859-1 bytes

    // The Hugin project names the images relative to its own folder, in the XML's order.
    const QString project = m_out->filePath(QStringLiteral("pano.pto"));
    // Naming only --hugin writes only the project.
    r = run({"--import", images.path(), "--hugin", project});
    QCOMPARE(r.status, 0);
    const QString pto = QString::fromUtf8(readAll(project));
    QVERIFY2(pto.startsWith(QLatin1String("# hugin project file\n")), qPrintable(pto));
    // Each image has a line beginning with "i " in the project; the leading line end keeps the
    // match to the start of a line. The five agree with the five pictures of the XML.
    QCOMPARE(pto.count(QLatin1String("\ni ")), 5);
    // The two temporary folders have different random names, so the expected path is worked out
    // here from the project's folder to the images.
    const QString relative = QDir(m_out->path()).relativeFilePath(images.path());
    QVERIFY2(pto.contains(QStringLiteral(" n\"%1/").arg(relative)), qPrintable(pto));
    // Removed so that the check after the next run can tell whether that run wrote the file.
    QFile::remove(project);

    // The project and the XML in one file: nothing written.
    r = run({"--import", images.path(), "--xml", project, "--hugin", project});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains("--xml '" + project.toUtf8() + "' and --hugin"), r.err.constData());
    QVERIFY(!QFile::exists(project));

    // A folder without usable pictures is a failure of the input, status 1, not a wrong command
    // line.
    QTemporaryDir empty;
    r = run({"--import", empty.path(), "--xml", "plan.xml"});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("No valid XMP Exif data in this folder found\n\nFolder  "));
    // The one entry is the XML of the first import; plan.xml must not have been added.
    QCOMPARE(outDirEntries().size(), 1); // nothing new written
}

// Separates three outcomes: a pipe is skipped with its reason, an image without angles is named
// but still becomes a picture, and an empty file stops the whole scan.
void TestOrbiskPlan::importNamesWhatItPassedOver() {
    // Real Mavic Pro metadata; one copy without its XMP packet (as an exporting program leaves
    // it), a named pipe named like an image, and then an empty cloud placeholder.
    QTemporaryDir images;
    const QString mavic = QStringLiteral(ORBISK_TEST_DATA "/import/mavicpro/");
    for (const char *name : {"DJI_0010.JPG", "DJI_0012.JPG"})
        QVERIFY(QFile::copy(mavic + QLatin1String(name), images.filePath(QLatin1String(name))));
    QByteArray exported = readAll(mavic + QStringLiteral("DJI_0019.JPG"));
    // Finds the XMP segment by the namespace text with which its data starts. In a JPEG file two
    // marker bytes and a two-byte length stand right before it.
    const int xmp = exported.indexOf("http://ns.adobe.com/xap/1.0/");
    // Guards the indexing below: indexOf() gives -1 when the text is absent, and a position of 4
    // or less could not have a segment head after the start of the file.
    QVERIFY(xmp > 4);
    // The length is stored high byte first and counts its own two bytes but not the marker: bytes
    // 0x12 0x34 mean 4660.
    const int length = (uchar(exported[xmp - 2]) << 8) | uchar(exported[xmp - 1]);
    // Takes out the whole segment, from the marker four bytes before the text, over length + 2
    // bytes. With a length of 4660 that is 4662 bytes; two fewer would leave the tail of the
    // packet between the segments.
    exported.remove(xmp - 4, length + 2);
    QFile copy(images.filePath(QStringLiteral("DJI_0019.JPG")));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    QCOMPARE(copy.write(exported), qint64(exported.size()));
    copy.close();
    // Opening a named pipe for reading waits for a writer, and there is none here. A program that
    // opened it like an image would hang until start() gives up, and the status would be -1.
    const QString pipe = images.filePath(QStringLiteral("DJI_0001.JPG"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    Run r = run({"--import", images.path(), "--xml", "-"});
    QCOMPARE(r.status, 0);
    // The three pictures are 0010, 0012 and 0019: the copy without XMP still counts, although its
    // missing angles are reported below.
    QCOMPARE(r.out.count("<pict "), 3);
    QVERIFY2(r.err.contains("skipped " + QFile::encodeName(pipe) + ": not a regular file (a named pipe)\n"),
             r.err.constData());
    QVERIFY2(r.err.contains("no gimbal angles in " + QFile::encodeName(copy.fileName())), r.err.constData());
    QVERIFY(!r.err.contains("DJI_0010.JPG"));

    // Opening for writing and closing at once leaves a file of zero bytes.
    QFile placeholder(images.filePath(QStringLiteral("DJI_0000.JPG")));
    QVERIFY(placeholder.open(QIODevice::WriteOnly));
    placeholder.close();
    r = run({"--import", images.path(), "--xml", "-"});
    // With the placeholder the result changes from 0 to 1, although the three images that were
    // fine before are still there: an incomplete set is refused, not imported in part.
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("the scan stopped at " + QFile::encodeName(placeholder.fileName()) +
                            ": not on the local disk\n"),
             r.err.constData());
}

// A SOURCE_DATE_EPOCH that is not a number is refused with status 2. The program must not fall
// back to the current time, which would give files with an unexpected stamp.
void TestOrbiskPlan::badEpochIsAUsageError() {
    const Run r = run({"--out-dir", m_out->path()}, QStringLiteral("UTC"), "yesterday");
    QCOMPARE(r.status, 2);
    QVERIFY(r.err.contains("SOURCE_DATE_EPOCH"));
    QCOMPARE(r.err.count('\n'), 1);
    QCOMPARE(outDirEntries(), QStringList());
}

// A path in a folder that does not exist is a failed write, so the status is 1, and the message
// names the path.
void TestOrbiskPlan::unwritableOutputs() {
    Run r = run({"--xml", m_out->filePath(QStringLiteral("gone/plan.xml"))});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("gone/plan.xml"), r.err.constData());
    QCOMPARE(r.out, QByteArray());

    // The XML could be written, the CSV not: neither is.
    r = run({"--xml", "plan.xml", "--csv", m_out->filePath(QStringLiteral("gone/plan.csv")), "--js", "-"});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(outDirEntries(), QStringList());

    // An existing file stays as it was.
    QFile old(m_out->filePath(QStringLiteral("plan.xml")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous plan");
    old.close();
    // The same pair of outputs again, now with plan.xml already there. The old content proves that
    // the new XML had not replaced it before the CSV failed.
    r = run({"--xml", "plan.xml", "--csv", m_out->filePath(QStringLiteral("gone/plan.csv"))});
    QCOMPARE(r.status, 1);
    QCOMPARE(readAll(old.fileName()), QByteArray("previous plan"));
    QCOMPARE(outDirEntries(), QStringList{QStringLiteral("plan.xml")});

    // --out-dir does not make a missing folder; it is reported and stays missing.
    r = run({"--out-dir", m_out->filePath(QStringLiteral("gone"))});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("gone"));
    QVERIFY(!QFileInfo::exists(m_out->filePath(QStringLiteral("gone"))));
}

// Saves into a file system without free space must fail with the system's reason and leave the old
// plan. Where such a file system cannot be set up, the test is skipped with the helper's reason.
void TestOrbiskPlan::fullFileSystemKeepsTheOldFile() {
    FullFileSystem full(m_out->path(), {{QStringLiteral("plan.xml"), "old plan\n"}});
    if (!full.available())
        QSKIP(qPrintable(full.why()));
    // The XML of a preset, the CSV and the script are all far smaller than Qt's write buffer.
    for (const QStringList &args : {QStringList({"--preset", "MAV", "--xml", full.filePath("plan.xml")}),
                                    QStringList({"--xml", full.filePath("plan.xml")}),
                                    QStringList({"--csv", full.filePath("plan.csv"), "--js", "-"}),
                                    QStringList({"--js", full.filePath("plan.js")})}) {
        // Outputs this small can sit in the buffer with no error from the write calls, so the full
        // disk shows only when the data is flushed. A program that checks just the write calls
        // would report success.
        const Run r = run(args);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(": No space left on device\n"), r.err.constData());
        QVERIFY2(r.err.startsWith("orbisk-plan: cannot write " + QFile::encodeName(full.path())),
                 r.err.constData());
        // In the run that also asks for the script on "-", nothing may be printed either.
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(readAll(full.filePath(QStringLiteral("plan.xml"))), QByteArray("old plan\n"));
        // The old plan is the only entry, so no half-written or temporary file stays behind in the
        // full file system.
        QCOMPARE(full.entries(), QStringList{QStringLiteral("plan.xml")});
    }
}

// Each row names the first file that the program tries to save, since the error stops it there.
void TestOrbiskPlan::failedSyncKeepsTheOldFile_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("named"); // the file the message names
    QTest::newRow("XML of a preset") << QStringList({"--preset", "MAV", "--xml", "plan.xml"})
                                     << QByteArray("plan.xml");
    QTest::newRow("XML") << QStringList({"--xml", "plan.xml"}) << QByteArray("plan.xml");
    // The XML is written first.
    QTest::newRow("CSV and XML") << QStringList({"--csv", "plan.csv", "--xml", "plan.xml"})
                                 << QByteArray("plan.xml");
    QTest::newRow("CSV, script to standard output")
        << QStringList({"--csv", "plan.csv", "--js", "-"}) << QByteArray("plan.csv");
    QTest::newRow("script") << QStringList({"--js", "plan.js"}) << QByteArray("plan.js");
}

// Loads a small library into the program that makes syncing fail, then checks that the save
// reports the error and the old file survives.
void TestOrbiskPlan::failedSyncKeepsTheOldFile() {
    // A delayed write error (a network file system, a failing disk) shows only when the data is
    // synced; a save that does not sync would replace the old file with one that is not there.
    QFETCH(QStringList, args);
    QFETCH(QByteArray, named);
    QFile old(m_out->filePath(QStringLiteral("plan.xml")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old plan\n");
    old.close();
    const QProcessEnvironment here = QProcessEnvironment::systemEnvironment();
    const QString preload = here.value(QStringLiteral("LD_PRELOAD"));
    // start() puts these values over the inherited ones, so an LD_PRELOAD that is already set has
    // to be carried along here, after the test's library and a colon.
    m_environment.insert(QStringLiteral("LD_PRELOAD"),
                         QStringLiteral(ORBISK_FAILING_SYNC) +
                             (preload.isEmpty() ? QString() : QLatin1Char(':') + preload));
    // The library fails the sync only while this is set, which lets the last run of the test load
    // it without harm.
    m_environment.insert(QStringLiteral("ORBISK_TEST_FAIL_SYNC"), QStringLiteral("1"));
    // An AddressSanitizer build wants its runtime first in the list; the library needs none.
    const QString asan = here.value(QStringLiteral("ASAN_OPTIONS"));
    // Added behind any options already set, with a colon only if there are some.
    m_environment.insert(QStringLiteral("ASAN_OPTIONS"),
                         asan + (asan.isEmpty() ? QString() : QStringLiteral(":")) +
                             QStringLiteral("verify_asan_link_order=0"));
    const Run r = run(args);
    QCOMPARE(r.status, 1);
    // Compares all of standard error, so the message appears once and for one file only, even in
    // the row with two outputs.
    QCOMPARE(r.err, "orbisk-plan: cannot write " + named + ": Input/output error\n");
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(readAll(old.fileName()), QByteArray("old plan\n"));
    QCOMPARE(outDirEntries(), QStringList{QStringLiteral("plan.xml")});

    // With the library loaded but the failure off, the same save goes through.
    m_environment.remove(QStringLiteral("ORBISK_TEST_FAIL_SYNC"));
    // Shows that the failure above came from the sync and not from loading the library. The same
    // arguments must now succeed.
    QCOMPARE(run(args).status, 0);
}

// Outputs that are not plain files must not be replaced by one. The usual way of saving, a new
// file renamed over the old name, would destroy a pipe or a link.
void TestOrbiskPlan::nonRegularTargets() {
    // A named pipe gets the plan through its reader and stays a pipe.
    const QString pipe = m_out->filePath(QStringLiteral("pipe.xml"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The reading end has to be open before the program runs, or it would find no reader.
    // O_NONBLOCK lets this open return at once although nobody is writing yet.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    Run r = run({"--xml", pipe});
    // Nothing is read until the program has ended, so the whole plan must fit in the pipe's own
    // buffer. The bytes stay there because this reading end is still open.
    QByteArray got(100000, '\0');
    const ssize_t n = ::read(reader, got.data(), size_t(got.size()));
    ::close(reader);
    QCOMPARE(r.status, 0);
    QCOMPARE(got.left(int(n)), fixture(QStringLiteral("x3-skarvel-left-right.xml")));
    struct stat info;
    // lstat() looks at the name itself. S_ISFIFO then shows that no regular file was renamed over
    // the pipe.
    QVERIFY(::lstat(QFile::encodeName(pipe).constData(), &info) == 0 && S_ISFIFO(info.st_mode));

    // Without a reader it is refused at once, and nothing else is written either.
    r = run({"--csv", "plan.csv", "--xml", pipe});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("pipe.xml: no program is reading from the named pipe"), r.err.constData());
    QVERIFY(::lstat(QFile::encodeName(pipe).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
    // The CSV could have been written, but it is left out because the pipe failed.
    QCOMPARE(outDirEntries(), QStringList{QStringLiteral("pipe.xml")});

    // /dev/stdout into a pipe: a link to a pipe that has no name.
    if (QFileInfo::exists(QStringLiteral("/dev/stdout"))) {
        r = run({"--xml", "/dev/stdout"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, fixture(QStringLiteral("x3-skarvel-left-right.xml")));
    }

    // A link keeps being a link to the newly written file.
    QVERIFY(QFile::link(QStringLiteral("real.csv"), m_out->filePath(QStringLiteral("plan.csv"))));
    r = run({"--csv", "plan.csv"});
    QCOMPARE(r.status, 0);
    // The file appears under the target's name and the link is still a link, so the program must
    // have followed it before saving.
    QVERIFY(QFileInfo(m_out->filePath(QStringLiteral("plan.csv"))).isSymbolicLink());
    QCOMPARE(readAll(m_out->filePath(QStringLiteral("real.csv"))),
             fixture(QStringLiteral("x3-skarvel-left-right.csv")));
}

// The sign @ stands for the output folder, whose path is not known when the rows are built;
// outputsNamingOneFile() puts it in.
void TestOrbiskPlan::outputsNamingOneFile_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("xml and csv") << QStringList({"--xml", "out", "--csv", "./out"})
                                 << "--xml 'out' and --csv './out' are the same file";
    QTest::newRow("xml and svg") << QStringList({"--xml", "a", "--svg", "./a"})
                                 << "--xml 'a' and --svg './a'";
    QTest::newRow("xml and coverage")
        << QStringList({"--xml", "a", "--coverage", "a"}) << "--xml 'a' and --coverage 'a'";
    // The message keeps an order of its own: --csv is named first although --js was given first.
    QTest::newRow("absolute and relative")
        << QStringList({"--js", "@/p", "--csv", "sub/../p"}) << "--csv 'sub/../p' and --js '@/p'";
    QTest::newRow("a link to the other")
        << QStringList({"--xml", "link", "--csv", "p.csv"}) << "--xml 'link' and --csv 'p.csv'";
    // The file that --out-dir would write by default counts too, and the message shows it with its
    // full path.
    QTest::newRow("a named output over a default one")
        << QStringList({"--out-dir", "@", "--csv", "@/" + startupBase + ".xml"})
        << "--out-dir '@/" + startupBase + ".xml' and --csv";
}

// The program must see that two names lead to one file before either file exists, so it cannot
// rely on comparing the files themselves.
void TestOrbiskPlan::outputsNamingOneFile() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QVERIFY(QDir(m_out->path()).mkdir(QStringLiteral("sub")));
    // The link points to p.csv, which is never made, so even a dangling link must be followed for
    // the comparison.
    QVERIFY(QFile::link(QStringLiteral("p.csv"), m_out->filePath(QStringLiteral("link"))));
    args.replaceInStrings(QStringLiteral("@"), m_out->path());
    message.replace(QLatin1Char('@'), m_out->path());
    const Run r = run(args);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
    QCOMPARE(r.out, QByteArray());
    // Only what the test made is left, so nothing was written through either name.
    QCOMPARE(outDirEntries(), QStringList({"link", "sub"}));
}

// The octal escapes are turned into bytes by printf in runShell(): \0377 is FF, \0376 is FE and
// \0351 is E9. None of them forms valid UTF-8 where it stands. The second column holds the same
// raw bytes, as the message must show them unchanged.
void TestOrbiskPlan::unrepresentableNames_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("xml") << QStringList({"--xml", "plan\\0377.xml"}) << QByteArray("--xml 'plan\xff.xml'");
    QTest::newRow("csv with =") << QStringList({"--csv=\\0351t\\0351.csv"})
                                << QByteArray("--csv '\xe9t\xe9.csv'");
    // The literal is split after \xfe because the b that follows is a hex digit and would be read
    // as part of the escape.
    QTest::newRow("svg beside a sound xml") << QStringList({"--xml", "plan.xml", "--svg", "a\\0376b.svg"})
                                            << QByteArray("--svg 'a\xfe"
                                                          "b.svg'");
    QTest::newRow("coverage") << QStringList({"--coverage", "gaps\\0377.json"})
                              << QByteArray("--coverage 'gaps\xff.json'");
    QTest::newRow("out-dir") << QStringList({"--out-dir", "shoots\\0377"})
                             << QByteArray("--out-dir 'shoots\xff'");
}

// Such names are refused with status 2 before any output is written, also when another output has
// a sound name.
void TestOrbiskPlan::unrepresentableNames() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, shown);
    const Run r = runShell(args);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.startsWith("orbisk-plan: " + shown + ": "), r.err.constData());
    QVERIFY2(r.err.contains("cannot be represented in the file-name encoding (UTF-8)"), r.err.constData());
    QCOMPARE(r.err.count('\n'), 1);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(outDirEntries(), QStringList());

    // A name in the encoding is written under exactly its bytes.
    const Run sound = runShell({"--xml", "\\0303\\0251t\\0303\\0251.xml"});
    QCOMPARE(sound.status, 0);
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files),
             QStringList{QString::fromUtf8("\xc3\xa9t\xc3\xa9.xml")});
}

// ">&-" starts the program with standard output closed; /dev/full accepts being opened but fails
// each write for lack of space.
void TestOrbiskPlan::failedStandardOutputWritesNoFile_data() {
    QTest::addColumn<QString>("redirection");
    QTest::addColumn<QByteArray>("cause");
    QTest::newRow("closed") << ">&-" << QByteArray("cannot write to standard output: Bad file descriptor\n");
    QTest::newRow("full") << ">/dev/full"
                          << QByteArray("cannot write to standard output: No space left on device\n");
}

// Standard output has to succeed before any file is put in place: if it fails, f.csv is not made
// and old.csv keeps its content.
void TestOrbiskPlan::failedStandardOutputWritesNoFile() {
    QFETCH(QString, redirection);
    QFETCH(QByteArray, cause);
    if (redirection.contains(QLatin1String("/dev/full")) && !QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("this system has no /dev/full");
    QFile old(m_out->filePath(QStringLiteral("old.csv")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous plan");
    old.close();
    const Run r = runShell({"--xml", "-", "--csv", "f.csv", "--js", "old.csv"}, redirection);
    QCOMPARE(r.status, 1);
    QCOMPARE(outDirEntries(), QStringList{QStringLiteral("old.csv")});
    QCOMPARE(readAll(old.fileName()), QByteArray("previous plan"));
    // Only the end is compared, which leaves room for other text before the cause.
    QVERIFY2(r.err.endsWith(cause), r.err.constData());
}

// The number is written out here, so it has to change together with the program's version.
void TestOrbiskPlan::version() {
    const Run r = run({"--version"});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QByteArray("orbisk-plan 2.5.4\n"));
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(outDirEntries(), QStringList());
}

// Missions for two apps from one plan, then a mission on standard output with facing and settle
// time, then a KMZ for a camera that needs its aircraft values given.
void TestOrbiskPlan::missionsOfThePlan() {
    const QStringList place = {"--at", "47.1,8.2", "--height", "30"};
    Run r = run(QStringList({"--camera", "M3E", "--zenith", "9", "--aeb", "--litchi", "m\u00e9.csv", "--kmz",
                             "m\u00e9.kmz"}) +
                place);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QByteArray()); // no XML when only missions are asked for
    // The notes, then what each file flies, read back from it.
    const QList<QByteArray> said = r.err.trimmed().split('\n');
    // Two notes and one line for each mission file. The fixed count makes the indexing below sound
    // and shows that no further note was added.
    QCOMPARE(said.size(), 4);
    QCOMPARE(said[0],
             QByteArray("orbisk-plan: 9 zenith pictures above the gimbal's reach are not in the mission"));
    QCOMPARE(said[1],
             QByteArray("orbisk-plan: the plan brackets its pictures (AEB): set AEB on the aircraft's "
                        "camera; the mission takes one photo per position"));
    // The %1 is filled with the option's label below. Group 1 is the number of pictures; the
    // minutes are optional, so a short flight that lists only seconds matches too.
    const QRegularExpression flies(QStringLiteral(
        "^orbisk-plan: %1: [0-9]+ waypoints, ([0-9]+) pictures, about ([0-9]+ min )?[0-9]+ s in the air$"));
    const QRegularExpressionMatch litchi =
        QRegularExpression(flies.pattern().arg(QStringLiteral("--litchi"))).match(QString::fromUtf8(said[2]));
    const QRegularExpressionMatch kmz =
        QRegularExpression(flies.pattern().arg(QStringLiteral("--kmz for DJI Pilot 2")))
            .match(QString::fromUtf8(said[3]));
    QVERIFY2(litchi.hasMatch(), said[2].constData());
    QVERIFY2(kmz.hasMatch(), said[3].constData());
    // Both fly the plan's row pictures, none of the zenith ones.
    QCOMPARE(litchi.captured(1), kmz.captured(1));
    QCOMPARE(outDirEntries(),
             QStringList({QString::fromUtf8("m\xc3\xa9.csv"), QString::fromUtf8("m\xc3\xa9.kmz")}));
    QVERIFY(readAll(m_out->filePath(QString::fromUtf8("m\xc3\xa9.csv")))
                .startsWith("latitude,longitude,altitude(m),"));
    // PK with the bytes 3 and 4 is the signature of the first entry in a ZIP file, and a KMZ is a
    // ZIP file.
    QVERIFY(readAll(m_out->filePath(QString::fromUtf8("m\xc3\xa9.kmz"))).startsWith("PK\x03\x04"));

    // The Litchi mission to standard output beside the XML; the facing and settle time reach it.
    r = run(QStringList({"--camera", "MMI4", "--xml", "plan.xml", "--litchi", "-", "--facing", "90",
                         "--settle", "2.5"}) +
            place);
    QCOMPARE(r.status, 0);
    const QList<QByteArray> rows = r.out.split('\n');
    QVERIFY(rows.size() > 3);
    // Row 0 is the header, so row 1 is the first waypoint: height 30 and facing 90 come out as
    // "30.0,90.0".
    QVERIFY2(rows[1].contains(",30.0,90.0,0.0,0,0,") && rows[1].contains(",4,90,5,"), rows[1].constData());
    // The settle time of 2.5 seconds is written as 2500 milliseconds.
    QVERIFY2(rows[1].contains(",0,2500,1,0,"), rows[1].constData());
    QVERIFY(outDirEntries().contains(QStringLiteral("plan.xml")));

    // A KMZ for an aircraft given by its values.
    r = run(QStringList({"--camera", "X3", "--kmz", "-", "--drone-enum", "67/0"}) + place);
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.startsWith("PK\x03\x04"));
}

// The rows cover aircraft known from their camera code and aircraft given only by numbers; the
// last one leaves out the part after the slash.
void TestOrbiskPlan::kmzAppChoosesTheDialect_data() {
    QTest::addColumn<QStringList>("aircraft");
    QTest::addColumn<QString>("own"); // the aircraft's app, as --kmz-app names it
    QTest::addColumn<QString>("other");
    QTest::newRow("Mavic 3 Enterprise") << QStringList({"--camera", "M3E"}) << "pilot2"
                                        << "fly";
    QTest::newRow("Mini 4 Pro") << QStringList({"--camera", "MMI4"}) << "fly"
                                << "pilot2";
    QTest::newRow("Matrice 30 by its values")
        << QStringList({"--camera", "X3", "--drone-enum", "67/0"}) << "pilot2"
        << "fly";
    QTest::newRow("DJI Fly's values") << QStringList({"--camera", "X3", "--drone-enum", "68"}) << "fly"
                                      << "pilot2";
}

// The KMZ without --kmz-app is the aircraft's app's; naming the other app gives another file.
void TestOrbiskPlan::kmzAppChoosesTheDialect() {
    QFETCH(QStringList, aircraft);
    QFETCH(QString, own);
    QFETCH(QString, other);
    // The KMZ goes to standard output, so three whole files can be compared without names. That
    // works because the creation time inside them comes from the fixed epoch.
    const QStringList place = {"--at", "47.1,8.2", "--height", "30", "--kmz", "-"};
    const Run byAircraft = run(aircraft + place);
    const Run ownApp = run(aircraft + place + QStringList({"--kmz-app", own}));
    const Run otherApp = run(aircraft + place + QStringList({"--kmz-app", other}));
    for (const Run &r : {byAircraft, ownApp, otherApp}) {
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith("PK\x03\x04"));
    }
    QCOMPARE(ownApp.out, byAircraft.out);
    // Without this check an option that is accepted but ignored would pass.
    QVERIFY(otherApp.out != byAircraft.out);
}

// The files' creation time is SOURCE_DATE_EPOCH's, as every other time text; DJI Fly flies whole
// metres and says so.
void TestOrbiskPlan::kmzTimeFromTheEpoch() {
    const QStringList args = {"--camera", "MMI4", "--at", "47.1,8.2", "--height", "30.4", "--kmz", "-"};
    const Run first = run(args);
    const Run again = run(args);
    // One second later is enough to change the file, while the repeated run before it must match
    // byte for byte.
    const Run later = run(args, QStringLiteral("UTC"), "1772373910");
    QCOMPARE(first.status, 0);
    QCOMPARE(first.out, again.out);
    QVERIFY(later.out != first.out);
    // The note comes before the line about the file, and it names both heights: 30.4 was asked
    // for, 30 is flown.
    QVERIFY2(first.err.startsWith("orbisk-plan: DJI Fly takes whole metres: the mission flies at 30 m, not "
                                  "30.4 m\norbisk-plan: --kmz for DJI Fly: "),
             first.err.constData());
}

// A preset can be flown like any other plan, here from a southern latitude and at height 0, which
// is accepted.
void TestOrbiskPlan::missionsOfAPreset() {
    Run r = run(
        {"--preset", "ZOO", "--zenith", "9", "--litchi", "zoo.csv", "--at", "-33.9,151.2", "--height", "0"});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.err.contains("zenith pictures above the gimbal's reach are not in the mission"),
             r.err.constData());
    // The longitude begins with 151.199 and not 151.2, because waypoints stand slightly aside from
    // the place given.
    QVERIFY(readAll(m_out->filePath(QStringLiteral("zoo.csv"))).contains("\n-33.9000000,151.199"));
    // A zoomed plan: Litchi cannot zoom.
    r = run({"--camera", "ZOO", "--zoom", "50", "--litchi", "-", "--at", "1,2", "--height", "3"});
    QCOMPARE(r.status, 0);
    // The zoom cannot be carried over, so it becomes a note for the pilot and the status stays 0.
    QVERIFY2(r.err.contains("Litchi has no zoom action: set the camera's zoom to 50 mm"), r.err.constData());
}

// Missions have to fail as cleanly as plans. The first part needs a full file system, the second a
// read-only one; each is skipped where the machine does not allow it.
void TestOrbiskPlan::missionsOnAFullOrReadOnlyDisk() {
    const QStringList place = {"--camera", "M3E", "--at", "1,2", "--height", "3"};
    {
        // Lives only inside this block, so that it is gone before the read-only part, whose last
        // check expects nothing but "locked" in the output folder.
        FullFileSystem full(m_out->path(), {{QStringLiteral("m.csv"), "old mission\n"}});
        if (!full.available())
            QSKIP(qPrintable(full.why()));
        // In the second run only the KMZ goes to the full file system, while plan.xml has room in
        // the output folder. It must not be written even so, which the listing at the end of the
        // test would show.
        for (const QStringList &args :
             {QStringList({"--litchi", full.filePath("m.csv")}),
              QStringList({"--kmz", full.filePath("m.kmz"), "--xml", "plan.xml"})}) {
            const Run r = run(args + place);
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains(": No space left on device\n"), r.err.constData());
            QCOMPARE(readAll(full.filePath(QStringLiteral("m.csv"))), QByteArray("old mission\n"));
            QCOMPARE(full.entries(), QStringList{QStringLiteral("m.csv")});
        }
    }
    // A read-only file system: even root cannot write there.
    if (::geteuid() != 0)
        QSKIP("mounting a read-only tmpfs needs root");
    const QString locked = m_out->filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    QVERIFY(::mount("tmpfs", QFile::encodeName(locked).constData(), "tmpfs", MS_RDONLY, "size=64k") == 0);
    // The result is kept and the mount taken away before the checks. A failing check returns from
    // the function at once and would leave the mount inside the temporary folder.
    const Run r = run(QStringList({"--xml", "plan.xml", "--kmz", locked + "/m.kmz"}) + place);
    ::umount2(QFile::encodeName(locked).constData(), MNT_DETACH);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("Read-only file system"), r.err.constData());
    // The XML could have been saved, but it is missing because the KMZ failed.
    QCOMPARE(outDirEntries(), QStringList({"locked"}));
}

// Comparing all of standard error shows that the note about added pictures does not precede a
// refusal. The second run proves that the note does appear once the outputs are accepted, even
// when the count is 0.
void TestOrbiskPlan::gapCountComesAfterUsageErrors() {
    const Run r = run({"--close-gaps", "--xml", "a", "--csv", "./a"});
    QCOMPARE(r.status, 2);
    QCOMPARE(r.err,
             QByteArray("orbisk-plan: --xml 'a' and --csv './a' are the same file; nothing written\n"));
    const Run fine = run({"--close-gaps", "--xml", "a"});
    QCOMPARE(fine.status, 0);
    QCOMPARE(fine.err, QByteArray("orbisk-plan: 0 pictures added to close the coverage gaps\n"));
}

// Control characters taken from the command line appear in messages as \x and two upper-case hex
// digits: a line feed as \x0A, a tab as \x09. Printed raw, they could split a message over lines
// or change the terminal's colours.
void TestOrbiskPlan::controlCharactersAreShownEscaped() {
    Run r = run({"--xml", "a\nb", "--csv", "./a\nb"});
    QCOMPARE(r.status, 2);
    QCOMPARE(r.err,
             QByteArray("orbisk-plan: --xml 'a\\x0Ab' and --csv './a\\x0Ab' are the same file; nothing "
                        "written\n"));
    r = run({"--xml", "gone/\tplan\r.xml"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("gone/\\x09plan\\x0D.xml"), r.err.constData());
    // The carriage return and the tab are escaped, and the only line end is the one that closes
    // the message.
    QCOMPARE(r.err.count('\n'), 1);
    r = run({"--camera", "X\x1b[31m"});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains("--camera 'X\\x1B[31m'"), r.err.constData());
}

// Looks for each option with the name of its value, so renaming the placeholder in the help fails
// as well; the failure message is the text that was not found.
void TestOrbiskPlan::help() {
    const Run r = run({"--help"});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.startsWith("Usage: orbisk-plan [OPTIONS]\n"));
    for (const char *option :
         {"--camera CODE",        "--app NAME",    "--focal MM",  "--zoom MM",        "--zenith N",
          "--no-nadir",           "--osmo",        "--portrait",  "--square",         "--aeb",
          "--overlap P",          "--columns H",   "--rows V",    "--max-gimbal DEG", "--preset NAME",
          "--import DIR",         "--hugin FILE",  "--xml FILE",  "--out-dir DIR",    "--kmz FILE",
          "--drone-enum N[/SUB]", "--kmz-app APP", "pilot2 | fly"})
        QVERIFY2(r.out.contains(option), option);
    QCOMPARE(outDirEntries(), QStringList());
}

// An import whose coverage has gaps reshoots only them, from where the images were taken.
void TestOrbiskPlan::gapMissionOfAnImport() {
    const QString folder = QStringLiteral(ORBISK_TEST_DATA "/import/mavicpro");
    const QString mission = m_out->filePath(QStringLiteral("gaps.csv"));
    Run r = run({"--import", folder, "--close-gaps", "--gaps-only", "--litchi", mission});
    QCOMPARE(r.status, 0);
    // Checked at the 26 mm its 16:9 images say, not the catalogue's 28 mm at 4:3.
    QVERIFY2(r.err.contains("22 pictures added to close the coverage gaps"), r.err.constData());
    // Counted apart from the 22: these six are part of the added pictures, but no mission can take
    // them. The photos are checked against 22 - 6 below.
    QVERIFY2(r.err.contains("6 pictures above the gimbal's reach are not in the mission"), r.err.constData());
    const QList<QByteArray> lines = readAll(mission).trimmed().split('\n');
    QVERIFY(lines.size() >= 3); // the header and at least two waypoints
    int photos = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split(',');
        // Also protects the indexing below, which reaches column 36.
        QCOMPARE(f.size(), 46);
        // The images' mean place and height above take-off, within the 0.31 m the waypoints
        // stand aside (1e-5 degrees is about a metre).
        QVERIFY2(qAbs(f[0].toDouble() - 53.9191332) < 1e-5, f[0].constData());
        QVERIFY2(qAbs(f[1].toDouble() - 27.5762314) < 1e-5, f[1].constData());
        QCOMPARE(f[2], QByteArray("105.9"));
        // The actions of a waypoint stand in 15 pairs of type and value from column 8 on, so the
        // types are in columns 8, 10, up to 36. Type 1 takes a photo; the others are not counted.
        for (int a = 0; a < 15; ++a)
            photos += f[8 + 2 * a] == "1" ? 1 : 0;
    }
    QCOMPARE(photos, 22 - 6); // the flyable gap pictures, and nothing else

    // Without --gaps-only the mission flies the images' own three positions.
    const QString all = m_out->filePath(QStringLiteral("all.csv"));
    r = run({"--import", folder, "--litchi", all});
    QCOMPARE(r.status, 0);
    // With no --settle the wait before a photo is 1000 milliseconds, so this piece occurs once per
    // picture.
    QCOMPARE(readAll(all).count(",1000,1,0,"), 3);

    // Images without a position need --at.
    QTemporaryDir noGps;
    // Makes three small images with different yaws and capture seconds, complete except for a
    // position. The missing position is then the only reason for the refusal that follows.
    for (int i = 1; i <= 3; ++i) {
        testimages::Exif exif; // no GPS entries
        exif.model = "FC220";
        exif.dateTime = "2024:05:01 10:00:0" + QByteArray::number(i);
        const QString yaw = QString::number(120 * i);
        QVERIFY(testimages::writeFile(
            noGps.filePath(QStringLiteral("DJI_000%1.JPG").arg(i)),
            testimages::jpeg(
                exif, testimages::xmpPacket({testimages::djiSet(
                          yaw, QStringLiteral("-10"), yaw, QStringLiteral("0"), QStringLiteral("+20.0"))}))));
    }
    const QString other = m_out->filePath(QStringLiteral("other.csv"));
    r = run({"--import", noGps.path(), "--litchi", other});
    // Status 2, since the remedy is another option on the command line; the same images are
    // accepted below with --at and --height.
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains("the images hold no position; give --at LAT,LON and --height M"),
             r.err.constData());
    QVERIFY(!QFile::exists(other));
    r = run({"--import", noGps.path(), "--litchi", other, "--at", "47.5,8.5", "--height", "30"});
    QCOMPARE(r.status, 0);
    QVERIFY(readAll(other).contains("\n47.5"));
}

// The statuses tell three cases apart: 0 for a mission without problems, 1 for one with problems
// or a file that cannot be read, and 2 for a wrong command line.
void TestOrbiskPlan::checkMission_data() {
    QTest::addColumn<QString>("fixture"); // what m.* is: see the test
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out"); // a line standard output holds, or empty for none at all
    QTest::addColumn<QByteArray>("err"); // the one line on standard error, or empty for none
    QTest::newRow("our Litchi mission") << "ours" << QStringList({"--check-mission", "m.csv"}) << 0
                                        << QByteArray("Dialect: Litchi") << QByteArray();
    QTest::newRow("our Litchi mission for the Mavic 3 Enterprise")
        << "ours" << QStringList({"--check-mission", "m.csv", "--camera", "m3e"}) << 0
        << QByteArray("Gimbal tilt range checked: -90..30 degrees (the Mavic 3 Enterprise's)")
        << QByteArray();
    QTest::newRow("our KMZ") << "ours" << QStringList({"--check-mission=m.kmz"}) << 0
                             << QByteArray("Aircraft: Mavic 3 Enterprise (WPML 77/0)") << QByteArray();
    // The file is readable, so the finding is part of the report on standard output and standard
    // error stays empty, although the status is 1.
    QTest::newRow("a mission of one waypoint")
        << "one waypoint" << QStringList({"--check-mission", "m.csv"}) << 1
        << QByteArray("  - 1 waypoint: a mission needs at least 2") << QByteArray();
    QTest::newRow("CSV with 40 columns")
        << "forty columns" << QStringList({"--check-mission", "m.csv"}) << 1 << QByteArray()
        << QByteArray(
               "orbisk-plan: m.csv: the CSV's columns are not Litchi's: 40 columns where Litchi writes 46");
    QTest::newRow("zeros") << "zeros" << QStringList({"--check-mission", "m.kmz"}) << 1 << QByteArray()
                           << QByteArray("orbisk-plan: m.kmz: neither a Litchi CSV nor a KMZ");
    QTest::newRow("broken ZIP") << "broken zip" << QStringList({"--check-mission", "m.kmz"}) << 1
                                << QByteArray()
                                << QByteArray("orbisk-plan: m.kmz: not a readable ZIP archive");
    QTest::newRow("empty file") << "empty" << QStringList({"--check-mission", "m.kmz"}) << 1 << QByteArray()
                                << QByteArray("orbisk-plan: m.kmz: the file is empty");
    // Nobody writes to this pipe. A program that simply opened it would wait until start() ends
    // the run.
    QTest::newRow("named pipe") << "fifo" << QStringList({"--check-mission", "m.kmz"}) << 1 << QByteArray()
                                << QByteArray("orbisk-plan: m.kmz: cannot read the file: not a regular file");
    QTest::newRow("folder") << "folder" << QStringList({"--check-mission", "m.kmz"}) << 1 << QByteArray()
                            << QByteArray("orbisk-plan: m.kmz: cannot read the file: not a regular file");
    // The expected text stops after the colon, where the system's own words follow.
    QTest::newRow("missing file") << "none" << QStringList({"--check-mission", "m.kmz"}) << 1 << QByteArray()
                                  << QByteArray("orbisk-plan: m.kmz: cannot read the file: ");
    QTest::newRow("no file") << "none" << QStringList({"--check-mission"}) << 2 << QByteArray()
                             << QByteArray("orbisk-plan: Missing value after '--check-mission'.");
    QTest::newRow("empty name") << "none" << QStringList({"--check-mission", ""}) << 2 << QByteArray()
                                << QByteArray("orbisk-plan: --check-mission needs a file name");
    QTest::newRow("with a plan output")
        << "ours" << QStringList({"--check-mission", "m.csv", "--xml", "p.xml"}) << 2 << QByteArray()
        << QByteArray("orbisk-plan: --xml cannot go with --check-mission");
    QTest::newRow("with a mission output")
        << "ours" << QStringList({"--litchi", "n.csv", "--check-mission", "m.csv"}) << 2 << QByteArray()
        << QByteArray("orbisk-plan: --litchi cannot go with --check-mission");
    QTest::newRow("with a camera not in the catalogue")
        << "ours" << QStringList({"--check-mission", "m.csv", "--camera", "M30"}) << 2 << QByteArray()
        << QByteArray("orbisk-plan: --camera 'M30' is not a camera code of the catalogue");
}

// Builds the file that the row names, checks it with a separate run and compares the result. Good
// missions are made by the program itself, and the faulty ones are cut from them or written by
// hand.
void TestOrbiskPlan::checkMission() {
    // This variable hides the function fixture() for the rest of the test.
    QFETCH(QString, fixture);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const QString csv = m_out->filePath(QStringLiteral("m.csv"));
    const QString kmz = m_out->filePath(QStringLiteral("m.kmz"));
    // True only if the file opens and takes all the bytes; it is closed when the lambda returns,
    // before the program reads it.
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    // A row marked "none" matches no branch here, so neither file exists when the program runs.
    if (fixture == QLatin1String("ours")) {
        QCOMPARE(run({"--camera", "M3E", "--at", "47.1,8.2", "--height", "30", "--litchi", "m.csv", "--kmz",
                      "m.kmz"})
                     .status,
                 0);
    } else if (fixture == QLatin1String("one waypoint") || fixture == QLatin1String("forty columns")) {
        QVERIFY(run({"--camera", "M3E", "--at", "47.1,8.2", "--height", "30", "--litchi", "m.csv"}).status ==
                0);
        QList<QByteArray> lines = readAll(csv).split('\n');
        if (fixture == QLatin1String("one waypoint"))
            lines = lines.mid(0, 2);
        else
            for (QByteArray &line : lines)
                line = line.split(',').mid(0, 40).join(',');
        QVERIFY(write(csv, lines.join('\n') + '\n'));
    } else if (fixture == QLatin1String("zeros")) {
        QVERIFY(write(kmz, QByteArray(512, '\0')));
    } else if (fixture == QLatin1String("broken zip")) {
        QVERIFY(run({"--camera", "M3E", "--at", "47.1,8.2", "--height", "30", "--kmz", "m.kmz"}).status == 0);
        // The first 300 bytes keep the ZIP signature but lose the directory at the end of the
        // archive, so the file looks like a KMZ and still cannot be opened as one.
        QVERIFY(write(kmz, readAll(kmz).left(300)));
    } else if (fixture == QLatin1String("empty")) {
        QVERIFY(write(kmz, QByteArray()));
    } else if (fixture == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(kmz).constData(), 0600), 0);
    } else if (fixture == QLatin1String("folder")) {
        QVERIFY(QDir(m_out->path()).mkdir(QStringLiteral("m.kmz")));
    }
    const Run r = run(args);
    QCOMPARE(r.status, status);
    // An empty column means that nothing at all may be printed, not that the check is left out.
    // The same holds for standard error below.
    if (out.isEmpty())
        QCOMPARE(r.out, QByteArray());
    else
        QVERIFY2(r.out.split('\n').contains(out) || r.out.contains(out), r.out.constData());
    if (err.isEmpty()) {
        QCOMPARE(r.err, QByteArray());
    } else {
        // Only the start is compared, because some messages go on with more detail; the line count
        // then keeps it to a single message.
        QVERIFY2(r.err.startsWith(err), r.err.constData());
        QCOMPARE(r.err.count('\n'), 1);
    }
    // Success and the closing sentence belong together, so a report that lists a problem cannot
    // pass with status 0.
    if (status == 0)
        QVERIFY2(r.out.contains("\nNo problem found.\n"), r.out.constData());
}

// Unlike the output names in unrepresentableNames(), which give status 2, a name to be read gives
// status 1 like other files that cannot be read. The message shows the raw byte E9 unchanged.
void TestOrbiskPlan::checkMissionOfAnUnreadableName() {
    // The bytes of a Latin-1 name, which the UTF-8 locale cannot carry to the file.
    const Run r = runShell({"--check-mission", "m\\0351.csv"});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.err,
             QByteArray("orbisk-plan: --check-mission 'm\xe9.csv': the name cannot be represented in the "
                        "file-name encoding (UTF-8); not read\n"));
}

// Makes a QCoreApplication but none for windows, so the tests run without a display.
QTEST_GUILESS_MAIN(TestOrbiskPlan)
#include "tst_orbiskplan.moc"
