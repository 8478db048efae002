/*
 * Checks how text becomes file bytes, and how those bytes reach a path, a group of paths or an
 * open descriptor. A regular file must end up either fully replaced or untouched, with nothing
 * extra in its folder. Links are followed and stay links, while devices and named pipes receive
 * the bytes in place and keep their type. Each test that touches the disk works in its own
 * temporary folder and mostly ends by listing it, which is how leftovers are noticed. Cases that
 * need root, /proc or a special file system are skipped where those cannot be had.
 */
#include "base/textfile.h"

#include "fullfilesystem.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// File bytes of saved texts and the all-or-nothing writer.
class TestTextFile : public QObject {
    Q_OBJECT
  private slots:
    void latin1WithReferences_data();
    void latin1WithReferences();
    void lineEnds();
    void xmlBytes();
    void writesAndReplaces();
    void failureLeavesNothingBehind();
    void severalFilesAreAllOrNothing();
    void fullFileSystemKeepsTheOldFile();
    void symbolicLinkStaysALink();
    void symbolicLinkLoopIsRefused();
    void deviceIsWrittenInPlace_data();
    void deviceIsWrittenInPlace();
    void namedPipeReaderGetsTheBytes();
    void namedPipeWithoutReaderIsRefused();
    void goneReaderIsAFailureNotASignal();
    void linkToAnUnnamedPipe();
    void sameTarget_data();
    void sameTarget();
};

namespace {

// The marker text keeps a missing file apart from an empty one, which matters where an empty file
// is the expected result.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// lstat looks at the entry itself and does not follow links, so this turns false if the pipe was
// replaced by a regular file or by a link.
bool isFifo(const QString &path) {
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

bool isCharDevice(const QString &path) {
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

// System is needed to list pipes, devices and links without a target; Hidden shows leftover dot
// files. Sorting by name gives a fixed order to compare with.
QStringList entries(const QString &dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

} // namespace

// Code points up to 255 become one byte, and higher ones a decimal character reference. Markup
// passes through unescaped, as the first row shows.
void TestTextFile::latin1WithReferences_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "<a b=\"1\"/>" << QByteArray("<a b=\"1\"/>");
    QTest::newRow("degree sign is one byte")
        << QString::fromUtf8("8.5° 47.3°") << QByteArray("8.5\xB0 47.3\xB0");
    // The literal is split because a hex escape takes in all hex digits that follow: "b" and "e"
    // would otherwise become part of it.
    QTest::newRow("umlaut") << QString::fromUtf8("Überflug")
                            << QByteArray("\xDC"
                                          "berflug");
    // U+6771 is 26481 and U+4EAC is 20140 in decimal.
    QTest::newRow("cjk") << QString::fromUtf8("東京") << QByteArray("&#26481;&#20140;");
    // The two halves D83D and DE00 join to 0x10000 + 0x3D * 1024 + 0x200 = 128512. Converting each
    // half by itself would give two invalid references.
    QTest::newRow("surrogate pair is one code point")
        << QString::fromUtf8("a😀b") << QByteArray("a&#128512;b");
    // Half a pair has no code point, so the replacement character U+FFFD, 65533, stands in and the
    // text after it is kept.
    QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) + QStringLiteral("x")
                                    << QByteArray("&#65533;x");
    QTest::newRow("euro") << QString::fromUtf8("5€") << QByteArray("5&#8364;");
}

void TestTextFile::latin1WithReferences() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(textfile::latin1WithReferences(text), bytes);
}

void TestTextFile::lineEnds() {
    const QString text = QStringLiteral("a\nb\n\nc");
    QCOMPARE(textfile::withLineEnds(text, textfile::LineEnds::LF), text);
    // Each line feed is converted separately, so the blank line becomes two CRLF pairs in a row.
    QCOMPARE(textfile::withLineEnds(text, textfile::LineEnds::CRLF), QStringLiteral("a\r\nb\r\n\r\nc"));
#if defined(Q_OS_WIN)
    QCOMPARE(textfile::platformLineEnds(), textfile::LineEnds::CRLF);
#else
    QCOMPARE(textfile::platformLineEnds(), textfile::LineEnds::LF);
#endif
}

void TestTextFile::xmlBytes() {
    const QString xml = QString::fromUtf8("<gps>東 1°</gps>\n");
    // Line ends and encoding are both applied in one call: the CJK character becomes a reference,
    // the degree sign one byte, and the line feed a CRLF.
    QCOMPARE(textfile::xmlFileBytes(xml, textfile::LineEnds::CRLF),
             QByteArray("<gps>&#26481; 1\xB0</gps>\r\n"));
    QCOMPARE(textfile::plainFileBytes(QStringLiteral("0;30\n"), textfile::LineEnds::CRLF),
             QByteArray("0;30\r\n"));
    QCOMPARE(textfile::plainFileBytes(QStringLiteral("0;30\n"), textfile::LineEnds::LF),
             QByteArray("0;30\n"));
}

void TestTextFile::writesAndReplaces() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plan.xml"));
    QString error;
    QVERIFY(textfile::writeFile(path, "first", &error));
    QCOMPARE(readAll(path), QByteArray("first"));
    QVERIFY(textfile::writeFile(path, "second, longer", &error));
    QCOMPARE(readAll(path), QByteArray("second, longer"));
    // Empty content is a valid write: the file stays and loses its old bytes.
    QVERIFY(textfile::writeFile(path, QByteArray(), &error));
    QCOMPARE(readAll(path), QByteArray());
    // Hidden files are listed too, so a temporary file left by any of the three writes would show
    // up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.xml")});
}

void TestTextFile::failureLeavesNothingBehind() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("missing/plan.xml"));
    QString error;
    QVERIFY(!textfile::writeFile(path, "x", &error));
    // The message must name the path, so that the user can tell which file failed.
    QVERIFY2(error.contains(QStringLiteral("missing/plan.xml")), qPrintable(error));
    QVERIFY(!QFile::exists(path));

    // A folder where the file should go.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    // Without clearing, the message of the first failure would satisfy the check on the second.
    error.clear();
    QVERIFY(!textfile::writeFile(dir.filePath(QStringLiteral("taken")), "x", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken"))).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestTextFile::severalFilesAreAllOrNothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("plan.xml"));
    QString error;
    QVERIFY(textfile::writeFile(good, "old", &error));
    // The file that can be written comes first and the impossible one second. Replacing files one
    // by one as they are reached would already have changed plan.xml when the second fails.
    QVERIFY(
        !textfile::writeFiles({{good, "new"}, {dir.filePath(QStringLiteral("no/plan.csv")), "csv"}}, &error));
    QCOMPARE(readAll(good), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.xml")});

    QVERIFY(textfile::writeFiles({{good, "new"}, {dir.filePath(QStringLiteral("plan.csv")), "csv"}}, &error));
    QCOMPARE(readAll(good), QByteArray("new"));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("plan.csv"))), QByteArray("csv"));
}

void TestTextFile::fullFileSystemKeepsTheOldFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The old plan is put there beforehand, so that there is something to lose when the write runs
    // out of space.
    FullFileSystem full(dir.path(), {{QStringLiteral("plan.xml"), "old plan\n"}});
    if (!full.available())
        QSKIP(qPrintable(full.why()));
    const QString path = full.filePath(QStringLiteral("plan.xml"));
    // Far less than Qt's write buffer: the failure shows only when the buffer is flushed.
    QString error;
    QVERIFY(!textfile::writeFile(path, "<plan/>\n", &error));
    QVERIFY2(error.contains(QStringLiteral("No space left on device")), qPrintable(error));
    QVERIFY2(error.contains(path), qPrintable(error));
    QCOMPARE(readAll(path), QByteArray("old plan\n"));
    QCOMPARE(full.entries(), QStringList{QStringLiteral("plan.xml")});

    // A new file, too, is not left behind empty.
    QVERIFY(!textfile::writeFile(full.filePath(QStringLiteral("plan.csv")), "0;30\n", &error));
    QCOMPARE(full.entries(), QStringList{QStringLiteral("plan.xml")});
}

void TestTextFile::symbolicLinkStaysALink() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString real = dir.filePath(QStringLiteral("real.xml"));
    const QString link = dir.filePath(QStringLiteral("plan.xml"));
    QVERIFY(textfile::writeFile(real, "old", nullptr));
    QVERIFY(QFile::link(QStringLiteral("real.xml"), link)); // relative, as people make them
    QString error;
    QVERIFY2(textfile::writeFile(link, "new", &error), qPrintable(error));
    // Renaming a finished file over the link's own name would turn the link into a regular file
    // and leave real.xml old.
    QVERIFY(QFileInfo(link).isSymbolicLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), real);
    QCOMPARE(readAll(real), QByteArray("new"));

    // A link to a link, and a link to a file still to be made.
    const QString second = dir.filePath(QStringLiteral("second.xml"));
    QVERIFY(QFile::link(QStringLiteral("plan.xml"), second));
    QVERIFY(textfile::writeFile(second, "newer", &error));
    QCOMPARE(readAll(real), QByteArray("newer"));
    // next.csv points to a name that does not exist yet. The write must create made.csv and leave
    // next.csv a link.
    const QString dangling = dir.filePath(QStringLiteral("next.csv"));
    QVERIFY(QFile::link(QStringLiteral("made.csv"), dangling));
    QVERIFY(textfile::writeFile(dangling, "0;30", &error));
    QVERIFY(QFileInfo(dangling).isSymbolicLink());
    QCOMPARE(readAll(dir.filePath(QStringLiteral("made.csv"))), QByteArray("0;30"));
    // Three links and two real files, with no temporary file among them.
    QCOMPARE(entries(dir.path()),
             QStringList({"made.csv", "next.csv", "plan.xml", "real.xml", "second.xml"}));
}

void TestTextFile::symbolicLinkLoopIsRefused() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // "a" points to "b" and "b" back to "a", so following them never reaches a file. The writer
    // has to give up with an error and must not replace either link.
    QVERIFY(QFile::link(QStringLiteral("b"), dir.filePath(QStringLiteral("a"))));
    QVERIFY(QFile::link(QStringLiteral("a"), dir.filePath(QStringLiteral("b"))));
    QString error;
    QVERIFY(!textfile::writeFile(dir.filePath(QStringLiteral("a")), "x", &error));
    QVERIFY2(error.contains(QStringLiteral("symbolic links")), qPrintable(error));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("a"))).isSymbolicLink());
    QCOMPARE(entries(dir.path()), QStringList({"a", "b"}));
}

// On Linux, major 1 with minor 3 is the null device, which accepts everything, and minor 7 the
// full device, which opens normally but fails each write for lack of space.
void TestTextFile::deviceIsWrittenInPlace_data() {
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("failure"); // empty: written
    QTest::newRow("null device") << 3 << QString();
    QTest::newRow("full device") << 7 << QStringLiteral("No space left on device");
}

void TestTextFile::deviceIsWrittenInPlace() {
    QFETCH(int, minor);
    QFETCH(QString, failure);
    // A node of our own: replacing the system's /dev/null by mistake would harm every program.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString node = dir.filePath(QStringLiteral("device"));
    if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, unsigned(minor))) != 0)
        QSKIP("making a device node needs root");
    QString error;
    // Success is expected exactly when the row gives no failure text.
    QCOMPARE(textfile::writeFile(node, "<plan/>\n", &error), failure.isEmpty());
    QVERIFY2(error.contains(failure), qPrintable(error));
    // Replacing by rename would have left a regular file under this name.
    QVERIFY(isCharDevice(node));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("device")});
}

void TestTextFile::namedPipeReaderGetsTheBytes() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("plan.xml"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The reader must be open before the write, or the pipe would be refused. O_NONBLOCK lets this
    // open return at once although no writer exists yet; a blocking one would hang the test.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    // 800 bytes fit into the pipe's buffer, so the write can finish before this same thread starts
    // to read.
    const QByteArray plan = QByteArray("<pict/>\n").repeated(100);
    QString error;
    const bool written = textfile::writeFile(pipe, plan, &error);
    // Ten bytes more than expected, so that surplus output would be noticed.
    QByteArray got(plan.size() + 10, '\0');
    const ssize_t n = ::read(reader, got.data(), size_t(got.size()));
    ::close(reader);
    // Checked only after the reader is closed, because a failing QVERIFY returns from the function
    // and would leave the descriptor open.
    QVERIFY2(written, qPrintable(error));
    QCOMPARE(got.left(int(n)), plan);
    QVERIFY(isFifo(pipe));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("plan.xml")});
}

// A plain blocking open for writing would wait here until some reader came. The writer must report
// an error instead, and the other file of the group, although writable, must not appear.
void TestTextFile::namedPipeWithoutReaderIsRefused() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("plan.xml"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString error;
    QVERIFY(!textfile::writeFiles({{dir.filePath(QStringLiteral("plan.csv")), "0;30\n"}, {pipe, "<plan/>\n"}},
                                  &error));
    QVERIFY2(error.contains(QStringLiteral("no program is reading")), qPrintable(error));
    QVERIFY2(error.contains(pipe), qPrintable(error));
    QVERIFY(isFifo(pipe));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("plan.xml")});
}

// The read end is closed first, so the write has nobody to go to. The message is the bare system
// text without a path, as a descriptor has no name to report.
void TestTextFile::goneReaderIsAFailureNotASignal() {
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    ::close(ends[0]);
    QString error;
    // Without care, SIGPIPE would end this test program here.
    QVERIFY(!textfile::writeDescriptor(ends[1], "<plan/>\n", &error));
    ::close(ends[1]);
    QCOMPARE(error, QStringLiteral("Broken pipe"));
}

void TestTextFile::linkToAnUnnamedPipe() {
    // What /dev/stdout is when the output goes into a pipe: a link to "pipe:[1234]", no path.
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    // The link can be opened, but its target text names nothing in the file system. A writer that
    // resolves links by their text would look for a file called "pipe:[...]".
    const QString link = QStringLiteral("/proc/self/fd/%1").arg(ends[1]);
    // Both ends are closed before the skip, since QSKIP returns from the function.
    if (!QFileInfo(link).isSymbolicLink()) {
        ::close(ends[0]);
        ::close(ends[1]);
        QSKIP("this system has no /proc/self/fd");
    }
    QString error;
    const bool written = textfile::writeFile(link, "<plan/>\n", &error);
    ::close(ends[1]);
    // The write end is already closed at this point, so if nothing was written the read reports
    // the end of the data instead of waiting for it.
    QByteArray got(100, '\0');
    const ssize_t n = ::read(ends[0], got.data(), size_t(got.size()));
    ::close(ends[0]);
    QVERIFY2(written, qPrintable(error));
    QCOMPARE(got.left(int(n)), QByteArray("<plan/>\n"));
}

void TestTextFile::sameTarget_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("same name") << "out"
                               << "out" << true;
    QTest::newRow("dot folder") << "out"
                                << "./out" << true;
    QTest::newRow("up and down") << "sub/../out"
                                 << "out" << true;
    // The "@" stands for the temporary folder, whose path is not known until the test runs.
    QTest::newRow("absolute and relative") << "@/out"
                                           << "out" << true;
    QTest::newRow("other name") << "out.xml"
                                << "out.csv" << false;
    QTest::newRow("link to the file") << "link"
                                      << "out" << true;
    // Neither name leads to an existing file, so the link has to be resolved without its target
    // being there.
    QTest::newRow("link to a file yet to be made") << "ahead"
                                                   << "later.csv" << true;
    // "here" is a link to the folder itself, so links in the middle of a path count as well.
    QTest::newRow("through a linked folder") << "here/out"
                                             << "out" << true;
    // The folder does not exist, yet the two spellings must still be reduced to the same path.
    QTest::newRow("missing folder") << "gone/./out"
                                    << "gone/out" << true;
    QTest::newRow("missing folders differ") << "gone/out"
                                            << "went/out" << false;
}

void TestTextFile::sameTarget() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(textfile::writeFile(dir.filePath(QStringLiteral("out")), "x", nullptr));
    QVERIFY(QFile::link(QStringLiteral("out"), dir.filePath(QStringLiteral("link"))));
    QVERIFY(QFile::link(QStringLiteral("later.csv"), dir.filePath(QStringLiteral("ahead"))));
    QVERIFY(QFile::link(QStringLiteral("."), dir.filePath(QStringLiteral("here"))));
    // Relative names are resolved against the current folder, which belongs to the whole process
    // and so must be put back.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    a.replace(QLatin1Char('@'), dir.path());
    const bool result = textfile::sameTarget(a, b);
    // Restored before the comparison: a failing QCOMPARE returns at once and would leave later
    // tests in a folder that is about to be deleted.
    QDir::setCurrent(previous);
    QCOMPARE(result, same);
}

// No application object is created, so the functions under test have to work without one.
QTEST_APPLESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
