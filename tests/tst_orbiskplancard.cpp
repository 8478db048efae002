/*
 * Runs the orbisk-plan executable as a child process against throwaway folders of generated DJI
 * pictures and checks its exit status, both output streams and the files it leaves. Before each
 * test, init() supplies a fresh home, card and output folder. A test fills the card, with
 * makeCard() or with pictures of its own, calls run() with the arguments, and reads the output
 * folder back with filesOf(). Several tests start the program more than once and compare the
 * results byte for byte, so prepare() pins the child's environment. Expected names, times and
 * counts follow from the numbers passed to writeShoot(), so changing the card means changing the
 * expectations too.
 */
#include "importimages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// orbisk-plan --import-card run as a user runs it: the files of every panorama, the summary, what
// goes to the standard streams, the exit status and every refusal.
class TestOrbiskPlanCard : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void writesEveryPanorama();
    void xmlAndCoverageAreTheFolderImports();
    void zoomedShootIsTheFolderImports();
    void secondRunKeepsTheFirstFiles();
    void savesAtOnceNeverReplaceEachOther();
    void nothingReadable();
    void oneThreadAndAllWriteTheSameFiles();
    void gapOption();
    void openSkyIsNamed();
    void usageErrors_data();
    void usageErrors();
    void stitchWithoutHuginsToolsReadsNothing();

  private:
    // What one finished process left behind. The streams stay raw bytes, so tests can compare them
    // exactly and search them for encoded file names.
    struct Run {
        // Stays -1 when the program did not start, crashed or ran out of time. No test expects
        // that value, so such a run fails at the status check.
        int status = -1;
        QByteArray out;
        QByteArray err;
    };
    Run run(const QStringList &args, const QProcessEnvironment &more = QProcessEnvironment());
    // Separate from run() so that savesAtOnceNeverReplaceEachOther() can start several processes
    // side by side under the same environment, where run() would wait for each one in turn.
    void prepare(QProcess &p, const QProcessEnvironment &more = QProcessEnvironment());
    // A card: two shoots and three loose pictures in DCIM/100MEDIA, one of DJI's panorama folders,
    // and an empty image file.
    void makeCard();
    // Both paths are valid only once init() has run. Before the first init() the pointers are
    // null, which is why usageErrors_data() cannot call these.
    QString card() const { return m_card->path(); }
    QString out() const { return m_out->path(); }

    // Held by pointer so that init() can swap in new folders. Deleting a QTemporaryDir also
    // removes its contents, so nothing passes from one test to the next.
    QScopedPointer<QTemporaryDir> m_home;
    QScopedPointer<QTemporaryDir> m_card;
    QScopedPointer<QTemporaryDir> m_out;
};

namespace {

using namespace testimages;

// Builds one picture from its time, counted in seconds after 10:00:00, and its place in the
// shooting pattern. Second 1000 becomes 10:16:40: 1000 / 60 % 60 is 16 and 1000 % 60 is 40. These
// times reappear in the expected panorama names.
QByteArray shot(const QByteArray &model, int second, int index) {
    const QByteArray time = QStringLiteral("2024:05:01 %1:%2:%3")
                                .arg(10 + second / 3600, 2, 10, QLatin1Char('0'))
                                .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                                .arg(second % 60, 2, 10, QLatin1Char('0'))
                                .toLatin1();
    // Eight pictures make a row, 45 degrees apart from -180 to 135. The first row is level, the
    // second looks down 45 degrees and later ones look straight down. Index 10, for example, is in
    // row 1 with yaw 2 * 45 - 180 = -90 and pitch -45.
    const int row = index / 8;
    return djiJpeg(model, time, (index % 8) * 45 - 180, row == 0 ? 0 : row == 1 ? -45 : -90, 0, 0);
}

// Writes count pictures two seconds apart, numbered from first with four digits. The pattern index
// restarts at 0 on each call, whatever the file number, so every shoot begins with a level picture
// at yaw -180.
void writeShoot(const QString &folder, int first, int count, int startSecond,
                const QByteArray &model = "FC3582") {
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i)
        QVERIFY(writeFile(folder + QStringLiteral("/DJI_%1.JPG").arg(first + i, 4, 10, QLatin1Char('0')),
                          shot(model, startSecond + 2 * i, i)));
}

// Splits output into lines. A final newline would leave an empty last element, which is dropped so
// that size() is the number of lines, and empty text gives an empty list. Empty lines elsewhere
// are kept and counted.
QList<QByteArray> lines(const QByteArray &text) {
    QList<QByteArray> out = text.split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

// Qt Test calls this before every test function and before each data row of usageErrors(), so each
// row also gets an empty output folder.
void TestOrbiskPlanCard::init() {
    m_home.reset(new QTemporaryDir);
    m_card.reset(new QTemporaryDir);
    m_out.reset(new QTemporaryDir);
}

void TestOrbiskPlanCard::prepare(QProcess &p, const QProcessEnvironment &more) {
    // Starts from the caller's environment, so that whatever the program needs to load and run is
    // still there, and then overrides what could make results differ between machines.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home->path());
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // SOURCE_DATE_EPOCH is the usual way to hand a program a fixed time in place of the clock.
    // Tests that compare files from separate runs must not depend on when each run happened.
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1772373909"));
    // A thread count set in the developer's shell must not reach the child. The one test that
    // varies it passes its own value through more.
    env.remove(QStringLiteral("ORBISK_THREADS"));
    // Inserted last so that a test's own values win over everything above, as the replaced PATH in
    // stitchWithoutHuginsToolsReadsNothing() requires.
    env.insert(more);
    p.setProcessEnvironment(env);
    // Relative paths then resolve inside the temporary home rather than wherever the test was
    // started.
    p.setWorkingDirectory(m_home->path());
}

// Starts the program, waits for it to end and collects everything it said. Only a normal exit
// fills the result.
TestOrbiskPlanCard::Run TestOrbiskPlanCard::run(const QStringList &args, const QProcessEnvironment &more) {
    QProcess p;
    prepare(p, more);
    p.start(QStringLiteral(ORBISK_PLAN_EXE), args);
    Run r;
    // Covers a program that cannot start, one still running after 60 seconds and one that crashed.
    // In each case the caller gets the untouched Run with status -1 and empty streams.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// In 100MEDIA the pictures span seconds 0 to 14, 200 to 204 and 400 to 446, so pauses of 186 and
// 196 seconds separate the groups. File numbers run on from 1 to 35 without a break, which leaves
// the times to tell the groups apart. The PANORAMA folder starts at second 1000, has a different
// model and numbers its files from 1 again.
void TestOrbiskPlanCard::makeCard() {
    const QString media = card() + QStringLiteral("/DCIM/100MEDIA");
    writeShoot(media, 1, 8, 0);
    writeShoot(media, 9, 3, 200); // three loose pictures
    writeShoot(media, 12, 24, 400);
    QVERIFY(writeFile(media + QStringLiteral("/DJI_0100.JPG"), QByteArray()));
    writeShoot(card() + QStringLiteral("/DCIM/PANORAMA/100_0001"), 1, 26, 1000, "FC7303");
}

// Checks one import from every side: one line per panorama on standard output, remarks about
// skipped and single pictures on standard error, the exact set of files, and the contents of both
// summaries.
void TestOrbiskPlanCard::writesEveryPanorama() {
    makeCard();
    const Run r = run({QStringLiteral("--import-card"), card(), QStringLiteral("--out-dir"), out()});
    QCOMPARE(r.status, 0);
    const QList<QByteArray> said = lines(r.out);
    QCOMPARE(said.size(), 3);
    // Eight pictures two seconds apart end at 7 * 2 = 14 seconds. The check stops at "covered " so
    // that it does not depend on the computed percentage.
    QVERIFY2(
        said[0].startsWith("1 2024-05-01_100000_FC3582: 8 pictures in DCIM/100MEDIA, 2024:05:01 10:00:00 "
                           "to 2024:05:01 10:00:14, covered "),
        said[0].constData());
    // The name carries the time of the first picture: the second shoot starts at second 400, which
    // is 10:06:40.
    QVERIFY2(said[1].startsWith("2 2024-05-01_100640_FC3582: 24 pictures in DCIM/100MEDIA"),
             said[1].constData());
    QVERIFY2(said[2].startsWith("3 2024-05-01_101640_FC7303: 26 pictures in DCIM/PANORAMA/100_0001"),
             said[2].constData());
    QVERIFY2(
        r.err.contains("skipped " + QFile::encodeName(card()) + "/DCIM/100MEDIA/DJI_0100.JPG: empty file"),
        r.err.constData());
    QVERIFY2(r.err.contains("3 single pictures in no panorama"), r.err.constData());
    QStringList expected;
    for (const char *stem :
         {"2024-05-01_100000_FC3582", "2024-05-01_100640_FC3582", "2024-05-01_101640_FC7303"})
        expected << QLatin1String(stem) + QStringLiteral(".coverage.json")
                 << QLatin1String(stem) + QStringLiteral(".pto")
                 << QLatin1String(stem) + QStringLiteral(".xml");
    expected << QStringLiteral("panoramas.csv") << QStringLiteral("panoramas.json");
    // filesOf() is keyed by file name in a sorted map, so the expected list has to be sorted
    // before the two can be compared.
    expected.sort();
    QCOMPARE(filesOf(out()).keys(), expected);
    // The project names the images on the card relative to the output folder.
    const QByteArray pto = filesOf(out()).value(QStringLiteral("2024-05-01_100000_FC3582.pto"));
    const QByteArray firstImage = QFile::encodeName(
        QDir(out()).relativeFilePath(card() + QStringLiteral("/DCIM/100MEDIA/DJI_0001.JPG")));
    QVERIFY2(pto.contains(" n\"" + firstImage + "\"\n"), pto.constData());

    const QList<QByteArray> csv = lines(filesOf(out()).value(QStringLiteral("panoramas.csv")));
    // A header, three panoramas, three single pictures and one skipped file. The rows come in that
    // order, which is why the checks below look at index 1, 4 and 7.
    QCOMPARE(csv.size(), 1 + 3 + 3 + 1);
    QVERIFY(csv[0].startsWith("kind,number,folder,first_file,last_file,"));
    QVERIFY2(csv[1].startsWith("panorama,1,DCIM/100MEDIA,DJI_0001.JPG,DJI_0008.JPG,2024:05:01 10:00:00,"
                               "2024:05:01 10:00:14,14,47.3762667,8.5417,52.3,FC3582,8,0,,"),
             csv[1].constData());
    QVERIFY2(csv[4].startsWith("single,,DCIM/100MEDIA,DJI_0009.JPG,"), csv[4].constData());
    QVERIFY2(csv[7].startsWith("skipped,,DCIM/100MEDIA,DJI_0100.JPG,"), csv[7].constData());
    QVERIFY2(csv[7].endsWith(",empty file,"), csv[7].constData());
    const QJsonObject json =
        QJsonDocument::fromJson(filesOf(out()).value(QStringLiteral("panoramas.json"))).object();
    QCOMPARE(json.value(QStringLiteral("panoramas")).toArray().size(), 3);
    QCOMPARE(json.value(QStringLiteral("singles")).toArray().size(), 3);
    QCOMPARE(json.value(QStringLiteral("skipped")).toArray().size(), 1);
    // The empty DJI_0100.JPG is not counted: 61 images were read, although the card holds 62
    // files.
    QCOMPARE(json.value(QStringLiteral("images_read")).toInt(), 8 + 3 + 24 + 26);
    const QJsonObject third = json.value(QStringLiteral("panoramas")).toArray()[2].toObject();
    QCOMPARE(third.value(QStringLiteral("panorama_folder")).toBool(), true);
    QCOMPARE(third.value(QStringLiteral("files")).toArray().size(), 3); // XML, Hugin project, coverage
}

// Holds the card import to the folder import: for each panorama, the XML and the coverage report
// must be byte for byte what --import gives for the same pictures on their own.
void TestOrbiskPlanCard::xmlAndCoverageAreTheFolderImports() {
    makeCard();
    QCOMPARE(run({QStringLiteral("--import-card"), card(), QStringLiteral("--out-dir"), out()}).status, 0);
    const QMap<QString, QByteArray> written = filesOf(out());
    struct Panorama {
        const char *stem;
        const char *folder;
        int first, count;
    };
    for (const Panorama &p : {Panorama{"2024-05-01_100000_FC3582", "DCIM/100MEDIA", 1, 8},
                              Panorama{"2024-05-01_100640_FC3582", "DCIM/100MEDIA", 12, 24},
                              Panorama{"2024-05-01_101640_FC7303", "DCIM/PANORAMA/100_0001", 1, 26}}) {
        // The panorama's images alone in a folder, imported as a folder.
        QTemporaryDir alone, folderOut;
        // The numbers select one group out of the shared folder: 12 with a count of 24 copies
        // DJI_0012.JPG to DJI_0035.JPG, leaving out the loose pictures 9 to 11. The copies keep
        // their names.
        for (int i = p.first; i < p.first + p.count; ++i) {
            const QString name = QStringLiteral("DJI_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
            QVERIFY(QFile::copy(card() + QLatin1Char('/') + QLatin1String(p.folder) + QLatin1Char('/') + name,
                                alone.filePath(name)));
        }
        const QString coverage = folderOut.filePath(QStringLiteral("check.json"));
        const Run r = run({QStringLiteral("--import"), alone.path(), QStringLiteral("--out-dir"),
                           folderOut.path(), QStringLiteral("--coverage"), coverage});
        QCOMPARE(r.status, 0);
        const QMap<QString, QByteArray> folderFiles = filesOf(folderOut.path());
        // The folder import chooses its own name for the XML, so the file is found by its ending.
        // The coverage report has the name given on the command line.
        QByteArray folderXml;
        for (auto f = folderFiles.cbegin(); f != folderFiles.cend(); ++f)
            if (f.key().endsWith(QLatin1String(".xml")))
                folderXml = f.value();
        QVERIFY(!folderXml.isEmpty());
        QCOMPARE(written.value(QLatin1String(p.stem) + QStringLiteral(".xml")), folderXml);
        QCOMPARE(written.value(QLatin1String(p.stem) + QStringLiteral(".coverage.json")),
                 folderFiles.value(QStringLiteral("check.json")));
    }
}

// Both kinds of import must take the focal length from the pictures, and must agree on the
// coverage report and on the image lines of the Hugin project.
void TestOrbiskPlanCard::zoomedShootIsTheFolderImports() {
    // A Mavic 2 Zoom's shoot at 48 mm, 4000 x 3000: two rows of eight and a nadir.
    const QString media = card() + QStringLiteral("/DCIM/100MEDIA");
    QDir().mkpath(media);
    // The time has room for two digits of seconds only, and the last picture is at 16 * 2 = 32.
    // Index 16 is the picture straight down.
    for (int i = 0; i < 17; ++i) {
        Exif e;
        e.model = "FC2204";
        e.dateTime = QStringLiteral("2024:05:01 10:00:%1").arg(i * 2, 2, 10, QLatin1Char('0')).toLatin1();
        e.focal35 = 48;
        e.pixelWidth = 4000;
        e.pixelHeight = 3000;
        e.latitudeRef = "N";
        e.latitude = dms(47, 22, 3456, 100);
        e.longitudeRef = "E";
        e.longitude = dms(8, 32, 3012, 100);
        const QString yaw = djiAngle((i % 8) * 45 - 180);
        const QString pitch = djiAngle(i < 8 ? 0 : i < 16 ? -40 : -90);
        QVERIFY(
            writeFile(media + QStringLiteral("/DJI_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0')),
                      jpeg(e, xmpPacket({djiSet(yaw, pitch, yaw, djiAngle(0), QStringLiteral("+52.300"))}))));
    }
    QCOMPARE(run({QStringLiteral("--import-card"), card(), QStringLiteral("--out-dir"), out()}).status, 0);
    const QString stem = QStringLiteral("2024-05-01_100000_FC2204");
    const QMap<QString, QByteArray> written = filesOf(out());
    QVERIFY2(written.contains(stem + QStringLiteral(".pto")),
             qPrintable(written.keys().join(QLatin1Char(' '))));

    // The same images imported as a folder, with the zoom control somewhere else: the images say
    // what the lens was.
    QTemporaryDir folderOut;
    const QString coverage = folderOut.filePath(QStringLiteral("check.json"));
    const QString project = folderOut.filePath(QStringLiteral("shoot.pto"));
    // The --zoom 40 deliberately contradicts the 48 mm in the pictures. The checks on angles_from
    // and focal35_mm below show that the pictures won.
    const Run r = run({QStringLiteral("--import"), media, QStringLiteral("--zoom"), QStringLiteral("40"),
                       QStringLiteral("--out-dir"), folderOut.path(), QStringLiteral("--coverage"), coverage,
                       QStringLiteral("--hugin"), project});
    QVERIFY2(r.status == 0, r.err.constData());
    const QMap<QString, QByteArray> folderFiles = filesOf(folderOut.path());
    QCOMPARE(written.value(stem + QStringLiteral(".coverage.json")),
             folderFiles.value(QStringLiteral("check.json")));
    const QJsonObject check =
        QJsonDocument::fromJson(folderFiles.value(QStringLiteral("check.json"))).object();
    QCOMPARE(check.value(QStringLiteral("angles_from")).toString(), QStringLiteral("images"));
    QCOMPARE(check.value(QStringLiteral("focal35_mm")).toDouble(), 48.0);

    // The projects' image lines, without the names (relative to where each project lies).
    const auto imageLines = [](const QByteArray &text) {
        QList<QByteArray> out;
        for (const QByteArray &line : lines(text))
            if (line.startsWith("i "))
                out << line.left(line.indexOf(" n\""));
        return out;
    };
    const QList<QByteArray> fromCard = imageLines(written.value(stem + QStringLiteral(".pto")));
    QCOMPARE(fromCard.size(), 17);
    QCOMPARE(fromCard, imageLines(folderFiles.value(QStringLiteral("shoot.pto"))));
    // 36 mm along the width at 48 mm, not the catalogue's 24 mm (73.74 degrees).
    const QRegularExpressionMatch v =
        QRegularExpression(QStringLiteral(" v([0-9.]+) ")).match(QString::fromLatin1(fromCard[0]));
    QVERIFY(v.hasMatch());
    // The horizontal angle of view is 2 * atan(18 / 48), about 41.11 degrees. The tolerance allows
    // for the rounding of the number as written in the project.
    QVERIFY2(std::abs(v.captured(1).toDouble() -
                      2 * std::atan(36.0 / 2 / 48) * 180 / 3.14159265358979323846) < 1e-6,
             fromCard[0].constData());
    // In a Hugin project, v=0 ties an image's angle of view to that of image 0. The value
    // therefore stands on the first line only, and the pattern used above, which wants digits
    // right after the v, would not match the others.
    for (int i = 1; i < fromCard.size(); ++i)
        QVERIFY2(fromCard[i].contains(" v=0 "), fromCard[i].constData());
}

// A second import into the same folder must add files and leave the earlier ones alone. Names
// already taken get the suffix _2, for the panoramas and for the summary alike.
void TestOrbiskPlanCard::secondRunKeepsTheFirstFiles() {
    makeCard();
    const QStringList args{QStringLiteral("--import-card"), card(), QStringLiteral("--out-dir"), out()};
    QCOMPARE(run(args).status, 0);
    const QMap<QString, QByteArray> first = filesOf(out());
    const Run again = run(args);
    QCOMPARE(again.status, 0);
    QVERIFY2(again.out.startsWith("1 2024-05-01_100000_FC3582_2: "), again.out.constData());
    QVERIFY2(again.err.contains("summary: panoramas_2.csv and panoramas_2.json"), again.err.constData());
    const QMap<QString, QByteArray> both = filesOf(out());
    // Twice the count shows that the second run wrote a full set. The loop after it shows that
    // each file of the first run still has its old contents.
    QCOMPARE(both.size(), 2 * first.size());
    for (auto f = first.cbegin(); f != first.cend(); ++f)
        QCOMPARE(both.value(f.key()), f.value());
    QCOMPARE(both.value(QStringLiteral("2024-05-01_100000_FC3582_2.xml")),
             first.value(QStringLiteral("2024-05-01_100000_FC3582.xml")));
}

void TestOrbiskPlanCard::savesAtOnceNeverReplaceEachOther() {
    makeCard();
    QTemporaryDir alone;
    QCOMPARE(run({QStringLiteral("--import-card"), card(), QStringLiteral("--out-dir"), alone.path()}).status,
             0);
    // A run with a folder to itself gives the number of files to expect from each of the competing
    // runs.
    const int perRun = filesOf(alone.path()).size();

    // Six runs into one folder at the same moment: each must find names of its own.
    const QStringList args{QStringLiteral("--import-card"), card(), QStringLiteral("--out-dir"), out()};
    QProcess runs[6];
    // All six are started before any is waited for, since start() does not wait for the program to
    // finish. Waiting inside this loop would run them one after another and test nothing about
    // simultaneous saves.
    for (QProcess &p : runs) {
        prepare(p);
        p.start(QStringLiteral(ORBISK_PLAN_EXE), args);
    }
    QStringList listed;
    for (QProcess &p : runs) {
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray err = p.readAllStandardError();
        // Each run reports on standard error which summary names it obtained. The two stems are
        // captured separately, so the test does not assume that they carry the same suffix.
        const QRegularExpressionMatch summary =
            QRegularExpression(QStringLiteral("summary: (\\S+)\\.csv and (\\S+)\\.json"))
                .match(QString::fromUtf8(err));
        QVERIFY2(summary.hasMatch(), err.constData());
        listed << summary.captured(1) + QStringLiteral(".csv")
               << summary.captured(2) + QStringLiteral(".json");
        QFile json(out() + QLatin1Char('/') + summary.captured(2) + QStringLiteral(".json"));
        QVERIFY(json.open(QIODevice::ReadOnly));
        for (const QJsonValue v :
             QJsonDocument::fromJson(json.readAll()).object().value("panoramas").toArray()) {
            const QJsonObject panorama = v.toObject();
            const QJsonArray files = panorama.value("files").toArray();
            QVERIFY(!files.isEmpty());
            for (const QJsonValue f : files) {
                listed << f.toString();
                // The summary names the files by the name they were written under.
                QVERIFY2(f.toString().startsWith(panorama.value("name").toString() + QLatin1Char('.')),
                         qPrintable(f.toString()));
            }
        }
    }
    // Every file listed by one run only, and every one there whole.
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
    const QMap<QString, QByteArray> written = filesOf(out());
    QCOMPARE(written.size(), 6 * perRun);
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()),
             QSet<QString>(written.keyBegin(), written.keyEnd()));
    for (auto f = written.cbegin(); f != written.cend(); ++f)
        QVERIFY2(!f.value().isEmpty(), qPrintable(f.key()));
}

// With an empty file and one of 100 zero bytes there is nothing to import. The run fails with
// status 1 and a silent standard output, yet it still writes both summary files.
void TestOrbiskPlanCard::nothingReadable() {
    const QString media = card() + QStringLiteral("/DCIM/100MEDIA");
    QDir().mkpath(media);
    QVERIFY(writeFile(media + QStringLiteral("/DJI_0001.JPG"), QByteArray()));
    QVERIFY(writeFile(media + QStringLiteral("/DJI_0002.JPG"), QByteArray(100, '\0')));
    const Run r = run({QStringLiteral("--import-card"), card(), QStringLiteral("--out-dir"), out()});
    QCOMPARE(r.status, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains("DJI_0001.JPG: empty file"), r.err.constData());
    QVERIFY2(r.err.contains("DJI_0002.JPG: "), r.err.constData());
    QVERIFY2(r.err.contains("no DJI image could be read below"), r.err.constData());
    QCOMPARE(filesOf(out()).keys(),
             (QStringList{QStringLiteral("panoramas.csv"), QStringLiteral("panoramas.json")}));
}

// The number of threads must not show in the order of the lines, in the messages or in any file.
void TestOrbiskPlanCard::oneThreadAndAllWriteTheSameFiles() {
    makeCard();
    QTemporaryDir one;
    QProcessEnvironment single;
    single.insert(QStringLiteral("ORBISK_THREADS"), QStringLiteral("1"));
    Run a = run({QStringLiteral("--import-card"), card(), QStringLiteral("--out-dir"), one.path()}, single);
    QProcessEnvironment many;
    many.insert(QStringLiteral("ORBISK_THREADS"), QStringLiteral("8"));
    Run b = run({QStringLiteral("--import-card"), card(), QStringLiteral("--out-dir"), out()}, many);
    QCOMPARE(a.status, 0);
    QCOMPARE(b.status, 0);
    QCOMPARE(b.out, a.out);
    // The output folder is the one thing allowed to differ in the messages, so both paths are
    // replaced by the same word first. replace() changes the bytes in place, which is why a and b
    // are not const.
    QCOMPARE(b.err.replace(QFile::encodeName(out()), "OUT"),
             a.err.replace(QFile::encodeName(one.path()), "OUT"));
    QCOMPARE(filesOf(out()).size(), 11); // XML, Hugin project and coverage of 3 panoramas, summary
    // Compares names and contents together. The projects can match despite their relative image
    // paths because both output folders are created side by side in the system's temporary folder,
    // so the way to the card is the same from each.
    QVERIFY(filesOf(out()) == filesOf(one.path()));
}

// The first shoot ends at second 12 and the second starts at 52, a pause of exactly 40 seconds.
// That splits them by default, while --gap 40 joins them, so a pause equal to the limit still
// belongs to the same panorama.
void TestOrbiskPlanCard::gapOption() {
    writeShoot(card(), 1, 7, 0);
    writeShoot(card(), 8, 7, 12 + 40);
    const Run split = run({QStringLiteral("--import-card"), card(), QStringLiteral("--out-dir"), out()});
    QCOMPARE(split.status, 0);
    QCOMPARE(lines(split.out).size(), 2);
    QTemporaryDir joined;
    const Run one = run({QStringLiteral("--import-card"), card(), QStringLiteral("--out-dir"), joined.path(),
                         QStringLiteral("--gap"), QStringLiteral("40")});
    QCOMPARE(one.status, 0);
    QCOMPARE(lines(one.out).size(), 1);
    // The pictures lie at the top of the card, so their folder is reported as a single dot.
    QVERIFY2(one.out.contains(": 14 pictures in ., "), one.out.constData());
}

void TestOrbiskPlanCard::openSkyIsNamed() {
    // Six pictures straight down (a mapping shoot): the check calls the open sky no gap, and the
    // line says how much of the sphere that leaves open.
    const QString folder = card() + QStringLiteral("/DCIM/100MEDIA");
    QDir().mkpath(folder);
    for (int i = 0; i < 6; ++i)
        QVERIFY(
            writeFile(folder + QStringLiteral("/DJI_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0')),
                      djiJpeg("FC3582", "2024:05:01 10:00:0" + QByteArray::number(i), i * 60 - 180, -90)));
    const Run r = run({QStringLiteral("--import-card"), card(), QStringLiteral("--out-dir"), out()});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.contains(", no gap, "), r.out.constData());
    // The pattern ends with the newline, so the remark about the zenith has to be the last thing
    // on the line.
    QVERIFY2(
        QRegularExpression(
            QStringLiteral("covered [0-9.]+ % of the sphere, no gap, [0-9.]+ % open round the zenith\n$"))
            .match(QString::fromUtf8(r.out))
            .hasMatch(),
        r.out.constData());
}

// Qt Test calls this before init() has made the folders for a row, so the real paths are not known
// yet. The words CARD and OUT stand in for them, also inside longer arguments such as CARD/none,
// and usageErrors() replaces them.
void TestOrbiskPlanCard::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString card = QStringLiteral("CARD"), out = QStringLiteral("OUT");
    QTest::newRow("no out-dir") << QStringList{QStringLiteral("--import-card"), card}
                                << "--import-card needs --out-dir DIR";
    QTest::newRow("not a folder") << QStringList{QStringLiteral("--import-card"), QStringLiteral("CARD/none"),
                                                 QStringLiteral("--out-dir"), out}
                                  << "is not a folder";
    QTest::newRow("gap without a card") << QStringList{QStringLiteral("--gap"), QStringLiteral("10")}
                                        << "--gap groups the pictures of a card";
    QTest::newRow("gap not a number") << QStringList{QStringLiteral("--import-card"), card,
                                                     QStringLiteral("--out-dir"),     out,
                                                     QStringLiteral("--gap"),         QStringLiteral("ten")}
                                      << "--gap needs a whole number, not 'ten'";
    QTest::newRow("gap out of range") << QStringList{QStringLiteral("--import-card"), card,
                                                     QStringLiteral("--out-dir"),     out,
                                                     QStringLiteral("--gap"),         QStringLiteral("-1")}
                                      << "--gap -1 is out of range 0..86400";
    QTest::newRow("with an XML file") << QStringList{QStringLiteral("--import-card"), card,
                                                     QStringLiteral("--out-dir"),     out,
                                                     QStringLiteral("--xml"),         QStringLiteral("x.xml")}
                                      << "--xml cannot go with --import-card";
    QTest::newRow("with a folder import")
        << QStringList{QStringLiteral("--import-card"), card, QStringLiteral("--out-dir"), out,
                       QStringLiteral("--import"),      card}
        << "--import cannot go with --import-card";
    QTest::newRow("twice") << QStringList{QStringLiteral("--import-card"), card,
                                          QStringLiteral("--import-card"), card,
                                          QStringLiteral("--out-dir"),     out}
                           << "--import-card is given more than once";
    // A card's panoramas are stitched under their own names; an import's needs one.
    QTest::newRow("stitch of a card with a file")
        << QStringList{QStringLiteral("--import-card"), card, QStringLiteral("--out-dir"), out,
                       QStringLiteral("--stitch=OUT/pano.jpg")}
        << "--stitch takes no file with --import-card";
    QTest::newRow("stitch without an import")
        << QStringList{QStringLiteral("--stitch"), QStringLiteral("OUT/pano.jpg")}
        << "--stitch stitches the images of an import";
    QTest::newRow("stitch of an import without a file")
        << QStringList{QStringLiteral("--import"), card, QStringLiteral("--stitch=")}
        << "--stitch needs the name of the JPEG";
    QTest::newRow("stitch to standard output")
        << QStringList{QStringLiteral("--import"), card, QStringLiteral("--stitch"), QStringLiteral("-")}
        << "--stitch needs the name of the JPEG";
    QTest::newRow("stitch width without a stitch")
        << QStringList{QStringLiteral("--import-card"),  card,
                       QStringLiteral("--out-dir"),      out,
                       QStringLiteral("--stitch-width"), QStringLiteral("4096")}
        << "--stitch-width sizes a stitch: give --stitch too";
    // The bare --stitch is followed directly by another option. The expected message is about the
    // width, so --stitch must not have taken --stitch-width as its file name.
    QTest::newRow("stitch width out of range")
        << QStringList{QStringLiteral("--import-card"), card,
                       QStringLiteral("--out-dir"),     out,
                       QStringLiteral("--stitch"),      QStringLiteral("--stitch-width"),
                       QStringLiteral("20000")}
        << "--stitch-width 20000 is out of range 360..16384";
    QTest::newRow("sky left open without a stitch")
        << QStringList{QStringLiteral("--import-card"), card, QStringLiteral("--out-dir"), out,
                       QStringLiteral("--no-sky-fill")}
        << "--no-sky-fill is about a stitch's open caps: give --stitch too";
    QTest::newRow("nadir filled without a stitch")
        << QStringList{QStringLiteral("--import"), card, QStringLiteral("--fill-nadir")}
        << "--fill-nadir is about a stitch's open caps: give --stitch too";
}

void TestOrbiskPlanCard::usageErrors() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // The card holds real panoramas, so a refusal can only come from the arguments and not from a
    // lack of pictures.
    makeCard();
    args.replaceInStrings(QStringLiteral("CARD"), card());
    args.replaceInStrings(QStringLiteral("OUT"), out());
    const Run r = run(args);
    // Status 2 marks a wrong command line, as opposed to the 1 of a run that was accepted but
    // could not do its work. A refused command prints nothing on standard output and writes no
    // file.
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
    QVERIFY(r.out.isEmpty());
    QVERIFY(filesOf(out()).isEmpty());
}

void TestOrbiskPlanCard::stitchWithoutHuginsToolsReadsNothing() {
    // A PATH without Hugin's tools or a blender: each missing one named with its package, before
    // the card is read or anything written.
    makeCard();
    QProcessEnvironment path;
    // A folder that is never created, so no tool can be found through it. The program itself still
    // starts because only the child's environment is changed.
    path.insert(QStringLiteral("PATH"), m_home->filePath(QStringLiteral("no-tools")));
    const Run r = run({QStringLiteral("--import-card"), card(), QStringLiteral("--out-dir"), out(),
                       QStringLiteral("--stitch")},
                      path);
    QCOMPARE(r.status, 1);
    QVERIFY(r.out.isEmpty());
    for (const char *missing : {"cpfind (Debian package hugin-tools)", "nona (Debian package hugin-tools)",
                                "enblend (Debian package enblend) or verdandi (Debian package hugin-tools)"})
        QVERIFY2(r.err.contains(missing), r.err.constData());
    QVERIFY2(r.err.endsWith("; nothing written\n"), r.err.constData());
    QVERIFY(filesOf(out()).isEmpty());
}

// The program under test runs as a separate process, so a core application without a display is
// enough here. The class is declared in this source file, so the code moc generates for it has to
// be included below.
QTEST_GUILESS_MAIN(TestOrbiskPlanCard)
#include "tst_orbiskplancard.moc"
