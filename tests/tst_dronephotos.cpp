#include "import/imagemetadata.h"
#include "import/metadatareader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The metadata of real DJI photos, read through whichever exiv2 the build uses (0.27 or 0.28).
// What the reader returns is checked against the photos' own bytes: the model text the folder
// names, and the DJI angles as their XMP packet spells them.
class TestDronePhotos : public QObject {
    Q_OBJECT
  private slots:
    void readsWhatThePhotoSays_data();
    void readsWhatThePhotoSays();
};

namespace {

// Real photos' metadata kept with the tests (provenance in the folder's README); ORBISK_AIRCRAFT_DIR
// names a larger collection of the same kind to read instead.
const QString fixtures = qEnvironmentVariableIsEmpty("ORBISK_AIRCRAFT_DIR")
                             ? QStringLiteral(ORBISK_TEST_DATA "/import/aircraft")
                             : qEnvironmentVariable("ORBISK_AIRCRAFT_DIR");

// Folders are named <aircraft>_<model>_<place>; the mixed folder's names start with a short
// aircraft prefix instead.
QString modelOf(const QString &path) {
    const QFileInfo info(path);
    const QString folder = info.dir().dirName();
    if (folder == QLatin1String("mixed")) {
        const QString prefix = info.fileName().section(QLatin1Char('_'), 0, 0);
        static const QMap<QString, QString> models = {{QStringLiteral("MAV"), QStringLiteral("FC220")},
                                                      {QStringLiteral("P3A"), QStringLiteral("FC300S")},
                                                      {QStringLiteral("P4M"), QStringLiteral("FC6360")},
                                                      {QStringLiteral("P4"), QStringLiteral("FC330")}};
        return models.value(prefix);
    }
    return folder.section(QLatin1Char('_'), 1, 1).toUpper();
}

// A DJI property as written in the XMP packet, in attribute or element form; "" when absent.
QString xmpText(const QByteArray &bytes, const char *property) {
    const QString name = QStringLiteral("drone-dji:") + QLatin1String(property);
    const QString text = QString::fromLatin1(bytes.constData(), bytes.size()); // past the NULs
    const QRegularExpression attribute(QRegularExpression::escape(name) + QStringLiteral("=\"([^\"]*)\""));
    const QRegularExpression element(QStringLiteral("<") + QRegularExpression::escape(name) +
                                     QStringLiteral(">([^<]*)<"));
    QRegularExpressionMatch m = attribute.match(text);
    if (!m.hasMatch())
        m = element.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

void TestDronePhotos::readsWhatThePhotoSays_data() {
    QTest::addColumn<QString>("path");
    if (!QFileInfo(fixtures).isDir()) {
        QTest::newRow("no fixtures") << QString(); // fails with the reason
        return;
    }
    QDirIterator it(fixtures, {QStringLiteral("*.JPG")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    for (const QString &path : paths)
        QTest::newRow(qPrintable(QDir(fixtures).relativeFilePath(path))) << path;
}

void TestDronePhotos::readsWhatThePhotoSays() {
    if (!QFileInfo(fixtures).isDir())
        QFAIL("the folder of real DJI photos' metadata is missing");
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    const ImageMetadata m = readImageFile(path);
    QVERIFY2(m.readable, qPrintable(m.problem));
    QCOMPARE(checkKey(m.exif, QLatin1String(metakey::model)), modelOf(path));
    QVERIFY(!checkKey(m.exif, QLatin1String(metakey::dateTime)).isEmpty());
    for (const char *property : {metakey::gimbalYaw, metakey::gimbalPitch, metakey::flightYaw}) {
        const QString expected = xmpText(bytes, property);
        QVERIFY2(!expected.isEmpty(), property);
        QCOMPARE(checkKey(m.xmp, metakey::djiKey(metakey::djiSet, property)), expected);
    }
}

QTEST_GUILESS_MAIN(TestDronePhotos)
#include "tst_dronephotos.moc"
