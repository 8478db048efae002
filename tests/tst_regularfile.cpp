/*
 * Tests openRegularFile() against real entries in a temporary directory: ordinary files must open
 * and read back, while folders, missing names and, on Unix, pipes and dangling links must be
 * turned down with a given reason. The data rows name a kind of entry, makeEntry() creates it, and
 * the test compares the outcome with the row. On Unix the open runs beside a watchdog thread, so
 * an open that blocks on a pipe becomes a failed check rather than a stalled run. The entries stay
 * in the one directory between rows, so their names must differ.
 */
#include "base/regularfile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

class TestRegularFile : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this slot first and skips the tests when it fails, so makeEntry() can count on
    // the directory.
    void initTestCase();
    void opensOnlyRegularFiles_data();
    void opensOnlyRegularFiles();
    void optionalArguments();

  private:
    // Makes the entry `name` of the kind asked for and answers its path ("" when it failed).
    QString makeEntry(const QString &kind, const QString &name);
    QTemporaryDir m_dir;
};

namespace {

const QByteArray content("orbisk\n");

// The wording of an error depends on the platform and locale, so the expected text is asked of the
// system at run time.
QString systemWords(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

#ifdef Q_OS_UNIX
// Runs `call` while a watchdog stands ready to open the named pipe's write end after a few
// seconds: a reader blocked in open() then gets end of file instead of hanging the test run.
// Answers whether the watchdog had to step in.
template <typename Call> bool withPipeWatchdog(const QString &pipe, Call call) {
    const QByteArray name = QFile::encodeName(pipe);
    std::atomic<bool> done{false};
    std::atomic<bool> released{false};
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done) {
            if (std::chrono::steady_clock::now() >= deadline) {
                // With O_NONBLOCK this open fails at once on a pipe that has no reader, so the
                // loop keeps trying until a reader is there or the call has ended. Without O_CREAT
                // a missing path stays missing, which matters because the rows for other kinds of
                // entry run through here too.
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    released = true;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    call();
    // This must come before join(): the watchdog's loop ends on nothing else. The flags and the
    // name are captured by reference, and the join keeps them alive until the thread is through.
    done = true;
    watchdog.join();
    return released;
}
#endif

} // namespace

void TestRegularFile::initTestCase() {
    QVERIFY(m_dir.isValid());
}

QString TestRegularFile::makeEntry(const QString &kind, const QString &name) {
    const QString path = m_dir.filePath(name);
    if (kind == QLatin1String("file") || kind == QLatin1String("empty")) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) ||
            (kind == QLatin1String("file") && f.write(content) != content.size()))
            return QString();
    } else if (kind == QLatin1String("folder")) {
        if (!QDir(m_dir.path()).mkdir(name))
            return QString();
#ifdef Q_OS_UNIX
    } else if (kind == QLatin1String("pipe")) {
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            return QString();
    } else if (kind == QLatin1String("link")) {
        if (makeEntry(QStringLiteral("file"), name + QLatin1String(".target")).isEmpty() ||
            !QFile::link(path + QLatin1String(".target"), path))
            return QString();
    } else if (kind == QLatin1String("dangling")) {
        // The target is never created, so the link itself exists but opening through it reports
        // ENOENT.
        if (!QFile::link(path + QLatin1String(".gone"), path))
            return QString();
#endif
    } else if (kind != QLatin1String("missing")) {
        // An unknown kind answers like a failed creation; "missing" falls through to the path with
        // nothing made there.
        return QString();
    }
    return path;
}

void TestRegularFile::opensOnlyRegularFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QByteArray>("reads");
    QTest::addColumn<QString>("problem");

    const QString notRegular = QStringLiteral("not a regular file");
    QTest::newRow("regular file") << QStringLiteral("file") << true << content << QString();
    QTest::newRow("empty regular file") << QStringLiteral("empty") << true << QByteArray() << QString();
    QTest::newRow("folder") << QStringLiteral("folder") << false << QByteArray() << notRegular;
#ifdef Q_OS_UNIX
    QTest::newRow("missing file") << QStringLiteral("missing") << false << QByteArray()
                                  << systemWords(ENOENT);
    QTest::newRow("link to a regular file") << QStringLiteral("link") << true << content << QString();
    QTest::newRow("link that leads to no file")
        << QStringLiteral("dangling") << false << QByteArray() << systemWords(ENOENT);
    // Nobody writes to it: an ordinary open would wait for a writer for ever.
    QTest::newRow("named pipe without a writer")
        << QStringLiteral("pipe") << false << QByteArray() << notRegular;
#else
    QTest::newRow("missing file") << QStringLiteral("missing") << false << QByteArray()
                                  << QStringLiteral("not found");
#endif
}

void TestRegularFile::opensOnlyRegularFiles() {
    QFETCH(QString, kind);
    QFETCH(bool, opens);
    QFETCH(QByteArray, reads);
    QFETCH(QString, problem);

    const QString path = makeEntry(kind, QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(!path.isEmpty());
    QFile file;
    // A marker rather than an empty text: it shows below that a successful open leaves the reason
    // unwritten.
    QString why = QStringLiteral("untouched");
    bool opened = false;
    auto open = [&] { opened = openRegularFile(path, file, QIODevice::ReadOnly, &why); };
#ifdef Q_OS_UNIX
    QVERIFY2(!withPipeWatchdog(path, open), "the open waited for a writer");
#else
    open();
#endif
    QCOMPARE(opened, opens);
    QCOMPARE(file.isOpen(), opens);
    if (!opens) {
        QCOMPARE(why, problem);
        return;
    }
    QCOMPARE(why, QStringLiteral("untouched")); // nothing to tell
#ifdef Q_OS_UNIX
    // Not waiting was for the open only: reads of the file wait as usual.
    QCOMPARE(::fcntl(file.handle(), F_GETFL) & O_NONBLOCK, 0);
#endif
    QCOMPARE(file.readAll(), reads);
}

void TestRegularFile::optionalArguments() {
    QFile file;
    QVERIFY(!openRegularFile(m_dir.filePath(QStringLiteral("not-there")), file));
    QVERIFY(!file.isOpen());
    const QString path = makeEntry(QStringLiteral("file"), QStringLiteral("unbuffered"));
    // The same QFile serves again after the failed open. Unbuffered alone holds no read flag, so
    // the ReadOnly check below shows that the function adds it.
    QVERIFY(openRegularFile(path, file, QIODevice::Unbuffered));
    QVERIFY(file.openMode() & QIODevice::Unbuffered);
    QVERIFY(file.openMode() & QIODevice::ReadOnly);
    QCOMPARE(file.readAll(), content);
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
