// The folder import: which files, in which order, what the XML, the state and the window's
// controls end up with, and how broken, missing, cloud-only and Unicode-named files are met.

#include "importimages.h"

#include "coverage/coveragejson.h"
#include "coverage/plancoverage.h"
#include "import/cameraidentity.h"
#include "import/filelocality.h"
#include "import/folderimport.h"
#include "optics/catalogue.h"
#include "plans/flightscript.h"
#include "plans/huginproject.h"
#include "plans/xmlwriter.h"
#include "session/plansession.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace testimages;

namespace {

// ORBISK_TEST_DATA must be a string literal supplied by the build, because the preprocessor joins
// it to "/import/" at compile time. The name may lead into a subfolder, as "mavicpro/DJI_0010.JPG"
// does.
QString goldenPath(const QString &name) {
    return QStringLiteral(ORBISK_TEST_DATA "/import/") + name;
}

// The fixed clock makes generated names repeatable: with 1 June 2025, 14:05:09 and the documents
// folder "/docs", a plan for camera HAS is named /docs/HAS-GENERIC-2025-06-01_14h05m09s.xml.
// Changing the clock or the folder here changes the file names the tests expect.
AppState startState() {
    AppState s = AppState::startValues(fixedClock(QDateTime(QDate(2025, 6, 1), QTime(14, 5, 9))));
    s.SYSTEM = QStringLiteral("Linux");
    s.mydocs = QStringLiteral("/docs");
    return s;
}

// Hands back the result of the write so that callers can wrap it in QVERIFY. A test then stops at
// the file that could not be written instead of failing later on a wrong image count.
bool put(const QString &folder, const QString &name, const QByteArray &bytes) {
    return writeFile(folder + QLatin1Char('/') + name, bytes);
}

// Every element's text, in document order; fails the test when the XML is not well-formed.
QStringList xmlTexts(const QString &xml, QString *error) {
    QStringList texts;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // Whitespace-only text between elements is the indentation of the XML, so it is left out
        // and the list holds just the values.
        if (reader.isCharacters() && !reader.isWhitespace())
            texts << reader.text().toString();
        // Attribute values go into the same list as the element texts, after whatever came before
        // the start tag. A test can therefore look for a text without knowing which of the two
        // forms the writer chose.
        if (reader.isStartElement())
            for (const QXmlStreamAttribute &a : reader.attributes())
                texts << a.value().toString();
    }
    // A parse error also ends the loop above, since atEnd() turns true on it, so it has to be
    // asked for afterwards. The error text is written only in that case: a caller passes an empty
    // string and checks that it is still empty.
    if (reader.hasError())
        *error = reader.errorString() + QStringLiteral(" at line ") + QString::number(reader.lineNumber());
    return texts;
}

// Matches a plain substring and keeps the line whole, indentation included, which is why many
// expected texts begin with four spaces. Without a match the list is empty, so indexing it with
// [0] or [1] relies on the line being there.
QStringList lines(const QString &text, const QString &containing) {
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.contains(containing))
            out << line;
    return out;
}

// The import as it changes the state: read, applied with the lens controls' start values, the
// plan completed.
ImportResult runImport(AppState &s, const QString &folder, const ImportHooks &hooks = {}) {
    // Works without a PlanSession, so there is no text pane and no record of moved controls. Tests
    // that check those use sessionImport. The plan is completed last because that step works on
    // the state applyImport has filled from the same result.
    const ImportResult r = importFolder(s, folder, hooks);
    applyImport(s, folder, r, LensControls());
    completeImportedPlan(s, r);
    return r;
}

// What the window is told by an import through the session that holds its controls.
struct Calls {
    // In order: "warning" for the warning box, then "camera N" and "slider N" when the camera
    // selector and the maximum-gimbal slider moved to N.
    QStringList log;
    QString pane; // the text pane's text and what it is
    PaneText paneKind = PaneText::Help;
};

// The import as the window runs it, on the state as the test prepared it (the session's own
// start-up reading of the controls is undone before the import).
ImportResult sessionImport(AppState &s, const QString &folder, Calls &calls, ImportHooks hooks = {}) {
    // The copy must be taken before the session exists, because constructing the session changes
    // the state. The session works on the same object s, so assigning the copy back restores the
    // test's values beneath the running session.
    const AppState prepared = s;
    PlanSession session(s);
    s = prepared;
    // The baseline for the log. Only a value that differs from it is recorded, so a control that
    // is announced again at the same position leaves no entry.
    Controls shown = session.view().values;
    // The camera is compared before the slider, so a single signal that moves both logs "camera N"
    // ahead of "slider N"; the expected lists depend on that order. The baseline is then replaced,
    // so the next signal is compared with this one and not with the start.
    QObject::connect(&session, &PlanSession::controlsChanged, [&calls, &shown](const ControlView &view) {
        if (view.values.camera != shown.camera)
            calls.log << QStringLiteral("camera %1").arg(view.values.camera);
        if (view.values.mg != shown.mg)
            calls.log << QStringLiteral("slider %1").arg(view.values.mg);
        shown = view.values;
    });
    // Replaces any warning hook the caller passed. The other hooks, such as isLocal, go through
    // unchanged, and since hooks is a copy the caller's object stays as it was.
    hooks.warnNotSynchronized = [&calls] { calls.log << QStringLiteral("warning"); };
    const ImportResult r = session.importFolder(folder, hooks);
    // Read after the import has returned, so this is the text the user is left with: the plan's
    // XML on success, the explanation on failure.
    calls.pane = session.xmlText();
    calls.paneKind = session.paneKind();
    return r;
}

// The day is fixed and only the time varies. Given as "HH:MM:SS" with leading zeros, the texts
// sort in the order of capture. The angles are in degrees and are passed on in the same order:
// gimbal yaw and pitch, then aircraft yaw and pitch.
QByteArray dated(const QByteArray &model, const char *time, double gimbalYaw = 0, double gimbalPitch = 0,
                 double flightYaw = 0, double flightPitch = 0) {
    return djiJpeg(model, QByteArray("2024:05:01 ") + time, gimbalYaw, gimbalPitch, flightYaw, flightPitch);
}

} // namespace

// QtTest runs the private slots in the order declared, and calls a slot once for each row its
// _data partner adds. The class has no data members, so no test depends on what another left
// behind. Several slots share their name with the function they test, which hides that function
// inside the class; the calls therefore need the leading "::".
class TestFolderImport : public QObject {
    Q_OBJECT
  private slots:
    void keepImageName_data();
    void keepImageName();
    void codePointOrder();
    void acceptChosenFolder_data();
    void acceptChosenFolder();
    void chooserStartFolder();
    void attributesSayLocal_data();
    void attributesSayLocal();
    void isFileLocal();
    void sortFilesReadsOnlyKeptNames();
    void equalDatesKeepNameOrder();
    void bracketedSeriesKeepsNameOrder_data();
    void bracketedSeriesKeepsNameOrder();
    void undatedFirst();
    void threeImages();
    void oneImage();
    void twoImages();
    void nonLocalThirdOfFive();
    void zeroLengthFileStopsScan();
    void cameraWithRow();
    void cameraWithoutCatalogueRow_data();
    void cameraWithoutCatalogueRow();
    void unicodeFolders_data();
    void unicodeFolders();
    void hemispheresInHeader();
    void textsFromImagesAreEscaped();
    void unreadableFilesSkipped();
    void hugeRawPacketIsSkipped();
    void oddEntriesAreSkipped_data();
    void oddEntriesAreSkipped();
    void unrepresentableNameIsNamed();
    void displayedFileName_data();
    void displayedFileName();
    void imagesWithoutAnglesAreCounted();
    void miniThree_data();
    void miniThree();
    void realAircraftImages();
    void camerasWithoutCatalogueRowAreChecked_data();
    void camerasWithoutCatalogueRowAreChecked();
    void lensOfTheImages_data();
    void lensOfTheImages();
    void cancelKeepsImagesReadSoFar();
    void progressCounts();
    void nonDjiImageFirst();
    void laterImageReadsAsAlone();
    void realImages();
    void leavesOtherPlanTexts();
};

// The rows pin two rules that must both hold. The name contains DJI or PAN in capitals anywhere,
// so JAPAN.dng passes and japan.JPG does not. The extension is entirely upper or entirely lower
// case, so .JPG, .jpg, .DNG and .dng pass while .Jpg and .jpeg fail.
void TestFolderImport::keepImageName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("kept");
    QTest::newRow("DJI_0001.JPG") << "DJI_0001.JPG" << true;
    QTest::newRow("PANO0001.jpg") << "PANO0001.jpg" << true;
    QTest::newRow("JAPAN.dng") << "JAPAN.dng" << true;
    QTest::newRow("DJI_0001.DNG") << "DJI_0001.DNG" << true;
    QTest::newRow("x_DJI.jpg") << "x_DJI.jpg" << true;
    QTest::newRow("japan.JPG") << "japan.JPG" << false;
    QTest::newRow("DJI_0001.jpeg") << "DJI_0001.jpeg" << false;
    QTest::newRow("DJI_0001.Jpg") << "DJI_0001.Jpg" << false;
    QTest::newRow("dji_0001.jpg") << "dji_0001.jpg" << false;
    QTest::newRow("DJI_0001.JPG.txt") << "DJI_0001.JPG.txt" << false;
    QTest::newRow("DJI_0001.MP4") << "DJI_0001.MP4" << false;
    QTest::newRow("IMG_0001.JPG") << "IMG_0001.JPG" << false;
}

void TestFolderImport::keepImageName() {
    QFETCH(QString, name);
    QFETCH(bool, kept);
    QCOMPARE(::keepImageName(name), kept);
}

void TestFolderImport::codePointOrder() {
    QVERIFY(codePointLess(QStringLiteral("DJI_0001.JPG"), QStringLiteral("DJI_0002.JPG")));
    QVERIFY(codePointLess(QStringLiteral("PAN.JPG"), QStringLiteral("a_DJI.JPG"))); // upper case first
    // A name that is the beginning of another sorts before it.
    QVERIFY(codePointLess(QStringLiteral("DJI"), QStringLiteral("DJI_")));
    // Equal names must not be less than each other. The standard sort algorithms require this of a
    // comparison, and their behaviour is undefined without it.
    QVERIFY(!codePointLess(QStringLiteral("DJI"), QStringLiteral("DJI")));
    // U+FF21 (a BMP letter) before U+1F681 (two UTF-16 units starting 0xD83D)
    QVERIFY(codePointLess(QStringLiteral("\uFF21"), QStringLiteral("\U0001F681")));
    // Comparing UTF-16 units would put 0xD83D before 0xFF21 and give the opposite answer, so this
    // pair shows that whole characters are compared.
    QVERIFY(!codePointLess(QStringLiteral("\U0001F681"), QStringLiteral("\uFF21")));
}

void TestFolderImport::acceptChosenFolder_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("taken");
    QTemporaryDir dir; // removed at once; only its name's form matters for the first rows
    QTest::newRow("cancelled") << "" << false;
    QTest::newRow("root") << "/" << false;
    QTest::newRow("drive root") << "C:/" << false;
    // Long enough not to be a bare root or drive, so it is refused for not being a folder. The row
    // relies on the machine having no folder /zzz.
    QTest::newRow("four characters, not a folder") << "/zzz" << false;
    QTest::newRow("tmp") << QDir::tempPath() << true;
    // The path exists but is a file: existence alone is not enough to be accepted.
    QTest::newRow("a file") << QStringLiteral(ORBISK_TEST_DATA "/import/DJI_XT2.jpg") << false;
    QTest::newRow("test data folder") << QStringLiteral(ORBISK_TEST_DATA "/import") << true;
}

void TestFolderImport::acceptChosenFolder() {
    QFETCH(QString, answer);
    QFETCH(bool, taken);
    QCOMPARE(::acceptChosenFolder(answer), taken);
}

// The last folder is used only while it still exists. Both an empty LASTFILE and a path that has
// gone lead back to the process's current folder. A successful import stores its folder in
// LASTFILE, so the next chooser opens there.
void TestFolderImport::chooserStartFolder() {
    AppState s;
    QCOMPARE(::chooserStartFolder(s), QDir::currentPath());
    s.LASTFILE = QStringLiteral(ORBISK_TEST_DATA "/import");
    QCOMPARE(::chooserStartFolder(s), s.LASTFILE);
    s.LASTFILE = QStringLiteral("/no/such/folder/anywhere");
    QCOMPARE(::chooserStartFolder(s), QDir::currentPath());
}

// Of the combinations listed, a file is non-local exactly when the offline bit 0x1000 is set and
// the pinned bit 0x80000 is not. So 0x81000 counts as local and 0x101000 does not, while the
// unpinned bit by itself changes nothing.
void TestFolderImport::attributesSayLocal_data() {
    QTest::addColumn<quint32>("attributes");
    QTest::addColumn<bool>("local");
    QTest::newRow("normal") << quint32(0x20) << true;
    QTest::newRow("offline") << quint32(0x1000) << false;
    QTest::newRow("offline, pinned") << quint32(0x1000 | 0x80000) << true;
    QTest::newRow("offline, unpinned") << quint32(0x1000 | 0x100000) << false;
    QTest::newRow("unpinned only") << quint32(0x100000) << true;
    QTest::newRow("recall on data access (not looked at)") << quint32(0x400000) << true;
}

void TestFolderImport::attributesSayLocal() {
    QFETCH(quint32, attributes);
    QFETCH(bool, local);
    QCOMPARE(::attributesSayLocal(attributes), local);
}

// An empty file counts as non-local just as an absent one does. zeroLengthFileStopsScan builds on
// this to stop a scan with the real check instead of a hook.
void TestFolderImport::isFileLocal() {
    QTemporaryDir dir;
    QVERIFY(put(dir.path(), "DJI_0001.JPG", "x"));
    QVERIFY(put(dir.path(), "DJI_0002.JPG", QByteArray()));
    QVERIFY(::isFileLocal(dir.filePath("DJI_0001.JPG")));
    QVERIFY(!::isFileLocal(dir.filePath("DJI_0002.JPG"))); // zero length
    QVERIFY(!::isFileLocal(dir.filePath("DJI_0003.JPG"))); // missing
}

void TestFolderImport::sortFilesReadsOnlyKeptNames() {
    QTemporaryDir dir;
    for (const char *name :
         {"DJI_0002.JPG", "DJI_0001.JPG", "notes.txt", "japan.JPG", "PANO_1.dng", "DJI_1.jpeg"})
        QVERIFY(put(dir.path(), name, "x"));
    QStringList read;
    // Stands in for the real metadata reader and notes each path it is handed. The files hold a
    // single "x", so nothing here depends on image decoding.
    const ImageReader reader = [&read](const QString &path) {
        read << QFileInfo(path).fileName();
        ImageMetadata m;
        m.readable = true;
        return m;
    };
    const QVector<FolderImage> images = sortFiles(dir.path(), reader);
    // The files were created in a different order, so this also shows that reading goes by name.
    // notes.txt, japan.JPG and DJI_1.jpeg do not reach the reader: the name is judged before any
    // file is opened. With no dates the returned images have nothing else to be ordered by.
    QCOMPARE(read, (QStringList{"DJI_0001.JPG", "DJI_0002.JPG", "PANO_1.dng"}));
    QCOMPARE(images.size(), 3);
}

// Three images share the second 10:00:05 and were written in descending name order. DJI_0002 is
// four seconds earlier and goes first; the other three must follow by name, 0000, 0001, 0003, and
// not in the order the folder lists them or they were created.
void TestFolderImport::equalDatesKeepNameOrder() {
    QTemporaryDir dir;
    QVERIFY(put(dir.path(), "DJI_0003.JPG", dated("FC220", "10:00:05", 3)));
    QVERIFY(put(dir.path(), "DJI_0002.JPG", dated("FC220", "10:00:01", 2)));
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated("FC220", "10:00:05", 1)));
    QVERIFY(put(dir.path(), "DJI_0000.JPG", dated("FC220", "10:00:05", 0)));
    QStringList order;
    for (const FolderImage &i : sortFiles(dir.path()))
        order << i.name;
    QCOMPARE(order, (QStringList{"DJI_0002.JPG", "DJI_0000.JPG", "DJI_0001.JPG", "DJI_0003.JPG"}));
}

void TestFolderImport::bracketedSeriesKeepsNameOrder_data() {
    // Bracketing takes three pictures a second, so a folder holds long runs of equal dates; past
    // 16 entries a sort that is not stable reorders them.
    QTest::addColumn<int>("count");
    // How many consecutive images share a second. With 45 images, 3 gives fifteen runs of equal
    // dates and 45 gives a single run.
    QTest::addColumn<int>("perSecond");
    QTest::newRow("16 images, three a second") << 16 << 3;
    QTest::newRow("17 images, three a second") << 17 << 3;
    QTest::newRow("45 images, three a second") << 45 << 3;
    QTest::newRow("45 images, all in one second") << 45 << 45;
}

void TestFolderImport::bracketedSeriesKeepsNameOrder() {
    QFETCH(int, count);
    QFETCH(int, perSecond);
    QTemporaryDir dir;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        // Integer division makes the runs: with three a second, images 0 to 2 get 10:00:00, images
        // 3 to 5 get 10:00:01 and image 44 gets 10:00:14.
        const int second = i / perSecond;
        const QByteArray time = QStringLiteral("10:%1:%2")
                                    .arg(second / 60, 2, 10, QLatin1Char('0'))
                                    .arg(second % 60, 2, 10, QLatin1Char('0'))
                                    .toLatin1();
        // The numbers rise with the time, so name order and order of capture agree. Any difference
        // in the result can then only come from how equal dates are treated.
        names << QStringLiteral("DJI_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0'));
        QVERIFY(put(dir.path(), names.last(), dated("FC220", time.constData(), i)));
    }
    QStringList order;
    for (const FolderImage &i : sortFiles(dir.path()))
        order << i.name;
    QCOMPARE(order, names);
}

// An image without a date has an empty date text, which sorts ahead of any real one. DJI_0002
// therefore comes first although its name is the later one.
void TestFolderImport::undatedFirst() {
    QTemporaryDir dir;
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated("FC220", "10:00:05")));
    Exif undated;
    undated.model = "FC220";
    QVERIFY(put(dir.path(), "DJI_0002.JPG", jpeg(undated)));
    const QVector<FolderImage> images = sortFiles(dir.path());
    QCOMPARE(images.size(), 2);
    QCOMPARE(images[0].name, QStringLiteral("DJI_0002.JPG"));
    QCOMPARE(images[0].date, QString());
}

void TestFolderImport::threeImages() {
    QTemporaryDir dir;
    // Names against the order of capture: the dates decide.
    QVERIFY(put(dir.path(), "DJI_0003.JPG", dated("L1D-20c", "10:00:01", 0.4, -30.6, 10, 1)));
    // The expected map positions follow from these angles. Horizontally yaw + 180 is rounded: 0.4
    // gives 180. Vertically the expected numbers fit (90 - pitch) * 1.5 rounded and divided by 1.5
    // again: -30.6 gives 180.9, so 181 / 1.5, while -30.2 gives 180.3, so 180 / 1.5 = 120, and -90
    // gives 180.
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated("L1D-20c", "10:00:05", 120.5, -30.2, 130, 1)));
    QVERIFY(put(dir.path(), "DJI_0002.JPG", dated("L1D-20c", "10:00:09", -119.5, -90, -110, 1)));
    AppState s = startState();
    Calls calls;
    const ImportResult r = sessionImport(s, dir.path(), calls);
    QVERIFY(r.created);
    QCOMPARE(r.images, 3);
    QCOMPARE(s.shoot.firstDate, QStringLiteral("2024:05:01 10:00:01"));
    QCOMPARE(s.shoot.lastDate, QStringLiteral("2024:05:01 10:00:09"));
    QCOMPARE(lines(planXml(s.plan), "<time>"),
             (QStringList{"    <time>2024:05:01 10:00:01</time>", "    <time>2024:05:01 10:00:05</time>",
                          "    <time>2024:05:01 10:00:09</time>"}));
    // The name is put together from the documents folder, the camera code, GENERIC and the clock
    // of startState.
    QCOMPARE(s.files.xml, QStringLiteral("/docs/HAS-GENERIC-2025-06-01_14h05m09s.xml"));
    // HAS: the gimbal's angles; 300.5 rounds to 300, 60.5 to 60
    QCOMPARE(s.plan.mapPoints(),
             (QVector<QPointF>{QPointF(180.0, 181 / 1.5), QPointF(300.0, 120), QPointF(60.0, 180)}));
    // With the imported plan on the map, the plan the map draws must be that same plan.
    QCOMPARE(s.mappedPlan().mapPoints(), s.plan.mapPoints());
    // Each shot keeps the image it stands for, in the order of capture.
    QCOMPARE(s.plan.kind, Plan::Kind::Import);
    QStringList names;
    for (const Shot &shot : s.plan.shots) {
        QCOMPARE(shot.role, Shot::Role::Imported);
        names << shot.fileName;
    }
    QCOMPARE(names, (QStringList{"DJI_0003.JPG", "DJI_0001.JPG", "DJI_0002.JPG"}));
    // The direction GENERIC belongs to the plan's own copy of the options. The state's option is
    // empty after the import, so the user's grid choice and the imported plan do not mix.
    QCOMPARE(s.plan.options.gridDirection, QStringLiteral("GENERIC"));
    QCOMPARE(s.options.gridDirection, QString());
    QCOMPARE(s.LASTFILE, dir.path());
    QCOMPARE(
        r.status,
        QStringLiteral("Create generic xml from image folder with xmp-exif data, L1D-20c 24mm, 3 images"));
    QCOMPARE(calls.paneKind, PaneText::Plan); // in the plan's font

    QFile golden(goldenPath("three-images.xml"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    // The whole text must match the stored file, so a deliberate change to the XML writer needs
    // that file renewed as well. The next check ties the pane to planXml, so the two cannot drift
    // apart.
    QCOMPARE(calls.pane, QString::fromUtf8(golden.readAll()));
    QCOMPARE(planXml(s.plan), calls.pane);
}

// One image is too few for a plan, yet it already decides the start date and the camera. The test
// separates what a failed import still changes from what it must leave alone.
void TestFolderImport::oneImage() {
    QTemporaryDir dir;
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated("FC7303", "10:00:01")));
    QVERIFY(put(dir.path(), "notes.txt", "x"));
    AppState s = startState();
    // Recognisable values placed beforehand: finding them unchanged after the import proves that a
    // failed import writes neither the end date nor the XML file name.
    s.shoot.lastDate = QStringLiteral("before");
    s.files.xml = QStringLiteral("/docs/earlier.xml");
    Calls calls;
    const ImportResult r = sessionImport(s, dir.path(), calls);
    QVERIFY(!r.created);
    QCOMPARE(r.images, 1);
    QCOMPARE(s.plan.kind, Plan::Kind::None);
    QVERIFY(s.mappedPlan().mapPoints().isEmpty());
    QCOMPARE(s.shoot.firstDate, QStringLiteral("2024:05:01 10:00:01"));
    QCOMPARE(s.options.camera, QStringLiteral("MMI"));
    QCOMPARE(s.optics.maxGimbal, 20);
    QCOMPARE(s.shoot.lastDate, QStringLiteral("before"));
    QCOMPARE(s.files.xml, QStringLiteral("/docs/earlier.xml"));
    QCOMPARE(r.status, QStringLiteral("No valid XMP Exif data found!"));
    QCOMPARE(calls.paneKind, PaneText::Message); // in the message font
    // The folder appears in the message with two spaces in front of it, and the wording is
    // compared as it stands, odd spelling included.
    QCOMPARE(calls.pane, QStringLiteral("No valid XMP Exif data in this folder found\n\nFolder  ") +
                             dir.path() +
                             QStringLiteral("\n\nCould not create xml file\n"
                                            "The folder must content JPG files with DJI in the picture name\n"
                                            "Adobe developped RAW files as JPG files works fine"));
    // The number is the literal position of the camera in the selector. Moving entries in the
    // camera list changes this number and the ones the other tests log.
    QCOMPARE(calls.log, QStringList{"camera 11"}); // the camera, no slider
    QCOMPARE(s.options.gridDirection, QString());
}

// Two images are the fewest that make a plan. The title is built from the focal length, the model
// text, the camera code and the count.
void TestFolderImport::twoImages() {
    QTemporaryDir dir;
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated("FC220", "10:00:01")));
    QVERIFY(put(dir.path(), "DJI_0002.JPG", dated("FC220", "10:00:02")));
    AppState s = startState();
    const ImportResult r = runImport(s, dir.path());
    QVERIFY(r.created);
    QCOMPARE(lines(planXml(s.plan), "<title>"),
             QStringList{"    <title>24mm model FC220 CAM MAV 2 pictures</title>"});
    QVERIFY(r.status.endsWith(QStringLiteral(", 2 images")));
    QCOMPARE(s.mappedPlan().mapPoints().size(), 2);
}

// A file that is not on the local disk ends the scan, unlike an unreadable one, which is passed
// over. What was read before it still counts: two of five images remain, which is just enough for
// a plan.
void TestFolderImport::nonLocalThirdOfFive() {
    QTemporaryDir dir;
    for (int i = 1; i <= 5; ++i)
        QVERIFY(put(dir.path(), QStringLiteral("DJI_000%1.JPG").arg(i),
                    dated("FC220", QByteArray("10:00:0" + QByteArray::number(i)).constData())));
    AppState s = startState();
    Calls calls;
    ImportHooks hooks;
    QStringList asked;
    // Replaces the real check of the disk, so a cloud-only file can be played with ordinary local
    // files.
    hooks.isLocal = [&asked](const QString &path) {
        asked << QFileInfo(path).fileName();
        return !path.endsWith(QLatin1String("DJI_0003.JPG"));
    };
    const ImportResult r = sessionImport(s, dir.path(), calls, hooks);
    QVERIFY(r.notSynchronized);
    // The list ends with the refused file. Files 4 and 5 are not even asked about, so a folder
    // full of cloud files leads to one warning and not to one per file.
    QCOMPARE(asked, (QStringList{"DJI_0001.JPG", "DJI_0002.JPG", "DJI_0003.JPG"}));
    QCOMPARE(calls.log.count(QStringLiteral("warning")), 1);
    QVERIFY(r.created);
    QCOMPARE(r.images, 2);
    QCOMPARE(lines(planXml(s.plan), "<pict ").size(), 2);
    // The end date comes from the second image, the last one read, and not from the last file in
    // the folder.
    QCOMPARE(s.shoot.lastDate, QStringLiteral("2024:05:01 10:00:02"));
    // The warning comes before any control moves. The slider entry goes with a created plan: the
    // same camera after a single image, in zeroLengthFileStopsScan, logs no slider.
    QCOMPARE(calls.log, (QStringList{"warning", "camera 5", "slider 20"}));
}

void TestFolderImport::zeroLengthFileStopsScan() {
    // Without dates the name order stands; the empty second file stops the scan after one image.
    QTemporaryDir dir;
    Exif undated;
    undated.model = "FC220";
    QVERIFY(put(dir.path(), "DJI_0001.JPG", jpeg(undated)));
    QVERIFY(put(dir.path(), "DJI_0002.JPG", QByteArray()));
    QVERIFY(put(dir.path(), "DJI_0003.JPG", jpeg(undated)));
    AppState s = startState();
    Calls calls;
    const ImportResult r = sessionImport(s, dir.path(), calls);
    QVERIFY(r.notSynchronized);
    QVERIFY(!r.created);
    QCOMPARE(r.images, 1);
    // The empty file is reported through stoppedAt and not as unreadable; the two lists mean
    // different things to the user.
    QVERIFY(r.skipped.isEmpty());
    QCOMPARE(calls.log, (QStringList{"warning", "camera 5"}));
    // The file that stopped the scan is named.
    QCOMPARE(r.stoppedAt, dir.filePath("DJI_0002.JPG"));
    // The status joins its remarks in a fixed order, the stop first and then the images without
    // angles. The one image read counts there because it was written without a DJI packet.
    QCOMPARE(r.status,
             QStringLiteral("No valid XMP Exif data found! (scan stopped at DJI_0002.JPG, not on the "
                            "local disk) (1 images without gimbal angles)"));
}

void TestFolderImport::cameraWithRow() {
    QTemporaryDir dir;
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated("L1D-20c", "10:00:01")));
    // A different camera on purpose: if the last image decided, or the majority, the checks for
    // HAS below would fail.
    QVERIFY(put(dir.path(), "DJI_0002.JPG", dated("FC220", "10:00:02"))); // only the first image counts
    AppState s = startState();
    // Both the override and the value in use are set, as after the user moved the slider. The
    // import must replace them with the catalogue's 25 for this camera, or the limit chosen for
    // another camera would stay in force.
    s.options.maxGimbalOverride = 40;
    s.optics.maxGimbal = 40;
    Calls calls;
    const ImportResult r = sessionImport(s, dir.path(), calls);
    QCOMPARE(r.cameraRow, cameraIndex(QStringLiteral("HAS")));
    // The camera selector follows without its handler taking the imported plan off the map.
    QVERIFY(s.planOnMap);
    QCOMPARE(s.options.camera, QStringLiteral("HAS"));
    QCOMPARE(s.optics.maxGimbal, 25);
    QCOMPARE(s.optics.ratio, QStringLiteral("3:2")); // the lens calculation ran for the new camera
    QCOMPARE(calls.log, (QStringList{"camera 7", "slider 25"}));
}

// P4P and OSM are codes the import knows although the catalogue has no row for them. An unknown
// model has an empty code, so its file name begins with a bare hyphen.
void TestFolderImport::cameraWithoutCatalogueRow_data() {
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QString>("kamera");
    QTest::addColumn<QString>("file");
    QTest::newRow("P4P") << QByteArray("FC6310") << "P4P"
                         << "/docs/P4P-GENERIC-2025-06-01_14h05m09s.xml";
    QTest::newRow("OSM") << QByteArray("OSMO") << "OSM"
                         << "/docs/OSM-GENERIC-2025-06-01_14h05m09s.xml";
    QTest::newRow("unknown model") << QByteArray("ZH20T") << ""
                                   << "/docs/-GENERIC-2025-06-01_14h05m09s.xml";
}

// Without a catalogue row there are no lens values to load, so those of the camera before must
// survive. 33 degrees and 16:9 are set here as markers that a lens calculation would overwrite.
void TestFolderImport::cameraWithoutCatalogueRow() {
    QFETCH(QByteArray, model);
    QFETCH(QString, kamera);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated(model, "10:00:01")));
    QVERIFY(put(dir.path(), "DJI_0002.JPG", dated(model, "10:00:02")));
    AppState s = startState();
    s.optics.maxGimbal = 33;
    s.options.maxGimbalOverride = 33;
    s.optics.ratio = QStringLiteral("16:9");
    Calls calls;
    const ImportResult r = sessionImport(s, dir.path(), calls);
    QVERIFY(r.created);
    QCOMPARE(r.cameraRow, -1);
    QCOMPARE(s.options.camera, kamera);
    QCOMPARE(s.optics.maxGimbal, 33);
    QCOMPARE(s.optics.ratio, QStringLiteral("16:9")); // the lens values of the camera before stay
    QCOMPARE(s.files.xml, file);
    // There is no camera entry because row -1 gives the selector nowhere to go. The slider is
    // still shown at the limit the state holds.
    QCOMPARE(calls.log, QStringList{"slider 33"});
}

void TestFolderImport::unicodeFolders_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("Überflug") << QStringLiteral("\u00DCberflug");
    QTest::newRow("Tokyo") << QStringLiteral("\u6771\u4EAC");
}

// The folder's name goes into the first file's name too, so both the listing and the opening of
// files have to cope with it. By name DJI_0002 would come first, but the dates put the other file
// ahead.
void TestFolderImport::unicodeFolders() {
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(folder));
    const QString path = dir.path() + QLatin1Char('/') + folder;
    QVERIFY(put(path, QStringLiteral("DJI_") + folder + QStringLiteral("_0001.JPG"),
                dated("FC220", "10:00:01", 0, 0, 45)));
    QVERIFY(put(path, "DJI_0002.JPG", dated("FC220", "10:00:02", 0, 0, 90)));
    AppState s = startState();
    const ImportResult r = runImport(s, path);
    QVERIFY(r.created);
    QVERIFY(r.skipped.isEmpty());
    QCOMPARE(r.images, 2);
    QCOMPARE(s.LASTFILE, path);
    QCOMPARE(lines(planXml(s.plan), "yaw=").size(), 2);
    // Entry 1 is the later image, whose aircraft yaw is 90; a file lost or swapped because of its
    // name would show here.
    QVERIFY(lines(planXml(s.plan), "yaw=")[1].contains(QLatin1String("yaw=\"90\"")));
}

// South and west must come out as negative numbers, longitude first. 33° 51' 35.40" S is 33 +
// 51/60 + 35.4/3600 = 33.859833..., written with a minus, and 70° 40' W becomes -70.666.... Two
// images give only one position line, as the header carries the place of the shoot.
void TestFolderImport::hemispheresInHeader() {
    QTemporaryDir dir;
    Exif e;
    e.model = "FC220";
    e.dateTime = "2024:05:01 10:00:01";
    e.latitudeRef = "S";
    e.latitude = dms(33, 51, 3540, 100);
    e.longitudeRef = "W";
    e.longitude = dms(70, 40, 0);
    const QByteArray packet = xmpPacket({djiSet("+0.00", "+0.00", "+0.00", "+0.00", "+12.500")});
    QVERIFY(put(dir.path(), "DJI_0001.JPG", jpeg(e, packet)));
    e.dateTime = "2024:05:01 10:00:02";
    QVERIFY(put(dir.path(), "DJI_0002.JPG", jpeg(e, packet)));
    AppState s = startState();
    runImport(s, dir.path());
    QCOMPARE(lines(planXml(s.plan), "<gps>"),
             QStringList{
                 QStringLiteral("    <gps>-70.66666666666667\u00B0 -33.859833333333334\u00B0 12.5m</gps>")});
}

void TestFolderImport::textsFromImagesAreEscaped() {
    QTemporaryDir dir;
    Exif e;
    // The model text holds an end tag, an element and a bare ampersand. Copied unescaped into the
    // title it would close the element early and the document would no longer parse.
    e.model = "FC220</title><evil a=\"1\"/>&";
    // XML does not allow the characters ]]> to stand literally in element text, so the
    // greater-than sign needs escaping as well.
    e.dateTime = "2024:05:01 10:00:01]]><x>";
    e.focal35 = 24;
    const QByteArray packet = xmpPacket({djiSet("+0.00", "+0.00", "+0.00", "+0.00", "+1.000")});
    QVERIFY(put(dir.path(), "DJI_0001.JPG", jpeg(e, packet)));
    e.dateTime = "2024:05:01 10:00:02</time></pict>";
    QVERIFY(put(dir.path(), "DJI_0002.JPG", jpeg(e, packet)));
    AppState s = startState();
    const ImportResult r = runImport(s, dir.path());
    QVERIFY(r.created);
    QString error;
    const QStringList texts = xmlTexts(planXml(s.plan), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The parser undoes the escaping, so the text must come back character for character. The two
    // spaces after CAM surround an empty camera code, since this model is not known.
    QVERIFY(texts.contains(QStringLiteral("24mm model FC220</title><evil a=\"1\"/>& CAM  2 pictures")));
    QVERIFY(texts.contains(QStringLiteral("2024:05:01 10:00:01]]><x>"))); // startTime and first entry
    QVERIFY(texts.contains(QStringLiteral("2024:05:01 10:00:02</time></pict>")));
    QCOMPARE(texts.count(QStringLiteral("2024:05:01 10:00:02</time></pict>")), 2); // endTime too
}

void TestFolderImport::unreadableFilesSkipped() {
    QTemporaryDir dir;
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated("FC220", "10:00:01")));
    QVERIFY(put(dir.path(), "DJI_0002.JPG", "not an image at all"));
    // The first 60 bytes of a real image: it begins like a JPEG but ends long before its metadata
    // is complete.
    QVERIFY(put(dir.path(), "DJI_0003.JPG", dated("FC220", "10:00:03").left(60)));
    // A folder may carry an image's name, so the name filter alone does not guarantee a file.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("DJI_0004.JPG")));
    QVERIFY(put(dir.path(), "DJI_0005.JPG", dated("FC220", "10:00:05")));
    AppState s = startState();
    const ImportResult r = runImport(s, dir.path());
    QCOMPARE(r.images, 2);
    QVERIFY(r.created);
    QCOMPARE(r.skipped, (QStringList{dir.filePath("DJI_0002.JPG"), dir.filePath("DJI_0003.JPG"),
                                     dir.filePath("DJI_0004.JPG")}));
    // One reason for each skipped path, so both lists keep the same length.
    QCOMPARE(r.problems.size(), 3);
    QVERIFY(!r.notSynchronized);
    QCOMPARE(r.status,
             QStringLiteral("Create generic xml from image folder with xmp-exif data, FC220 24mm, 2 images"
                            " (3 unreadable files skipped)"));
    // The entries are numbered by position in the plan. Skipped files leave no gap: the image from
    // DJI_0005 has id 2.
    QCOMPARE(lines(planXml(s.plan), "id=\""),
             (QStringList{"<pict bracket=\"1\" id=\"1\">", "<pict bracket=\"1\" id=\"2\">"}));

    // Fewer than two readable images: the failure status says so too.
    QTemporaryDir few;
    QVERIFY(put(few.path(), "DJI_0001.JPG", "broken"));
    QVERIFY(put(few.path(), "DJI_0002.JPG", dated("FC220", "10:00:01")));
    // Runs on the state left by the import above, which must not leak into this result: the status
    // counts this folder's one broken file and not the earlier three.
    const ImportResult f = runImport(s, few.path());
    QCOMPARE(f.status, QStringLiteral("No valid XMP Exif data found! (1 unreadable files skipped)"));
}

void TestFolderImport::oddEntriesAreSkipped_data() {
    // An entry named like an image that is no regular file, after following links. It has no
    // date and so comes first; it must not end the scan as a cloud file would.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    // The bracketed words here and in the next row match the C library's English texts for ENOENT
    // and ELOOP, so these rows depend on the language of the system's messages.
    QTest::newRow("dangling link") << "dangling"
                                   << "a symbolic link that leads to no file (No such file or directory)";
    QTest::newRow("loop of links")
        << "loop"
        << "a symbolic link that leads to no file (Too many levels of symbolic links)";
    QTest::newRow("named pipe") << "fifo"
                                << "not a regular file (a named pipe)";
    QTest::newRow("link to /dev/zero") << "device"
                                       << "not a regular file (a device)";
    QTest::newRow("folder without permission") << "lockedFolder"
                                               << "not a regular file (a folder)";
    QTest::newRow("link to a folder") << "folderLink"
                                      << "not a regular file (a folder)";
}

void TestFolderImport::oddEntriesAreSkipped() {
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated("FC220", "10:00:01")));
    QVERIFY(put(dir.path(), "DJI_0002.JPG", dated("FC220", "10:00:02")));
    const QString odd = dir.filePath("DJI_0000.JPG");
    const QByteArray native = QFile::encodeName(odd);
    if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(dir.filePath("nowhere"), odd));
    } else if (kind == QLatin1String("loop")) {
        // The link names itself as its target, so following it never arrives and the system gives
        // up with ELOOP.
        QCOMPARE(::symlink(native.constData(), native.constData()), 0);
    } else if (kind == QLatin1String("fifo")) {
        // Opening a named pipe for reading waits until somebody writes to it. The import has to
        // learn the type before opening the entry, or this row would hang instead of failing.
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        // /dev/zero delivers bytes without end, so reading it to its end would never finish.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), odd));
    } else if (kind == QLatin1String("lockedFolder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("DJI_0000.JPG")));
        // With all permissions removed the folder cannot be listed, yet its type can still be read
        // through the parent folder. The reason must therefore be the same as for any other
        // folder.
        QVERIFY(QFile::setPermissions(odd, QFileDevice::Permissions()));
    } else {
        // The link leads back to the folder being imported, which also shows that the import does
        // not descend into it.
        QVERIFY(QFile::link(dir.path(), odd));
    }
    AppState s = startState();
    Calls calls;
    const ImportResult r = sessionImport(s, dir.path(), calls);
    // Comes before the checks because a failing QVERIFY leaves the function at once. QTemporaryDir
    // could then not look into the locked folder in order to delete it.
    QFile::setPermissions(odd, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!r.notSynchronized);
    QVERIFY(!calls.log.contains(QStringLiteral("warning")));
    QVERIFY(r.created);
    QCOMPARE(r.images, 2);
    QCOMPARE(r.skipped, QStringList{odd});
    QCOMPARE(r.problems, QStringList{problem});
    QVERIFY(r.status.endsWith(QStringLiteral(", 2 images (1 unreadable files skipped)")));
}

void TestFolderImport::unrepresentableNameIsNamed() {
    // On a UTF-8 system a name with the Latin-1 byte \xe9 is not valid in the file-name encoding;
    // Qt's listing leaves it out. Four images must not come out as three pictures and silence.
    const QByteArray badName("DJI_\xe9t\xe9.JPG");
    // Decodes the name and encodes it again. If the bytes survive, the locale has a character for
    // each of them, the file is listed like any other and there is nothing to test.
    if (QFile::encodeName(QFile::decodeName(badName)) == badName)
        QSKIP("this locale's file-name encoding holds every byte (not UTF-8)");
    QTemporaryDir dir;
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated("FC220", "10:00:01")));
    QVERIFY(put(dir.path(), "DJI_0002.JPG", dated("FC220", "10:00:02")));
    QVERIFY(put(dir.path(), "DJI_0003.JPG", dated("FC220", "10:00:03")));
    const QByteArray native = QFile::encodeName(dir.path()) + '/' + badName;
    // The C library takes the name as raw bytes. A QFile would need it as a QString first, and
    // that conversion is exactly what this name does not survive.
    FILE *f = std::fopen(native.constData(), "wb");
    QVERIFY(f);
    const QByteArray image = dated("FC220", "10:00:04");
    QCOMPARE(std::fwrite(image.constData(), 1, size_t(image.size()), f), size_t(image.size()));
    std::fclose(f);

    AppState s = startState();
    const ImportResult r = runImport(s, dir.path());
    QCOMPARE(r.images, 3);
    // The name is shown with the offending bytes written out as \xE9, so the user can recognise
    // the file although its real name cannot be displayed.
    QCOMPARE(r.skipped, QStringList{dir.filePath(QStringLiteral("DJI_\\xE9t\\xE9.JPG"))});
    QCOMPARE(r.problems, QStringList{QStringLiteral("the name is not valid in the file-name encoding")});
    QVERIFY(r.status.endsWith(QStringLiteral(", 3 images (1 unreadable files skipped)")));
}

void TestFolderImport::displayedFileName_data() {
    QTest::addColumn<QByteArray>("native");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("DJI_0001.JPG") << "DJI_0001.JPG";
    QTest::newRow("UTF-8") << QByteArray("DJI_\xc3\xa9t\xc3\xa9.JPG") << "DJI_\u00e9t\u00e9.JPG";
    // Under such a locale the rows below would have no invalid bytes to escape, so they are not
    // added.
    if (QFile::encodeName(QFile::decodeName("\xe9")) == "\xe9")
        return; // every byte is a character: nothing to escape
    QTest::newRow("Latin-1 bytes") << QByteArray("DJI_\xe9t\xe9.JPG") << "DJI_\\xE9t\\xE9.JPG";
    // Differs from the row before in a single byte. Writing the bytes out keeps the two names
    // apart, where a common replacement character would make them look the same.
    QTest::newRow("another bad byte") << QByteArray("DJI_\xe8t\xe9.JPG") << "DJI_\\xE8t\\xE9.JPG";
    // 0xC3 announces a character of two bytes, but a full stop follows, which cannot be its second
    // byte. Only the lone lead byte is escaped and the full stop is kept.
    QTest::newRow("cut sequence") << QByteArray("DJI_\xc3.JPG") << "DJI_\\xC3.JPG";
    // A valid character on each side of a bad byte: escaping one byte must not spoil its
    // neighbours.
    QTest::newRow("mixed") << QByteArray("\xc3\xa9\xff\xc3\xa9") << "\u00e9\\xFF\u00e9";
}

void TestFolderImport::displayedFileName() {
    QFETCH(QByteArray, native);
    QFETCH(QString, shown);
    QCOMPARE(::displayedFileName(native), shown);
}

void TestFolderImport::imagesWithoutAnglesAreCounted() {
    // Exported or resized copies have lost the DJI packet: they keep their entries, at yaw and
    // pitch 0, and the status says how many there are.
    QTemporaryDir dir;
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated("FC220", "10:00:01", 0, -30, 45)));
    Exif exported;
    exported.model = "FC220";
    exported.dateTime = "2024:05:01 10:00:02";
    exported.focal35 = 24;
    QVERIFY(put(dir.path(), "DJI_0002.JPG", jpeg(exported)));
    exported.dateTime = "2024:05:01 10:00:03";
    // This image still has a DJI packet, with a gimbal pitch of -10 and an aircraft yaw of +90,
    // but its gimbal yaw is empty. It counts as without angles, and its entry gets 0 and 0 instead
    // of the half that is there.
    QVERIFY(put(dir.path(), "DJI_0003.JPG",
                jpeg(exported, xmpPacket({djiSet("", "-10.00", "+90.00", "+0.00", "")}))));
    QVERIFY(put(dir.path(), "DJI_0004.JPG", dated("FC220", "10:00:04", 0, -30, 90)));
    AppState s = startState();
    const ImportResult r = runImport(s, dir.path());
    QVERIFY(r.created);
    QCOMPARE(r.images, 4);
    QCOMPARE(r.withoutAngles, (QStringList{dir.filePath("DJI_0002.JPG"), dir.filePath("DJI_0003.JPG")}));
    QCOMPARE(r.status,
             QStringLiteral("Create generic xml from image folder with xmp-exif data, FC220 24mm, 4 images"
                            " (2 images without gimbal angles)"));
    // The images without angles keep their places in the order of capture. Dropping them would
    // shift the entries after them, and the plan would no longer match the pictures one to one.
    QCOMPARE(lines(planXml(s.plan), "yaw="),
             (QStringList{"    <position pitch=\"-30\" roll=\"0\" yaw=\"45\"/></pict>",
                          "    <position pitch=\"0\" roll=\"0\" yaw=\"0\"/></pict>",
                          "    <position pitch=\"0\" roll=\"0\" yaw=\"0\"/></pict>",
                          "    <position pitch=\"-30\" roll=\"0\" yaw=\"90\"/></pict>"}));

    // With every image carrying its angles nothing is added.
    QVERIFY(QFile::remove(dir.filePath("DJI_0002.JPG")));
    QVERIFY(QFile::remove(dir.filePath("DJI_0003.JPG")));
    // The same folder with only the two complete images left. The list is counted afresh for each
    // import, so nothing of the earlier remark may remain.
    const ImportResult all = runImport(s, dir.path());
    QVERIFY(all.withoutAngles.isEmpty());
    QVERIFY(all.status.endsWith(QStringLiteral(", 2 images")));
}

// Two model texts that must lead to the same camera code, MMI3.
void TestFolderImport::miniThree_data() {
    QTest::addColumn<QByteArray>("model");
    QTest::newRow("Mini 3") << QByteArray("FC3682");
    QTest::newRow("Mini 3 Pro") << QByteArray("FC3582");
}

void TestFolderImport::miniThree() {
    // Both write the Mini 3's sensor (9.6 mm, 4032 x 3024) into the XML, not the Mini 1's.
    QFETCH(QByteArray, model);
    QTemporaryDir dir;
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated(model, "10:00:01")));
    QVERIFY(put(dir.path(), "DJI_0002.JPG", dated(model, "10:00:02")));
    AppState s = startState();
    const ImportResult r = runImport(s, dir.path());
    QVERIFY(r.created);
    QCOMPARE(s.options.camera, QStringLiteral("MMI3"));
    // The row is looked up by its code, so a catalogue with rows added or moved does not break
    // this check.
    QCOMPARE(r.cameraRow, cameraIndex(QStringLiteral("MMI3")));
    QCOMPARE(s.optics.maxGimbal, CAM()[r.cameraRow].maxGimbal);
    QCOMPARE(s.files.xml, QStringLiteral("/docs/MMI3-GENERIC-2025-06-01_14h05m09s.xml"));
    QCOMPARE(lines(planXml(s.plan), "<title>"),
             QStringList{QStringLiteral("    <title>24mm model ") + QString::fromLatin1(model) +
                         QStringLiteral(" CAM MMI3 2 pictures</title>")});
    // The lens calculation ran for the Mini 3's sensor: 36 / 9.6 and its pixels.
    QCOMPARE(s.optics.crop, 3.75);
    // The larger of the two sides is taken, so the check holds whether the lens values are set for
    // upright or level pictures.
    QCOMPARE(qMax(s.optics.pixelWidth, s.optics.pixelHeight), 4032);
}

void TestFolderImport::realAircraftImages() {
    // Metadata of real Mavic Pro (FC220) photos: the camera is known, the angles are the
    // aircraft's yaw and the gimbal's pitch as the images carry them.
    QTemporaryDir dir;
    for (const char *name : {"DJI_0010.JPG", "DJI_0012.JPG", "DJI_0019.JPG"})
        QVERIFY(
            QFile::copy(goldenPath(QStringLiteral("mavicpro/") + QLatin1String(name)), dir.filePath(name)));
    AppState s = startState();
    const ImportResult r = runImport(s, dir.path());
    QVERIFY(r.created);
    QCOMPARE(r.images, 3);
    QVERIFY(r.skipped.isEmpty());
    QVERIFY(r.withoutAngles.isEmpty());
    QCOMPARE(s.options.camera, QStringLiteral("MAV"));
    QCOMPARE(r.cameraRow, cameraIndex(QStringLiteral("MAV")));
    QCOMPARE(s.shoot.firstDate, QStringLiteral("2018:03:26 17:41:41"));
    QCOMPARE(s.shoot.lastDate, QStringLiteral("2018:03:26 17:52:17"));
    // FlightYawDegree +37.90, +37.10, +126.30; GimbalPitchDegree -89.90, -90.00, -40.90.
    QCOMPARE(lines(planXml(s.plan), "yaw="),
             (QStringList{"    <position pitch=\"-89\" roll=\"0\" yaw=\"37\"/></pict>",
                          "    <position pitch=\"-90\" roll=\"0\" yaw=\"37\"/></pict>",
                          "    <position pitch=\"-40\" roll=\"0\" yaw=\"126\"/></pict>"}));
    QVERIFY(r.status.startsWith(
        QStringLiteral("Create generic xml from image folder with xmp-exif data, FC220 ")));
    QVERIFY(r.status.endsWith(QStringLiteral("mm, 3 images")));
    QString error;
    // The texts themselves do not matter here; the call is made only to learn whether the XML
    // parses.
    xmlTexts(planXml(s.plan), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestFolderImport::cancelKeepsImagesReadSoFar() {
    QTemporaryDir dir;
    // Read in name order, imported in date order.
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated("FC220", "10:00:09", 1)));
    QVERIFY(put(dir.path(), "DJI_0002.JPG", dated("FC220", "10:00:01", 2)));
    QVERIFY(put(dir.path(), "DJI_0003.JPG", dated("FC220", "10:00:05", 3)));
    QVERIFY(put(dir.path(), "DJI_0004.JPG", dated("FC220", "10:00:00", 4)));
    AppState s = startState();
    ImportHooks hooks;
    // Progress is reported with 0, 1 and then 2 images done, and the last of these calls returns
    // false. So DJI_0001 and DJI_0002 are read and then put in order of date, 10:00:01 before
    // 10:00:09. DJI_0004 has the earliest date of the folder but is not read and cannot become the
    // first.
    hooks.progress = [](int done, int) { return done < 2; };
    const ImportResult r = runImport(s, dir.path(), hooks);
    QVERIFY(r.cancelled);
    QVERIFY(r.created);
    QCOMPARE(r.images, 2);
    QCOMPARE(s.shoot.firstDate, QStringLiteral("2024:05:01 10:00:01"));
    QCOMPARE(s.shoot.lastDate, QStringLiteral("2024:05:01 10:00:09"));
    // Files left unread by a cancelled import are not unreadable ones and must not be reported as
    // such.
    QVERIFY(!r.status.contains(QLatin1String("skipped")));

    // Cancelled before the first image: as an empty folder.
    hooks.progress = [](int, int) { return false; };
    const ImportResult none = runImport(s, dir.path(), hooks);
    QVERIFY(none.cancelled);
    QCOMPARE(none.images, 0);
    QCOMPARE(none.status, QStringLiteral("No valid XMP Exif data found!"));
}

void TestFolderImport::progressCounts() {
    QTemporaryDir dir;
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated("FC220", "10:00:01")));
    QVERIFY(put(dir.path(), "DJI_0002.JPG", dated("FC220", "10:00:02")));
    QVERIFY(put(dir.path(), "DJI_0003.JPG", dated("FC220", "10:00:03")));
    QVERIFY(put(dir.path(), "readme.txt", "x"));
    QStringList calls;
    ImportHooks hooks;
    // The first call comes before any image is read, which lets the user cancel at once, so three
    // images give four calls. The total counts only names the import keeps: readme.txt does not
    // make it 3 of 4.
    hooks.progress = [&calls](int done, int total) {
        calls << QStringLiteral("%1/%2").arg(done).arg(total);
        return true;
    };
    AppState s = startState();
    const ImportResult r = runImport(s, dir.path(), hooks);
    QVERIFY(!r.cancelled);
    QCOMPARE(calls, (QStringList{"0/3", "1/3", "2/3", "3/3"}));
}

void TestFolderImport::nonDjiImageFirst() {
    // The first image of the folder carries no DJI namespace; the ones after it still read.
    QTemporaryDir dir;
    Exif e;
    e.model = "ILCE-7RM2";
    e.dateTime = "2024:05:01 09:00:00";
    XmpSet other;
    other.prefix = QStringLiteral("xmpDM");
    other.uri = QStringLiteral("http://ns.adobe.com/xmp/1.0/DynamicMedia/");
    other.properties = {{QStringLiteral("album"), QStringLiteral("holiday")}};
    QVERIFY(put(dir.path(), "DJI_0000.JPG", jpeg(e, xmpPacket({other}))));
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated("FC220", "10:00:01", 0, 0, 45)));
    QVERIFY(put(dir.path(), "DJI_0002.JPG", dated("FC220", "10:00:02", 0, 0, 90)));
    AppState s = startState();
    const ImportResult r = runImport(s, dir.path());
    QCOMPARE(r.images, 3);
    // The camera comes from the first image by date, a model without a code, although the two
    // later images are from a known one. The later images then give their aircraft yaw, 45 and 90,
    // as for any camera without a code.
    QCOMPARE(s.options.camera, QString());
    QCOMPARE(lines(planXml(s.plan), "yaw="),
             (QStringList{"    <position pitch=\"0\" roll=\"0\" yaw=\"0\"/></pict>",
                          "    <position pitch=\"0\" roll=\"0\" yaw=\"45\"/></pict>",
                          "    <position pitch=\"0\" roll=\"0\" yaw=\"90\"/></pict>"}));
}

// The XMP toolkit behind exiv2 keeps its namespace prefixes in one registry for the whole process,
// so reading one image can change how the next is read. The test guards the order "unusual prefix
// first", which a test with single images would not reveal.
void TestFolderImport::laterImageReadsAsAlone() {
    // Image A binds the DJI namespace to the prefix "drone" and is read first; image B binds it
    // to "drone-dji" and must read as it would alone.
    auto withPrefix = [](const QString &prefix, const char *time, const QString &flightYaw) {
        Exif e;
        e.model = "FC220";
        e.dateTime = QByteArray("2024:05:01 ") + time;
        XmpSet set = djiSet("+0.00", "-10.00", flightYaw, "+0.00", "+5.000");
        set.prefix = prefix;
        return jpeg(e, xmpPacket({set}));
    };
    QTemporaryDir both;
    QVERIFY(put(both.path(), "DJI_0001.JPG", withPrefix(QStringLiteral("drone"), "10:00:01", "+30.00")));
    QVERIFY(put(both.path(), "DJI_0002.JPG", withPrefix(QStringLiteral("drone-dji"), "10:00:02", "+60.00")));
    QVERIFY(put(both.path(), "DJI_0003.JPG", withPrefix(QStringLiteral("drone-dji"), "10:00:03", "+90.00")));
    AppState s = startState();
    runImport(s, both.path());
    // The image with the prefix "drone" gives no angles, so its entry is 0 and 0 although the
    // packet holds -10 and +30. The two after it must give their own pitch and yaw, not zeros.
    QCOMPARE(lines(planXml(s.plan), "yaw="),
             (QStringList{"    <position pitch=\"0\" roll=\"0\" yaw=\"0\"/></pict>",
                          "    <position pitch=\"-10\" roll=\"0\" yaw=\"60\"/></pict>",
                          "    <position pitch=\"-10\" roll=\"0\" yaw=\"90\"/></pict>"}));
}

void TestFolderImport::realImages() {
    // The metadata of five real DJI thermal images: unknown cameras, signed and unsigned angles,
    // southern and western positions, a lost packet and a date with dashes.
    QTemporaryDir dir;
    // These five are copied out by name, so the image count does not depend on what else is stored
    // beside them.
    for (const char *name :
         {"DJI_H20T.jpg", "DJI_XT2.jpg", "DJI_XTR.jpg", "DJI_XTS.jpg", "H20T_DJI_0001_R.jpg"})
        QVERIFY(QFile::copy(goldenPath(name), dir.filePath(name)));
    AppState s = startState();
    const ImportResult r = runImport(s, dir.path());
    QVERIFY(r.created);
    QCOMPARE(r.images, 5);
    QCOMPARE(s.options.camera, QString());
    // The model comes from the earliest image by date, not from the first by name.
    QCOMPARE(r.model, QStringLiteral("FLIR"));
    QCOMPARE(s.shoot.firstDate, QStringLiteral("2018:05:16 10:22:57"));
    QCOMPARE(s.shoot.lastDate, QStringLiteral("2021:05:28 10:33:46"));
    // The date with dashes is kept as the camera wrote it. Dates are compared as text, and the
    // year decides before the differing separator is reached, so 2020-06-23 still falls between
    // 2019 and 2021.
    QCOMPARE(lines(planXml(s.plan), "<time>"),
             (QStringList{"    <time>2018:05:16 10:22:57</time>", "    <time>2018:07:27 14:51:54</time>",
                          "    <time>2019:12:25 16:10:22</time>", "    <time>2020-06-23 15:17:15</time>",
                          "    <time>2021:05:28 10:33:46</time>"}));
    // Aircraft yaw (no camera code): 66.599998, 81.900002, none, none, +30.30.
    QCOMPARE(lines(planXml(s.plan), "yaw="),
             (QStringList{"    <position pitch=\"-8\" roll=\"0\" yaw=\"66\"/></pict>",
                          "    <position pitch=\"0\" roll=\"0\" yaw=\"81\"/></pict>",
                          "    <position pitch=\"0\" roll=\"0\" yaw=\"0\"/></pict>",
                          "    <position pitch=\"0\" roll=\"0\" yaw=\"0\"/></pict>",
                          "    <position pitch=\"-10\" roll=\"0\" yaw=\"30\"/></pict>"}));
    QCOMPARE(s.shoot.coordinates, QStringLiteral("-79.76496280555556\u00B0 40.56378108333333\u00B0 16.508m"));
    QString error;
    xmlTexts(planXml(s.plan), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestFolderImport::leavesOtherPlanTexts() {
    QTemporaryDir dir;
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated("FC220", "10:00:01")));
    QVERIFY(put(dir.path(), "DJI_0002.JPG", dated("FC220", "10:00:02")));
    AppState s = startState();
    // The CSV's column plan and the flight script's row plan, one picture each.
    Shot shot;
    shot.yaw = 30;
    shot.pitch = -20;
    s.listedPlan.kind = Plan::Kind::Column;
    s.listedPlan.listLabel = QStringLiteral("csv");
    s.listedPlan.angleH = 60;
    s.listedPlan.angleV = 45;
    s.listedPlan.shots = {shot};
    s.scriptedPlan.kind = Plan::Kind::Row;
    s.scriptedPlan.shots = {shot};
    s.scriptedPlan.scriptRows = {ScriptRow{-20, 1, true}};
    // The texts are written before the import and compared again afterwards. Only the two other
    // plans feed them, so a difference would mean that the import had touched one of those plans.
    const QString csv = planCsv(s.listedPlan);
    const QString script = planScript(s.scriptedPlan);
    // Makes sure the prepared plans produce text at all; otherwise the comparisons below could
    // pass on two empty strings.
    QVERIFY(csv.startsWith(QLatin1String("csv ")));
    QVERIFY(!script.isEmpty());
    s.files.csv = QStringLiteral("/docs/plan.csv");
    s.options.gridDirection = QStringLiteral("skarvelSpherical");
    runImport(s, dir.path());
    QCOMPARE(planCsv(s.listedPlan), csv);
    QCOMPARE(s.files.csv, QStringLiteral("/docs/plan.csv"));
    QCOMPARE(planScript(s.scriptedPlan), script);
    // The import clears the grid direction the user had chosen, while the imported plan carries
    // GENERIC in its own options.
    QCOMPARE(s.options.gridDirection, QString());
    QVERIFY(lines(planXml(s.plan), "<preset>")[0].startsWith(QLatin1String("<preset>GENERIC MAV Raster ")));
}

void TestFolderImport::hugeRawPacketIsSkipped() {
    QTemporaryDir dir;
    QVERIFY(put(dir.path(), "DJI_0001.JPG", dated("FC220", "10:00:01")));
    QVERIFY(put(dir.path(), "DJI_0003.JPG", dated("FC220", "10:00:03")));
    // A raw file whose XMP packet exiv2 would decode whole: 50 MB, where DJI writes a few KB.
    QByteArray packet = xmpPacket({djiSet("+1.00", "-2.00", "+3.00", "+0.00", "+5.000")});
    // The packet is padded with spaces, which XMP allows, up to 50 * 1024 * 1024 = 52428800 bytes.
    // Its content stays well formed, so the size alone is the reason to refuse it.
    packet += QByteArray(50 * 1024 * 1024 - packet.size(), ' ');
    Exif e;
    e.model = "FC220";
    e.dateTime = "2024:05:01 10:00:02";
    QVERIFY(put(dir.path(), "DJI_0002.DNG", dng(e, packet)));
    AppState s = startState();
    const ImportResult r = runImport(s, dir.path());
    // The oversized file lies between the other two by name and by date. It is skipped like any
    // unreadable file and the scan goes on to DJI_0003.
    QCOMPARE(r.images, 2);
    QCOMPARE(r.skipped, QStringList{dir.filePath("DJI_0002.DNG")});
    QCOMPARE(r.problems, QStringList{QStringLiteral(
                             "XMP packet of 50 MB, more than the 8 MB an image's metadata may take")});
}

void TestFolderImport::camerasWithoutCatalogueRowAreChecked_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("kamera");
    QTest::addColumn<double>("horizontal");
    QTest::addColumn<double>("vertical");
    // 20 mm at 4000 x 2250: the 43.27 mm diagonal split 16:9 gives 37.71 x 21.21 mm.
    QTest::newRow("Phantom 3 Advanced, FC300S") << "p3adv_fc300s_brighton"
                                                << "P3P" << 86.62 << 55.87;
    // 40 mm at 1600 x 1300: 33.58 x 27.28 mm.
    QTest::newRow("multispectral Phantom 4, FC6360") << "p4m_fc6360_isfm"
                                                     << "" << 45.54 << 37.66;
}

void TestFolderImport::camerasWithoutCatalogueRowAreChecked() {
    QFETCH(QString, folder);
    QFETCH(QString, kamera);
    QFETCH(double, horizontal);
    QFETCH(double, vertical);
    // Real photos' metadata: the camera has no catalogue row, the images give their angles.
    const QString source = goldenPath(QStringLiteral("aircraft/") + folder);
    AppState s = startState();
    const ImportResult r = runImport(s, source);
    QVERIFY(r.created);
    QCOMPARE(r.camera, kamera);
    QCOMPARE(r.cameraRow, -1);
    // The angles are optional. QVERIFY leaves the function when there are none, so the
    // dereferences below it are only reached with a value.
    QVERIFY(s.plan.imageAngles);
    QVERIFY2(std::abs(s.plan.imageAngles->horizontal - horizontal) < 0.01,
             qPrintable(QString::number(s.plan.imageAngles->horizontal)));
    QVERIFY2(std::abs(s.plan.imageAngles->vertical - vertical) < 0.01,
             qPrintable(QString::number(s.plan.imageAngles->vertical)));
    // The coverage check takes them, where it used to refuse.
    QString why;
    // A plan that cannot be checked gives an empty result and puts the reason into why, which the
    // next line shows when the test fails.
    const auto report = coverage::checkPlan(s.checkedPlan(), s.optics, {}, &why);
    QVERIFY2(report, qPrintable(why));
    QCOMPARE(report->anglesFrom, coverage::AnglesFrom::Images);
    // Compared without a tolerance of its own, because the check should take over the angle as it
    // is and not calculate it again.
    QCOMPARE(report->lens.foh, s.plan.imageAngles->horizontal);
    // And so does the Hugin project, with the pictures' own sizes.
    QStringList names;
    for (const Shot &shot : s.plan.shots)
        names << shot.fileName;
    const QString project = huginProject(s.plan, names);
    QVERIFY2(!project.isEmpty(), qPrintable(huginProjectProblem(s.plan, names)));
    const QString first = lines(project, QStringLiteral("i w")).value(0);
    // The spaces on both sides matter: they make sure that the whole value of v is compared and
    // not only the beginning of a longer number.
    QVERIFY2(first.contains(QStringLiteral(" v%1 ").arg(numtext::real(s.plan.imageAngles->horizontal))),
             qPrintable(first));
    QCOMPARE(s.plan.shots.first().pixelWidth, folder.startsWith(QLatin1String("p3")) ? 4000 : 1600);
}

namespace {

constexpr double degreesPerRadian = 180 / 3.14159265358979323846;

// The horizontal angle of view in degrees of a sensor `width` mm wide behind a lens of `focal` mm.
double angleOfView(double width, double focal) {
    // Half the width over the focal length is the tangent of half the angle. For 36 mm this gives
    // 2 * atan(0.75) = 73.74 degrees at 24 mm and 2 * atan(0.375) = 41.11 degrees at 48 mm.
    return 2 * std::atan(width / 2 / focal) * degreesPerRadian;
}

// Nine pictures round the horizon, 40 degrees apart, of the camera `model` at the 35 mm focal
// lengths of `focals` in turn (-1: no such tag), with the lens's own focal length `lens` in
// tenths of a millimetre (0: none), tagged `width` x `height` pixels.
void writeRing(const QString &folder, const QByteArray &model, const QVector<int> &focals, int lens,
               int width, int height) {
    for (int i = 0; i < 9; ++i) {
        Exif e;
        e.model = model;
        // Two seconds apart, from :00 to :16. The dates all differ and rise with the file number,
        // so shot i of the plan is picture i of the ring.
        e.dateTime = QStringLiteral("2024:05:01 10:00:%1").arg(i * 2, 2, 10, QLatin1Char('0')).toLatin1();
        // The list is repeated round the ring: {24, 48, 48} gives 24 mm to pictures 0, 3 and 6 and
        // 48 mm to the rest. It must not be empty, as the remainder would then divide by zero.
        e.focal35 = focals[i % focals.size()];
        // A lens of 150 tenths is stored as the fraction 150/10, that is 15 mm; with 0 the tag
        // keeps its default.
        if (lens > 0)
            e.focalLength = {quint32(lens), 10};
        e.pixelWidth = width;
        e.pixelHeight = height;
        // The yaws run from -160 to +160. The same value goes in as gimbal yaw and as aircraft
        // yaw, so the ring is the same whichever of the two the import reads for the camera.
        const QString yaw = djiAngle(i * 40 - 160);
        QVERIFY(
            put(folder, QStringLiteral("DJI_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0')),
                jpeg(e, xmpPacket({djiSet(yaw, djiAngle(0), yaw, djiAngle(0), QStringLiteral("+52.300"))}))));
    }
}

// The angle of view of each image line of a Hugin project: "=0" where it links to the first's.
QStringList projectAngles(const QString &project) {
    QStringList angles;
    // The value is taken from a " v" up to the next space, so it must not be the last thing on the
    // line. An image line without it adds an empty text, and the list still has one entry for each
    // image line.
    const QRegularExpression v(QStringLiteral("^i .* v(\\S+) "));
    for (const QString &line : project.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("i ")))
            angles << v.match(line).captured(1);
    return angles;
}

} // namespace

void TestFolderImport::lensOfTheImages_data() {
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QVector<int>>("focals"); // 35 mm tags of the pictures in turn
    QTest::addColumn<int>("lens");            // the lens's own focal length, tenths of a mm
    // Each picture's horizontal angle of view as the images say it, empty where the catalogue's
    // lens stands. The catalogue lays 36 mm along a picture's long side.
    QTest::addColumn<QVector<double>>("horizontal");
    // The two zoom positions used below, 73.74 and 41.11 degrees. The rows reuse these very
    // numbers, so pictures at the same focal length have exactly equal expectations.
    const double at24 = angleOfView(36, 24), at48 = angleOfView(36, 48);
    QTest::newRow("Mavic 2 Zoom at 48 mm")
        << QByteArray("FC2204") << QVector<int>{48} << 0 << QVector<double>(9, at48);
    QTest::newRow("Mavic 2 Zoom at 24 mm: a zoom takes its images' angles")
        << QByteArray("FC2204") << QVector<int>{24} << 0 << QVector<double>(9, at24);
    // Which picture is at which zoom: 0, 3 and 6 at 24 mm, the others at 48 mm. This is the row in
    // which the angle changes within one shoot.
    QTest::newRow("Mavic 2 Zoom from 24 to 48 mm")
        << QByteArray("FC2204") << QVector<int>{24, 48, 48} << 0
        << QVector<double>{at24, at48, at48, at24, at48, at48, at24, at48, at48};
    // An empty list of angles stands for "the catalogue's lens is kept" and is what the test below
    // branches on.
    QTest::newRow("Mavic 2 Pro at its 28 mm")
        << QByteArray("L1D-20c") << QVector<int>{28} << 0 << QVector<double>();
    // For a fixed lens a difference of one millimetre is still taken as the catalogue's lens,
    // while the next row, two millimetres off, takes the images' angle. The two rows together hold
    // the limit in place.
    QTest::newRow("Mavic 2 Pro a millimetre off")
        << QByteArray("L1D-20c") << QVector<int>{29} << 0 << QVector<double>();
    // 2 mm off: the Mavic Pro's images say 26 mm, the catalogue 28 mm.
    QTest::newRow("Mavic Pro two millimetres off")
        << QByteArray("FC220") << QVector<int>{26} << 0 << QVector<double>(9, angleOfView(36, 26));
    // The Air 3's wide camera's model text on a picture at the tele camera's 70 mm.
    QTest::newRow("fixed lens the images say is another")
        << QByteArray("FC8282") << QVector<int>{70} << 0 << QVector<double>(9, angleOfView(36, 70));
    // No 35 mm tag: the 15 mm lens in front of the 17.3 mm wide sensor.
    QTest::newRow("X5S by its lens's own focal length")
        << QByteArray("FC6520") << QVector<int>{-1} << 150 << QVector<double>(9, angleOfView(17.3, 15));
    // Absurd values stay refused: the catalogue's lens, as before.
    QTest::newRow("Mavic 2 Zoom, damaged tag")
        << QByteArray("FC2204") << QVector<int>{65535} << 0 << QVector<double>();
}

// Follows one ring of pictures through all that uses its angles: the import, the Hugin project,
// the coverage check, the JSON and the XML. At each stage the expectation depends on whether the
// row says the images' angles or the catalogue's lens apply.
void TestFolderImport::lensOfTheImages() {
    QFETCH(QByteArray, model);
    QFETCH(QVector<int>, focals);
    QFETCH(int, lens);
    QFETCH(QVector<double>, horizontal);
    // The catalogue supplies the pixel size written into the images, so their aspect is that of
    // the camera's own sensor. Without a record there is no size, and the test stops here.
    const CameraRecord *camera = cameraByCode(modelName(QString::fromLatin1(model)));
    QVERIFY(camera);
    QTemporaryDir dir;
    writeRing(dir.path(), model, focals, lens, camera->pixWidth, camera->pixHeight);
    AppState s = startState();
    const ImportResult r = runImport(s, dir.path());
    QVERIFY(r.created);
    QCOMPARE(r.images, 9);
    const bool fromImages = !horizontal.isEmpty();
    QCOMPARE(s.plan.imageAngles.has_value(), fromImages);
    // The picture's short side takes the picture's own aspect.
    const double aspect = double(camera->pixHeight) / camera->pixWidth;
    // Angles do not scale with the sides of a picture but their tangents do. With an aspect of
    // 0.75 and 73.74 degrees across, the half angle has tangent 0.75, times 0.75 is 0.5625, which
    // gives about 58.7 degrees in height.
    const auto vertical = [aspect](double h) {
        return 2 * std::atan(std::tan(h / 2 / degreesPerRadian) * aspect) * degreesPerRadian;
    };

    // The Hugin project: each picture's own angle, linked to the first where they agree; with the
    // catalogue's lens, its angle once and every other image linked, as always.
    QStringList names;
    for (const Shot &shot : s.plan.shots)
        names << shot.fileName;
    const QString project = huginProject(s.plan, names);
    QVERIFY2(!project.isEmpty(), qPrintable(huginProjectProblem(s.plan, names)));
    const QStringList angles = projectAngles(project);
    QCOMPARE(angles.size(), 9);
    // The angle of the first picture. The other image lines refer back to it in the project, and
    // the coverage report names it as its lens.
    const double first = fromImages ? horizontal[0] : s.optics.horizontalField;
    if (!fromImages)
        QCOMPARE(angles[0], numtext::real(s.optics.horizontalField));
    for (int i = 0; i < 9; ++i) {
        const double expected = fromImages ? horizontal[i] : first;
        // Comparing doubles for equality works because equal focal lengths share the same
        // calculated number. In the mixed row pictures 3 and 6 must link to picture 0, while each
        // picture at 48 mm must write out its own angle.
        if (i > 0 && expected == first) {
            QCOMPARE(angles[i], QStringLiteral("=0"));
            continue;
        }
        // An unexpected link fails here: "=0" is not a number, so the conversion clears ok.
        bool ok = false;
        const double v = angles[i].toDouble(&ok);
        QVERIFY2(ok && std::abs(v - expected) < 0.01, qPrintable(angles[i]));
    }

    // The coverage check draws every picture with its own frame.
    QString why;
    const auto report = coverage::checkPlan(s.checkedPlan(), s.optics, {}, &why);
    QVERIFY2(report, qPrintable(why));
    QCOMPARE(report->anglesFrom, fromImages ? coverage::AnglesFrom::Images : coverage::AnglesFrom::Optics);
    QVERIFY2(std::abs(report->lens.foh - first) < 0.01, qPrintable(QString::number(report->lens.foh)));
    QVector<coverage::Picture> pictures;
    for (int i = 0; i < 9; ++i) {
        // An angle of 0 means that the picture has no frame of its own and is drawn with the lens
        // given to the check.
        const double h = fromImages ? horizontal[i] : 0;
        pictures.append({double(i * 40 - 160), 0, 0, h, fromImages ? vertical(h) : 0});
    }
    const coverage::Lens checkLens{report->lens.foh, report->lens.fov};
    // The same nine pictures are checked once more from the expected angles, without the import or
    // the plan in between. If both agree, each shot's own angle has reached the coverage check.
    const coverage::Report own = coverage::check(pictures, checkLens, s.optics.overlap);
    QVERIFY2(std::abs(report->coveredPercent - own.coveredPercent) < 0.01,
             qPrintable(QStringLiteral("%1 against %2").arg(report->coveredPercent).arg(own.coveredPercent)));
    if (fromImages) {
        QVERIFY2(std::abs(report->lens.fov - vertical(first)) < 0.01,
                 qPrintable(QString::number(report->lens.fov)));
        // The same directions with the own frames removed, to see what a single lens for all
        // pictures would have reported.
        QVector<coverage::Picture> plain = pictures;
        for (coverage::Picture &p : plain)
            p.foh = p.fov = 0;
        // A zoom changed within the shoot: the pictures at 48 mm cover less than the first's 24 mm.
        const coverage::Report atFirst = coverage::check(plain, checkLens, s.optics.overlap);
        const bool mixed = *std::max_element(horizontal.begin(), horizontal.end()) !=
                           *std::min_element(horizontal.begin(), horizontal.end());
        // Exactly the row with a change of zoom may differ here. When all pictures share one
        // angle, drawing them with the first's lens gives the same coverage, so "less" must be
        // false.
        QCOMPARE(report->coveredPercent < atFirst.coveredPercent, mixed);
        // Zoomed in further than the catalogue's lens as the controls stand: less than it claimed.
        const coverage::Report catalogue = coverage::check(
            plain, coverage::Lens{s.optics.horizontalField, s.optics.verticalField}, s.optics.overlap);
        // Picture 1 is looked at rather than picture 0 because in the mixed row it is the one at
        // 48 mm. Where its angle is more than a degree below the catalogue's, the coverage must
        // fall by more than five percentage points, which a rounding difference could not explain.
        if (horizontal[1] < s.optics.horizontalField - 1)
            QVERIFY2(report->coveredPercent < catalogue.coveredPercent - 5,
                     qPrintable(QStringLiteral("%1 against %2")
                                    .arg(report->coveredPercent)
                                    .arg(catalogue.coveredPercent)));
    }

    // The JSON says where the angles came from, and lists the focal lengths where they changed.
    const QJsonObject json = QJsonDocument::fromJson(coverage::planCoverageJson(s)).object();
    QCOMPARE(json.value(QStringLiteral("angles_from")).toString(),
             fromImages ? QStringLiteral("images") : QStringLiteral("catalogue"));
    QVERIFY(std::abs(json.value(QStringLiteral("foh")).toDouble() - first) < 0.01);
    const QJsonArray listed = json.value(QStringLiteral("focal35_mm_pictures")).toArray();
    // Two entries for {24, 48, 48}, although the cycle has three values and the ring nine
    // pictures. With a single focal length the list is empty.
    QCOMPARE(listed.size(), focals.size() > 1 ? 2 : 0);

    // The XML reads none of it: the same text without the images' angles.
    Plan without = s.plan;
    // The angles are stored twice, for the plan and for each shot, and both must be cleared for
    // the comparison to mean anything. This is done on a copy, so the plan itself keeps its
    // angles.
    without.imageAngles.reset();
    for (Shot &shot : without.shots)
        shot.angles.reset();
    QCOMPARE(planXml(s.plan), planXml(without));
}

// Provides a QCoreApplication but no windows, so the tests also run on a machine without a
// display.
QTEST_GUILESS_MAIN(TestFolderImport)
#include "tst_folderimport.moc"
