// The card dialog's "Stitch ..." and "Stitch all ..." with Hugin's real tools on a tiny card: two
// panoramas of six small views of a cloudless sky (stitchshoot.h renders them with nona), quick
// to stitch. A stand-in for cpfind that never ends shows what Cancel and closing do while a tool
// runs.

#include "base/clock.h"
#include "model/appstate.h"
#include "render/previewbackground.h"
#include "shell/carddialog.h"
#include "shell/desktop.h"
#include "shell/mainwindow.h"
#include "shell/previewwidget.h"
#include "stitch/hugintools.h"

#include "stitchshoot.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace stitchshoot;

// Drives the card dialog through stitching one panorama, cancelling a stitch of both, and closing
// in mid-stitch. The card is rendered once and shared by the tests, while each test gets a fresh
// state and window. File dialogs and warnings are replaced by functions that read or fill members,
// so a test sets an answer before it clicks. Two tests swap PATH for a folder with a stalling
// cpfind, which has to be built while PATH still leads to the real tools.
class TestMainWindowCardStitch : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void stitchOpensTheSphereBehindThePlan();
    void cancelKeepsFinishedSpheresOnly();
    void closingWhileStitchingLetsGoAtOnce();

  private:
    CardDialog *openDialog();
    // A folder holding Hugin's tools as found, but a cpfind that runs as itself `realRuns` times
    // and then only sleeps for a minute.
    QString stallingTools(int realRuns);
    // Aborts with the missing name instead of returning null, so callers can use the result
    // unchecked. QVERIFY is no choice here: on failure it does a bare return, which a function
    // with a return value can't compile.
    template <typename T> T *child(QWidget *in, const char *name) {
        T *found = in->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    // Holds the sky, the card and the stalling tool folders, and so has to outlive the single
    // tests.
    QTemporaryDir m_dir;
    QString m_card;
    QByteArray m_path; // PATH as the test started
    AppState m_state;
    // Made in init() and deleted in cleanup(), so no dialog is carried over into the next test.
    MainWindow *m_window = nullptr;
    QTemporaryDir m_docs;
    QString m_folderAnswer;
    QString m_fileAnswer;
    QStringList m_warnings;
};

void TestMainWindowCardStitch::initTestCase() {
    Q_INIT_RESOURCE(images);
    m_path = qgetenv("PATH");
    const QString problem = missingToolsProblem(findHuginTools());
    // A skip in initTestCase() skips the test functions too, so none of them runs against a card
    // that was never made.
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem + QStringLiteral(": the stitch with Hugin's tools is skipped")));
    QVERIFY(m_dir.isValid());
    const QString nona = QStandardPaths::findExecutable(QStringLiteral("nona"));
    const QString sky = m_dir.filePath(QStringLiteral("sky.png"));
    QVERIFY(photoSphere(1024, 512, -90, 1).save(sky));
    QVector<View> views;
    // Six views 60 degrees apart go once round. The matrix is a little off the plain numbers
    // beside it: k = 1 gives 60 and 20 next to viewMatrix(62, 21, -1).
    for (int k = 0; k < 6; ++k)
        views.append({k * 60.0, 20, viewMatrix(k * 60.0 + 2, 21, -1)});
    m_card = m_dir.filePath(QStringLiteral("card"));
    QString error;
    // Two panoramas twenty minutes apart in two folders.
    for (int folder = 0; folder < 2; ++folder)
        QVERIFY2(writeShoot(nona, sky, mavic2Pro(300), views,
                            m_card + QStringLiteral("/DCIM/%1MEDIA").arg(100 + folder), 1200 * folder,
                            &error),
                 qPrintable(error));
}

void TestMainWindowCardStitch::init() {
    m_state = AppState::startValues(fixedClock(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9))));
    m_state.mydocs = m_docs.path();
    m_warnings.clear();
    m_folderAnswer = m_card;
    // The answers are read when the question is asked, not when the function is set, so a test can
    // give one folder for the import and another for a later save.
    desktop().existingFolder = [this](QWidget *, const QString &, const QString &) { return m_folderAnswer; };
    desktop().saveFileName = [this](QWidget *, const QString &, const QString &) { return m_fileAnswer; };
    // Warnings are collected instead of shown, since a modal box would halt the test; the tests
    // then check that the list stayed empty.
    desktop().warning = [this](QWidget *, const QString &title, const QString &text) {
        m_warnings << title + QLatin1Char('|') + text;
    };
    // The window works on this very m_state, which is why the tests can read LASTFILE from it
    // afterwards.
    m_window = new MainWindow(m_state);
}

void TestMainWindowCardStitch::cleanup() {
    // The window goes first, while the replaced desktop functions are still in place for anything
    // it does on its way out. PATH has to come back because the next test looks up the tools
    // again.
    delete m_window;
    desktop() = Desktop::system();
    qputenv("PATH", m_path);
}

CardDialog *TestMainWindowCardStitch::openDialog() {
    m_window->findChild<QAction *>(QStringLiteral("actionImport_card"))->trigger();
    auto *dialog = m_window->findChild<CardDialog *>();
    // Waits only while reading is still under way: if it had already ended, the signal would be
    // past and the wait would run its full minute. The result is null if no dialog came up, so
    // callers check it.
    if (dialog && dialog->busy()) {
        QSignalSpy finished(dialog, &CardDialog::readingFinished);
        finished.wait(60000);
    }
    return dialog;
}

// Returns an empty string on any failure, which the callers check. Call it before PATH is changed,
// as both the Hugin tools and sleep are looked up here.
QString TestMainWindowCardStitch::stallingTools(int realRuns) {
    const QString folder = m_dir.filePath(QStringLiteral("stalling%1").arg(realRuns));
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return QString();
    const HuginTools tools = findHuginTools();
    for (auto it = tools.paths.cbegin(); it != tools.paths.cend(); ++it)
        if (it.key() != QLatin1String("cpfind") &&
            !QFile::link(it.value(), folder + QLatin1Char('/') + it.key()))
            return QString();
    // Each run leaves a mark; once there are `realRuns` of them the stand-in only sleeps. PATH
    // holds nothing but this folder while it runs.
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    if (sleep.isEmpty())
        return QString();
    // With realRuns 1, the first call finds no mark: the pattern stays literal, the -e test fails
    // and runs counts as 0. It leaves a mark and becomes the real cpfind. The second call counts 1
    // and sleeps. Both exec calls keep the process id, so killing the started tool hits the sleep
    // itself and not just a shell around it. The real cpfind and sleep are named by full path
    // because PATH can't find them.
    const QString script =
        QStringLiteral("#!/bin/sh\n"
                       "for mark in '%1'/run-*; do\n"
                       "  [ -e \"$mark\" ] && runs=$((${runs:-0} + 1))\n"
                       "done\n"
                       "if [ \"${runs:-0}\" -ge %2 ]; then exec '%4' 60; fi\n"
                       ": > '%1/run-'$$\n"
                       "exec '%3' \"$@\"\n")
            .arg(folder, QString::number(realRuns), tools.path(QStringLiteral("cpfind")), sleep);
    const QString cpfind = folder + QStringLiteral("/cpfind");
    // Without the execute permission the script could not be started as a tool.
    if (!writeText(cpfind, script) ||
        !QFile::setPermissions(cpfind, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QString();
    return folder;
}

void TestMainWindowCardStitch::stitchOpensTheSphereBehindThePlan() {
    CardDialog *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->card().panoramas.size(), 2);
    auto *table = child<QTableWidget>(dialog, "tableWidget_panoramas");
    table->selectRow(1);
    const int panorama = 1; // not sorted: the rows are in the card's order
    QTemporaryDir out;
    m_fileAnswer = out.filePath(QStringLiteral("second sky")); // ".jpg" is added

    // Every step moves the bar and names itself.
    QStringList shown;
    auto *bar = child<QProgressBar>(dialog, "progressBar");
    auto *status = child<QLabel>(dialog, "label_status");
    // Takes the label's text at the moment the bar moves, so a step is recorded under its own name
    // only if the label is set before the bar.
    connect(bar, &QProgressBar::valueChanged, this, [&] { shown << status->text(); });
    QSignalSpy finished(dialog, &CardDialog::stitchingFinished);
    auto *stitch = child<QPushButton>(dialog, "pushButton_stitch");
    QVERIFY(stitch->isEnabled());
    QTest::mouseClick(stitch, Qt::LeftButton);
    QVERIFY(dialog->busy());
    QVERIFY(child<QPushButton>(dialog, "pushButton_cancel")->isEnabled());
    QVERIFY(!stitch->isEnabled());
    // The count is checked first because wait() looks for a new signal and would time out if the
    // stitch had already finished.
    QVERIFY(finished.count() == 1 || finished.wait(180000));
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join('\n')));

    const QString jpeg = out.filePath(QStringLiteral("second sky.jpg"));
    QVERIFY2(dialog->stitched().written, qPrintable(dialog->stitched().error));
    QCOMPARE(dialog->stitched().jpeg, jpeg);
    const QImage sphere(jpeg);
    QVERIFY(!sphere.isNull());
    // A full sphere spans 360 by 180 degrees, hence twice as wide as high.
    QCOMPARE(sphere.width(), 2 * sphere.height());
    QVERIFY(QFileInfo::exists(out.filePath(QStringLiteral("second sky.stitched.pto"))));
    const QString name = dialog->card().panoramas[panorama].name;
    QVERIFY2(shown.filter(QStringLiteral("Stitching %1: step 2 of ").arg(name)).size() == 1,
             qPrintable(shown.join('\n')));
    QVERIFY2(!shown.filter(QStringLiteral(", remapping the pictures")).isEmpty(),
             qPrintable(shown.join('\n')));
    QVERIFY2(status->text().startsWith(QStringLiteral("Stitched into ")), qPrintable(status->text()));
    QCOMPARE(dialog->spheres().value(panorama), jpeg);
    QCOMPARE(table->item(1, 5)->text(), QStringLiteral("second sky.jpg"));

    // The window shows the panorama with the sphere behind its footprints.
    QCOMPARE(m_state.LASTFILE, dialog->card().panoramas[panorama].folder);
    QVERIFY(m_window->session().xmlText().contains(QStringLiteral(" 6 pictures</title>")));
    const PreviewBackground *background = m_window->findChild<PreviewWidget *>()->background();
    QVERIFY(background);
    // QImage's comparison also looks at the pixel format, so both sides are brought to the same
    // one.
    QCOMPARE(background->image().convertToFormat(QImage::Format_RGB32),
             sphere.convertToFormat(QImage::Format_RGB32));

    // "Open" on the stitched row brings the sphere back after another background was shown.
    QImage other(64, 32, QImage::Format_RGB32);
    other.fill(Qt::green);
    // Plants a 64 x 32 image as a marker. Opening row 0, which has no sphere, must leave it alone;
    // opening row 1 must replace it with the stitched sphere.
    const_cast<PreviewBackground *>(background)->setImage(other);
    table->selectRow(0);
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_open"), Qt::LeftButton);
    QCOMPARE(background->image().size(), other.size());
    table->selectRow(1);
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_open"), Qt::LeftButton);
    QCOMPARE(background->image().size(), sphere.size());
}

void TestMainWindowCardStitch::cancelKeepsFinishedSpheresOnly() {
    // The first panorama stitches with the real cpfind, the second's waits in the stand-in.
    const QString tools = stallingTools(1);
    QVERIFY(!tools.isEmpty());
    CardDialog *dialog = openDialog();
    QVERIFY(dialog);
    QTemporaryDir out;
    // Set only after openDialog(), which needed the card as its answer; the next folder asked for
    // is the one to save into.
    m_folderAnswer = out.path();
    qputenv("PATH", QFile::encodeName(tools));
    QSignalSpy finished(dialog, &CardDialog::stitchingFinished);
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_stitchAll"), Qt::LeftButton);
    QVERIFY(dialog->busy());
    auto *status = child<QLabel>(dialog, "label_status");
    // Both texts are needed: the first panorama also passes through finding control points, and
    // cancelling there would leave no finished sphere to keep.
    QTRY_VERIFY2_WITH_TIMEOUT(status->text().contains(QStringLiteral("panorama 2 of 2")) &&
                                  status->text().contains(QStringLiteral("finding control points")),
                              qPrintable(status->text()), 180000);
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_cancel"), Qt::LeftButton);
    // The sleeping stand-in is killed: the dialog is free long before its minute is up.
    QVERIFY(finished.count() == 1 || finished.wait(30000));
    QVERIFY(!dialog->busy());

    // The cancelled panorama is listed as well, with its own stitch result, so index 1 is valid
    // below.
    QCOMPARE(dialog->saved().panoramas.size(), 2);
    QVERIFY(dialog->saved().cancelled);
    const SavedPanorama &first = dialog->saved().panoramas[0];
    const SavedPanorama &second = dialog->saved().panoramas[1];
    QVERIFY(first.stitch && first.stitch->written);
    QVERIFY(second.stitch && second.stitch->cancelled);
    QVERIFY(QImage(out.filePath(first.stem + QStringLiteral(".jpg"))).width() > 0);
    QVERIFY(QFileInfo::exists(out.filePath(first.stem + QStringLiteral(".stitched.pto"))));
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    QVERIFY2(files.filter(second.stem + QStringLiteral(".jpg")).isEmpty(), qPrintable(files.join(' ')));
    // Exactly one project file may remain, the first panorama's, so the cancelled stitch has left
    // none behind.
    QVERIFY2(files.filter(QStringLiteral(".stitched.pto")).size() == 1, qPrintable(files.join(' ')));
    QCOMPARE(dialog->spheres().value(0), out.filePath(first.stem + QStringLiteral(".jpg")));
    // A panorama without a finished sphere yields an empty path here.
    QCOMPARE(dialog->spheres().value(1), QString());
    QVERIFY2(status->text().contains(QStringLiteral("the stitching was stopped")),
             qPrintable(status->text()));
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join('\n')));
}

void TestMainWindowCardStitch::closingWhileStitchingLetsGoAtOnce() {
    // With 0 real runs the very first cpfind call sleeps, so the stitch is sure to be still
    // running when the dialog closes.
    const QString tools = stallingTools(0);
    QVERIFY(!tools.isEmpty());
    // QPointer turns null when the dialog is deleted, which is how the end of this test sees it
    // go.
    QPointer<CardDialog> dialog = openDialog();
    QVERIFY(dialog);
    QTemporaryDir out;
    m_fileAnswer = out.filePath(QStringLiteral("sky.jpg"));
    child<QTableWidget>(dialog, "tableWidget_panoramas")->selectRow(0);
    qputenv("PATH", QFile::encodeName(tools));
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_stitch"), Qt::LeftButton);
    auto *status = child<QLabel>(dialog, "label_status");
    QTRY_VERIFY2_WITH_TIMEOUT(status->text().contains(QStringLiteral("finding control points")),
                              qPrintable(status->text()), 60000);
    dialog->close();
    QVERIFY(dialog->isHidden());
    // The window goes on at once; the dialog goes once the killed tool has let go.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 30000);
    // Checked only after the dialog is gone, when nothing can write there any more. Neither a
    // file, an opened plan nor a warning may come from the abandoned stitch.
    QVERIFY(QDir(out.path()).entryList(QDir::Files).isEmpty());
    QVERIFY(m_state.LASTFILE.isEmpty());
    QVERIFY(m_warnings.isEmpty());
}

// The moc include below is needed because the Q_OBJECT class is declared in a source file rather
// than a header.
QTEST_MAIN(TestMainWindowCardStitch)
#include "tst_mainwindowcardstitch.moc"
