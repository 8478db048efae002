#include "preview/panoloader.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Background pictures made at test time. Large ones are one-bit PNGs so that they stay small.
class TestPanoLoader : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void sizeRules_data();
    void sizeRules();
    void refusedFromHeaderWithoutDecoding();
    void headerFineButPixelsBroken();
    void notAPicture();
    void missingFile();
    void extensionPlaysNoPart();

  private:
    QString makePicture(int width, int height, const QString &name);
    QTemporaryDir m_dir;
};

using Status = PanoLoadResult::Status;
Q_DECLARE_METATYPE(PanoLoadResult::Status)

namespace {

// A BMP whose header names a size but that holds no pixel data at all.
QByteArray bmpHeaderOnly(qint32 width, qint32 height) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 rowBytes = ((quint32(width) * 3 + 3) / 4) * 4;
    out.writeRawData("BM", 2);
    out << quint32(54 + rowBytes * quint32(height)) << quint16(0) << quint16(0) << quint32(54);
    out << quint32(40) << width << height << quint16(1) << quint16(24) << quint32(0)
        << quint32(rowBytes * quint32(height)) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

void TestPanoLoader::initTestCase() {
    QVERIFY(m_dir.isValid());
}

QString TestPanoLoader::makePicture(int width, int height, const QString &name) {
    QImage image(width, height, QImage::Format_Mono);
    image.fill(1);
    const QString path = m_dir.filePath(name);
    if (!image.save(path, "PNG"))
        return QString();
    return path;
}

void TestPanoLoader::sizeRules_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("text");
    const QString tooBig = QStringLiteral("Picture is to big! <p> maximum size is 7500x3750 </p>");
    const QString ratio = QStringLiteral("Picture ratio is not 2:1 <p> this is not a panorama </p>");
    QTest::newRow("7500x3750 is the largest taken") << 7500 << 3750 << Status::Accepted << QString();
    QTest::newRow("7501x3750 is too wide") << 7501 << 3750 << Status::TooBig << tooBig;
    QTest::newRow("4000x2001 is not 2:1") << 4000 << 2001 << Status::NotTwoToOne << ratio;
    QTest::newRow("7500x3751 is not 2:1") << 7500 << 3751 << Status::NotTwoToOne << ratio;
    QTest::newRow("8000x1000: width tested first") << 8000 << 1000 << Status::TooBig << tooBig;
    QTest::newRow("2x1 is taken") << 2 << 1 << Status::Accepted << QString();
}

void TestPanoLoader::sizeRules() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(Status, status);
    QFETCH(QString, text);
    const QString path = makePicture(width, height, QStringLiteral("pano-%1x%2.png").arg(width).arg(height));
    QVERIFY(!path.isEmpty());

    const PanoLoadResult r = loadPano(path);
    QCOMPARE(r.status, status);
    QCOMPARE(r.text, text);
    if (status == Status::Accepted) {
        QVERIFY(r.accepted());
        QVERIFY(r.title.isEmpty());
        QCOMPARE(r.image.size(), QSize(width, height));
    } else {
        QCOMPARE(r.title, QStringLiteral("Warning"));
        QVERIFY(r.image.isNull());
    }
}

void TestPanoLoader::refusedFromHeaderWithoutDecoding() {
    // Were it decoded, this file would fail to read; the header alone gets it the size warning.
    const QString path = m_dir.filePath(QStringLiteral("header-only-huge.bmp"));
    writeFile(path, bmpHeaderOnly(8000, 4000));
    const PanoLoadResult r = loadPano(path);
    QCOMPARE(r.status, Status::TooBig);
}

void TestPanoLoader::headerFineButPixelsBroken() {
    const QString path = m_dir.filePath(QStringLiteral("header-only-2to1.bmp"));
    writeFile(path, bmpHeaderOnly(400, 200));
    const PanoLoadResult r = loadPano(path);
    QCOMPARE(r.status, Status::Unreadable);
    QCOMPARE(r.title, QStringLiteral("Warning"));
    QVERIFY(!r.text.isEmpty());
    QVERIFY(r.image.isNull());
}

void TestPanoLoader::notAPicture() {
    const QString path = m_dir.filePath(QStringLiteral("not-a-picture.jpg"));
    writeFile(path, QByteArray("this is no picture at all\n").repeated(20));
    const PanoLoadResult r = loadPano(path);
    QCOMPARE(r.status, Status::Unreadable);
    QCOMPARE(r.title, QStringLiteral("Warning"));
    QVERIFY(r.image.isNull());
}

void TestPanoLoader::missingFile() {
    QCOMPARE(loadPano(m_dir.filePath(QStringLiteral("missing.jpg"))).status, Status::Unreadable);
}

void TestPanoLoader::extensionPlaysNoPart() {
    const QString png = makePicture(200, 100, QStringLiteral("png-named.jpg"));
    QVERIFY(!png.isEmpty());
    const PanoLoadResult r = loadPano(png);
    QCOMPARE(r.status, Status::Accepted);
    QCOMPARE(r.image.size(), QSize(200, 100));
}

QTEST_GUILESS_MAIN(TestPanoLoader)
#include "tst_panoloader.moc"
