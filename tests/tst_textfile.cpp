#include "plans/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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
};

namespace {

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

void TestTextFile::latin1WithReferences_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "<a b=\"1\"/>" << QByteArray("<a b=\"1\"/>");
    QTest::newRow("degree sign is one byte")
        << QString::fromUtf8("8.5° 47.3°") << QByteArray("8.5\xB0 47.3\xB0");
    QTest::newRow("umlaut") << QString::fromUtf8("Überflug")
                            << QByteArray("\xDC"
                                          "berflug");
    QTest::newRow("cjk") << QString::fromUtf8("東京") << QByteArray("&#26481;&#20140;");
    QTest::newRow("surrogate pair is one code point")
        << QString::fromUtf8("a😀b") << QByteArray("a&#128512;b");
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
    QCOMPARE(textfile::withLineEnds(text, textfile::LineEnds::CRLF), QStringLiteral("a\r\nb\r\n\r\nc"));
#if defined(Q_OS_WIN)
    QCOMPARE(textfile::platformLineEnds(), textfile::LineEnds::CRLF);
#else
    QCOMPARE(textfile::platformLineEnds(), textfile::LineEnds::LF);
#endif
}

void TestTextFile::xmlBytes() {
    const QString xml = QString::fromUtf8("<gps>東 1°</gps>\n");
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
    QVERIFY(textfile::writeFile(path, QByteArray(), &error));
    QCOMPARE(readAll(path), QByteArray());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.xml")});
}

void TestTextFile::failureLeavesNothingBehind() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("missing/plan.xml"));
    QString error;
    QVERIFY(!textfile::writeFile(path, "x", &error));
    QVERIFY2(error.contains(QStringLiteral("missing/plan.xml")), qPrintable(error));
    QVERIFY(!QFile::exists(path));

    // A folder where the file should go.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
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
    QVERIFY(
        !textfile::writeFiles({{good, "new"}, {dir.filePath(QStringLiteral("no/plan.csv")), "csv"}}, &error));
    QCOMPARE(readAll(good), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.xml")});

    QVERIFY(textfile::writeFiles({{good, "new"}, {dir.filePath(QStringLiteral("plan.csv")), "csv"}}, &error));
    QCOMPARE(readAll(good), QByteArray("new"));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("plan.csv"))), QByteArray("csv"));
}

QTEST_APPLESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
