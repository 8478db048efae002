/*
 * Checks what the program sets up at start: the first AppState, the folder for its documents and
 * the choice about loading OpenGL. The folder tests hand startup::prepareDocumentsFolder a
 * temporary home, then compare the path left in AppState::mydocs, what is on disk and the log
 * text. That text reaches them through a log sink which init() installs before each test or data
 * row and cleanup() takes out again. The log sink, the umask and the environment belong to the
 * whole process, so they are put back for the next test.
 */
#include "app/startup.h"
#include "base/log.h"
#include "model/appstate.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestStartup : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void startValues();
    void documentsFolder_data();
    void documentsFolder();
    void existingFolderIsLeftAlone();
    void plainFileCountsAsExisting();
    void uncreatableFolderWarnsAndGoesOn();
    void openGlLeftUnloaded_data();
    void openGlLeftUnloaded();

  private:
    QStringList m_lines;
    // The sink that was in place before init(). cleanup() hands it back, so the lambda holding
    // `this` does not stay installed after the test.
    LogSink m_previous;
};

void TestStartup::init() {
    m_lines.clear();
    m_previous = setLogSink([this](const QString &line) { m_lines << line; });
}

void TestStartup::cleanup() {
    setLogSink(m_previous);
}

void TestStartup::startValues() {
    // Single-digit hour, minute and second show the zero padding: 9:03:07 must come out as
    // 09h03m07s.
    const QDateTime t(QDate(2026, 12, 15), QTime(9, 3, 7));
    const AppState s = AppState::startValues(fixedClock(t));
    QCOMPARE(s.shoot.firstDate, QStringLiteral("2026-12-15_09h03m07s"));
    QCOMPARE(s.shoot.lastDate, s.shoot.firstDate);
    for (const QString *path : {&s.files.xml, &s.files.csv, &s.files.script, &s.files.svg, &s.LASTFILE})
        QVERIFY(path->isEmpty());
    QCOMPARE(s.plan.kind, Plan::Kind::None);
    QVERIFY(s.mappedPlan().mapPoints().isEmpty());
    QCOMPARE(s.options.raster, QStringLiteral("linear"));
    QCOMPARE(s.options.gimbal, QStringLiteral("drone"));
    QCOMPARE(s.options.picturesPerRow, 3);
    QCOMPARE(s.options.rows, 6);
    QVERIFY(s.options.nadir);
    QCOMPARE(s.optics.focal, Number::real(20.0));
    QCOMPARE(s.optics.overlap, 25.0);
    QCOMPARE(s.optics.maxGimbal, 30);
    QCOMPARE(s.options.maxGimbalOverride, 30);
    QCOMPARE(QString(AppState::VERSION), QStringLiteral("2.5.4"));
    QVERIFY(!s.SYSTEM.isEmpty());
}

void TestStartup::documentsFolder_data() {
    QTest::addColumn<bool>("hasDocuments");
    QTest::addColumn<QString>("relative");
    QTest::newRow("under Documents") << true << "/Documents/orbisk";
    QTest::newRow("no Documents folder") << false << "/orbisk";
}

void TestStartup::documentsFolder() {
    QFETCH(bool, hasDocuments);
    QFETCH(QString, relative);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    if (hasDocuments)
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    AppState s;
    // The mask belongs to the whole process, so it is fixed only around the call: 0777 less 022
    // gives the 0755 checked below, whatever mask the test was started with. It is restored before
    // the first check, since a failing QCOMPARE returns at once.
    const mode_t mask = umask(022);
    startup::prepareDocumentsFolder(s, home.path());
    umask(mask);
    QCOMPARE(s.mydocs, home.path() + relative);
    QVERIFY(QFileInfo(s.mydocs).isDir());
    // Comparing the whole list also proves that exactly one line was logged.
    QCOMPARE(m_lines, QStringList{QStringLiteral("INFO:root:") + s.mydocs + QStringLiteral(" created")});
    struct stat st;
    QCOMPARE(stat(QFile::encodeName(s.mydocs).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0755); // 0777 less the creation mask
}

void TestStartup::existingFolderIsLeftAlone() {
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents/orbisk")));
    QFile kept(home.path() + QStringLiteral("/Documents/orbisk/plan.xml"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("<papywizard/>");
    kept.close();

    AppState s;
    startup::prepareDocumentsFolder(s, home.path());
    QCOMPARE(m_lines,
             QStringList{QStringLiteral("INFO:root:") + s.mydocs + QStringLiteral(" exist allready")});
    // Reading the contents back shows that plan.xml was neither removed nor truncated.
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("<papywizard/>"));
}

void TestStartup::plainFileCountsAsExisting() {
    QTemporaryDir home;
    // With no Documents folder the path falls to orbisk directly under home, which is a file here.
    QFile file(home.path() + QStringLiteral("/orbisk"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    AppState s;
    startup::prepareDocumentsFolder(s, home.path());
    QCOMPARE(s.mydocs, file.fileName());
    QVERIFY(QFileInfo(s.mydocs).isFile());
    QCOMPARE(m_lines,
             QStringList{QStringLiteral("INFO:root:") + s.mydocs + QStringLiteral(" exist allready")});
}

void TestStartup::uncreatableFolderWarnsAndGoesOn() {
    // A "home" that is a plain file: nothing can be created beneath it, not even by root.
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/not-a-folder");
    QFile file(home);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    AppState s;
    startup::prepareDocumentsFolder(s, home);
    QCOMPARE(s.mydocs, home + QStringLiteral("/orbisk"));
    QVERIFY(!QFileInfo::exists(s.mydocs));
    QCOMPARE(m_lines.size(), 1);
    // Only the start is compared, so the message may go on with more detail.
    QVERIFY2(m_lines.first().startsWith(QStringLiteral("WARNING:root:") + s.mydocs +
                                        QStringLiteral(" could not be created")),
             qPrintable(m_lines.first()));
}

void TestStartup::openGlLeftUnloaded_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("not set: none") << false << QByteArray() << QByteArray("none");
    QTest::newRow("the user's choice stands") << true << QByteArray("glx") << QByteArray("glx");
    // qgetenv gives an empty array both for an unset and for an empty variable, so `set` must tell
    // the two apart.
    QTest::newRow("set empty: left so") << true << QByteArray() << QByteArray();
}

void TestStartup::openGlLeftUnloaded() {
    QFETCH(bool, set);
    QFETCH(QByteArray, given);
    QFETCH(QByteArray, expected);
    const char *name = "QT_XCB_GL_INTEGRATION";
    const bool wasSet = qEnvironmentVariableIsSet(name);
    const QByteArray was = qgetenv(name);
    if (set)
        qputenv(name, given);
    else
        qunsetenv(name);
    const bool told = startup::leaveOpenGlUnloaded();
    const bool nowSet = qEnvironmentVariableIsSet(name);
    const QByteArray now = qgetenv(name);
    // True is expected just when the variable was unset, so a value the user gave is not taken
    // back here.
    if (told)
        startup::forgetOpenGlChoice();
    // Taken back, the environment is as the user left it.
    const bool afterSet = qEnvironmentVariableIsSet(name);
    const QByteArray after = qgetenv(name);
    if (wasSet)
        qputenv(name, was);
    else
        qunsetenv(name);
    // The checks wait until the environment is restored: a failing one returns from the function
    // and would leave the variable changed for what runs next.
    QCOMPARE(told, !set);
    QVERIFY(nowSet);
    QCOMPARE(now, expected);
    QCOMPARE(afterSet, set);
    QCOMPARE(after, set ? given : QByteArray());
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
