// The window's "Import a card ...": the dialog lists the card's panoramas as the worker thread
// finds them, each with a small coverage map, and the runs and bursts apart; opens one in the
// window as a folder import does, saves them all, names Hugin's missing tools before a stitch,
// and can be closed while it still reads. (The stitches themselves: tst_mainwindowcardstitch.)

#include "base/clock.h"
#include "mission/litchimission.h"
#include "mission/missionpictures.h"
#include "model/appstate.h"
#include "plans/xmlwriter.h"
#include "render/coveragemap.h"
#include "session/plansession.h"
#include "shell/carddialog.h"
#include "shell/desktop.h"
#include "shell/mainwindow.h"
#include "shell/missionplacedialog.h"

#include "importimages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Drives the card import through the real main window. The shoot helpers write small camera JPEGs
// below m_card, openDialog triggers the window's action and waits for the reading to end, and the
// tests then work the buttons and tables and check the labels, the written files and m_state. No
// system dialog appears, since init replaces the desktop() hooks: m_answer answers the folder
// question and m_warnings gathers the warnings. Each test starts with an emptied card, a state at
// its start values and a new window, and must write its pictures before it calls openDialog.
class TestMainWindowCard : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listsThePanoramasAndOpensOne();
    void reshootsTheGapsOfAPanorama();
    void sortedRowsOpenTheirOwnPanorama();
    void savesEveryPanorama();
    void cardWithoutPanoramas();
    void closingWhileReadingStopsTheWorker();
    void oneCoverageTextEverywhere();
    void doubleClickOpensThePanorama();
    void runsAndBurstsAreListedApart();
    void mapsShowEachPanorama_data();
    void mapsShowEachPanorama();
    void missingToolsAreNamed_data();
    void missingToolsAreNamed();

  private:
    // `count` pictures of a Mavic Pro (FC220) from `clock` on, two seconds apart, turning by 45
    // degrees at a pitch of -30, in `folder` below the card, numbered from `first`.
    void shoot(const QString &folder, int first, int count, const QString &clock);
    // The same at the given yaw and pitch each; the Mavic Pro's yaw is the aircraft's heading,
    // which turns with the gimbal.
    void shootAt(const QString &folder, int first, const QString &clock, const QVector<QPointF> &angles);
    CardDialog *openDialog();
    // Stops the whole run when the name is unknown, so callers use the result without a null
    // check. Where a missing child should only fail one test, the tests call findChild themselves
    // and check the pointer.
    template <typename T> T *child(QWidget *in, const char *name) {
        T *found = in->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    // The window works on this object itself: after a click the tests read the new plan and
    // LASTFILE from here.
    AppState m_state;
    MainWindow *m_window = nullptr;
    QTemporaryDir m_card;
    // Stands for the documents folder. Unlike the card it is not emptied between tests, and
    // missingToolsAreNamed expects no file in it, so tests that save something use a temporary
    // folder of their own.
    QTemporaryDir m_docs;
    // What the folder question returns, read at the moment it is asked. It is the card while the
    // dialog opens; a test that saves points it at its output folder afterwards.
    QString m_answer;
    // One entry for each warning, as title, a vertical bar and the text.
    QStringList m_warnings;
};

// Resources linked in from a static library are registered only when they are named like this; it
// has to happen before the first window looks for its icons.
void TestMainWindowCard::initTestCase() {
    Q_INIT_RESOURCE(images);
}

void TestMainWindowCard::init() {
    // The fixed clock keeps the state's time independent of the day the test runs. The state is
    // replaced before the window is built on it, so nothing a former test opened is carried over.
    m_state = AppState::startValues(fixedClock(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9))));
    m_state.mydocs = m_docs.path();
    m_warnings.clear();
    m_answer = m_card.path();
    // The lambda captures this and not the folder, so a later change of m_answer takes effect
    // without setting the hook again.
    desktop().existingFolder = [this](QWidget *, const QString &, const QString &) { return m_answer; };
    desktop().warning = [this](QWidget *, const QString &title, const QString &text) {
        m_warnings << title + QLatin1Char('|') + text;
    };
    // QTemporaryDir deletes its folder only in its destructor, so all tests share one path.
    // Without this step the pictures of the test before would be listed too. The folder itself
    // goes as well, hence the mkpath.
    QDir(m_card.path()).removeRecursively();
    QDir().mkpath(m_card.path());
    m_window = new MainWindow(m_state);
}

void TestMainWindowCard::cleanup() {
    // The card dialog is a child of the window and goes with it.
    delete m_window;
    // Replaces the whole set of hooks. That matters for tests that install lambdas capturing their
    // own local variables by reference: those must not be called once the test has returned. Qt
    // Test runs cleanup after a failed test too.
    desktop() = Desktop::system();
}

// The yaw starts at -180 and wraps after eight pictures: i = 7 looks to 135, i = 8 to -180 again.
// A ninth picture therefore adds to the count but opens no new direction. The helper returns void
// because QVERIFY leaves its function with a plain return.
void TestMainWindowCard::shoot(const QString &folder, int first, int count, const QString &clock) {
    const QString path = m_card.filePath(folder);
    QVERIFY(QDir().mkpath(path));
    const QTime start = QTime::fromString(clock, QStringLiteral("HH:mm:ss"));
    for (int i = 0; i < count; ++i) {
        // EXIF writes the date with colons, while the dialog shows it with dashes. With two
        // seconds between pictures, eight from 10:00:00 end at 10:00:14. The day is fixed, so a
        // series should not run past midnight.
        const QByteArray date =
            "2026:03:01 " + start.addSecs(2 * i).toString(QStringLiteral("HH:mm:ss")).toLatin1();
        // The number is padded to four digits, 9 giving DJI_0009.JPG. Calls for the same folder
        // need ranges that do not overlap, such as 1 to 8 and then 9 to 10, or they would name the
        // same files.
        QVERIFY(testimages::writeFile(
            path + QStringLiteral("/DJI_%1.JPG").arg(first + i, 4, 10, QLatin1Char('0')),
            testimages::djiJpeg("FC220", date, -180 + 45 * (i % 8), -30)));
    }
}

void TestMainWindowCard::shootAt(const QString &folder, int first, const QString &clock,
                                 const QVector<QPointF> &angles) {
    const QString path = m_card.filePath(folder);
    QVERIFY(QDir().mkpath(path));
    const QTime start = QTime::fromString(clock, QStringLiteral("HH:mm:ss"));
    for (int i = 0; i < angles.size(); ++i) {
        const QByteArray date =
            "2026:03:01 " + start.addSecs(2 * i).toString(QStringLiteral("HH:mm:ss")).toLatin1();
        // The yaw goes in twice, as the gimbal's and as the aircraft's heading; shoot leaves the
        // last argument out.
        QVERIFY(testimages::writeFile(
            path + QStringLiteral("/DJI_%1.JPG").arg(first + i, 4, 10, QLatin1Char('0')),
            testimages::djiJpeg("FC220", date, angles[i].x(), angles[i].y(), angles[i].x())));
    }
}

// Returns null if no dialog came up, which the callers check. The trigger returns while the worker
// may still be reading. The wait is entered only when the dialog is busy, because waiting for a
// signal that has already been sent would last the full minute.
CardDialog *TestMainWindowCard::openDialog() {
    m_window->findChild<QAction *>(QStringLiteral("actionImport_card"))->trigger();
    auto *dialog = m_window->findChild<CardDialog *>();
    if (dialog && dialog->busy()) {
        QSignalSpy finished(dialog, &CardDialog::readingFinished);
        finished.wait(60000);
    }
    return dialog;
}

void TestMainWindowCard::listsThePanoramasAndOpensOne() {
    shoot(QStringLiteral("DCIM/100MEDIA"), 1, 8, QStringLiteral("10:00:00"));
    shoot(QStringLiteral("DCIM/100MEDIA"), 9, 2, QStringLiteral("10:05:00"));  // two single pictures
    // Files 11 to 19. The count of nine tells this panorama from the first one, which lies in the
    // same folder with the same camera.
    shoot(QStringLiteral("DCIM/100MEDIA"), 11, 9, QStringLiteral("10:20:00")); // ten minutes later

    CardDialog *dialog = openDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->busy());
    auto *table = child<QTableWidget>(dialog, "tableWidget_panoramas");
    QCOMPARE(table->rowCount(), 2);
    // The last of eight pictures is 7 * 2 = 14 seconds after the first.
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("2026-03-01 10:00:00 - 10:00:14"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("FC220"));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("8"));
    QCOMPARE(table->item(1, 3)->text(), QStringLiteral("9"));
    // One row of eight pictures at -30 leaves the zenith and the nadir open: a gap, in red.
    QVERIFY2(table->item(0, 4)->text().contains(QStringLiteral("gap")),
             qPrintable(table->item(0, 4)->text()));
    QCOMPARE(table->item(0, 4)->foreground().color(), QColor(Qt::red));
    QVERIFY2(child<QLabel>(dialog, "label_others")->text().contains(QStringLiteral("2 single pictures")),
             qPrintable(child<QLabel>(dialog, "label_others")->text()));
    QVERIFY(
        child<QLabel>(dialog, "label_status")->text().startsWith(QStringLiteral("2 panoramas found in ")));

    // "Open" on the second: the window shows it as a folder import of its nine images.
    table->selectRow(1);
    QVERIFY(child<QPushButton>(dialog, "pushButton_open")->isEnabled());
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_open"), Qt::LeftButton);
    const QString xml = m_window->session().xmlText();
    // The text in the window must be the one the state's plan gives, so that both describe the
    // same panorama.
    QCOMPARE(xml, planXml(m_state.plan));
    QVERIFY2(xml.contains(QStringLiteral(" CAM MAV 9 pictures</title>")), qPrintable(xml.left(400)));
    // Both panoramas share a folder, so LASTFILE below cannot tell them apart; the start time can.
    QVERIFY(xml.contains(QStringLiteral("<startTime>2026:03:01 10:20:00</startTime>")));
    QCOMPARE(m_state.LASTFILE, m_card.filePath(QStringLiteral("DCIM/100MEDIA")));
    QVERIFY2(m_window->statusBar()->currentMessage().startsWith(
                 QStringLiteral("Create generic xml from image folder with xmp-exif data, FC220 ")),
             qPrintable(m_window->statusBar()->currentMessage()));
    // The ninth picture looks where the first does, yet keeps a point of its own.
    QCOMPARE(m_state.mappedPlan().mapPoints().size(), 9);
    // The dialog stays for the next panorama.
    QVERIFY(dialog->isVisible());
    QVERIFY(m_warnings.isEmpty());
}

void TestMainWindowCard::reshootsTheGapsOfAPanorama() {
    shoot(QStringLiteral("DCIM/100MEDIA"), 1, 8, QStringLiteral("10:00:00"));
    CardDialog *dialog = openDialog();
    QVERIFY(dialog);
    auto *reshoot = child<QPushButton>(dialog, "pushButton_reshoot");
    QCOMPARE(reshoot->text(), QStringLiteral("Reshoot gaps ..."));
    QVERIFY(reshoot->isEnabled()); // one row at -30 leaves gaps
    QVERIFY(reshoot->menu());

    // Holds the mission file, so that nothing is left on the card or in m_docs.
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("reshoot.csv"));
    desktop().saveFileName = [&](QWidget *, const QString &, const QString &) { return path; };
    bool dialogSeen = false;
    // Queued before the trigger, because the trigger returns only when the place dialog has been
    // closed. The timer fires inside that dialog's own event loop and accepts it; set up after the
    // trigger, it would come too late.
    QTimer::singleShot(0, this, [&] {
        auto *place = m_window->findChild<MissionPlaceDialog *>();
        QVERIFY(place);
        dialogSeen = true;
        // Where the images were taken, and only the pictures that close the gaps, ticked.
        QCOMPARE(place->findChild<QLineEdit *>(QStringLiteral("lineEdit_latitude"))->text(),
                 QStringLiteral("47.3762667"));
        QVERIFY(place->findChild<QCheckBox *>(QStringLiteral("checkBox_gapsOnly"))->isChecked());
        place->accept();
    });
    child<QAction>(reshoot->menu(), "actionReshootLitchi")->trigger();
    // A check that fails inside the lambda leaves only the lambda. This flag shows that the dialog
    // really was found.
    QVERIFY(dialogSeen);
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join('|')));
    // The window shows the panorama with its gap pictures; the file flies those alone.
    const Plan &plan = m_state.checkedPlan();
    QCOMPARE(plan.kind, Plan::Kind::Import);
    // The expected file is built from the checked plan with the same place the window used, then
    // compared byte for byte. The check for an empty list keeps two missions without pictures from
    // passing as equal.
    const Plan gaps = mission::gapShotsOnly(plan);
    QVERIFY(!gaps.shots.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), litchiMission(gaps, m_window->session().missionPlace()).csv);
}

void TestMainWindowCard::sortedRowsOpenTheirOwnPanorama() {
    // The counts 12, 8, 10 stand in an order that is neither the numeric one (8, 10, 12) nor that
    // of text (10, 12, 8). A lookup by the visible row number would open the panorama of 12
    // instead of the 8 now shown first.
    shoot(QStringLiteral("DCIM/100MEDIA"), 1, 12, QStringLiteral("10:00:00"));
    shoot(QStringLiteral("DCIM/100MEDIA"), 13, 8, QStringLiteral("10:20:00"));
    shoot(QStringLiteral("DCIM/100MEDIA"), 21, 10, QStringLiteral("10:40:00"));
    CardDialog *dialog = openDialog();
    QVERIFY(dialog);
    auto *table = child<QTableWidget>(dialog, "tableWidget_panoramas");
    QCOMPARE(table->rowCount(), 3);
    // By pictures, fewest first: 8, 10, 12 (a count, not a text: "12" < "8" as text).
    table->sortItems(3, Qt::AscendingOrder);
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("8"));
    QCOMPARE(table->item(1, 3)->text(), QStringLiteral("10"));
    QCOMPARE(table->item(2, 3)->text(), QStringLiteral("12"));
    // The first row now is the second panorama of the card, and opens as such.
    table->selectRow(0);
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_open"), Qt::LeftButton);
    QVERIFY2(m_window->session().xmlText().contains(QStringLiteral(" CAM MAV 8 pictures</title>")),
             qPrintable(m_window->session().xmlText().left(400)));
    QVERIFY(
        m_window->session().xmlText().contains(QStringLiteral("<startTime>2026:03:01 10:20:00</startTime>")));
}

void TestMainWindowCard::savesEveryPanorama() {
    // One panorama in a folder of its own and one in the ordinary media folder. Both start at
    // DJI_0001, so equal file names in different folders must not mix them up.
    shoot(QStringLiteral("DCIM/PANORAMA/100_0001"), 1, 6, QStringLiteral("09:00:00"));
    shoot(QStringLiteral("DCIM/100MEDIA"), 1, 8, QStringLiteral("10:00:00"));
    CardDialog *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->card().panoramas.size(), 2);

    QTemporaryDir out;
    // Changed only after the card has been read, since the same hook answers both questions.
    m_answer = out.path();
    QSignalSpy saved(dialog, &CardDialog::savingFinished);
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_saveAll"), Qt::LeftButton);
    // The signal may already have come during the click, in which case a wait for another one
    // would time out. The count is therefore looked at first.
    QVERIFY(saved.count() == 1 || saved.wait(60000));
    const QStringList files = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    QVERIFY2(files.contains(QStringLiteral("panoramas.csv")), qPrintable(files.join(' ')));
    QVERIFY(files.contains(QStringLiteral("panoramas.json")));
    // One plan for each panorama, beside the two summaries.
    QCOMPARE(files.filter(QStringLiteral(".xml")).size(), 2);
    QCOMPARE(dialog->saved().panoramas.size(), 2);
    QVERIFY(dialog->saved().error.isEmpty());
    QVERIFY2(
        child<QLabel>(dialog, "label_status")->text().startsWith(QStringLiteral("2 panoramas saved in ")),
        qPrintable(child<QLabel>(dialog, "label_status")->text()));
    QVERIFY(m_warnings.isEmpty());

    // Saving again writes beside the first files, never over them.
    saved.clear();
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_saveAll"), Qt::LeftButton);
    QVERIFY(saved.count() == 1 || saved.wait(60000));
    // Two plans from the first save and two from the second.
    QCOMPARE(QDir(out.path()).entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 4);
}

void TestMainWindowCard::cardWithoutPanoramas() {
    // Three pictures are too few to be listed as a panorama.
    shoot(QStringLiteral("DCIM/100MEDIA"), 1, 3, QStringLiteral("10:00:00"));
    CardDialog *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(child<QTableWidget>(dialog, "tableWidget_panoramas")->rowCount(), 0);
    QVERIFY2(
        child<QLabel>(dialog, "label_status")->text().startsWith(QStringLiteral("No panorama found in ")),
        qPrintable(child<QLabel>(dialog, "label_status")->text()));
    QVERIFY(!child<QPushButton>(dialog, "pushButton_open")->isEnabled());
    QVERIFY(!child<QPushButton>(dialog, "pushButton_saveAll")->isEnabled());
    // The window's plan is untouched.
    QCOMPARE(m_state.LASTFILE, QString());
}

void TestMainWindowCard::closingWhileReadingStopsTheWorker() {
    // Ten folders of 40 pictures, 400 in all, give the worker enough to do that it is still
    // reading when the checks below run. The shoots start on the hour from 10:00 to 19:00.
    for (int s = 0; s < 10; ++s)
        shoot(QStringLiteral("DCIM/%1MEDIA").arg(100 + s), 1, 40, QStringLiteral("1%1:00:00").arg(s));
    // Triggered directly, because openDialog would wait until the reading is over.
    m_window->findChild<QAction *>(QStringLiteral("actionImport_card"))->trigger();
    // The dialog is deleted during the test; a QPointer turns null then, where a plain pointer
    // would dangle.
    QPointer<CardDialog> dialog = m_window->findChild<CardDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->busy());
    QVERIFY(child<QPushButton>(dialog, "pushButton_cancel")->isEnabled());
    dialog->close();
    // Closed with the worker stopped; the dialog deletes itself.
    QTRY_VERIFY(dialog.isNull());
    QVERIFY(m_state.LASTFILE.isEmpty());
}

// The dialog's column, the summary and the window's status field say the same of one panorama,
// and none of them calls a shoot with its sky left open complete.
void TestMainWindowCard::oneCoverageTextEverywhere() {
    shoot(QStringLiteral("DCIM/100MEDIA"), 1, 8, QStringLiteral("10:00:00"));
    CardDialog *dialog = openDialog();
    QVERIFY(dialog);
    auto *table = child<QTableWidget>(dialog, "tableWidget_panoramas");
    QCOMPARE(table->rowCount(), 1);
    // This cell is the reference: the JSON, the CSV and the window's label are each compared with
    // it.
    const QString column = table->item(0, 4)->text();
    QVERIFY2(column.contains(QStringLiteral(" % of the sphere, ")), qPrintable(column));

    QTemporaryDir out;
    m_answer = out.path();
    QSignalSpy saved(dialog, &CardDialog::savingFinished);
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_saveAll"), Qt::LeftButton);
    QVERIFY(saved.count() == 1 || saved.wait(60000));
    QFile json(out.filePath(QStringLiteral("panoramas.json")));
    QVERIFY(json.open(QIODevice::ReadOnly));
    const QJsonObject first = QJsonDocument::fromJson(json.readAll())
                                  .object()
                                  .value(QStringLiteral("panoramas"))
                                  .toArray()
                                  .first()
                                  .toObject();
    QCOMPARE(first.value(QStringLiteral("coverage")).toString(), column);
    QFile csv(out.filePath(QStringLiteral("panoramas.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // The text has a comma in it, so the CSV must put it in quotes to keep it in one field.
    QVERIFY(QString::fromUtf8(csv.readAll()).contains(QLatin1Char('"') + column + QLatin1Char('"')));

    table->selectRow(0);
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_open"), Qt::LeftButton);
    // Paints the window at once, so that the label is read after a paint and not before one.
    m_window->grab();
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("label_coverage"))->text(),
             QStringLiteral("Coverage ") + column);
    // A single row at -30 leaves the sky open, so the figure must stay below 100 percent.
    QVERIFY(!column.startsWith(QStringLiteral("100 ")));
}

void TestMainWindowCard::doubleClickOpensThePanorama() {
    shoot(QStringLiteral("DCIM/100MEDIA"), 1, 8, QStringLiteral("10:00:00"));
    shoot(QStringLiteral("DCIM/100MEDIA"), 9, 10, QStringLiteral("10:20:00"));
    CardDialog *dialog = openDialog();
    QVERIFY(dialog);
    auto *table = child<QTableWidget>(dialog, "tableWidget_panoramas");
    QCOMPARE(table->rowCount(), 2);
    int opened = 0;
    // Counts the signal, to show that the click alone opens nothing and that the double click
    // opens only once.
    connect(dialog, &CardDialog::openPanorama, this, [&opened] { ++opened; });
    // The second row, not the one selected: the click chooses it, the double click opens it.
    const QPoint at = table->visualItemRect(table->item(1, 3)).center();
    // An item view takes its mouse events in the viewport, and visualItemRect gives viewport
    // coordinates, so the events go there and not to the table.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(opened, 1);
    QVERIFY2(m_window->session().xmlText().contains(QStringLiteral(" CAM MAV 10 pictures</title>")),
             qPrintable(m_window->session().xmlText().left(400)));
    QCOMPARE(m_state.LASTFILE, m_card.filePath(QStringLiteral("DCIM/100MEDIA")));
}

void TestMainWindowCard::runsAndBurstsAreListedApart() {
    shoot(QStringLiteral("DCIM/100MEDIA"), 1, 8, QStringLiteral("10:00:00"));
    // Ten pictures in one direction, then two on their own.
    shootAt(QStringLiteral("DCIM/100MEDIA"), 9, QStringLiteral("10:10:00"), QVector<QPointF>(10, {35, -20}));
    shoot(QStringLiteral("DCIM/100MEDIA"), 19, 2, QStringLiteral("10:20:00"));
    CardDialog *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(child<QTableWidget>(dialog, "tableWidget_panoramas")->rowCount(), 1);
    auto *runs = child<QTableWidget>(dialog, "tableWidget_runs");
    QVERIFY(runs->isVisible());
    QVERIFY(child<QLabel>(dialog, "label_runs")->isVisible());
    QStringList rows;
    // Joins each row's cells with bars, so that one comparison covers every cell and the order of
    // the rows.
    for (int row = 0; row < runs->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < runs->columnCount(); ++column)
            cells << runs->item(row, column)->text();
        rows << cells.join(QLatin1Char('|'));
    }
    // The position the test pictures carry, rounded to five decimals: 47.3762667 becomes 47.37627.
    const QString place = QStringLiteral("47.37627, 8.54170, 52 m");
    // The burst covers files 9 to 18 and, at two seconds each, ends 18 seconds after 10:10:00.
    // Single pictures have empty cells for time and place and get a row each.
    QCOMPARE(rows,
             QStringList({QStringLiteral("burst|2026-03-01 10:10:00 - 10:10:18|%1|10|%2: DJI_0009.JPG ... "
                                         "DJI_0018.JPG")
                              .arg(place, QDir::toNativeSeparators(QStringLiteral("DCIM/100MEDIA"))),
                          QStringLiteral("single|||1|%1")
                              .arg(QDir::toNativeSeparators(QStringLiteral("DCIM/100MEDIA/DJI_0019.JPG"))),
                          QStringLiteral("single|||1|%1")
                              .arg(QDir::toNativeSeparators(QStringLiteral("DCIM/100MEDIA/DJI_0020.JPG")))}));
    // A card of panoramas alone shows no empty list.
    delete dialog;
    QDir(m_card.path()).removeRecursively();
    shoot(QStringLiteral("DCIM/100MEDIA"), 1, 8, QStringLiteral("10:00:00"));
    // The former dialog had to be deleted first, because openDialog takes the first CardDialog it
    // finds below the window.
    dialog = openDialog();
    QVERIFY(dialog);
    QVERIFY(child<QTableWidget>(dialog, "tableWidget_runs")->isHidden());
    QVERIFY(child<QLabel>(dialog, "label_runs")->isHidden());
}

void TestMainWindowCard::mapsShowEachPanorama_data() {
    QTest::addColumn<QVector<QPointF>>("angles"); // yaw, pitch of each picture
    // To read a pixel, take yaw = 3 * x - 180 and pitch = 90 - 3 * y. So (70, 40) is yaw 30, pitch
    // -30, inside the row, and (30, 2) is yaw -90, pitch 84, close to the zenith.
    QTest::addColumn<QPoint>("covered");          // a pixel of the map some picture covers
    QTest::addColumn<QPoint>("gap");              // a pixel in a gap, or (-1, -1) for none
    QTest::addColumn<QPoint>("openSky");          // a pixel of sky left open, or (-1, -1)

    // Yaw -180 at the map's left edge, the zenith at its top; a third of a pixel per degree. The
    // Mavic Pro sees 66 degrees across.
    QVector<QPointF> oneRow;
    for (int k = 0; k < 8; ++k)
        oneRow << QPointF(-180 + 45 * k, -30);
    QTest::newRow("a row: sky left open above and below")
        << oneRow << QPoint(70, 40) << QPoint(-1, -1) << QPoint(30, 2);
    QVector<QPointF> missing;
    // k = 6 would be yaw -180 + 270 = 90. The gap pixel (90, 27) is yaw 90, pitch 9, in the middle
    // of that hole.
    for (int k = 0; k < 8; ++k)
        if (k != 6)
            missing << QPointF(-180 + 45 * k, 0);
    // The hole joins the open sky above and below into one gap.
    QTest::newRow("a row without its picture at yaw 90: a gap there")
        << missing << QPoint(70, 28) << QPoint(90, 27) << QPoint(-1, -1);
    QVector<QPointF> twoRows;
    // The lower row is turned by 22 degrees, about half the step of 45, so its pictures sit below
    // the seams of the upper one. With the nadir that makes 17 pictures, and only the sky stays
    // open.
    for (int pitch : {0, -45})
        for (int k = 0; k < 8; ++k)
            twoRows << QPointF(-180 + 45 * k + (pitch == 0 ? 0 : 22), pitch);
    twoRows << QPointF(0, -90);
    QTest::newRow("two rows and the nadir: the sky left open")
        << twoRows << QPoint(70, 50) << QPoint(-1, -1) << QPoint(30, 2);
}

void TestMainWindowCard::mapsShowEachPanorama() {
    QFETCH(QVector<QPointF>, angles);
    QFETCH(QPoint, covered);
    QFETCH(QPoint, gap);
    QFETCH(QPoint, openSky);
    shootAt(QStringLiteral("DCIM/100MEDIA"), 1, QStringLiteral("10:00:00"), angles);
    // A second panorama, in another folder and an hour later, so that the one under test stays in
    // row 0 and each row has to carry a map of its own.
    shoot(QStringLiteral("DCIM/101MEDIA"), 1, 8, QStringLiteral("11:00:00"));
    CardDialog *dialog = openDialog();
    QVERIFY(dialog);
    auto *table = child<QTableWidget>(dialog, "tableWidget_panoramas");
    QCOMPARE(table->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        // The map is kept as the decoration of the row's first cell, the one that also shows the
        // time.
        const QPixmap map = qvariant_cast<QPixmap>(table->item(row, 0)->data(Qt::DecorationRole));
        QCOMPARE(map.size(), CardDialog::mapSize());
    }
    const QImage map = qvariant_cast<QPixmap>(table->item(0, 0)->data(Qt::DecorationRole)).toImage();
    const auto colourAt = [&map](const QPoint &p) { return QColor(map.pixel(p)); };
    // The figures must agree with the data row: gaps are counted exactly when the row names a gap
    // pixel, and open sky likewise in the next line.
    QCOMPARE(dialog->figures()[0].figures.gaps > 0, gap.x() >= 0);
    QCOMPARE(dialog->figures()[0].figures.openCapsPercent() > 0, openSky.x() >= 0);
    QVERIFY(colourAt(covered) != coveragemap::gapColour());
    QVERIFY(colourAt(covered) != coveragemap::openSkyColour());
    // Counts the gap pixels of the whole map, as single samples could miss a stray one or a hole
    // drawn too small. Pictures 66 degrees wide at yaw 45 and 135 reach to 78 and from 102, which
    // leaves 24 degrees or 8 pixels; 50 degrees of height are at least 16 pixels, so 128 in all.
    int gapPixels = 0;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            gapPixels += QColor(map.pixel(x, y)) == coveragemap::gapColour() ? 1 : 0;
    if (gap.x() >= 0) {
        QCOMPARE(colourAt(gap), coveragemap::gapColour());
        // The hole between the pictures at yaw 45 and 135 alone is 24 degrees wide and more
        // than 50 high.
        QVERIFY2(gapPixels >= 8 * 16, qPrintable(QString::number(gapPixels)));
    } else {
        // Open sky has its own colour, so a map without gaps must not hold a single pixel in the
        // gap colour.
        QCOMPARE(gapPixels, 0);
    }
    if (openSky.x() >= 0)
        QCOMPARE(colourAt(openSky), coveragemap::openSkyColour());
}

// Both buttons must check for the tools before they ask for a target, one for a file and the other
// for a folder.
void TestMainWindowCard::missingToolsAreNamed_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("stitch") << QStringLiteral("pushButton_stitch");
    QTest::newRow("stitch all") << QStringLiteral("pushButton_stitchAll");
}

void TestMainWindowCard::missingToolsAreNamed() {
    QFETCH(QString, button);
    shoot(QStringLiteral("DCIM/100MEDIA"), 1, 8, QStringLiteral("10:00:00"));
    CardDialog *dialog = openDialog();
    QVERIFY(dialog);
    bool asked = false;
    // Both hooks are set after the dialog has read the card, since opening it asks for a folder as
    // well. They only note that a question came.
    desktop().saveFileName = [&](QWidget *, const QString &, const QString &) {
        asked = true;
        return m_docs.filePath(QStringLiteral("sky.jpg"));
    };
    desktop().existingFolder = [&](QWidget *, const QString &, const QString &) {
        asked = true;
        return m_docs.path();
    };
    // No Hugin tool where the programs are looked for.
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // An empty folder as the whole search path hides tools that are installed on the machine
    // running the test.
    qputenv("PATH", QFile::encodeName(empty.path()));
    auto *stitch = dialog->findChild<QPushButton *>(button);
    QVERIFY(stitch);
    QVERIFY(stitch->isEnabled());
    QTest::mouseClick(stitch, Qt::LeftButton);
    // Put back before the outcome is checked: a failing check returns at once and would leave the
    // later tests with the empty path.
    qputenv("PATH", path);
    QVERIFY(!dialog->busy());
    // The tools are looked for first, so the user is not asked for a target that could not be
    // written.
    QVERIFY(!asked);
    // One message names all the missing tools together, each with its package.
    QCOMPARE(m_warnings.size(), 1);
    QVERIFY2(m_warnings[0].contains(QStringLiteral("cpfind (Debian package hugin-tools)")),
             qPrintable(m_warnings[0]));
    QVERIFY2(m_warnings[0].contains(QStringLiteral("enblend (Debian package enblend)")),
             qPrintable(m_warnings[0]));
    // Both hooks point into this folder, so any output begun in spite of the warning would show up
    // here.
    QVERIFY(QDir(m_docs.path()).entryList(QDir::Files).isEmpty());
    QVERIFY(stitch->isEnabled());
}

// Supplies main with an application object for the widgets. The include after it brings in moc's
// output, needed because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestMainWindowCard)
#include "tst_mainwindowcard.moc"
