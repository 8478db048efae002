/*
 * Builds memory cards from synthetic DJI pictures in temporary folders and compares what the
 * import code makes of them with exact expected values. A test describes its pictures as short
 * texts, which picture() turns into JPEG bytes with Exif and XMP data and writePictures() puts on
 * disk under numbered names. readCard() then yields a CardReading with panoramas, singles, runs
 * and skipped files, and the test either inspects that or passes it on to panoramaImport(),
 * panoramaOutput() or saveCard(). The tests share no state: those that need a card make their own.
 * readInOrder() and panoramaStem() are tested directly, without a card.
 */
#include "base/clock.h"
#include "import/cardimport.h"
#include "import/folderimport.h"
#include "import/parallelreading.h"
#include "session/cardoutput.h"

#include "importimages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <atomic>

#include <sys/stat.h>
#include <unistd.h>

// A memory card read at once: its folders walked, its images grouped into panoramas, what could
// not be read named, and the same files from one reading thread as from many.
class TestCardImport : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test finds the tests through these slots and calls a slot named with the suffix _data
    // first, to fill the table for the test of the same name. The pairing rests on the name alone,
    // so both must be renamed together.
    void grouping_data();
    void grouping();
    void rolloverIntoTheNextFolder();
    void runsAreListedApartInTheSummary();
    void valuesOutOfRangeAreSkipped();
    void undatedPicturesAreNamed();
    void panoramaImportIsTheFolderImport();
    void badFilesAreNamed();
    void unreadableFolderIsNamed();
    void linksBackUpAreReadOnce();
    void cardWithoutImages();
    void cancelStopsTheReading();
    void absurdLensIsRefusedWithTheReason();
    void gimbalRollReachesTheProjectOnly();
    void oneThreadAndManyWriteTheSameFiles();
    void folderImportOnOneThreadAndMany();
    void progressAsOnOneThread_data();
    void progressAsOnOneThread();
    void namesNeverOverwrite();
    void summaryTellsWhatTheSaveDid();
    void stems_data();
    void stems();
};

namespace {

using namespace testimages;

// One picture of a test card: "MODEL@SECONDS" taken so many seconds after 10:00:00, "MODEL@-"
// without a time, "MODEL@bad" with a malformed one; then, in any order, "+NORTH" metres north of
// the start, "^HEIGHT" metres above take-off (52.3 without), "=YAW" a fixed heading (else it turns
// 45 degrees a picture), "~PITCH" (-30 without) and "!" for the 0/0 a camera writes before its
// GNSS fix, "#" for a damaged latitude, "*FOCAL" a 35 mm focal length (24 without), "%ROLL" the
// gimbal's recorded roll.
QByteArray picture(const QString &text, int index) {
    // The part before "@" is the model and the rest is the specification. Without an "@" the
    // specification is empty, no time matches, and the picture is dated 10:00:00, since an empty
    // capture converts to 0.
    const QStringList parts = text.split(QLatin1Char('@'));
    const QByteArray model = parts[0].toLatin1();
    const QString spec = parts.value(1);
    // The time is anchored to the start, so it must come directly after "@"; the modifiers may
    // follow it in any order.
    const QRegularExpressionMatch when = QRegularExpression(QStringLiteral("^(-|bad|[0-9]+)")).match(spec);
    // Finds the number behind a sign anywhere in the specification, or gives the default. The sign
    // is escaped because "+", "^" and "*" have a meaning of their own in a regular expression. If
    // a sign occurs twice, the first one counts, so appending a second "^" does not change the
    // height.
    const auto modifier = [&spec](QChar sign, const QString &otherwise) {
        const QRegularExpressionMatch m =
            QRegularExpression(QRegularExpression::escape(sign) + QStringLiteral("(-?[0-9.]+)")).match(spec);
        return m.hasMatch() ? m.captured(1) : otherwise;
    };
    const double north = modifier(QLatin1Char('+'), QStringLiteral("0")).toDouble();
    Exif e;
    e.model = model;
    if (when.captured(1) == QLatin1String("bad"))
        e.dateTime = "2024:05:01 xx:00:00";
    else if (when.captured(1) != QLatin1String("-")) {
        // Splits the seconds into a clock time: 3725 gives 10 + 1 hours, 62 % 60 = 2 minutes and 5
        // seconds, so 11:02:05. Each field is padded to two digits, as the Exif date form has
        // them. The date never advances, so the seconds must stay below 14 hours.
        const int s = when.captured(1).toInt();
        e.dateTime = QStringLiteral("2024:05:01 %1:%2:%3")
                         .arg(10 + s / 3600, 2, 10, QLatin1Char('0'))
                         .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(s % 60, 2, 10, QLatin1Char('0'))
                         .toLatin1();
    }
    e.focal35 = modifier(QLatin1Char('*'), QStringLiteral("24")).toInt();
    // 47 degrees north; one second of latitude is about 30.9 m, so hundredths of a second
    // place the picture to 0.31 m.
    e.latitudeRef = "N";
    e.longitudeRef = "E";
    if (spec.contains(QLatin1Char('!'))) {
        // Only the numbers are zero here; the references N and E stay set, so the picture does
        // carry a position and the reader has to recognise 0/0 as no fix.
        e.latitude = dms(0, 0, 0);
        e.longitude = dms(0, 0, 0);
    } else if (spec.contains(QLatin1Char('#'))) { // a damaged position
        // Only the latitude is damaged. The longitude stays ordinary, so the reason given for
        // skipping the picture must come from the latitude.
        e.latitude = dms(397067599, 0, 0);
        e.longitude = dms(8, 32, 3012, 100);
    } else {
        // Starts at 47 degrees 22' 30.00" and adds the metres as hundredths of a second: "+16"
        // gives 16 / 30.87 * 100, rounded to 52, so 30.52". The sum becomes unsigned, so an offset
        // south must stay under about 926 m; the same distance north keeps the seconds below 60.
        e.latitude = dms(47, 22, quint32(3000 + qRound(north / 30.87 * 100)), 100);
        e.longitude = dms(8, 32, 3012, 100);
    }
    // Picture 1 heads -135 degrees, picture 2 -90, and picture 8 is at -180, so eight pictures in
    // a row go once round the circle. The ".0" is appended to whatever the modifier gives, so "="
    // and "~" take whole numbers only.
    const QString yaw =
        modifier(QLatin1Char('='), QString::number((index * 45) % 360 - 180)) + QStringLiteral(".0");
    const QString pitch = modifier(QLatin1Char('~'), QStringLiteral("-30")) + QStringLiteral(".0");
    const QString height = QStringLiteral("+") + modifier(QLatin1Char('^'), QStringLiteral("52.3"));
    XmpSet dji = djiSet(yaw, pitch, yaw, QStringLiteral("0.0"), height);
    // The roll is written only for a picture that asks for it, and in the text's own form, so
    // "%-1.25" keeps its sign and decimals.
    if (spec.contains(QLatin1Char('%')))
        dji.properties.append({QStringLiteral("GimbalRollDegree"), modifier(QLatin1Char('%'), QString())});
    return jpeg(e, xmpPacket({dji}));
}

// Writes the pictures as DJI_0001.JPG ... into `folder` (made as needed).
void writePictures(const QString &folder, const QStringList &pictures, int first = 1) {
    // The file number is also the index given to picture(), so a picture's default heading follows
    // its name: the same text written as DJI_0001 and as DJI_0002 differs by 45 degrees. A QVERIFY
    // that fails in here leaves only this helper; the calling test runs on but is counted as
    // failed.
    QDir().mkpath(folder);
    for (int i = 0; i < pictures.size(); ++i)
        QVERIFY(writeFile(folder + QStringLiteral("/DJI_%1.JPG").arg(first + i, 4, 10, QLatin1Char('0')),
                          picture(pictures[i], first + i)));
}

// `count` pictures of `model` from second `start` on, `step` seconds apart.
QStringList shoot(int count, int start = 0, const QString &model = QStringLiteral("FC3582"), int step = 2,
                  const QString &more = QString()) {
    // shoot(3, 10) gives FC3582@10, FC3582@12 and FC3582@14. The last picture is at start + (count
    // - 1) * step, which is what the pauses in the tests are reckoned from. `more` goes behind the
    // time of each picture, where picture() looks for modifiers.
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("%1@%2%3").arg(model).arg(start + i * step).arg(more);
    return out;
}

// Gives the number of images in each panorama in the order of the reading, such as "7,7", and an
// empty text when there is none. One comparison thus checks the count, the sizes and the order.
QString sizes(const CardReading &card) {
    QStringList out;
    for (const CardPanorama &p : card.panoramas)
        out << QString::number(p.images.size());
    return out.join(QLatin1Char(','));
}

// Start values that do not depend on the machine or the hour: the clock stands at noon UTC on 1
// March 2026 and the system name is set by hand. Without that, two saves compared byte by byte
// could differ for reasons that have nothing to do with the reading.
CardStart startAt(const QString &documents) {
    CardStart start;
    start.state =
        AppState::startValues(fixedClock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc())));
    start.state.SYSTEM = QStringLiteral("Linux");
    start.state.mydocs = documents;
    start.controls.overlap = 30;
    return start;
}

} // namespace

// Each row changes one thing against a plain shoot, so that a wrong result points to one grouping
// rule. Panorama sizes, singles and runs together account for every picture of the row.
void TestCardImport::grouping_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QString>("panoramas"); // sizes in the card's order
    QTest::addColumn<int>("singles");
    QTest::addColumn<QString>("runs"); // mapping runs and bursts: kind and size

    const QString media = QStringLiteral("DCIM/100MEDIA");
    const QString fc = QStringLiteral("FC3582");
    QTest::newRow("one shoot") << media << shoot(8) << "8" << 0 << "";
    // shoot(7) ends at second 12, so the second shoot starts 31 seconds after it and is split off.
    // The next row waits exactly 30 seconds and stays whole: the gap itself still belongs to the
    // panorama.
    QTest::newRow("pause longer than the gap") << media << shoot(7) + shoot(7, 12 + 31) << "7,7" << 0 << "";
    QTest::newRow("pause of just the gap") << media << shoot(7) + shoot(7, 12 + 30) << "14" << 0 << "";
    // The second shoot starts at second 14, only two seconds after the first ends, so time cannot
    // split them and the move must. The row below does the same with 6 m.
    QTest::newRow("move of 16 m") << media << shoot(7) + shoot(7, 14, fc, 2, QStringLiteral("+16")) << "7,7"
                                  << 0 << "";
    QTest::newRow("move of 6 m") << media << shoot(7) + shoot(7, 14, fc, 2, QStringLiteral("+6")) << "7,7"
                                 << 0 << "";
    // A hovering aircraft's fix wanders a metre or two.
    QStringList drifting = shoot(14);
    // The offsets repeat 0, 1.5 and 3 m, so neighbouring pictures are up to 3 m apart while the
    // whole shoot stays within that distance. This is the lower side of the limit that the 6 m row
    // crosses.
    for (int i = 0; i < drifting.size(); ++i)
        drifting[i] += QStringLiteral("+%1").arg(i % 3 * 1.5);
    QTest::newRow("drift of 3 m") << media << drifting << "14" << 0 << "";
    // From one place at 30 m, then at 120 m twenty seconds later: two panoramas, not one at 75 m.
    QTest::newRow("two heights at one place")
        << media << shoot(8, 0, fc, 2, QStringLiteral("^30")) + shoot(8, 34, fc, 2, QStringLiteral("^120"))
        << "8,8" << 0 << "";
    QTest::newRow("a metre higher is the same place")
        << media << shoot(7, 0, fc, 2, QStringLiteral("^30")) + shoot(7, 14, fc, 2, QStringLiteral("^31"))
        << "14" << 0 << "";
    // Forty pictures 10 m apart along a line, looking down: no panorama, whatever its headings.
    QStringList line;
    // The default heading still turns 45 degrees from picture to picture, just as in a panorama.
    // The run must therefore be recognised by its movement, from 0 to 390 m north.
    for (int i = 0; i < 40; ++i)
        line << QStringLiteral("%1@%2+%3~-90").arg(fc).arg(i * 2).arg(i * 10);
    QTest::newRow("straight flight") << media << line << "" << 0 << "mapping run 40";
    // Time, place and height all fit a panorama here; the single heading of 35 degrees makes it a
    // burst. With four such pictures, as in the next row, there are too few for a burst and they
    // count as singles.
    QTest::newRow("burst in one direction")
        << media << shoot(10, 0, fc, 1, QStringLiteral("=35")) << "" << 0 << "burst 10";
    QTest::newRow("a short burst is singles")
        << media << shoot(4, 0, fc, 1, QStringLiteral("=35")) << "" << 4 << "";
    // The 0/0 of a picture before the GNSS fix neither splits the panorama nor moves it.
    QStringList beforeFix = shoot(12);
    beforeFix[5] += QLatin1Char('!');
    QTest::newRow("GPS 0/0 inside a panorama") << media << beforeFix << "12" << 0 << "";
    // The second shoot follows after two seconds from the same place, so only the other model can
    // split it off.
    QTest::newRow("camera change") << media << shoot(7) + shoot(7, 14, QStringLiteral("FC7303")) << "7,7" << 0
                                   << "";
    // The cameras alternate second by second, with each one's own pictures two seconds apart.
    // Splitting wherever the model changes would leave fourteen groups of one; the expected 7,7
    // needs each camera followed separately.
    QStringList interleaved;
    for (int i = 0; i < 7; ++i)
        interleaved << QStringLiteral("FC3582@%1").arg(i * 2) << QStringLiteral("FC7303@%1").arg(i * 2 + 1);
    QTest::newRow("two cameras interleaved") << media << interleaved << "7,7" << 0 << "";
    QTest::newRow("fewer than six") << media << shoot(5) << "" << 5 << "";
    QTest::newRow("six") << media << shoot(6) << "6" << 0 << "";
    // The three pictures run from second 100 to 104, with pauses of 88 and 96 seconds around them.
    // They cannot join either neighbour and are fewer than six, so they end up as singles.
    QTest::newRow("a short group between two shoots")
        << media << shoot(7) + shoot(3, 100) + shoot(7, 200) << "7,7" << 3 << "";
    // A pause of 88 seconds would split this shoot in a media folder. In a panorama folder the
    // folder decides and it stays whole, though the next row shows that the minimum of six
    // pictures holds there too.
    QTest::newRow("panorama folder keeps its pauses")
        << QStringLiteral("DCIM/PANORAMA/100_0001") << shoot(7) + shoot(7, 100) << "14" << 0 << "";
    QTest::newRow("panorama folder of five")
        << QStringLiteral("DCIM/PANORAMA/100_0002") << shoot(5) << "" << 5 << "";
    // The dated neighbours are at seconds 6 and 10, four seconds apart, so the group passes over
    // the undated picture and counts it: 4 + 1 + 3 = 8.
    QTest::newRow("missing time joins its neighbours")
        << media << shoot(4) + QStringList{QStringLiteral("FC3582@-")} + shoot(3, 10) << "8" << 0 << "";
    QTest::newRow("malformed time joins its neighbours")
        << media << shoot(4) + QStringList{QStringLiteral("FC3582@bad")} + shoot(3, 10) << "8" << 0 << "";
    // The undated picture lies in a pause of 88 seconds and could go either way by its file name;
    // it goes to the shoot before it. Only when nothing comes before, as in the next row, does it
    // go to the one after.
    QTest::newRow("undated after a shoot stays with it")
        << media << shoot(7) + QStringList{QStringLiteral("FC3582@-")} + shoot(7, 100) << "8,7" << 0 << "";
    QTest::newRow("undated first goes with the next")
        << media << QStringList{QStringLiteral("FC3582@-")} + shoot(7, 100) << "8" << 0 << "";
    // Replaces everything from "@" on, so that all six pictures lose their time but keep their
    // model.
    QTest::newRow("nothing dated is one group")
        << media << shoot(6).replaceInStrings(QRegularExpression(QStringLiteral("@.*")), QStringLiteral("@-"))
        << "6" << 0 << "";
}

void TestCardImport::grouping() {
    QFETCH(QString, folder);
    QFETCH(QStringList, pictures);
    QFETCH(QString, panoramas);
    QFETCH(int, singles);
    QFETCH(QString, runs);
    QTemporaryDir card;
    writePictures(card.filePath(folder), pictures);
    // The pictures are written in list order under rising numbers, so the reading sees them in the
    // order the row gives.
    const CardReading read = readCard(card.path());
    QCOMPARE(sizes(read), panoramas);
    QCOMPARE(read.singles.size(), singles);
    QStringList found;
    for (const CardPanorama &run : read.runs)
        found << groupKindText(run.kind) + QLatin1Char(' ') + QString::number(run.images.size());
    QCOMPARE(found.join(QLatin1Char(',')), runs);
    QVERIFY(read.skipped.isEmpty());
    // Undated pictures and those without a GNSS fix count as read, and none of them may turn up
    // among the skipped files.
    QCOMPARE(read.imagesRead, pictures.size());
    for (const CardPanorama &p : read.panoramas) {
        QCOMPARE(p.panoramaFolder, folder.contains(QLatin1String("PANORAMA")));
        QCOMPARE(p.kind, GroupKind::Panorama);
        // The place is the pictures' own: a 0/0 among them does not pull it to the equator.
        QVERIFY(p.position && p.position->latitude > 47);
    }
}

void TestCardImport::rolloverIntoTheNextFolder() {
    // A shoot of 12 that fills 100MEDIA after its eighth picture and goes on in 101MEDIA.
    QTemporaryDir card;
    const QStringList pictures = shoot(12);
    // The eight pictures become DJI_0992 to DJI_0999, so the folder ends at the last number before
    // the count starts again. The ninth picture is DJI_0001 in the next folder, two seconds later,
    // which is what lets the two parts be joined.
    writePictures(card.filePath(QStringLiteral("DCIM/100MEDIA")), pictures.mid(0, 8), 992);
    writePictures(card.filePath(QStringLiteral("DCIM/101MEDIA")), pictures.mid(8), 1);
    // and a later one in 101MEDIA alone, and one in 103MEDIA that follows no folder
    writePictures(card.filePath(QStringLiteral("DCIM/101MEDIA")), shoot(7, 600), 5);
    writePictures(card.filePath(QStringLiteral("DCIM/103MEDIA")), shoot(7, 1200), 1);
    const CardReading read = readCard(card.path());
    QCOMPARE(sizes(read), QStringLiteral("12,7,7"));
    const CardPanorama &rolled = read.panoramas[0];
    // A panorama across two folders takes their common parent as its folder, and its image names
    // carry the subfolder. Folder plus name must always give the file's path, since the import and
    // the copying in panoramaImportIsTheFolderImport() build on it. QDir objects are compared so
    // that a different spelling of the same path does not matter.
    QCOMPARE(QDir(rolled.folder), QDir(card.filePath(QStringLiteral("DCIM"))));
    QCOMPARE(rolled.firstFile(), QStringLiteral("100MEDIA/DJI_0992.JPG"));
    QCOMPARE(rolled.lastFile(), QStringLiteral("101MEDIA/DJI_0004.JPG"));
    // A panorama within one folder keeps that folder and its plain names.
    QCOMPARE(QDir(read.panoramas[1].folder), QDir(card.filePath(QStringLiteral("DCIM/101MEDIA"))));
    QCOMPARE(read.panoramas[1].firstFile(), QStringLiteral("DJI_0005.JPG"));
    // Its import reads every picture across both folders.
    const ImportResult imported = panoramaImport(startAt(card.path()).state, rolled);
    QVERIFY(imported.created);
    QCOMPARE(imported.images, 12);
    QVERIFY(imported.skipped.isEmpty());
}

void TestCardImport::runsAreListedApartInTheSummary() {
    // A panorama, then a flight of 8 pictures straight down along a line.
    QStringList pictures = shoot(8);
    // Eight pictures from second 200 to 221, moving 8 m at a time from 20 to 76 m north. The
    // heading is fixed at 10 degrees, as in a burst, yet the movement makes it a mapping run. The
    // pause of 186 seconds keeps it apart from the panorama before it.
    for (int i = 0; i < 8; ++i)
        pictures << QStringLiteral("FC3582@%1+%2~-90=10").arg(200 + i * 3).arg(20 + i * 8);
    QTemporaryDir card;
    writePictures(card.filePath(QStringLiteral("DCIM/100MEDIA")), pictures);
    const CardReading read = readCard(card.path());
    QCOMPARE(read.panoramas.size(), 1);
    QCOMPARE(read.runs.size(), 1);
    const QList<QByteArray> lines = cardSummaryCsv(read, {}).split('\n');
    QVERIFY(lines[1].startsWith("panorama,1,DCIM/100MEDIA,DJI_0001.JPG,DJI_0008.JPG,"));
    QVERIFY2(lines[2].startsWith("mapping run,,DCIM/100MEDIA,DJI_0009.JPG,DJI_0016.JPG,"),
             lines[2].constData());
    QCOMPARE(lines[2].split(',').size(), lines[0].split(',').size() + 2); // the note holds two commas, quoted
    // A run is not checked: its coverage text is empty.
    QVERIFY(
        lines[2].endsWith("\"pictures taken along a line, not from one place: no panorama, not checked\","));
    // In the JSON the runs have an array of their own, so a program that reads only "panoramas"
    // does not take a flight for one.
    const QJsonObject json = QJsonDocument::fromJson(cardSummaryJson(read, {})).object();
    QCOMPARE(json.value(QStringLiteral("panoramas")).toArray().size(), 1);
    const QJsonArray runs = json.value(QStringLiteral("runs")).toArray();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0].toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("mapping run"));
    QCOMPARE(runs[0].toObject().value(QStringLiteral("pictures")).toInt(), 8);
}

void TestCardImport::valuesOutOfRangeAreSkipped() {
    // Ten pictures of one panorama, three of them with damaged numbers.
    QStringList pictures = shoot(10);
    // Indexes count from 0 and file names from 1, so these are DJI_0003, DJI_0006 and DJI_0008.
    // The seven pictures left have pauses of at most four seconds and stay one panorama.
    pictures[2] += QLatin1Char('#');
    pictures[5] += QStringLiteral("^90000000");
    pictures[7] += QStringLiteral("~1000000");
    QTemporaryDir card;
    writePictures(card.filePath(QStringLiteral("DCIM/100MEDIA")), pictures);
    const CardReading read = readCard(card.path());
    QCOMPARE(sizes(read), QStringLiteral("7"));
    QCOMPARE(read.imagesRead, 7);
    QStringList reasons;
    for (const CardFile &f : read.skipped)
        reasons << QFileInfo(f.path).fileName() + QStringLiteral(": ") + f.reason;
    QCOMPARE(reasons, QStringList({"DJI_0003.JPG: latitude 397067599.0 is beyond -90..90 degrees",
                                   "DJI_0006.JPG: height above take-off 90000000.0 is beyond -1000..10000 m",
                                   "DJI_0008.JPG: gimbal pitch 1000000.0 is beyond -360..360 degrees"}));
    // One latitude of 397067599 degrees in the mean would throw the place far off; staying below
    // 48 shows that the skipped picture had no part in it.
    QVERIFY(read.panoramas[0].position->latitude < 48);

    // The folder import of the same folder skips them with the same reasons.
    const ImportResult folder =
        importFolder(startAt(card.path()).state, card.filePath(QStringLiteral("DCIM/100MEDIA")));
    QVERIFY(folder.created);
    QCOMPARE(folder.plan.shots.size(), 7);
    QCOMPARE(folder.problems, QStringList({"latitude 397067599.0 is beyond -90..90 degrees",
                                           "height above take-off 90000000.0 is beyond -1000..10000 m",
                                           "gimbal pitch 1000000.0 is beyond -360..360 degrees"}));
    QVERIFY(folder.plan.position->latitude < 48);
}

void TestCardImport::undatedPicturesAreNamed() {
    QTemporaryDir card;
    // Nine pictures: dated ones at seconds 0 to 6 and 10 to 14, with DJI_0005 and DJI_0006 between
    // them. First time, last time and name must come from the dated ones, while the undated ones
    // are listed so that the user can check where they were put.
    writePictures(card.filePath(QStringLiteral("DCIM/100MEDIA")),
                  shoot(4) + QStringList{QStringLiteral("FC3582@-"), QStringLiteral("FC3582@bad")} +
                      shoot(3, 10));
    const CardReading read = readCard(card.path());
    QCOMPARE(read.panoramas.size(), 1);
    QCOMPARE(read.panoramas[0].undated,
             (QStringList{QStringLiteral("DJI_0005.JPG"), QStringLiteral("DJI_0006.JPG")}));
    QCOMPARE(read.panoramas[0].firstTime, QStringLiteral("2024:05:01 10:00:00"));
    QCOMPARE(read.panoramas[0].lastTime, QStringLiteral("2024:05:01 10:00:14"));
    QCOMPARE(read.panoramas[0].name, QStringLiteral("2024-05-01_100000_FC3582"));
    const QByteArray csv = cardSummaryCsv(read, {});
    QVERIFY2(csv.contains("DJI_0005.JPG DJI_0006.JPG"), csv.constData());
}

void TestCardImport::panoramaImportIsTheFolderImport() {
    QTemporaryDir card;
    // The undated DJI_0008 lies between second 12 and second 100 and joins the first shoot, which
    // gives 8 and 7. The copies below keep their file names, so both ways of importing see the
    // same names in the same order.
    const QStringList pictures = shoot(7) + QStringList{QStringLiteral("FC3582@-")} + shoot(7, 100);
    writePictures(card.filePath(QStringLiteral("DCIM/100MEDIA")), pictures);
    const CardReading read = readCard(card.path());
    QCOMPARE(sizes(read), QStringLiteral("8,7"));
    const CardStart start = startAt(card.path());
    for (const CardPanorama &p : read.panoramas) {
        // The same images alone in a folder of their own.
        QTemporaryDir alone;
        for (const FolderImage &image : p.images)
            QVERIFY(QFile::copy(p.folder + QLatin1Char('/') + image.name, alone.filePath(image.name)));
        // Both imports start from the same state, so a difference can only come from how the
        // images were gathered: from the card reading here, from a listing of the folder on the
        // next line.
        const ImportResult fromCard = panoramaImport(start.state, p);
        const ImportResult fromFolder = importFolder(start.state, alone.path());
        QCOMPARE(fromCard.status, fromFolder.status);
        QCOMPARE(fromCard.images, fromFolder.images);
        QCOMPARE(fromCard.firstDate, fromFolder.firstDate);
        QCOMPARE(fromCard.lastDate, fromFolder.lastDate);
        QCOMPARE(fromCard.coordinates, fromFolder.coordinates);
        QCOMPARE(fromCard.plan.shots.size(), fromFolder.plan.shots.size());
        for (int i = 0; i < fromCard.plan.shots.size(); ++i) {
            QCOMPARE(fromCard.plan.shots[i].fileName, fromFolder.plan.shots[i].fileName);
            QCOMPARE(fromCard.plan.shots[i].yaw, fromFolder.plan.shots[i].yaw);
        }
        // The undated picture comes first, as the folder import puts pictures without a date.
        if (p.images.size() == 8)
            QCOMPARE(fromCard.plan.shots.first().fileName, QStringLiteral("DJI_0008.JPG"));
    }
}

void TestCardImport::badFilesAreNamed() {
    QTemporaryDir card;
    const QString media = card.filePath(QStringLiteral("DCIM/100MEDIA"));
    writePictures(media, shoot(6));
    QVERIFY(writeFile(media + QStringLiteral("/DJI_0100.JPG"), QByteArray()));           // zero length
    QVERIFY(writeFile(media + QStringLiteral("/DJI_0101.JPG"), QByteArray(4096, '\0'))); // zeros
    // A name that is not valid UTF-8 (a Latin-1 e acute).
    const QByteArray latin1 = QFile::encodeName(media) + "/DJI_\xe9.JPG";
    {
        FILE *f = std::fopen(latin1.constData(), "wb");
        QVERIFY(f);
        const QByteArray bytes = picture(QStringLiteral("FC3582@0"), 1);
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
        std::fclose(f);
    }
    // A named pipe with the name of an image. Opening one for reading normally waits until
    // somebody writes to it, and nobody does here, so a reader that did not look at the file type
    // first would hang.
    QVERIFY(::mkfifo(QFile::encodeName(media + QStringLiteral("/DJI_0102.JPG")).constData(), 0600) == 0);
    const CardReading read = readCard(card.path());
    QCOMPARE(sizes(read), QStringLiteral("6"));
    QStringList named;
    for (const CardFile &f : read.skipped)
        named << QFileInfo(f.path).fileName() + QLatin1Char(':') + f.reason;
    // Each of the four bad files must be listed once and none may disturb the six good ones. The
    // filters search name and reason together, so a reason attached to the wrong file fails as
    // well.
    QCOMPARE(named.size(), 4);
    QVERIFY2(named.filter(QStringLiteral("DJI_0100.JPG:empty file")).size() == 1,
             qPrintable(named.join('|')));
    QVERIFY2(named.filter(QStringLiteral("DJI_0101.JPG:")).size() == 1, qPrintable(named.join('|')));
    QVERIFY2(named.filter(QStringLiteral("DJI_0102.JPG:")).size() == 1, qPrintable(named.join('|')));
    QVERIFY2(named.filter(QStringLiteral("DJI_\\xE9.JPG:the name is not valid")).size() == 1,
             qPrintable(named.join('|')));
    ::unlink(latin1.constData()); // Qt's listing does not see it, so QTemporaryDir cannot remove it
}

void TestCardImport::unreadableFolderIsNamed() {
    // Permissions do not hold root back, so the closed folder would be read and the test would
    // fail without cause. QSKIP leaves the test here and reports it as skipped.
    if (::geteuid() == 0)
        QSKIP("root reads a folder without permission");
    QTemporaryDir card;
    writePictures(card.filePath(QStringLiteral("DCIM/100MEDIA")), shoot(6));
    const QString closed = card.filePath(QStringLiteral("DCIM/101MEDIA"));
    writePictures(closed, shoot(6, 100));
    QVERIFY(QFile::setPermissions(closed, QFileDevice::Permissions()));
    const CardReading read = readCard(card.path());
    // The permissions come back before the first comparison, because a failing QCOMPARE returns at
    // once and QTemporaryDir could then not empty the folder.
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(sizes(read), QStringLiteral("6"));
    // The folder is named once as a whole; its six pictures are not listed, since their names
    // could not be read.
    QCOMPARE(read.skipped.size(), 1);
    QCOMPARE(read.skipped[0].path, closed);
    QVERIFY2(read.skipped[0].reason.startsWith(QLatin1String("folder cannot be read: ")),
             qPrintable(read.skipped[0].reason));
}

void TestCardImport::linksBackUpAreReadOnce() {
    QTemporaryDir card;
    const QString media = card.filePath(QStringLiteral("DCIM/100MEDIA"));
    writePictures(media, shoot(6));
    // The first link leads from inside DCIM back up to DCIM, which would send a walk round for
    // ever. The second offers the same media folder again by another path, which would count its
    // pictures twice.
    QVERIFY(QFile::link(card.filePath(QStringLiteral("DCIM")), media + QStringLiteral("/loop")));
    QVERIFY(QFile::link(media, card.filePath(QStringLiteral("again"))));
    const CardReading read = readCard(card.path());
    QCOMPARE(sizes(read), QStringLiteral("6"));
    QCOMPARE(read.imagesRead, 6);
    QCOMPARE(read.skipped.size(), 2);
    for (const CardFile &f : read.skipped)
        QCOMPARE(f.reason, QStringLiteral("a link to a folder read already"));
}

void TestCardImport::cardWithoutImages() {
    QTemporaryDir card;
    QDir().mkpath(card.filePath(QStringLiteral("DCIM/100MEDIA")));
    // The JPG holds a complete picture, so its name alone keeps it out; the MP4 has the right kind
    // of name but is no image. Neither is reported as skipped, because that list is for images
    // that should have been read.
    QVERIFY(writeFile(card.filePath(QStringLiteral("DCIM/100MEDIA/IMG_0001.JPG")), picture("FC3582@0", 1)));
    QVERIFY(writeFile(card.filePath(QStringLiteral("DCIM/100MEDIA/DJI_0001.MP4")), QByteArray("video")));
    const CardReading read = readCard(card.path());
    QCOMPARE(read.imagesRead, 0);
    QVERIFY(read.panoramas.isEmpty());
    QVERIFY(read.singles.isEmpty());
    QVERIFY(read.skipped.isEmpty());
    QTemporaryDir out;
    // Saving a reading without panoramas is no error and still writes both summary files.
    const CardSave save = saveCard(read, startAt(out.path()), out.path());
    QVERIFY2(save.error.isEmpty(), qPrintable(save.error));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("panoramas.csv"), QStringLiteral("panoramas.json")}));
}

void TestCardImport::cancelStopsTheReading() {
    // Three shoots in three folders; the reading stops in the second.
    QTemporaryDir card;
    writePictures(card.filePath(QStringLiteral("DCIM/A")), shoot(8));
    writePictures(card.filePath(QStringLiteral("DCIM/B")), shoot(16, 100));
    writePictures(card.filePath(QStringLiteral("DCIM/C")), shoot(16, 200));
    // The same bounds must hold for one thread and for several, although several may have pictures
    // in hand when the flag is set.
    for (int threads : {1, 3}) {
        // Atomic, because the callback sets it while reading threads may be looking at it.
        std::atomic_bool cancel{false};
        int calls = 0;
        CardOptions options;
        options.threads = threads;
        const CardReading read = readCard(
            card.path(), options,
            [&](int done, int total) {
                ++calls;
                if (done >= 14)
                    cancel = true;
                return total == 40;
            },
            &cancel);
        QVERIFY(read.cancelled);
        QVERIFY(read.imagesRead >= 14);
        // 24 would be the first two shoots complete. Staying below it leaves room for pictures
        // already begun, but shows that the reading stopped within the second folder.
        QVERIFY(read.imagesRead < 24);
        QVERIFY(calls >= 2);
        // What was found is kept: the first shoot whole, the second marked as cut short.
        QCOMPARE(read.panoramas.size(), 2);
        QCOMPARE(read.panoramas[0].images.size(), 8);
        QVERIFY(!read.panoramas[0].incomplete);
        QVERIFY(read.panoramas[1].incomplete);
        QVERIFY(read.panoramas[1].images.size() < 16);
    }
}

void TestCardImport::gimbalRollReachesTheProjectOnly() {
    QStringList pictures = shoot(8);
    // Appended behind the time, so pictures 4 and 5 get a roll to the right and to the left. The
    // other six carry none and must come out as 0.0.
    pictures[3] += QStringLiteral("%2.5");
    pictures[4] += QStringLiteral("%-1.25");
    QTemporaryDir card;
    writePictures(card.filePath(QStringLiteral("DCIM/100MEDIA")), pictures);
    const CardReading read = readCard(card.path());
    QCOMPARE(read.panoramas.size(), 1);
    const PanoramaOutput out = panoramaOutput(startAt(card.path()), read.panoramas[0], card.path());
    QStringList rolls;
    // In a Hugin project the lines that begin with "i " describe the images. Counting from 0 at
    // the "i" itself, field 5 between the spaces is the roll, so a field added before it would
    // move this index.
    for (const QString &line : QString::fromUtf8(out.huginProject).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("i ")))
            rolls << line.section(QLatin1Char(' '), 5, 5);
    QCOMPARE(rolls, QStringList({"r0.0", "r0.0", "r0.0", "r2.5", "r-1.25", "r0.0", "r0.0", "r0.0"}));
    // The XML, which the stitchers read in their own way, keeps its roll 0.
    QCOMPARE(QString::fromUtf8(out.xml).count(QStringLiteral("roll=\"0\"")), 8);
}

void TestCardImport::absurdLensIsRefusedWithTheReason() {
    // A camera the catalogue does not know, whose images say 65535 mm.
    QTemporaryDir card;
    writePictures(card.filePath(QStringLiteral("DCIM/100MEDIA")),
                  shoot(8, 0, QStringLiteral("XX1"), 2, "*65535"));
    const CardReading read = readCard(card.path());
    // The reading accepts the pictures and still finds the panorama. The focal length is refused
    // only when the output is made, and then the coverage is left unchecked with the reason in
    // notChecked.
    QCOMPARE(read.panoramas.size(), 1);
    const PanoramaOutput out = panoramaOutput(startAt(card.path()), read.panoramas[0], card.path());
    QVERIFY(!out.checked);
    QVERIFY2(out.notChecked.contains(QStringLiteral("35 mm focal length of 65535 mm is no lens's")),
             qPrintable(out.notChecked));
}

void TestCardImport::oneThreadAndManyWriteTheSameFiles() {
    QTemporaryDir card;
    // The mix gives the threads something to get out of order: a shoot of 9, three singles, a
    // second camera, a shoot of 7, a panorama folder and a damaged file. The expected "9,8,7,26"
    // leaves out the three singles.
    writePictures(card.filePath(QStringLiteral("DCIM/100MEDIA")),
                  shoot(9) + shoot(3, 100) + shoot(8, 300, QStringLiteral("FC7303")) + shoot(7, 400));
    writePictures(card.filePath(QStringLiteral("DCIM/PANORAMA/100_0001")), shoot(26, 1000));
    QVERIFY(writeFile(card.filePath(QStringLiteral("DCIM/100MEDIA/DJI_0900.JPG")), QByteArray(10, 'x')));
    QMap<QString, QByteArray> first;
    for (int threads : {1, 2, 8}) {
        CardOptions options;
        options.threads = threads;
        const CardReading read = readCard(card.path(), options);
        QCOMPARE(sizes(read), QStringLiteral("9,8,7,26"));
        // Each pass saves to a new folder, so the comparison would also fail if a file contained
        // the path it was written to.
        QTemporaryDir out;
        const CardSave save = saveCard(read, startAt(out.path()), out.path());
        QVERIFY2(save.error.isEmpty(), qPrintable(save.error));
        const QMap<QString, QByteArray> files = filesOf(out.path());
        QCOMPARE(files.size(), 4 * 3 + 2); // XML, Hugin project and coverage per panorama, summary
        // The pass with one thread comes first and sets the standard; names and bytes from 2 and 8
        // threads are compared with it.
        if (first.isEmpty())
            first = files;
        else
            QVERIFY2(files == first, qPrintable(QStringLiteral("%1 threads").arg(threads)));
    }
}

void TestCardImport::folderImportOnOneThreadAndMany() {
    QTemporaryDir dir;
    // Thirty dated pictures and an undated one make the 31 images expected below; the damaged file
    // is not among them. It gives the comparison a bad file, so that its handling is compared
    // between the threads too.
    writePictures(dir.path(), shoot(30) + QStringList{QStringLiteral("FC3582@-")});
    QVERIFY(writeFile(dir.filePath(QStringLiteral("DJI_0900.JPG")), QByteArray(10, 'x')));
    const AppState s = startAt(dir.path()).state;
    ImportHooks one;
    one.threads = 1;
    ImportHooks many;
    many.threads = 4;
    const ImportResult a = importFolder(s, dir.path(), one);
    const ImportResult b = importFolder(s, dir.path(), many);
    QCOMPARE(a.images, 31);
    // Lists and shots are compared in order, so a result that arrives early from a fast thread
    // must still be put in its place.
    QCOMPARE(b.status, a.status);
    QCOMPARE(b.skipped, a.skipped);
    QCOMPARE(b.problems, a.problems);
    QCOMPARE(b.coordinates, a.coordinates);
    QCOMPARE(b.plan.shots.size(), a.plan.shots.size());
    for (int i = 0; i < a.plan.shots.size(); ++i) {
        QCOMPARE(b.plan.shots[i].fileName, a.plan.shots[i].fileName);
        QCOMPARE(b.plan.shots[i].yaw, a.plan.shots[i].yaw);
        QCOMPARE(b.plan.shots[i].pitch, a.plan.shots[i].pitch);
    }
}

void TestCardImport::progressAsOnOneThread_data() {
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("stopAt"); // -1: never
    // Stopping at 0 tests the call made before anything is finished, stopping at 7 one in the
    // middle of the work. Each is tried with a single thread and with several.
    for (int threads : {1, 2, 8}) {
        QTest::addRow("%d threads, to the end", threads) << threads << -1;
        QTest::addRow("%d threads, stopped at 7", threads) << threads << 7;
        QTest::addRow("%d threads, stopped at 0", threads) << threads << 0;
    }
}

void TestCardImport::progressAsOnOneThread() {
    QFETCH(int, threads);
    QFETCH(int, stopAt);
    const int total = 40;
    // Filled by the progress callback without a lock, so the test relies on readInOrder() making
    // these calls one at a time.
    QStringList calls;
    bool cancelled = false;
    // The first function makes item i and may run on several threads at once, in any order. The
    // second is told the progress, and its false stops the work.
    const QVector<FolderImage> made = readInOrder(
        total,
        [](int i) {
            FolderImage image;
            image.name = QString::number(i);
            QThread::usleep(i % 3 == 0 ? 300 : 0); // an uneven pace, so that workers overtake
            return image;
        },
        [&](int done, int all) {
            calls << QStringLiteral("%1/%2").arg(done).arg(all);
            return done != stopAt;
        },
        &cancelled, threads);
    QStringList expected;
    // The calls begin at 0, so a full run makes 41 of them, 0/40 to 40/40. Stopped at 7 there are
    // eight calls, 0/40 to 7/40, and exactly seven results: items that faster workers finished
    // beyond that point must not be handed out.
    const int last = stopAt < 0 ? total : stopAt;
    for (int k = 0; k <= last; ++k)
        expected << QStringLiteral("%1/%2").arg(k).arg(total);
    QCOMPARE(calls, expected);
    QCOMPARE(cancelled, stopAt >= 0);
    QCOMPARE(made.size(), last);
    for (int i = 0; i < made.size(); ++i)
        QCOMPARE(made[i].name, QString::number(i));
}

void TestCardImport::namesNeverOverwrite() {
    QTemporaryDir card;
    // Both folders give the same time and model, and so the same name. The reading itself already
    // tells them apart by adding "_2" to the second.
    writePictures(card.filePath(QStringLiteral("A")), shoot(6));
    writePictures(card.filePath(QStringLiteral("B")), shoot(6)); // the same time and camera
    const CardReading read = readCard(card.path());
    QCOMPARE(read.panoramas.size(), 2);
    QCOMPARE(read.panoramas[0].name, QStringLiteral("2024-05-01_100000_FC3582"));
    QCOMPARE(read.panoramas[1].name, QStringLiteral("2024-05-01_100000_FC3582_2"));
    QTemporaryDir out;
    // One of the three files of a panorama is already there, and one of the two summary files.
    // Each set has to move to a new name as a whole, so that files that belong together keep a
    // common name.
    QVERIFY(writeFile(out.filePath(QStringLiteral("2024-05-01_100000_FC3582.pto")), "mine"));
    QVERIFY(writeFile(out.filePath(QStringLiteral("panoramas.json")), "mine too"));
    const CardSave save = saveCard(read, startAt(out.path()), out.path());
    QVERIFY2(save.error.isEmpty(), qPrintable(save.error));
    // The first panorama finds its .pto taken and becomes "_2". That is the name the reading had
    // given the second, which now finds it in use and gets another "_2" behind its own. The CSV
    // likewise becomes panoramas_2.csv although only the JSON name was taken.
    QCOMPARE(save.panoramas[0].stem, QStringLiteral("2024-05-01_100000_FC3582_2"));
    QCOMPARE(save.panoramas[1].stem, QStringLiteral("2024-05-01_100000_FC3582_2_2"));
    QCOMPARE(save.csvFile, QStringLiteral("panoramas_2.csv"));
    QCOMPARE(save.jsonFile, QStringLiteral("panoramas_2.json"));
    QCOMPARE(filesOf(out.path()).value(QStringLiteral("2024-05-01_100000_FC3582.pto")), QByteArray("mine"));
    QCOMPARE(filesOf(out.path()).value(QStringLiteral("panoramas.json")), QByteArray("mine too"));
    // The summary names each panorama by the name its files took.
    const QJsonArray saved = QJsonDocument::fromJson(filesOf(out.path()).value(save.jsonFile))
                                 .object()
                                 .value("panoramas")
                                 .toArray();
    QCOMPARE(saved[0].toObject().value("name").toString(), QStringLiteral("2024-05-01_100000_FC3582_2"));
    QCOMPARE(saved[1].toObject().value("name").toString(), QStringLiteral("2024-05-01_100000_FC3582_2_2"));
}

void TestCardImport::summaryTellsWhatTheSaveDid() {
    // A folder name with a quote: a Hugin project cannot name its images.
    QTemporaryDir card;
    writePictures(card.filePath(QStringLiteral("DCIM/a \"quoted\" name")), shoot(6));
    writePictures(card.filePath(QStringLiteral("DCIM/plain")), shoot(6, 1000));
    const CardReading read = readCard(card.path());
    QCOMPARE(read.panoramas.size(), 2);
    QTemporaryDir out;
    // Cancelled after the first panorama.
    const CardSave save =
        saveCard(read, startAt(out.path()), out.path(), [](int done, int) { return done < 1; });
    QVERIFY(save.cancelled);
    QCOMPARE(save.panoramas.size(), 1);
    // Without the Hugin project the other two files are still written, and the list names only
    // files that exist. The reason goes into the note, which both summaries repeat.
    QCOMPARE(save.panoramas[0].files,
             QStringList({"2024-05-01_100000_FC3582.xml", "2024-05-01_100000_FC3582.coverage.json"}));
    QVERIFY2(save.panoramas[0].note.startsWith(QStringLiteral("no Hugin project: ")),
             qPrintable(save.panoramas[0].note));
    const QJsonObject json = QJsonDocument::fromJson(filesOf(out.path()).value(save.jsonFile)).object();
    // Reading and saving have a flag each, so the summary can say that the card was read to the
    // end although not everything was saved. The second panorama stays listed, with an error in
    // place of files.
    QCOMPARE(json.value("saving_cancelled").toBool(), true);
    QCOMPARE(json.value("cancelled").toBool(), false); // the reading was whole
    const QJsonArray panoramas = json.value("panoramas").toArray();
    QCOMPARE(panoramas[0].toObject().value("note").toString(), save.panoramas[0].note);
    QCOMPARE(panoramas[1].toObject().value("error").toString(), QStringLiteral("not written"));
    const QList<QByteArray> csv = filesOf(out.path()).value(save.csvFile).split('\n');
    QVERIFY2(csv[1].contains("no Hugin project: "), csv[1].constData());
    // Nothing half-made is left: no empty file, no project.
    for (const QByteArray &bytes : filesOf(out.path()))
        QVERIFY(!bytes.isEmpty());
    QVERIFY(!filesOf(out.path()).contains(QStringLiteral("2024-05-01_100000_FC3582.pto")));
}

void TestCardImport::stems_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("stem");
    QTest::newRow("plain") << "2026:05:01 10:15:02"
                           << "FC3582"
                           << "2026-05-01_101502_FC3582";
    // Spaces and the slash are dropped and the hyphen stays. A slash from a camera's model name
    // would otherwise turn part of the file name into a folder.
    QTest::newRow("odd letters left out") << "2026:05:01 10:15:02"
                                          << "L1D-20c / x"
                                          << "2026-05-01_101502_L1D-20cx";
    QTest::newRow("no model") << "2026:05:01 10:15:02"
                              << ""
                              << "2026-05-01_101502_camera";
    QTest::newRow("no time") << ""
                             << "FC3582"
                             << "undated_FC3582";
    // The text has the right shape but month 13 does not exist, so the date must be checked as a
    // date and not only by its form. The result is the same as with no time at all.
    QTest::newRow("malformed time") << "2026:13:01 10:15:02"
                                    << "FC3582"
                                    << "undated_FC3582";
}

void TestCardImport::stems() {
    QFETCH(QString, date);
    QFETCH(QString, model);
    QFETCH(QString, stem);
    QCOMPARE(panoramaStem(date, model), stem);
}

// Makes a main() without a GUI application, so the tests run where there is no display. The moc
// output is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCardImport)
#include "tst_cardimport.moc"
