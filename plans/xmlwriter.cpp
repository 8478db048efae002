/*
 * Turns a plan into two kinds of text, an XML document and a semicolon-separated list. planXml()
 * takes the header that fits the plan's kind, then walks the shots and slips each mark's comment
 * line in at its place, while shotXml() writes the entries of one shot; planCsv() writes one line
 * per shot. The texts are assembled in memory with bare line feeds, and encoding them is left to
 * the code that saves them. Text from outside has to pass through xmlEscaped() exactly once before
 * it is joined into the document.
 */
#include "plans/xmlwriter.h"

#include "base/numbertext.h"
#include "model/appstate.h"

using numtext::integer;

namespace {

// Yaw brought into [-180, 180), fraction kept.
double normalisedYaw(double x) {
    // 540 is half a turn plus a full one, so the sum stays non-negative for yaws down to -540. A
    // yaw of 270 gives 810, then 90, then -90; a yaw of 180 gives 720, then 0, then -180.
    return numtext::mod(x + 540, 360) - 180;
}

const char *markText(PlanMark::Kind kind) {
    switch (kind) {
    case PlanMark::Kind::NewColumn:
        return xmlcomment::newRow;
    case PlanMark::Kind::LeftToRight:
        return xmlcomment::leftToRight;
    case PlanMark::Kind::RightToLeft:
        return xmlcomment::rightToLeft;
    case PlanMark::Kind::Nadir:
        return xmlcomment::nadir;
    case PlanMark::Kind::Zenith2:
        return xmlcomment::zenith2;
    case PlanMark::Kind::Zenith5:
        return xmlcomment::zenith5;
    case PlanMark::Kind::Zenith9:
        return xmlcomment::zenith9;
    case PlanMark::Kind::ZenithHandHeld:
        return xmlcomment::zenithHandHeld;
    case PlanMark::Kind::CoverageFixes:
        return xmlcomment::coverageFixes;
    }
    return "";
}

// titleText, gps, coef and focal are written as given, so the caller has to escape whatever in
// them came from outside.
QString header(const Plan &p, const QString &titleText, const QString &gps, const QString &coef,
               const QString &focal) {
    const QString q = QStringLiteral("\"");
    QString xml;
    xml = appendLine(xml, QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"));
    xml = appendLine(xml, QStringLiteral("<papywizard version=\"c\">"));
    xml = appendLine(xml, QStringLiteral("<header>"));
    xml = appendLine(xml, QStringLiteral("<general>"));
    xml = appendLine(xml, QStringLiteral("    <title>") + titleText + QStringLiteral("</title>"));
    xml = appendLine(xml, QStringLiteral("    <gps>") + gps + QStringLiteral("</gps>"));
    xml = appendLine(xml, QStringLiteral("    <comment>generated from orbisk Pro ") +
                              QLatin1String(AppState::VERSION) + QStringLiteral(" on platform ") +
                              p.platform + QStringLiteral("</comment>"));
    xml = appendLine(xml, QStringLiteral("</general>"));
    xml = appendLine(xml, QStringLiteral("<shooting mode=\"preset\">"));
    xml = appendLine(xml, QStringLiteral("    <headOrientation>up</headOrientation>"));
    xml = appendLine(xml, p.options.portrait
                              ? QStringLiteral("    <cameraOrientation>portrait</cameraOrientation>")
                              : QStringLiteral("    <cameraOrientation>landscape</cameraOrientation>"));
    xml = appendLine(xml, QStringLiteral("    <stabilizationDelay>0</stabilizationDelay>"));
    xml = appendLine(xml, QStringLiteral("    <counter>10</counter>"));
    // The shoot's times come from the images after an import: outside text, escaped.
    xml = appendLine(xml, QStringLiteral("    <startTime>") + xmlEscaped(p.firstDate) +
                              QStringLiteral("</startTime>"));
    xml = appendLine(xml,
                     QStringLiteral("    <endTime>") + xmlEscaped(p.lastDate) + QStringLiteral("</endTime>"));
    xml = appendLine(xml, QStringLiteral("</shooting>"));
    xml = appendLine(xml, QStringLiteral("<camera>"));
    xml = appendLine(xml, QStringLiteral("    <timeValue>1</timeValue>"));
    xml = appendLine(xml, QStringLiteral("    <bracketing nbPicts=\"") +
                              (p.options.aeb ? QStringLiteral("3") : QStringLiteral("1")) +
                              QStringLiteral("\"/><sensor coef=\"") + coef + QStringLiteral("\" ratio=\"") +
                              p.optics.ratio + q + QStringLiteral("/>"));
    xml = appendLine(xml, QStringLiteral("</camera>"));
    xml = appendLine(xml, QStringLiteral("<lens type=\"rectilinear\">"));
    xml = appendLine(xml, QStringLiteral("    <focal>") + focal + QStringLiteral("</focal>"));
    xml = appendLine(xml, QStringLiteral("</lens>"));
    xml = appendLine(xml, QStringLiteral("<preset>") + p.options.gridDirection + QLatin1Char(' ') +
                              p.options.camera + QStringLiteral(" Raster ") + p.options.raster +
                              QLatin1Char(' ') + integer(equivalentFocalRounded(p.optics)) +
                              QStringLiteral("mm</preset></header>"));
    // Left open here: planXml() closes it and the papywizard element after the last entry, so the
    // header alone is not a complete document.
    xml = appendLine(xml, QStringLiteral("<shoot>"));
    return xml;
}

// A computed plan's header. The grid's numbers only reach the long title; the short "DJI GO4"
// and "GENERIC" titles leave them out.
QString computedHeader(const Plan &p) {
    const long long mm = equivalentFocalRounded(p.optics);
    QString titleText = p.options.gridDirection + QLatin1Char(' ') + p.options.camera;
    if (p.options.gridDirection != QLatin1String("DJI GO4") &&
        p.options.gridDirection != QLatin1String("GENERIC")) {
        // One step is taken off the rows because the nadir is named separately: 8 columns and 5
        // row steps read "8x4 + 1 Nadir".
        titleText += QLatin1Char(' ') + integer(p.columns) + QLatin1Char('x') + integer(p.rowSteps - 1) +
                     QStringLiteral(" + 1 Nadir ") + integer(p.options.zenithPictures) +
                     QStringLiteral(" Zenith ") + integer(mm) + QStringLiteral("mm CUTH ") +
                     integer(p.realOverlapH) + QStringLiteral("% CUTV ") + integer(p.realOverlapV) +
                     QLatin1Char('%');
    }
    // The focal element gets the plain focal length, not the 35 mm equivalent of the title: 4.7
    // with a crop of 5.5 gives 5 here and 26 there.
    return header(p, titleText, QStringLiteral(" generic coordinates "),
                  numtext::real(numtext::round(p.optics.crop, 1)),
                  integer(numtext::trunc(p.optics.focal.value() + 0.5)));
}

// An imported plan's header: model, lens and place come from the images.
QString importedHeader(const Plan &p) {
    // Only imported images count towards the title; shots in another role still get their entries
    // from planXml().
    int images = 0;
    for (const Shot &shot : p.shots)
        if (shot.role == Shot::Role::Imported)
            ++images;
    const QString safeLens = xmlEscaped(p.lens);
    const QString titleText = safeLens + QStringLiteral("mm model ") + xmlEscaped(p.model) +
                              QStringLiteral(" CAM ") + p.options.camera + QLatin1Char(' ') +
                              integer(images) + QStringLiteral(" pictures");
    return header(p, titleText, xmlEscaped(p.coordinates), QStringLiteral("1"), safeLens);
}

// The time must already be escaped, and pitch and yaw are whole degrees by now. The closing tag
// shares the position line, so an entry takes three lines.
QString entry(QString xml, long long bracket, long long id, const QString &time, long long pitch, int roll,
              long long yaw) {
    xml = appendLine(xml, QStringLiteral("<pict bracket=\"") + integer(bracket) + QStringLiteral("\" id=\"") +
                              integer(id) + QStringLiteral("\">"));
    xml = appendLine(xml, QStringLiteral("    <time>") + time + QStringLiteral("</time>"));
    xml = appendLine(xml, QStringLiteral("    <position pitch=\"") + integer(pitch) +
                              QStringLiteral("\" roll=\"") + integer(roll) + QStringLiteral("\" yaw=\"") +
                              integer(yaw) + QStringLiteral("\"/></pict>"));
    return xml;
}

} // namespace

// The text is taken by value so that a caller can move a long document in and let it grow in
// place; a string passed without std::move is shared and then copied at the first append.
QString appendLine(QString text, const QString &line) {
    text += line;
    text += QLatin1Char('\n');
    return text;
}

long long equivalentFocalRounded(const Optics &optics) {
    return numtext::trunc(optics.focal.value() * optics.crop + 0.5);
}

QString planXmlHeader(const Plan &plan) {
    return plan.kind == Plan::Kind::Import ? importedHeader(plan) : computedHeader(plan);
}

QString shotXml(const Shot &shot) {
    // Folded first, cut afterwards. A yaw of 360, as in the AIR preset or at the start of a
    // right-to-left row, comes out as 0.
    const long long yaw = numtext::trunc(normalisedYaw(shot.yaw));
    const long long pitch = numtext::trunc(shot.pitch);
    QString xml;
    // A bracket above 0 means the shot is a single exposure of a sequence, so it gives one entry
    // under its own bracket number. value(0) yields an empty time when the list is empty, where
    // plain indexing would be out of range.
    if (shot.bracket > 0) {
        xml = entry(std::move(xml), shot.bracket, shot.number, xmlEscaped(shot.times.value(0)), pitch,
                    shot.roll, yaw);
        return xml;
    }
    // The number of stored times decides the number of entries: three times give brackets 1 to 3
    // with the same id, and a shot without times writes nothing.
    for (int b = 0; b < shot.times.size(); ++b)
        xml = entry(std::move(xml), b + 1, shot.number, xmlEscaped(shot.times[b]), pitch, shot.roll, yaw);
    return xml;
}

QString planXml(const Plan &plan) {
    if (plan.kind == Plan::Kind::None)
        return QString();
    QString xml = planXmlHeader(plan);
    int mark = 0;
    // Runs one step past the last shot, so that marks standing after it are still written: with 3
    // shots, a mark whose beforeShot is 3 appears in the extra pass, ahead of the closing tags.
    for (int i = 0; i <= plan.shots.size(); ++i) {
        // The marks must be ordered by beforeShot, because the scan stops at the first one that
        // lies further on. Several marks at one place come out in list order.
        while (mark < plan.marks.size() && plan.marks[mark].beforeShot <= i)
            xml = appendLine(std::move(xml), QString::fromLatin1(markText(plan.marks[mark++].kind)));
        if (i < plan.shots.size())
            xml += shotXml(plan.shots[i]);
    }
    xml = appendLine(std::move(xml), QStringLiteral("</shoot>"));
    return appendLine(std::move(xml), QStringLiteral("</papywizard>"));
}

QString planCsv(const Plan &plan) {
    if (plan.kind != Plan::Kind::Column && plan.kind != Plan::Kind::Row)
        return QString();
    const Optics &o = plan.optics;
    const long long overlap = numtext::trunc(o.overlap);
    const long long mm = numtext::trunc(o.focal.value() * o.crop); // no + 0.5 here, unlike the XML
    // The full sphere in pixels at the scale of one picture: with angleH 72 and pixelWidth 4000,
    // five widths make 20000. Both angles must be non-zero.
    const long long pixh = numtext::trunc((360 / plan.angleH) * o.pixelWidth);
    const long long pixv = numtext::trunc((180 / plan.angleV) * o.pixelHeight);
    QString csv;
    csv = appendLine(csv, plan.listLabel + QLatin1Char(' ') + integer(plan.columns) + QLatin1Char('x') +
                              integer(plan.rowSteps - 1) + QLatin1Char(' ') + integer(overlap) +
                              QStringLiteral("% ") + integer(mm) + QStringLiteral("mm;;;FOH;") +
                              numtext::real(numtext::round(plan.angleH, 2)) + QStringLiteral(";FOV;") +
                              numtext::real(numtext::round(plan.angleV, 2)) + QStringLiteral(";PIXH;") +
                              integer(pixh) + QStringLiteral(";PIXV;") + integer(pixv));
    csv = appendLine(csv, QStringLiteral("YAW;PITCH"));
    // One line per shot, however many exposures it holds; nadir and zenith shots are listed too.
    for (const Shot &shot : plan.shots)
        csv = appendLine(std::move(csv), integer(numtext::trunc(shot.listYaw)) + QLatin1Char(';') +
                                             integer(numtext::trunc(shot.pitch)));
    return csv;
}

QString xmlEscaped(const QString &text) {
    QString out;
    out.reserve(text.size());
    // Works on single UTF-16 units, so the halves of a surrogate pair pass through as they are and
    // latin1WithReferences() joins them later. A second pass over the result would escape the
    // ampersands written by the first.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&apos;");
            break;
        case '\t':
            out += QStringLiteral("&#9;");
            break;
        // A raw line feed would split the line and be rewritten by withLineEnds(); as a reference
        // it survives saving.
        case '\n':
            out += QStringLiteral("&#10;");
            break;
        // An XML parser turns a raw carriage return into a line feed, while a reference keeps the
        // character.
        case '\r':
            out += QStringLiteral("&#13;");
            break;
        default:
            // XML 1.0 cannot carry the other C0 controls (NUL padding of camera model texts), not even
            // as references.
            if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
                out += c;
        }
    }
    return out;
}
