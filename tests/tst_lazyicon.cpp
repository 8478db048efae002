// The lazy icons of the compiled-in images: the same pixels, sizes and answers as Qt's own icon
// of the same file, and no decoding before a pixmap is asked for.

#include "shell/lazyicon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

// The comparisons with Qt set two icons of one picture side by side: a QIcon of the resource path,
// which goes through the lazy icon, and qtIcon's copy on disk, which Qt handles itself. The
// decoding tests read lazyicon::decodedCount before and after a step and compare the two.
class TestLazyIcon : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();

    // Qt Test runs the slots in the order they are declared. This pair has to stay ahead of
    // samePixels, which draws the whole list of images.
    void scaledCopiesSpareTheDecoding_data();
    void scaledCopiesSpareTheDecoding();
    void samePixels_data();
    void samePixels();
    void samePaint_data();
    void samePaint();
    void sameSizes_data();
    void sameSizes();
    void everyImageSizedAsQtSees();
    void decodesOnlyWhenDrawn();
    void decodesEachFileOnce();
    void missingImage();
    void addedFileKeepsTheOthersApart();
    void otherFilesKeepQtsIcon();

  private:
    // Qt's own icon of a compiled-in image: made from a copy on disk, which the lazy icon leaves alone.
    QIcon qtIcon(const QString &resource);

    QTemporaryDir m_copies;
};

namespace {

QStringList images() {
    QStringList names;
    for (const QString &name : QDir(QStringLiteral(":/")).entryList({"*.png", "*.jpg"}, QDir::Files))
        names << QLatin1String(":/") + name;
    return names;
}

// QImages of different formats compare unequal, so both sides are brought to one format; a
// difference then means another size or other pixels.
QImage pixelsOf(const QPixmap &pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void TestLazyIcon::initTestCase() {
    // The images live in a static library: their registration is not pulled in on its own.
    Q_INIT_RESOURCE(images);
    lazyicon::install();
    QVERIFY(m_copies.isValid());
    // An empty list would let everyImageSizedAsQtSees loop over nothing and pass. A failure in
    // initTestCase keeps the other test functions from running.
    QVERIFY(images().size() > 20);
}

QIcon TestLazyIcon::qtIcon(const QString &resource) {
    // Cuts the leading ":/", so ":/exif.png" becomes exif.png inside the temporary directory.
    const QString copy = m_copies.filePath(resource.mid(2));
    if (!QFile::exists(copy))
        QFile::copy(resource, copy);
    return QIcon(copy);
}

void TestLazyIcon::scaledCopiesSpareTheDecoding_data() {
    QTest::addColumn<QString>("image");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("mode");
    // Before any other test function draws these pictures.
    QTest::newRow("toolbar") << ":/C2E.png" << QSize(25, 25) << int(QIcon::Normal);
    QTest::newRow("toolbar, disabled") << ":/js_file.png" << QSize(25, 25) << int(QIcon::Disabled);
    QTest::newRow("selector, wide") << ":/p3p.png" << QSize(20, 20) << int(QIcon::Normal);
    QTest::newRow("button") << ":/optimize.png" << QSize(16, 16) << int(QIcon::Normal);
    QTest::newRow("toolbar, wide") << ":/mav.png" << QSize(25, 25) << int(QIcon::Normal);
    QTest::newRow("toolbar, mission") << ":/litchi.png" << QSize(25, 25) << int(QIcon::Normal);
    QTest::newRow("XML button") << ":/xml2.png" << QSize(72, 72) << int(QIcon::Normal);
}

void TestLazyIcon::scaledCopiesSpareTheDecoding() {
    QFETCH(QString, image);
    QFETCH(QSize, size);
    QFETCH(int, mode);
    const int before = lazyicon::decodedCount();
    const QImage lazy = pixelsOf(QIcon(image).pixmap(size, QIcon::Mode(mode)));
    // Counted before qtIcon draws, so the check covers the lazy icon's drawing alone; the next
    // line then shows that pixels got without decoding still equal Qt's.
    QCOMPARE(lazyicon::decodedCount(), before);
    QCOMPARE(lazy, pixelsOf(qtIcon(image).pixmap(size, QIcon::Mode(mode))));
}

void TestLazyIcon::samePixels_data() {
    QTest::addColumn<QString>("image");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("mode");
    // The sizes the toolbar, the menus, the selectors, the web button and the window title use,
    // and one larger than most pictures.
    const QSize sizes[] = {{16, 16}, {20, 20}, {24, 24}, {25, 25}, {72, 72}, {600, 600}};
    for (const QString &image : images())
        for (const QSize &size : sizes)
            QTest::addRow("%s %d", qPrintable(image), size.width()) << image << size << int(QIcon::Normal);
    // An icon made from one file holds a picture for the normal mode alone; the pixmaps of these
    // three modes are generated from it.
    for (const QIcon::Mode mode : {QIcon::Disabled, QIcon::Active, QIcon::Selected})
        QTest::addRow("exif.png 24 mode %d", int(mode)) << ":/exif.png" << QSize(24, 24) << int(mode);
}

void TestLazyIcon::samePixels() {
    QFETCH(QString, image);
    QFETCH(QSize, size);
    QFETCH(int, mode);
    const auto iconMode = QIcon::Mode(mode);
    const QImage lazy = pixelsOf(QIcon(image).pixmap(size, iconMode));
    // Two null images compare equal, so an icon that draws nothing has to be caught before the
    // comparison.
    QVERIFY(!lazy.isNull());
    QCOMPARE(lazy, pixelsOf(qtIcon(image).pixmap(size, iconMode)));
}

void TestLazyIcon::samePaint_data() {
    QTest::addColumn<QString>("image");
    QTest::addColumn<QRect>("rect");
    // A list of items paints each icon into a rectangle of the view's icon size.
    QTest::newRow("square into square") << ":/exif.png" << QRect(3, 2, 20, 20);
    QTest::newRow("wide into square") << ":/mav.png" << QRect(0, 0, 20, 20);
    QTest::newRow("wide into its own shape") << ":/mav.png" << QRect(1, 4, 20, 8);
}

void TestLazyIcon::samePaint() {
    QFETCH(QString, image);
    QFETCH(QRect, rect);
    QImage lazy(32, 32, QImage::Format_ARGB32_Premultiplied);
    lazy.fill(Qt::transparent);
    // The copy shares its data until a painter writes to one of the two. Both start equally
    // transparent, so the border left around the icon is compared too.
    QImage own = lazy;
    {
        // The block destroys the painter, and so ends the painting, before the images are
        // compared.
        QPainter painter(&lazy);
        QIcon(image).paint(&painter, rect);
    }
    {
        QPainter painter(&own);
        qtIcon(image).paint(&painter, rect);
    }
    QCOMPARE(lazy, own);
}

void TestLazyIcon::sameSizes_data() {
    QTest::addColumn<QString>("image");
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide, made smaller") << ":/mavpro.png" << QSize(20, 20);
    QTest::newRow("tall, made smaller") << ":/blocks.png" << QSize(20, 20);
    QTest::newRow("square, made smaller") << ":/xml2.png" << QSize(72, 72);
    QTest::newRow("smaller than asked") << ":/inkscape.png" << QSize(72, 72);
    QTest::newRow("narrower than asked") << ":/spark.png" << QSize(400, 20);
}

void TestLazyIcon::sameSizes() {
    QFETCH(QString, image);
    QFETCH(QSize, size);
    const QIcon own = qtIcon(image);
    QCOMPARE(QIcon(image).actualSize(size), own.actualSize(size));
    // Asks for a mode and state for which no file was added, so the fallback to the normal picture
    // has to give the same size as well.
    QCOMPARE(QIcon(image).actualSize(size, QIcon::Disabled, QIcon::On),
             own.actualSize(size, QIcon::Disabled, QIcon::On));
    QCOMPARE(QIcon(image).availableSizes(), own.availableSizes());
    QCOMPARE(QIcon(image).availableSizes(QIcon::Active), own.availableSizes(QIcon::Active));
}

// The sizes come from the files' headers, read without decoding: every image of the program, as
// Qt's own icon of the same file gives them.
void TestLazyIcon::everyImageSizedAsQtSees() {
    for (const QString &image : images()) {
        const QIcon own = qtIcon(image);
        const QIcon lazy(image);
        QCOMPARE(lazy.isNull(), own.isNull());
        QCOMPARE(lazy.availableSizes(), own.availableSizes());
        for (const QSize &size : {QSize(16, 16), QSize(25, 11), QSize(480, 480)})
            QVERIFY2(lazy.actualSize(size) == own.actualSize(size), qPrintable(image));
    }
}

void TestLazyIcon::decodesOnlyWhenDrawn() {
    // A picture no other test function draws.
    const int before = lazyicon::decodedCount();
    const QIcon icon(QStringLiteral(":/7R 2.png"));
    QVERIFY(!icon.isNull());
    // 20 * 224 / 225 is 19.9, and the whole-number division drops the fraction, which leaves 19.
    QCOMPARE(icon.actualSize(QSize(20, 20)), QSize(19, 20)); // 224 x 225 made to fit
    const QIcon copy = icon;
    // Asking isNull and actualSize and copying the icon must leave the counter alone; the pixmap
    // taken from the copy then adds one.
    QCOMPARE(lazyicon::decodedCount(), before);
    QVERIFY(!copy.pixmap(20).isNull());
    QCOMPARE(lazyicon::decodedCount(), before + 1);
}

void TestLazyIcon::decodesEachFileOnce() {
    QIcon first(QStringLiteral(":/i1.png"));
    QIcon second(QStringLiteral(":/i1.png"));
    // Both icons stay alive while they draw, at two different sizes. The second has to reuse the
    // picture decoded for the first, so the counter goes up by one, not two.
    const int before = lazyicon::decodedCount();
    QVERIFY(!first.pixmap(24).isNull());
    QVERIFY(!second.pixmap(16).isNull());
    QCOMPARE(lazyicon::decodedCount(), before + 1);
}

void TestLazyIcon::missingImage() {
    const QIcon icon(QStringLiteral(":/no-such-image.png"));
    QVERIFY(icon.isNull());
    QVERIFY(icon.pixmap(24).isNull());
    // A size of 0 x 0 counts as valid in Qt, so this asks for a negative one, as a default QSize
    // has.
    QVERIFY(!icon.actualSize(QSize(24, 24)).isValid());
    QVERIFY(icon.availableSizes().isEmpty());
}

void TestLazyIcon::addedFileKeepsTheOthersApart() {
    const QIcon plain(QStringLiteral(":/litchi.png"));
    QIcon added(QStringLiteral(":/litchi.png"));
    // plain and added come from the same file. The picture added to one must show in its disabled
    // mode and must not reach the other, whose disabled pixmap is still made from litchi.png.
    added.addFile(QStringLiteral(":/skarvel.png"), QSize(), QIcon::Disabled);
    QIcon own = qtIcon(QStringLiteral(":/litchi.png"));
    QVERIFY(!qtIcon(QStringLiteral(":/skarvel.png")).isNull()); // the copy on disk is there
    own.addFile(m_copies.filePath(QStringLiteral("skarvel.png")), QSize(), QIcon::Disabled);
    QCOMPARE(pixelsOf(added.pixmap(24, QIcon::Disabled)), pixelsOf(own.pixmap(24, QIcon::Disabled)));
    QCOMPARE(pixelsOf(plain.pixmap(24, QIcon::Disabled)),
             pixelsOf(qtIcon(QStringLiteral(":/litchi.png")).pixmap(24, QIcon::Disabled)));
}

void TestLazyIcon::otherFilesKeepQtsIcon() {
    const int before = lazyicon::decodedCount();
    const QIcon own = qtIcon(QStringLiteral(":/tolvane.png"));
    QVERIFY(!own.isNull());
    QVERIFY(!own.pixmap(24).isNull());
    // The pixmap was drawn, yet the lazy icon's counter stands still: a file on disk is left to
    // Qt.
    QCOMPARE(lazyicon::decodedCount(), before);
}

QTEST_MAIN(TestLazyIcon)
#include "tst_lazyicon.moc"
