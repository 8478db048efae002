/*
 * Feeds loadPano() with files made on the spot and checks the status, title, text and image it
 * answers with. Helpers build the files as pictures saved by Qt, BMPs written byte by byte, or
 * plain bytes, and put them in one temporary folder that the tests share. The cases go from the
 * size and ratio rules, through scaling to a given width, to files that are broken, cut short,
 * misnamed or not regular files at all. Refused files must leave the image null, and where the
 * load could block on a named pipe, a second thread keeps the run from hanging.
 */
#include "render/panoloader.h"

#include <QDataStream>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Background pictures made at test time. Large ones are one-bit PNGs so that they stay small.
class TestPanoLoader : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this once before the other slots, and a failure here stops them from running.
    void initTestCase();
    void sizeRules_data();
    void sizeRules();
    void refusedFromHeaderWithoutDecoding();
    void widePicturesFitTheWidth_data();
    void widePicturesFitTheWidth();
    void headerFineButPixelsBroken();
    void notAPicture();
    void missingFile();
    void extensionPlaysNoPart();
    void onlyRegularFilesAreOpened_data();
    void onlyRegularFilesAreOpened();
    void rasterFormatsByContent_data();
    void rasterFormatsByContent();
    void otherFormatsRefused_data();
    void otherFormatsRefused();
    void cutOffPicturesRefused_data();
    void cutOffPicturesRefused();
    void bmpRowOrder_data();
    void bmpRowOrder();

  private:
    QString makePicture(int width, int height, const QString &name);
    // Shared by the tests and removed with its contents at the end. Files stay from row to row, so
    // a name used twice must be one that can be overwritten, or be checked or removed first.
    QTemporaryDir m_dir;
};

using Status = PanoLoadResult::Status;
// Lets QVariant hold the status, which the data tables need for a column of that type. It has to
// stand outside any namespace.
Q_DECLARE_METATYPE(PanoLoadResult::Status)

namespace {

// A BMP whose header names a size but that holds no pixel data at all.
QByteArray bmpHeaderOnly(qint32 width, qint32 height) {
    // The result is 54 bytes long: a file header of 14 and an info header of 40. The sizes written
    // into it still count the pixel rows that do not follow.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // BMP rows are padded to a multiple of four bytes: a width of 3 takes 9 bytes and is stored as
    // 12, while 400 takes 1200 and needs no padding.
    const quint32 rowBytes = ((quint32(width) * 3 + 3) / 4) * 4;
    out.writeRawData("BM", 2);
    out << quint32(54 + rowBytes * quint32(height)) << quint16(0) << quint16(0) << quint32(54);
    out << quint32(40) << width << height << quint16(1) << quint16(24) << quint32(0)
        << quint32(rowBytes * quint32(height)) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    return bytes;
}

// A 24-bit BMP of `image`, its rows written from the bottom up (positive height) or, as some
// programs write them, from the top down (negative height).
QByteArray bmp(const QImage &image, bool topDown) {
    const qint32 width = image.width();
    const qint32 height = image.height();
    const quint32 rowBytes = ((quint32(width) * 3 + 3) / 4) * 4;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, and BMP fields are little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(54 + rowBytes * quint32(height)) << quint16(0) << quint16(0) << quint32(54);
    // Only the sign of the height tells a reader which way the rows run; the sizes are worked out
    // from the positive value in both cases.
    out << quint32(40) << width << (topDown ? -height : height) << quint16(1) << quint16(24) << quint32(0)
        << quint32(rowBytes * quint32(height)) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    for (int i = 0; i < height; ++i) {
        // Going bottom-up in a picture 200 rows high, the first row written is y = 199 and the
        // last is y = 0.
        const int y = topDown ? i : height - 1 - i;
        // The row starts out as zeros at its padded length, so the padding bytes need no step of
        // their own.
        QByteArray row(int(rowBytes), '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb c = image.pixel(x, y);
            // A 24-bit BMP stores blue first, then green, then red.
            row[3 * x] = char(qBlue(c));
            row[3 * x + 1] = char(qGreen(c));
            row[3 * x + 2] = char(qRed(c));
        }
        out.writeRawData(row.constData(), row.size());
    }
    return bytes;
}

// QVERIFY returns from this helper only. A file that cannot be opened marks the test as failed,
// but the calling test carries on.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A picture of noise, so that its compressed data are large enough to cut in the middle.
QImage noisePicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed makes the same picture on every call, so a failure can be repeated.
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The unsigned product wraps at 32 bits, as this kind of generator needs. The shift by
            // 8 then leaves 24 bits, one byte for each colour.
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y, seed >> 8);
        }
    return image;
}

// Encodes in memory, so that callers can cut the bytes before they reach a file. An empty array
// means that Qt could not write the format.
QByteArray encoded(const QImage &image, const QByteArray &format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

// Runs `call` while a watchdog stands ready to open the named pipe's write end after a few
// seconds: a reader blocked in open() then gets end of file instead of hanging the test run.
// Answers whether the watchdog had to step in.
template <typename Call> bool withPipeWatchdog(const QString &pipe, Call call) {
    // The thread uses this name and the two flags by reference, so they must outlive it; the join
    // before the return sees to that.
    const QByteArray name = QFile::encodeName(pipe);
    std::atomic<bool> done{false};
    std::atomic<bool> released{false};
    std::thread watchdog([&] {
        // The steady clock is not moved when the system time is set, so the five seconds are real
        // ones.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done) {
            if (std::chrono::steady_clock::now() >= deadline) {
                // Succeeds only while a reader has the pipe open or waits in open().
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                // Without a reader this open fails at once instead of blocking, and the loop tries
                // again 20 ms later. Closing the descriptor straight away is what gives the reader
                // its end of file.
                if (fd >= 0) {
                    released = true;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    call();
    // Set only after the call has come back. Until then the watchdog keeps trying, so a reader
    // that opens the pipe a second time is let go as well.
    done = true;
    watchdog.join();
    return released;
}

} // namespace

void TestPanoLoader::initTestCase() {
    QVERIFY(m_dir.isValid());
}

// Saves as PNG whatever the name says, which extensionPlaysNoPart() relies on. Answers an empty
// path if saving fails, so callers check for that.
QString TestPanoLoader::makePicture(int width, int height, const QString &name) {
    // At one bit a pixel the largest picture, 7500x3750, takes about 3.5 MB in memory, where 32
    // bits would take 112.5 MB.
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
    // Both texts are compared character for character with the loader's answer, markup included.
    const QString tooBig = QStringLiteral("Picture is to big! <p> maximum size is 7500x3750 </p>");
    const QString ratio = QStringLiteral("Picture ratio is not 2:1 <p> this is not a panorama </p>");
    QTest::newRow("7500x3750 is the largest taken") << 7500 << 3750 << Status::Accepted << QString();
    QTest::newRow("7501x3750 is too wide") << 7501 << 3750 << Status::TooBig << tooBig;
    QTest::newRow("4000x2001 is not 2:1") << 4000 << 2001 << Status::NotTwoToOne << ratio;
    // The width is just within the limit, so the ratio alone decides: twice 3751 is 7502, not
    // 7500.
    QTest::newRow("7500x3751 is not 2:1") << 7500 << 3751 << Status::NotTwoToOne << ratio;
    // This size breaks both rules, and the answer shows which one is reported.
    QTest::newRow("8000x1000: width tested first") << 8000 << 1000 << Status::TooBig << tooBig;
    QTest::newRow("2x1 is taken") << 2 << 1 << Status::Accepted << QString();
}

void TestPanoLoader::sizeRules() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(Status, status);
    QFETCH(QString, text);
    // The size in the name gives each row a file of its own.
    const QString path = makePicture(width, height, QStringLiteral("pano-%1x%2.png").arg(width).arg(height));
    QVERIFY(!path.isEmpty());

    const PanoLoadResult r = loadPano(path);
    QCOMPARE(r.status, status);
    QCOMPARE(r.text, text);
    // The two outcomes exclude each other: an accepted picture comes with its image and no title,
    // a refused one with a title and a null image.
    if (status == Status::Accepted) {
        QVERIFY(r.accepted());
        QVERIFY(r.title.isEmpty());
        QCOMPARE(r.image.size(), QSize(width, height));
    } else {
        QCOMPARE(r.title, QStringLiteral("Warning"));
        QVERIFY(r.image.isNull());
    }
}

void TestPanoLoader::widePicturesFitTheWidth_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("fitWidth");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QSize>("loaded");
    QTest::newRow("a wider JPEG is scaled")
        << QSize(1000, 500) << QByteArray("jpeg") << 400 << Status::Accepted << QSize(400, 200);
    // Half of 401 is no whole number, so the expected width drops to 400 to keep the height at
    // exactly half.
    QTest::newRow("an odd width stays 2:1")
        << QSize(1000, 500) << QByteArray("jpeg") << 401 << Status::Accepted << QSize(400, 200);
    QTest::newRow("a narrower one is as it is")
        << QSize(300, 150) << QByteArray("jpeg") << 400 << Status::Accepted << QSize(300, 150);
    // With a width to fit, 7600 is no longer too big: the picture comes back at 4096x2048.
    QTest::newRow("beyond the limit of 7500")
        << QSize(7600, 3800) << QByteArray("png") << 4096 << Status::Accepted << QSize(4096, 2048);
    // A fitting width of 0 asks for no scaling, and the limit of 7500 applies again.
    QTest::newRow("beyond it without fitting")
        << QSize(7600, 3800) << QByteArray("png") << 0 << Status::TooBig << QSize();
    // Scaling must not hide a wrong ratio: 1000x501 is refused although it is wider than the 400
    // asked for.
    QTest::newRow("not 2:1 all the same")
        << QSize(1000, 501) << QByteArray("jpeg") << 400 << Status::NotTwoToOne << QSize();
}

void TestPanoLoader::widePicturesFitTheWidth() {
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QFETCH(int, fitWidth);
    QFETCH(Status, status);
    QFETCH(QSize, loaded);
    // Red on the left half, blue on the right: the scaled picture keeps them where they were.
    QImage image(size, format == "png" ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    // The PNG case is 7600x3800. One byte a pixel keeps it near 29 MB, and filling whole half rows
    // is much quicker than setting single pixels.
    if (format == "png") {
        image.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
        const int half = size.width() / 2;
        for (int y = 0; y < size.height(); ++y) {
            // The bytes are indexes into the colour table above, 0 for red and 1 for blue.
            std::memset(image.scanLine(y), 0, size_t(half));
            std::memset(image.scanLine(y) + half, 1, size_t(size.width() - half));
        }
    } else {
        image.fill(Qt::red);
        for (int y = 0; y < size.height(); ++y)
            for (int x = size.width() / 2; x < size.width(); ++x)
                image.setPixel(x, y, qRgb(0, 0, 255));
    }
    const QString path = m_dir.filePath(QStringLiteral("wide.") + QString::fromLatin1(format));
    writeFile(path, encoded(image, format));
    const PanoLoadResult r = loadPano(path, fitWidth);
    QCOMPARE(r.status, status);
    // Refused rows carry an empty expected size, so the colour checks below have nothing to work
    // on.
    if (status != Status::Accepted) {
        QVERIFY(r.image.isNull());
        return;
    }
    QCOMPARE(r.image.size(), loaded);
    // The samples lie in the middle of each half, at x = 100 and x = 300 for a width of 400, far
    // from the seam where scaling mixes the colours. The loose limits below leave room for JPEG
    // losses.
    const QColor left = r.image.pixelColor(loaded.width() / 4, loaded.height() / 2);
    const QColor right = r.image.pixelColor(3 * loaded.width() / 4, loaded.height() / 2);
    QVERIFY2(left.red() > 200 && left.blue() < 60, qPrintable(left.name()));
    QVERIFY2(right.blue() > 200 && right.red() < 60, qPrintable(right.name()));
}

void TestPanoLoader::refusedFromHeaderWithoutDecoding() {
    // Were it decoded, this file would fail to read; the header alone gets it the size warning.
    const QString path = m_dir.filePath(QStringLiteral("header-only-huge.bmp"));
    // 8000x4000 is exactly 2:1, so only the size rule can refuse it.
    writeFile(path, bmpHeaderOnly(8000, 4000));
    const PanoLoadResult r = loadPano(path);
    QCOMPARE(r.status, Status::TooBig);
}

void TestPanoLoader::headerFineButPixelsBroken() {
    const QString path = m_dir.filePath(QStringLiteral("header-only-2to1.bmp"));
    // 400x200 passes both size rules, so the load gets as far as the pixels and fails there.
    writeFile(path, bmpHeaderOnly(400, 200));
    const PanoLoadResult r = loadPano(path);
    QCOMPARE(r.status, Status::Unreadable);
    QCOMPARE(r.title, QStringLiteral("Warning"));
    QVERIFY(!r.text.isEmpty());
    QVERIFY(r.image.isNull());
}

void TestPanoLoader::notAPicture() {
    const QString path = m_dir.filePath(QStringLiteral("not-a-picture.jpg"));
    // These 520 bytes of text show that a .jpg name does not make a file a picture.
    writeFile(path, QByteArray("this is no picture at all\n").repeated(20));
    const PanoLoadResult r = loadPano(path);
    QCOMPARE(r.status, Status::Unreadable);
    QCOMPARE(r.title, QStringLiteral("Warning"));
    QVERIFY(r.image.isNull());
}

void TestPanoLoader::missingFile() {
    // A file that is not there gets the same status as one that cannot be decoded.
    QCOMPARE(loadPano(m_dir.filePath(QStringLiteral("missing.jpg"))).status, Status::Unreadable);
}

void TestPanoLoader::extensionPlaysNoPart() {
    const QString png = makePicture(200, 100, QStringLiteral("png-named.jpg"));
    QVERIFY(!png.isEmpty());
    // The file holds PNG data under a .jpg name and has to load by its content.
    const PanoLoadResult r = loadPano(png);
    QCOMPARE(r.status, Status::Accepted);
    QCOMPARE(r.image.size(), QSize(200, 100));
}

void TestPanoLoader::onlyRegularFilesAreOpened_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "pipe";
    QTest::newRow("link to a named pipe") << "pipe link";
    QTest::newRow("folder") << "folder";
    QTest::newRow("character device") << "device";
    // The counterpart to the pipe link: links are not refused as such, what counts is the file
    // they lead to.
    QTest::newRow("link to a picture is followed") << "picture link";
}

void TestPanoLoader::onlyRegularFilesAreOpened() {
    QFETCH(QString, kind);
    const QString pipe = m_dir.filePath(QStringLiteral("pipe.jpg"));
    // mkfifo() fails on a name that exists, and the pipe stays in the shared folder after the
    // first row. It is made for every kind, as the watchdog is always given its path.
    if (!QFileInfo::exists(pipe))
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString picture = makePicture(200, 100, QStringLiteral("linked.png"));
    QVERIFY(!picture.isEmpty());

    QString path;
    if (kind == QLatin1String("pipe")) {
        path = pipe;
    } else if (kind == QLatin1String("pipe link") || kind == QLatin1String("picture link")) {
        path = m_dir.filePath(kind == QLatin1String("pipe link") ? QStringLiteral("pipe-link.jpg")
                                                                 : QStringLiteral("picture-link.jpg"));
        // A link cannot be made over an existing name. Removing takes away the link itself, not
        // the file it points to.
        QFile::remove(path);
        QVERIFY(QFile::link(kind == QLatin1String("pipe link") ? pipe : picture, path));
    } else if (kind == QLatin1String("folder")) {
        path = m_dir.filePath(QStringLiteral("folder.jpg"));
        // mkpath() also succeeds if the folder is already there.
        QVERIFY(QDir().mkpath(path));
    } else {
        // This device gives zeros without end, so reading it to the end would never finish.
        path = QStringLiteral("/dev/zero");
        if (!QFileInfo::exists(path))
            QSKIP("this system has no /dev/zero");
    }

    PanoLoadResult r;
    // The load runs in this thread and leaves its answer in r; the watchdog only touches the pipe.
    const bool hung = withPipeWatchdog(pipe, [&] { r = loadPano(path); });
    QVERIFY2(!hung, "loadPano waited for a writer to the named pipe");
    if (kind == QLatin1String("picture link")) {
        QCOMPARE(r.status, Status::Accepted);
        QCOMPARE(r.image.size(), QSize(200, 100));
    } else {
        QCOMPARE(r.status, Status::Unreadable);
        QCOMPARE(r.title, QStringLiteral("Warning"));
        QCOMPARE(r.text, QStringLiteral("Picture could not be read <p> the background is unchanged </p>"));
    }
}

void TestPanoLoader::rasterFormatsByContent_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("name");
    // The names contradict the contents on purpose, two of them with the extensions of a vector
    // format that otherFormatsRefused() expects to be turned away.
    QTest::newRow("JPEG named .svg") << QByteArray("jpeg") << "jpeg-named.svg";
    QTest::newRow("PNG named .svgz") << QByteArray("png") << "png-named.svgz";
    QTest::newRow("BMP named .png") << QByteArray("bmp") << "bmp-named.png";
    QTest::newRow("TIFF named .jpg") << QByteArray("tiff") << "tiff-named.jpg";
    QTest::newRow("WebP without extension") << QByteArray("webp") << "webp-named";
}

void TestPanoLoader::rasterFormatsByContent() {
    QFETCH(QByteArray, format);
    QFETCH(QString, name);
    // The test needs Qt both to write the format and to read it back. TIFF and WebP come as
    // separate plugins that an installation may lack.
    if (!QImageWriter::supportedImageFormats().contains(format) ||
        !QImageReader::supportedImageFormats().contains(format))
        QSKIP("Qt has no plugin for this format here");
    const QByteArray bytes = encoded(noisePicture(120, 60), format);
    QVERIFY(!bytes.isEmpty());
    const QString path = m_dir.filePath(name);
    writeFile(path, bytes);
    const PanoLoadResult r = loadPano(path);
    QCOMPARE(r.status, Status::Accepted);
    // Only the size is compared, since JPEG does not keep the exact colours of the noise.
    QCOMPARE(r.image.size(), QSize(120, 60));
}

void TestPanoLoader::otherFormatsRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    // Qt SVG would render this one at 200x100, a picture of the right ratio.
    const QByteArray svg = "<?xml version=\"1.0\"?>\n"
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                           "<rect width=\"200\" height=\"100\" fill=\"red\"/></svg>\n";
    // The same bytes go in under two raster names, so neither extension may let them through.
    QTest::newRow("SVG named .jpg") << svg << "vector.jpg";
    QTest::newRow("SVG named .png") << svg << "vector.png";
    // The picture is 4x2 and so has the right ratio; it can only be refused for its format.
    QTest::newRow("XPM, a raster format not taken")
        << QByteArray("/* XPM */\n"
                      "static char *p[] = {\"4 2 1 1\", \"a c #ff0000\",\n"
                      "\"aaaa\", \"aaaa\"};\n")
        << "text-raster.jpg";
    QTest::newRow("file of zeros") << QByteArray(4096, '\0') << "zeros.jpg";
    // With no bytes at all there is no signature to tell a format by.
    QTest::newRow("empty file") << QByteArray() << "empty.jpg";
}

void TestPanoLoader::otherFormatsRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    const QString path = m_dir.filePath(name);
    writeFile(path, bytes);
    const PanoLoadResult r = loadPano(path);
    QCOMPARE(r.status, Status::Unreadable);
    QCOMPARE(r.title, QStringLiteral("Warning"));
    QCOMPARE(r.text, QStringLiteral("Picture could not be read <p> the background is unchanged </p>"));
    QVERIFY(r.image.isNull());
}

void TestPanoLoader::cutOffPicturesRefused_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("progressive");
    QTest::addColumn<double>("kept"); // share of the file's bytes left
    QTest::addColumn<Status>("status");
    // The whole files are the controls: the same noise must load uncut, so that a refusal of the
    // shorter file is due to the missing bytes.
    QTest::newRow("whole progressive JPEG") << QByteArray("jpeg") << true << 1.0 << Status::Accepted;
    QTest::newRow("progressive JPEG, half") << QByteArray("jpeg") << true << 0.5 << Status::Unreadable;
    // A progressive JPEG is refined scan by scan over the whole area, so with 2% missing a decoder
    // can still put out a full-looking picture. It has to be refused all the same.
    QTest::newRow("progressive JPEG, last bytes missing")
        << QByteArray("jpeg") << true << 0.98 << Status::Unreadable;
    QTest::newRow("whole baseline JPEG") << QByteArray("jpeg") << false << 1.0 << Status::Accepted;
    QTest::newRow("baseline JPEG, half") << QByteArray("jpeg") << false << 0.5 << Status::Unreadable;
    QTest::newRow("whole BMP") << QByteArray("bmp") << false << 1.0 << Status::Accepted;
    QTest::newRow("BMP, half") << QByteArray("bmp") << false << 0.5 << Status::Unreadable;
    QTest::newRow("whole PNG") << QByteArray("png") << false << 1.0 << Status::Accepted;
    QTest::newRow("PNG, half") << QByteArray("png") << false << 0.5 << Status::Unreadable;
}

void TestPanoLoader::cutOffPicturesRefused() {
    QFETCH(QByteArray, format);
    QFETCH(bool, progressive);
    QFETCH(double, kept);
    QFETCH(Status, status);
    const QByteArray whole = encoded(noisePicture(400, 200), format, progressive);
    QVERIFY(!whole.isEmpty());
    if (progressive) // the fixture must really be progressive: start of frame 2
        QVERIFY(whole.contains("\xFF\xC2"));
    const QString path = m_dir.filePath(QStringLiteral("cut.") + QString::fromLatin1(format));
    // The share is rounded down to whole bytes; 1.0 keeps the file complete.
    writeFile(path, whole.left(int(whole.size() * kept)));

    const PanoLoadResult r = loadPano(path);
    QCOMPARE(r.status, status);
    if (status == Status::Accepted) {
        QCOMPARE(r.image.size(), QSize(400, 200));
    } else {
        QCOMPARE(r.text, QStringLiteral("Picture could not be read <p> the background is unchanged </p>"));
        QVERIFY(r.image.isNull());
    }
}

void TestPanoLoader::bmpRowOrder_data() {
    QTest::addColumn<bool>("topDown");
    QTest::addColumn<double>("kept"); // share of the file's bytes left
    QTest::addColumn<Status>("status");
    QTest::newRow("bottom-up") << false << 1.0 << Status::Accepted;
    QTest::newRow("top-down") << true << 1.0 << Status::Accepted;
    // Where the rows run upwards, the missing half is the top of the picture; in the next row it
    // is the bottom.
    QTest::newRow("bottom-up, half") << false << 0.5 << Status::Unreadable;
    QTest::newRow("top-down, half") << true << 0.5 << Status::Unreadable;
}

void TestPanoLoader::bmpRowOrder() {
    QFETCH(bool, topDown);
    QFETCH(double, kept);
    QFETCH(Status, status);
    const QImage picture = noisePicture(400, 200);
    const QByteArray whole = bmp(picture, topDown);
    const QString path = m_dir.filePath(QStringLiteral("rows.bmp"));
    // The whole file has 54 + 200 x 1200 = 240054 bytes. Half of it, 120027, holds the full header
    // and 99 complete rows, so the size rules pass and only the pixel data fall short.
    writeFile(path, whole.left(int(whole.size() * kept)));

    const PanoLoadResult r = loadPano(path);
    QCOMPARE(r.status, status);
    // BMP loses nothing, so the pixels can be compared exactly. The noise differs from row to row,
    // and a picture loaded upside down would not match.
    if (status == Status::Accepted) {
        // Upright either way.
        QCOMPARE(r.image.convertToFormat(QImage::Format_RGB32), picture);
    } else {
        QCOMPARE(r.text, QStringLiteral("Picture could not be read <p> the background is unchanged </p>"));
        QVERIFY(r.image.isNull());
    }
}

// Runs with a QCoreApplication and so needs no display; QImage works without a GUI application.
QTEST_GUILESS_MAIN(TestPanoLoader)
#include "tst_panoloader.moc"
