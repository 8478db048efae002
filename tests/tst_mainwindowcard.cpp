// The window's "Import a card ...": the dialog lists the card's panoramas as the worker thread
// finds them, opens one in the window as a folder import does, saves them all, and can be closed
// while it still reads.

#include "base/clock.h"
#include "mission/litchimission.h"
#include "mission/missionpictures.h"
#include "model/appstate.h"
#include "plans/xmlwriter.h"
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

  private:
    // `count` pictures of a Mavic Pro (FC220) from `clock` on, two seconds apart, turning by 45
    // degrees at a pitch of -30, in `folder` below the card, numbered from `first`.
    void shoot(const QString &folder, int first, int count, const QString &clock);
    CardDialog *openDialog();
    template <typename T> T *child(QWidget *in, const char *name) {
        T *found = in->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    AppState m_state;
    MainWindow *m_window = nullptr;
    QTemporaryDir m_card;
    QTemporaryDir m_docs;
    QString m_answer;
    QStringList m_warnings;
};

void TestMainWindowCard::initTestCase() {
    Q_INIT_RESOURCE(images);
}

void TestMainWindowCard::init() {
    m_state = AppState::startValues(fixedClock(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9))));
    m_state.mydocs = m_docs.path();
    m_warnings.clear();
    m_answer = m_card.path();
    desktop().existingFolder = [this](QWidget *, const QString &, const QString &) { return m_answer; };
    desktop().warning = [this](QWidget *, const QString &title, const QString &text) {
        m_warnings << title + QLatin1Char('|') + text;
    };
    QDir(m_card.path()).removeRecursively();
    QDir().mkpath(m_card.path());
    m_window = new MainWindow(m_state);
}

void TestMainWindowCard::cleanup() {
    delete m_window;
    desktop() = Desktop::system();
}

void TestMainWindowCard::shoot(const QString &folder, int first, int count, const QString &clock) {
    const QString path = m_card.filePath(folder);
    QVERIFY(QDir().mkpath(path));
    const QTime start = QTime::fromString(clock, QStringLiteral("HH:mm:ss"));
    for (int i = 0; i < count; ++i) {
        const QByteArray date =
            "2026:03:01 " + start.addSecs(2 * i).toString(QStringLiteral("HH:mm:ss")).toLatin1();
        QVERIFY(testimages::writeFile(
            path + QStringLiteral("/DJI_%1.JPG").arg(first + i, 4, 10, QLatin1Char('0')),
            testimages::djiJpeg("FC220", date, -180 + 45 * (i % 8), -30)));
    }
}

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
    shoot(QStringLiteral("DCIM/100MEDIA"), 11, 9, QStringLiteral("10:20:00")); // ten minutes later

    CardDialog *dialog = openDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->busy());
    auto *table = child<QTableWidget>(dialog, "tableWidget_panoramas");
    QCOMPARE(table->rowCount(), 2);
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
    QCOMPARE(xml, planXml(m_state.plan));
    QVERIFY2(xml.contains(QStringLiteral(" CAM MAV 9 pictures</title>")), qPrintable(xml.left(400)));
    QVERIFY(xml.contains(QStringLiteral("<startTime>2026:03:01 10:20:00</startTime>")));
    QCOMPARE(m_state.LASTFILE, m_card.filePath(QStringLiteral("DCIM/100MEDIA")));
    QVERIFY2(m_window->statusBar()->currentMessage().startsWith(
                 QStringLiteral("Create generic xml from image folder with xmp-exif data, FC220 ")),
             qPrintable(m_window->statusBar()->currentMessage()));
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

    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("reshoot.csv"));
    desktop().saveFileName = [&](QWidget *, const QString &, const QString &) { return path; };
    bool dialogSeen = false;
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
    QVERIFY(dialogSeen);
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join('|')));
    // The window shows the panorama with its gap pictures; the file flies those alone.
    const Plan &plan = m_state.checkedPlan();
    QCOMPARE(plan.kind, Plan::Kind::Import);
    const Plan gaps = mission::gapShotsOnly(plan);
    QVERIFY(!gaps.shots.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), litchiMission(gaps, m_window->session().missionPlace()).csv);
}

void TestMainWindowCard::sortedRowsOpenTheirOwnPanorama() {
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
    shoot(QStringLiteral("DCIM/PANORAMA/100_0001"), 1, 6, QStringLiteral("09:00:00"));
    shoot(QStringLiteral("DCIM/100MEDIA"), 1, 8, QStringLiteral("10:00:00"));
    CardDialog *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->card().panoramas.size(), 2);

    QTemporaryDir out;
    m_answer = out.path();
    QSignalSpy saved(dialog, &CardDialog::savingFinished);
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_saveAll"), Qt::LeftButton);
    QVERIFY(saved.count() == 1 || saved.wait(60000));
    const QStringList files = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    QVERIFY2(files.contains(QStringLiteral("panoramas.csv")), qPrintable(files.join(' ')));
    QVERIFY(files.contains(QStringLiteral("panoramas.json")));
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
    QCOMPARE(QDir(out.path()).entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 4);
}

void TestMainWindowCard::cardWithoutPanoramas() {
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
    for (int s = 0; s < 10; ++s)
        shoot(QStringLiteral("DCIM/%1MEDIA").arg(100 + s), 1, 40, QStringLiteral("1%1:00:00").arg(s));
    m_window->findChild<QAction *>(QStringLiteral("actionImport_card"))->trigger();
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
    QVERIFY(QString::fromUtf8(csv.readAll()).contains(QLatin1Char('"') + column + QLatin1Char('"')));

    table->selectRow(0);
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_open"), Qt::LeftButton);
    m_window->grab();
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("label_coverage"))->text(),
             QStringLiteral("Coverage ") + column);
    QVERIFY(!column.startsWith(QStringLiteral("100 ")));
}

QTEST_MAIN(TestMainWindowCard)
#include "tst_mainwindowcard.moc"
