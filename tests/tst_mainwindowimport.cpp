/*
 * Runs the folder import of the main window from menu action to result, with the desktop's dialogs
 * replaced by lambdas that answer from m_answer and log into m_warnings. init() sets up the state,
 * the dialogs and an empty image folder before it builds the window. A test then writes images,
 * triggers the action and compares the shared m_state, the session's text and the widgets.
 * cleanup() drops the window and puts the system dialogs back, so nothing replaced here reaches
 * the next test.
 */
#include "importimages.h"
#include "model/appstate.h"
#include "plans/xmlwriter.h"
#include "session/plansession.h"
#include "shell/desktop.h"
#include "shell/helptext.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Notes the number of plan points each time the window is about to paint.
class PaintWatch : public QObject {
  public:
    // Installs itself as an event filter on the window. The state is held by reference, so a count
    // is read when a paint arrives, not when the watch is made; window and state must both outlive
    // the watch.
    PaintWatch(QWidget *window, const AppState &state) : m_window(window), m_state(state) {
        window->installEventFilter(this);
    }
    QVector<int> pointsAtPaint;

  protected:
    // A filter sees the event before the window does, so the number noted is what the coming paint
    // will draw. Returning false lets the paint go ahead.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_window && event->type() == QEvent::Paint)
            pointsAtPaint.append(m_state.mappedPlan().mapPoints().size());
        return false;
    }

  private:
    QWidget *m_window;
    const AppState &m_state;
};

// Circles in an SVG file: one per numbered picture.
int svgCircles(const QString &path) {
    QFile file(path);
    // A file that can't be opened gives -1, as does malformed XML below, so a broken save can't
    // pass for a drawing with no circles.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader xml(&file);
    int circles = 0;
    // The reader also reports the end after a parse error, which stops the loop on a damaged file;
    // hasError() then tells that case from a complete read.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() &&
            (xml.name() == QLatin1String("circle") || xml.name() == QLatin1String("ellipse")))
            ++circles;
    }
    return xml.hasError() ? -1 : circles;
}

} // namespace

// "Create XML from Exif..." driven through the window: the chooser answered by the test, images
// made on the fly.
class TestMainWindowImport : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void importsAFolder();
    void refusedFolderChangesNothing_data();
    void refusedFolderChangesNothing();
    void oneImageShowsTheNoDataText();
    void cloudFileStopsTheScanWithOneWarning();
    void previewShowsOnlyCompleteImports();

  private:
    // Searches the whole tree under the window; object name and type must both match, else the
    // result is null.
    template <typename T> T *child(const char *name) { return m_window->findChild<T *>(QLatin1String(name)); }
    // Writes a generated JPEG into m_images. On a failed write QVERIFY marks the test as failed
    // but returns from this helper alone, so the calling test runs on.
    void addImage(const QString &name, const QByteArray &model, const QByteArray &date, double yaw,
                  double pitch) {
        QVERIFY(testimages::writeFile(m_images.filePath(name), testimages::djiJpeg(model, date, yaw, pitch)));
    }

    // Shared with the window: the tests act on widgets and read the outcome here.
    AppState m_state;
    MainWindow *m_window = nullptr;
    // One folder for the whole run, which is why init() has to empty it between tests.
    QTemporaryDir m_images;
    QTemporaryDir m_docs;
    // The folder chooser's reply, read at the moment the chooser is called, so a test can still
    // change it after init().
    QString m_answer;
    QStringList m_warnings;
};

// Registers the images resource once, before init() builds the first window.
void TestMainWindowImport::initTestCase() {
    Q_INIT_RESOURCE(images);
}

void TestMainWindowImport::init() {
    // The fixed clock makes time-stamped names predictable: 14:05:09 on 2026-03-01 becomes
    // 2026-03-01_14h05m09s in the XML file name checked below.
    m_state = AppState::startValues(fixedClock(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9))));
    m_state.mydocs = m_docs.path();
    m_warnings.clear();
    m_answer = m_images.path();
    // A chooser opened with another caption gets an empty string, the same answer as a cancel, so
    // the import also has to ask with this exact caption.
    desktop().existingFolder = [this](QWidget *, const QString &caption, const QString &) {
        return caption == QLatin1String("Choose Directory") ? m_answer : QString();
    };
    desktop().warning = [this](QWidget *, const QString &title, const QString &text) {
        m_warnings << title + QLatin1Char('|') + text;
    };
    for (const QString &name : QDir(m_images.path()).entryList(QDir::Files))
        QFile::remove(m_images.filePath(name));
    // Built last, so that the window starts from the finished state and finds the replaced dialogs
    // in place.
    m_window = new MainWindow(m_state);
}

// The replaced dialogs capture this test object, so they are swapped for the system ones after
// each test, once the window that could call them is gone.
void TestMainWindowImport::cleanup() {
    delete m_window;
    desktop() = Desktop::system();
}

void TestMainWindowImport::importsAFolder() {
    // Written in the order 3, 1, 2, so the start time 10:00:01 and end time 10:00:09 expected
    // below can't come from the order of writing. The text file must not count: the total stays 3.
    addImage(QStringLiteral("DJI_0003.JPG"), "FC220", "2026:03:01 10:00:09", 90, -30);
    addImage(QStringLiteral("DJI_0001.JPG"), "FC220", "2026:03:01 10:00:01", 0, 0);
    addImage(QStringLiteral("DJI_0002.JPG"), "FC220", "2026:03:01 10:00:05", 45, 10);
    addImage(QStringLiteral("notes.txt"), "", "", 0, 0);

    child<QAction>("actionCreate_XML_from_Exif")->trigger();

    QCOMPARE(m_state.LASTFILE, m_images.path());
    const QString xml = m_window->session().xmlText();
    // The text on show must be what the stored plan gives when written out again, so text and plan
    // can't drift apart.
    QCOMPARE(xml, planXml(m_state.plan));
    QVERIFY2(xml.contains(QStringLiteral(" CAM MAV 3 pictures</title>")), qPrintable(xml));
    QVERIFY(xml.contains(QStringLiteral("<startTime>2026:03:01 10:00:01</startTime>")));
    QVERIFY(xml.contains(QStringLiteral("<endTime>2026:03:01 10:00:09</endTime>")));
    QVERIFY(xml.endsWith(QStringLiteral("</shoot>\n</papywizard>\n")));
    QCOMPARE(m_state.files.xml, m_docs.path() + QStringLiteral("/MAV-GENERIC-2026-03-01_14h05m09s.xml"));
    QCOMPARE(m_state.mappedPlan().mapPoints().size(), 3);
    QCOMPARE(m_state.options.gridDirection, QString()); // left empty after the import
    // The camera row is selected without the camera handler clearing the imported points.
    QCOMPARE(child<QComboBox>("comboBox_D")->currentIndex(), 5);
    QCOMPARE(m_state.options.camera, QStringLiteral("MAV"));
    // Slider, label and optics must agree on one gimbal limit after the import.
    QCOMPARE(child<QSlider>("verticalSlider_MG")->value(), 20);
    QCOMPARE(child<QLabel>("label_MG")->text(), QStringLiteral("20°"));
    QCOMPARE(m_state.optics.maxGimbal, 20);
    auto *pane = child<QTextEdit>("textEdit");
    QCOMPARE(pane->toPlainText(), xml);
    QCOMPARE(pane->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(pane->font().pointSize(), 14);
    // Checked as a start and an end, because the length printed between the model name and "mm" is
    // not pinned here.
    QVERIFY2(m_window->statusBar()->currentMessage().startsWith(
                 QStringLiteral("Create generic xml from image folder with xmp-exif data, FC220 ")),
             qPrintable(m_window->statusBar()->currentMessage()));
    QVERIFY(m_window->statusBar()->currentMessage().endsWith(QStringLiteral("mm, 3 images")));
    QVERIFY(m_warnings.isEmpty());

    // The next change of app makes a computed plan again.
    child<QComboBox>("comboBox_P")->setCurrentIndex(1);
    // The empty grid direction left by the import is filled again, while the camera found in the
    // images stays: the new title reads Litchi MAV.
    QCOMPARE(m_state.options.gridDirection, QStringLiteral("Litchi"));
    QVERIFY(m_window->session().xmlText().contains(QStringLiteral("<title>Litchi MAV ")));
}

void TestMainWindowImport::refusedFolderChangesNothing_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancelled") << QString();
    // Unlike the missing folder in the next row, the root exists on a Unix system, so it has to be
    // refused for what it is.
    QTest::newRow("root folder") << QStringLiteral("/");
    QTest::newRow("missing folder") << QStringLiteral("/no/such/folder/anywhere");
}

void TestMainWindowImport::refusedFolderChangesNothing() {
    QFETCH(QString, answer);
    // Two usable images wait in m_images, so an import that ignored the answer and read this
    // folder would show up as map points.
    addImage(QStringLiteral("DJI_0001.JPG"), "FC220", "2026:03:01 10:00:01", 0, 0);
    addImage(QStringLiteral("DJI_0002.JPG"), "FC220", "2026:03:01 10:00:02", 10, 0);
    m_answer = answer;
    const QString status = m_window->statusBar()->currentMessage();
    child<QAction>("actionCreate_XML_from_Exif")->trigger();
    // A new window shows the help text, so finding it again means that the refused import left the
    // session alone.
    QCOMPARE(m_window->session().xmlText(), helpText());
    QVERIFY(m_state.LASTFILE.isEmpty());
    QVERIFY(m_state.mappedPlan().mapPoints().isEmpty());
    QCOMPARE(m_window->statusBar()->currentMessage(), status);
}

// One image is too few for a plan, so no points appear, yet its camera and date have already gone
// into the state by then.
void TestMainWindowImport::oneImageShowsTheNoDataText() {
    addImage(QStringLiteral("DJI_0001.JPG"), "FC2204", "2026:03:01 10:00:01", 0, 0);
    child<QAction>("actionCreate_XML_from_Exif")->trigger();
    QCOMPARE(m_window->session().xmlText(),
             QStringLiteral("No valid XMP Exif data in this folder found\n\nFolder  ") + m_images.path() +
                 QStringLiteral("\n\nCould not create xml file\n"
                                "The folder must content JPG files with DJI in the picture name\n"
                                "Adobe developped RAW files as JPG files works fine"));
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("No valid XMP Exif data found!"));
    // The message uses Arial 13, where imported XML is shown in Courier New 14, so the pane's font
    // has to follow the kind of text.
    QCOMPARE(child<QTextEdit>("textEdit")->font().family(), QStringLiteral("Arial"));
    QCOMPARE(child<QTextEdit>("textEdit")->font().pointSize(), 13);
    QVERIFY(m_state.mappedPlan().mapPoints().isEmpty());
    QCOMPARE(m_state.options.camera, QStringLiteral("ZOO")); // the first image still set the camera
    QCOMPARE(m_state.shoot.firstDate, QStringLiteral("2026:03:01 10:00:01"));
    QCOMPARE(child<QComboBox>("comboBox_D")->currentIndex(), 8);
}

void TestMainWindowImport::cloudFileStopsTheScanWithOneWarning() {
    for (int i = 1; i <= 5; ++i)
        addImage(QStringLiteral("DJI_000%1.JPG").arg(i), "FC220",
                 "2026:03:01 10:00:0" + QByteArray::number(i), i * 10, 0);
    // A placeholder of a file the cloud has not brought down yet: no bytes on the disk, so no
    // date either, which puts it first in capture order and stops the scan before any image.
    QFile third(m_images.filePath(QStringLiteral("DJI_0003.JPG")));
    // Opening with Truncate cuts the valid image written above to zero bytes, while its name stays
    // in the folder.
    QVERIFY(third.open(QIODevice::WriteOnly | QIODevice::Truncate));
    third.close();

    child<QAction>("actionCreate_XML_from_Exif")->trigger();
    // Comparing the whole list also proves that the warning came once, not again for the images
    // after it.
    QCOMPARE(m_warnings, QStringList{QStringLiteral(
                             "Warning|The images are apparently not synchronized with the cloud!")});
    QVERIFY(m_window->session().xmlText().startsWith(
        QStringLiteral("No valid XMP Exif data in this folder found")));
    // The status bar names the file that stopped the scan.
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral(
                 "No valid XMP Exif data found! (scan stopped at DJI_0003.JPG, not on the local disk)"));
    QCOMPARE(m_state.options.gridDirection, QString());
}

void TestMainWindowImport::previewShowsOnlyCompleteImports() {
    const int images = 40;
    // Image 1 gets 10:10:11, yaw -143 and pitch -62; image 40 gets 10:10:50, yaw -140 and pitch
    // -5. Seconds start at 10, so they keep two digits, and no two of the 40 yaws are equal.
    for (int i = 1; i <= images; ++i)
        addImage(QStringLiteral("DJI_%1.JPG").arg(i, 4, 10, QLatin1Char('0')), "FC220",
                 QByteArray("2026:03:01 10:") + QByteArray::number(10 + i / 60) + ':' +
                     QByteArray::number(10 + i % 50),
                 (i * 37) % 360 - 180, (i * 13) % 150 - 75);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Handles the paints of the first showing before the watch exists, so they are not taken for
    // paints during the import.
    QCoreApplication::processEvents();
    const QVector<QPointF> before = m_state.mappedPlan().mapPoints();

    // The progress dialog shows at once, so the window's pending repaint runs during the import,
    // as it does after half a second with thousands of images.
    m_window->setImportProgressDelay(0);
    PaintWatch watch(m_window, m_state);
    m_window->update();
    child<QAction>("actionCreate_XML_from_Exif")->trigger();
    // A copy taken before the event loop runs again: later paints add to the watch's list but not
    // to this one.
    const QVector<int> duringImport = watch.pointsAtPaint;

    QVERIFY2(!duringImport.isEmpty(), "the window did not repaint during the import");
    for (int points : duringImport)
        QCOMPARE(points, before.size()); // the old points until the new list is complete
    QCOMPARE(m_state.mappedPlan().mapPoints().size(), images);
    QCOMPARE(m_state.plan.kind, Plan::Kind::Import);
    QVERIFY(m_window->session().xmlText().contains(QStringLiteral(" 40 pictures</title>")));

    // The repaint after the import shows the whole list and adds no point of its own.
    QVERIFY(QTest::qWaitFor([&] { return watch.pointsAtPaint.size() > duringImport.size(); }));
    QCOMPARE(m_state.mappedPlan().mapPoints().size(), images);

    const QString svg = m_docs.filePath(QStringLiteral("import.svg"));
    // The lambda refers to the local path, which is still alive because the save is triggered
    // within this function.
    desktop().saveFileName = [&svg](QWidget *, const QString &, const QString &) { return svg; };
    child<QAction>("actionSave_SVG")->trigger();
    QCOMPARE(svgCircles(svg), images);
}

QTEST_MAIN(TestMainWindowImport)
#include "tst_mainwindowimport.moc"
