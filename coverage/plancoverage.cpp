#include "coverage/plancoverage.h"

#include "app/appstate.h"
#include "app/numbertext.h"
#include "optics/catalogue.h"
#include "plans/xmlwriter.h"

#include <QRegularExpression>

namespace coverage {

namespace {

const QString kFooter = QStringLiteral("</shoot>\n</papywizard>\n");

QString presetLine(const QString &xml) {
    const int at = xml.indexOf(QLatin1String("<preset>"));
    if (at < 0)
        return {};
    const int end = xml.indexOf(QLatin1Char('\n'), at);
    return xml.mid(at + 8, end < 0 ? -1 : end - at - 8);
}

struct Entry {
    int id;
    int pitch, roll, yaw;
};

QVector<Entry> entries(const QString &xml) {
    static const QRegularExpression re(QString::fromLatin1(
        R"re(<pict bracket="\d+" id="(-?\d+)">\n[^\n]*\n\s*<position pitch="(-?\d+)" roll="(-?\d+)" yaw="(-?\d+)"/>)re"));
    QVector<Entry> out;
    auto it = re.globalMatch(xml);
    while (it.hasNext()) {
        const auto m = it.next();
        out.append({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()});
    }
    return out;
}

} // namespace

PlanKind planKind(const AppState &s) {
    if (s.plan.points.size() < 2 || !s.plan.xml.endsWith(kFooter))
        return PlanKind::None;
    const QString preset = presetLine(s.plan.xml);
    if (preset.startsWith(QLatin1String("GENERIC ")))
        return PlanKind::Import;
    if (preset.startsWith(QLatin1String("DJI GO4 ")))
        return PlanKind::Preset;
    if (s.plan.xml.contains(QLatin1String(xmlcomment::leftToRight)) ||
        s.plan.xml.contains(QLatin1String(xmlcomment::rightToLeft)))
        return PlanKind::Row;
    if (s.plan.xml.contains(QLatin1String(xmlcomment::newRow)))
        return PlanKind::Column;
    return PlanKind::None;
}

QVector<Picture> writtenPictures(const AppState &s) {
    QVector<Picture> pictures;
    for (const Entry &e : entries(s.plan.xml))
        pictures.append({double(e.yaw), double(e.pitch), e.roll == s.options.roll ? 0.0 : double(e.roll)});
    return pictures;
}

std::optional<Report> checkPlan(const AppState &s, const Options &options, QString *why) {
    auto refuse = [why](const QString &reason) -> std::optional<Report> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const PlanKind kind = planKind(s);
    if (kind == PlanKind::None)
        return refuse(QStringLiteral("no plan to check"));
    if (kind == PlanKind::Import && !cameraByCode(s.options.camera))
        return refuse(QStringLiteral("the camera of the images (%1) has no lens in the catalogue")
                          .arg(s.options.camera.isEmpty() ? QStringLiteral("unknown") : s.options.camera));
    if (!(s.optics.horizontalField > 0 && s.optics.horizontalField < 180 && s.optics.verticalField > 0 &&
          s.optics.verticalField < 180))
        return refuse(QStringLiteral("no angles of view"));
    const QVector<Picture> pictures = writtenPictures(s);
    if (pictures.isEmpty())
        return refuse(QStringLiteral("no pictures in the plan"));
    return check(pictures, Lens{s.optics.horizontalField, s.optics.verticalField}, s.optics.overlap, options);
}

int appendPictures(AppState &s, const QVector<Position> &extra) {
    const PlanKind kind = planKind(s);
    if (extra.isEmpty() || kind == PlanKind::None)
        return 0;
    int id = 0;
    for (const Entry &e : entries(s.plan.xml))
        id = std::max(id, e.id);

    QString xml = s.plan.xml.left(s.plan.xml.size() - kFooter.size());
    xml = appendLine(std::move(xml), QLatin1String(extraPicturesComment));
    for (const Position &p : extra) {
        ++id;
        if (kind == PlanKind::Import)
            // Entries of images carry no roll and no bracket sequence; the new ones follow them.
            xml = xml_lineR(std::move(xml), p.yaw, p.pitch, id, false, stampText(s.clock()));
        else
            xml = xml_line(s, std::move(xml), p.yaw, p.pitch, id);
    }
    s.plan.xml = xmlfooter(std::move(xml));

    // Presets and imports leave the last computed plan's CSV and script alone, so do their
    // extra pictures; the column plan has no script.
    if (kind == PlanKind::Column || kind == PlanKind::Row)
        for (const Position &p : extra)
            s.plan.csv = csv_line(std::move(s.plan.csv), p.yaw, p.pitch);
    if (kind == PlanKind::Row) {
        // Like the rows and the nadir: only what the gimbal reaches gets script lines, and the
        // aircraft turns back after each picture so that the yaws stay relative to the start.
        bool any = false;
        for (const Position &p : extra) {
            if (p.pitch > s.optics.maxGimbal)
                continue;
            any = true;
            const QString pitch = numtext::integer(p.pitch);
            s.plan.script = appendLine(std::move(s.plan.script),
                                       QStringLiteral("pitchGimbal(") + pitch + QStringLiteral(");"));
            const int right = p.yaw >= 0 ? p.yaw : 0;
            const int left = p.yaw < 0 ? -p.yaw : 0;
            if (right || left) {
                s.plan.script = appendLine(std::move(s.plan.script), QStringLiteral("yaw_angle = ") +
                                                                         numtext::integer(right + left) +
                                                                         QLatin1Char(';'));
                s.plan.script = appendLine(std::move(s.plan.script),
                                           QLatin1String(right ? "yawRight" : "yawLeft") +
                                               QStringLiteral("(yaw_angle, ") + pitch + QStringLiteral(");"));
            }
            s.plan.script = appendLine(std::move(s.plan.script), QStringLiteral("takePhoto();"));
            if (right || left)
                s.plan.script = appendLine(std::move(s.plan.script),
                                           QLatin1String(right ? "yawLeft" : "yawRight") +
                                               QStringLiteral("(yaw_angle, ") + pitch + QStringLiteral(");"));
        }
        if (any)
            s.plan.script = appendLine(std::move(s.plan.script), QStringLiteral("pitchGimbal(0);"));
    }

    for (const Position &p : extra) {
        const double yaw = p.yaw < 0 ? p.yaw + 360.0 : double(p.yaw);
        s.plan.points.append(QPointF(yaw, 90 - p.pitch));
    }
    return extra.size();
}

int closeGaps(AppState &s) {
    Options options;
    options.withFixes = true;
    const auto report = checkPlan(s, options);
    if (!report)
        return 0;
    return appendPictures(s, report->allFixes());
}

} // namespace coverage
