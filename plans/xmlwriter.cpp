#include "plans/xmlwriter.h"

#include "app/numbertext.h"

using numtext::integer;

namespace {

// Yaw brought into [-180, 180), fraction kept.
double normalisedYaw(double x) {
    return numtext::mod(x + 540, 360) - 180;
}

QString header(const AppState &s, QString xml, const QString &titleText, const QString &gps,
               const QString &coef, const QString &focal) {
    const QString q = QStringLiteral("\"");
    xml = appendLine(xml, QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"));
    xml = appendLine(xml, QStringLiteral("<papywizard version=\"c\">"));
    xml = appendLine(xml, QStringLiteral("<header>"));
    xml = appendLine(xml, QStringLiteral("<general>"));
    xml = appendLine(xml, QStringLiteral("    <title>") + titleText + QStringLiteral("</title>"));
    xml = appendLine(xml, QStringLiteral("    <gps>") + gps + QStringLiteral("</gps>"));
    xml = appendLine(xml, QStringLiteral("    <comment>generated from orbisk Pro ") +
                              QLatin1String(AppState::VERSION) + QStringLiteral(" on platform ") + s.SYSTEM +
                              QStringLiteral("</comment>"));
    xml = appendLine(xml, QStringLiteral("</general>"));
    xml = appendLine(xml, QStringLiteral("<shooting mode=\"preset\">"));
    xml = appendLine(xml, QStringLiteral("    <headOrientation>up</headOrientation>"));
    xml = appendLine(xml, s.options.portrait
                              ? QStringLiteral("    <cameraOrientation>portrait</cameraOrientation>")
                              : QStringLiteral("    <cameraOrientation>landscape</cameraOrientation>"));
    xml = appendLine(xml, QStringLiteral("    <stabilizationDelay>0</stabilizationDelay>"));
    xml = appendLine(xml, QStringLiteral("    <counter>10</counter>"));
    xml = appendLine(xml,
                     QStringLiteral("    <startTime>") + s.plan.firstDate + QStringLiteral("</startTime>"));
    xml = appendLine(xml, QStringLiteral("    <endTime>") + s.plan.lastDate + QStringLiteral("</endTime>"));
    xml = appendLine(xml, QStringLiteral("</shooting>"));
    xml = appendLine(xml, QStringLiteral("<camera>"));
    xml = appendLine(xml, QStringLiteral("    <timeValue>1</timeValue>"));
    xml = appendLine(xml, QStringLiteral("    <bracketing nbPicts=\"") +
                              (s.options.aeb ? QStringLiteral("3") : QStringLiteral("1")) +
                              QStringLiteral("\"/><sensor coef=\"") + coef + QStringLiteral("\" ratio=\"") +
                              s.optics.ratio + q + QStringLiteral("/>"));
    xml = appendLine(xml, QStringLiteral("</camera>"));
    xml = appendLine(xml, QStringLiteral("<lens type=\"rectilinear\">"));
    xml = appendLine(xml, QStringLiteral("    <focal>") + focal + QStringLiteral("</focal>"));
    xml = appendLine(xml, QStringLiteral("</lens>"));
    xml = appendLine(xml, QStringLiteral("<preset>") + s.options.gridDirection + QLatin1Char(' ') +
                              s.options.camera + QStringLiteral(" Raster ") + s.options.raster +
                              QLatin1Char(' ') + integer(equivalentFocalRounded(s)) +
                              QStringLiteral("mm</preset></header>"));
    xml = appendLine(xml, QStringLiteral("<shoot>"));
    return xml;
}

QString entry(QString xml, const QString &bracket, long long id, const QString &time, long long pitch,
              const QString &roll, long long yaw) {
    xml = appendLine(xml, QStringLiteral("<pict bracket=\"") + bracket + QStringLiteral("\" id=\"") +
                              integer(id) + QStringLiteral("\">"));
    xml = appendLine(xml, QStringLiteral("    <time>") + time + QStringLiteral("</time>"));
    xml = appendLine(xml, QStringLiteral("    <position pitch=\"") + integer(pitch) +
                              QStringLiteral("\" roll=\"") + roll + QStringLiteral("\" yaw=\"") +
                              integer(yaw) + QStringLiteral("\"/></pict>"));
    return xml;
}

} // namespace

QString appendLine(QString text, const QString &line) {
    text += line;
    text += QLatin1Char('\n');
    return text;
}

QString xmlfooter(QString xml) {
    xml = appendLine(xml, QStringLiteral("</shoot>"));
    return appendLine(xml, QStringLiteral("</papywizard>"));
}

long long equivalentFocalRounded(const AppState &s) {
    return numtext::trunc(s.optics.focal.value() * s.optics.crop + 0.5);
}

QString xmlheader(const AppState &s, QString xml, int aho, int ave, int cut_h_real, int cut_v_real) {
    const long long mm = equivalentFocalRounded(s);
    QString titleText = s.options.gridDirection + QLatin1Char(' ') + s.options.camera;
    if (s.options.gridDirection != QLatin1String("DJI GO4") &&
        s.options.gridDirection != QLatin1String("GENERIC")) {
        titleText += QLatin1Char(' ') + integer(aho) + QLatin1Char('x') + integer(ave - 1) +
                     QStringLiteral(" + 1 Nadir ") + integer(s.options.zenithPictures) +
                     QStringLiteral(" Zenith ") + integer(mm) + QStringLiteral("mm CUTH ") +
                     integer(cut_h_real) + QStringLiteral("% CUTV ") + integer(cut_v_real) + QLatin1Char('%');
    }
    return header(s, std::move(xml), titleText, QStringLiteral(" generic coordinates "),
                  numtext::real(numtext::round(s.optics.crop, 1)),
                  integer(numtext::trunc(s.optics.focal.value() + 0.5)));
}

QString xmlheaderG(const AppState &s, QString xml, const QString &model, const QString &lens, int count,
                   const QString &coor) {
    const QString safeLens = xmlEscaped(lens);
    const QString titleText = safeLens + QStringLiteral("mm model ") + xmlEscaped(model) +
                              QStringLiteral(" CAM ") + s.options.camera + QLatin1Char(' ') + integer(count) +
                              QStringLiteral(" pictures");
    return header(s, std::move(xml), titleText, xmlEscaped(coor), QStringLiteral("1"), safeLens);
}

QString xml_line(const AppState &s, QString xml, double x, double y, double counter) {
    const long long yaw = numtext::trunc(normalisedYaw(x));
    const long long pitch = numtext::trunc(y);
    const long long id = numtext::trunc(counter);
    const QString roll = integer(s.options.roll);
    const int brackets = s.options.aeb ? 3 : 1;
    for (int b = 1; b <= brackets; ++b)
        xml = entry(std::move(xml), integer(b), id, stampText(s.clock()), pitch, roll, yaw);
    return xml;
}

QString xml_lineR(QString xml, double x, double y, int counter, bool aeb, const QString &date) {
    int bracket = 1;
    if (aeb) {
        bracket = counter % 3;
        if (bracket == 0)
            bracket = 3;
    }
    return entry(std::move(xml), integer(bracket), counter, xmlEscaped(date), numtext::trunc(y),
                 QStringLiteral("0"), numtext::trunc(normalisedYaw(x)));
}

QString csvheader(const AppState &s, QString csv, const QString &label, int aho, int ave, double wb,
                  double wh) {
    const long long overlap = numtext::trunc(s.optics.overlap);
    const long long mm =
        numtext::trunc(s.optics.focal.value() * s.optics.crop); // no + 0.5 here, unlike the XML
    const long long pixh = numtext::trunc((360 / wb) * s.optics.pixelWidth);
    const long long pixv = numtext::trunc((180 / wh) * s.optics.pixelHeight);
    csv = appendLine(csv, label + QLatin1Char(' ') + integer(aho) + QLatin1Char('x') + integer(ave - 1) +
                              QLatin1Char(' ') + integer(overlap) + QStringLiteral("% ") + integer(mm) +
                              QStringLiteral("mm;;;FOH;") + numtext::real(numtext::round(wb, 2)) +
                              QStringLiteral(";FOV;") + numtext::real(numtext::round(wh, 2)) +
                              QStringLiteral(";PIXH;") + integer(pixh) + QStringLiteral(";PIXV;") +
                              integer(pixv));
    return appendLine(csv, QStringLiteral("YAW;PITCH"));
}

QString csv_line(QString csv, double x, double y) {
    return appendLine(std::move(csv),
                      integer(numtext::trunc(x)) + QLatin1Char(';') + integer(numtext::trunc(y)));
}

QString xmlEscaped(const QString &text) {
    QString out;
    out.reserve(text.size());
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
        case '\n':
            out += QStringLiteral("&#10;");
            break;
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
