#include "mission/djiwaypointmission.h"

#include "mission/missionpictures.h"
#include "optics/catalogue.h"

#include <QXmlStreamWriter>

#include <zip.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>

namespace mission {

const QVector<Aircraft> &aircraft() {
    // DJI's WPML reference documents the enterprise aircraft; the Mini 4 Pro's values are the ones
    // public files made for DJI Fly carry (no camera value among them).
    static const QVector<Aircraft> table = {
        {QStringLiteral("Mavic 3 Enterprise"), 77, 0, 66, QStringLiteral("M3E")},
        {QStringLiteral("Matrice 30"), 67, 0, 52, QString()},
        {QStringLiteral("Mini 4 Pro"), 68, 0, -1, QStringLiteral("MMI4")},
    };
    return table;
}

const Aircraft *aircraftOfCamera(const QString &code) {
    for (const Aircraft &a : aircraft())
        if (!a.cameraCode.isEmpty() && a.cameraCode == code)
            return &a;
    return nullptr;
}

QString aircraftProblem(const QString &cameraCode, const QString &cameraName) {
    if (aircraftOfCamera(cameraCode))
        return QString();
    const CameraRecord *camera = cameraByCode(cameraCode);
    const QString name = camera ? camera->displayText : cameraName.isEmpty() ? cameraCode : cameraName;
    return QStringLiteral("the DJI waypoint values of the %1 are not known (known: Mavic 3 Enterprise, "
                          "Matrice 30, Mini 4 Pro)")
        .arg(name.simplified());
}

} // namespace mission

namespace {

const QString kml = QStringLiteral("http://www.opengis.net/kml/2.2");
const QString wpml = QStringLiteral("http://www.dji.com/wpmz/1.0.2");

QString fixed(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && text.count(QLatin1Char('0')) == text.size() - 2)
        text.remove(0, 1);
    return text;
}

struct Values {
    const mission::Aircraft *aircraft = nullptr;
    mission::DroneEnum drone;
    int payload = -1;
};

class Writer {
  public:
    Writer(QByteArray *out) : x(out) {
        x.setAutoFormatting(true);
        x.setAutoFormattingIndent(2);
    }
    QXmlStreamWriter x;

    void w(const char *name, const QString &text) { x.writeTextElement(wpml, QLatin1String(name), text); }
    void w(const char *name, int value) { w(name, QString::number(value)); }
    void start(const char *name) { x.writeStartElement(wpml, QLatin1String(name)); }
    void end() { x.writeEndElement(); }
};

void missionConfig(Writer &o, const Values &v) {
    o.start("missionConfig");
    o.w("flyToWaylineMode", QStringLiteral("safely"));
    o.w("finishAction", QStringLiteral("noAction"));
    o.w("exitOnRCLost", QStringLiteral("executeLostAction"));
    o.w("executeRCLostAction", QStringLiteral("goBack"));
    o.w("takeOffSecurityHeight", QStringLiteral("20"));
    o.w("globalTransitionalSpeed", QStringLiteral("5"));
    o.start("droneInfo");
    o.w("droneEnumValue", v.drone.drone);
    o.w("droneSubEnumValue", v.drone.sub);
    o.end();
    o.start("payloadInfo");
    if (v.payload >= 0)
        o.w("payloadEnumValue", v.payload);
    o.w("payloadPositionIndex", 0);
    o.end();
    o.end();
}

struct Stop {
    mission::GeoPoint at;
    QVector<mission::Picture> pictures;
};

void action(Writer &o, int *id, const char *function) {
    o.start("action");
    o.w("actionId", (*id)++);
    o.w("actionActuatorFunc", QLatin1String(function));
    o.start("actionActuatorFuncParam");
}

void placemark(Writer &o, const Stop &stop, int index, const MissionPlace &place, int *groupId,
               double *heading) {
    o.x.writeStartElement(kml, QStringLiteral("Placemark"));
    o.x.writeStartElement(kml, QStringLiteral("Point"));
    o.x.writeTextElement(kml, QStringLiteral("coordinates"),
                         fixed(stop.at.longitude, 7) + QLatin1Char(',') + fixed(stop.at.latitude, 7));
    o.x.writeEndElement();
    o.w("index", index);
    o.w("executeHeight", fixed(place.height, 1));
    o.w("waypointSpeed", QStringLiteral("1"));
    o.start("waypointHeadingParam");
    o.w("waypointHeadingMode", QStringLiteral("followWayline"));
    o.end();
    o.start("waypointTurnParam");
    o.w("waypointTurnMode", QStringLiteral("toPointAndStopWithDiscontinuityCurvature"));
    o.w("waypointTurnDampingDist", 0);
    o.end();
    for (const mission::Picture &p : stop.pictures) {
        o.start("actionGroup");
        o.w("actionGroupId", (*groupId)++);
        o.w("actionGroupStartIndex", index);
        o.w("actionGroupEndIndex", index);
        o.w("actionGroupMode", QStringLiteral("sequence"));
        o.start("actionTrigger");
        o.w("actionTriggerType", QStringLiteral("reachPoint"));
        o.end();
        int id = 0;
        const double turn = mission::signedHeading(p.heading - *heading);
        action(o, &id, "rotateYaw");
        o.w("aircraftHeading", fixed(p.heading, 2));
        o.w("aircraftPathMode", turn < 0 ? QStringLiteral("counterClockwise") : QStringLiteral("clockwise"));
        o.end();
        o.end();
        *heading = p.heading;
        action(o, &id, "gimbalRotate");
        o.w("gimbalHeadingYawBase", QStringLiteral("north"));
        o.w("gimbalRotateMode", QStringLiteral("absoluteAngle"));
        o.w("gimbalPitchRotateEnable", 1);
        o.w("gimbalPitchRotateAngle", fixed(p.pitch, 2));
        o.w("gimbalRollRotateEnable", 0);
        o.w("gimbalRollRotateAngle", 0);
        o.w("gimbalYawRotateEnable", 0);
        o.w("gimbalYawRotateAngle", 0);
        o.w("gimbalRotateTimeEnable", 0);
        o.w("gimbalRotateTime", 0);
        o.w("payloadPositionIndex", 0);
        o.end();
        o.end();
        if (place.settle > 0) {
            action(o, &id, "hover");
            o.w("hoverTime", fixed(place.settle, 1));
            o.end();
            o.end();
        }
        if (p.zoom > 0) {
            action(o, &id, "zoom");
            o.w("focalLength", fixed(p.zoom, 1));
            o.w("payloadPositionIndex", 0);
            o.end();
            o.end();
        }
        action(o, &id, "takePhoto");
        o.w("payloadPositionIndex", 0);
        o.w("fileSuffix", QString());
        o.w("payloadLensIndex", QStringLiteral("wide"));
        o.w("useGlobalPayloadLensIndex", 0);
        o.end();
        o.end();
        o.end(); // actionGroup
    }
    o.x.writeEndElement(); // Placemark
}

QByteArray document(const QVector<Stop> &stops, const MissionPlace &place, const Values &v, bool isTemplate) {
    QByteArray out;
    Writer o(&out);
    o.x.writeStartDocument();
    o.x.writeDefaultNamespace(kml);
    o.x.writeNamespace(wpml, QStringLiteral("wpml"));
    o.x.writeStartElement(kml, QStringLiteral("kml"));
    o.x.writeStartElement(kml, QStringLiteral("Document"));
    if (isTemplate)
        o.w("author", QStringLiteral("orbisk"));
    missionConfig(o, v);
    o.x.writeStartElement(kml, QStringLiteral("Folder"));
    if (isTemplate)
        o.w("templateType", QStringLiteral("waypoint"));
    o.w("templateId", 0);
    if (isTemplate) {
        o.start("waylineCoordinateSysParam");
        o.w("coordinateMode", QStringLiteral("WGS84"));
        o.w("heightMode", QStringLiteral("relativeToStartPoint"));
        o.end();
        o.w("globalHeight", fixed(place.height, 1));
    } else {
        o.w("executeHeightMode", QStringLiteral("relativeToStartPoint"));
        o.w("waylineId", 0);
    }
    o.w("autoFlightSpeed", QStringLiteral("1"));
    int groupId = 0;
    double heading = stops.first().pictures.isEmpty() ? 0 : stops.first().pictures.first().heading;
    for (int i = 0; i < stops.size(); ++i)
        placemark(o, stops[i], i, place, &groupId, &heading);
    o.x.writeEndElement(); // Folder
    o.x.writeEndElement(); // Document
    o.x.writeEndElement(); // kml
    o.x.writeEndDocument();
    return out;
}

// A ZIP of the entries in memory; every entry gets the same fixed time, so that the same mission
// gives the same bytes.
QByteArray zipArchive(const QVector<QPair<QByteArray, QByteArray>> &entries, QString *error) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!buffer) {
        *error =
            QStringLiteral("cannot make the KMZ: %1").arg(QString::fromLocal8Bit(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
        return QByteArray();
    }
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &ze);
    if (!archive) {
        *error =
            QStringLiteral("cannot make the KMZ: %1").arg(QString::fromLocal8Bit(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
        zip_source_free(buffer);
        return QByteArray();
    }
    zip_error_fini(&ze);
    zip_source_keep(buffer);             // read back after the archive is closed
    const time_t fixedTime = 1704067200; // 2024-01-01, the files' time in the archive
    bool ok = true;
    for (const auto &entry : entries) {
        zip_source_t *data =
            zip_source_buffer(archive, entry.second.constData(), zip_uint64_t(entry.second.size()), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive, entry.first.constData(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(data);
            ok = false;
            break;
        }
        zip_file_set_mtime(archive, zip_uint64_t(index), fixedTime, 0);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    }
    if (!ok || zip_close(archive) != 0) {
        *error = QStringLiteral("cannot make the KMZ: %1").arg(QString::fromLocal8Bit(zip_strerror(archive)));
        zip_discard(archive);
        zip_source_free(buffer);
        return QByteArray();
    }
    QByteArray bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(int(st.size));
        const zip_int64_t n = zip_source_read(buffer, bytes.data(), st.size);
        zip_source_close(buffer);
        if (n != zip_int64_t(st.size))
            bytes.clear();
    }
    zip_source_free(buffer);
    if (bytes.isEmpty())
        *error = QStringLiteral("cannot make the KMZ: the archive could not be read back");
    return bytes;
}

} // namespace

DjiWaypointFiles djiWaypointFiles(const Plan &plan, const MissionPlace &place,
                                  const std::optional<mission::DroneEnum> &given) {
    DjiWaypointFiles result;
    const QString problem = mission::placeProblem(place);
    if (!problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    Values v;
    if (given) {
        v.drone = *given;
        for (const mission::Aircraft &a : mission::aircraft())
            if (a.droneEnum == given->drone && a.droneSubEnum == given->sub)
                v.payload = a.payloadEnum;
    } else {
        v.aircraft = mission::aircraftOfCamera(plan.options.camera);
        if (!v.aircraft) {
            result.error = mission::aircraftProblem(plan.options.camera, plan.model);
            return result;
        }
        v.drone = {v.aircraft->droneEnum, v.aircraft->droneSubEnum};
        v.payload = v.aircraft->payloadEnum;
    }
    const mission::Pictures flyable = mission::flyablePictures(plan, place);
    if (!flyable.error.isEmpty()) {
        result.error = flyable.error;
        return result;
    }
    result.notes = flyable.notes;

    QVector<Stop> stops(2);
    stops[0].at = mission::eastOf(place, -mission::waypointOffset);
    stops[1].at = mission::eastOf(place, mission::waypointOffset);
    const int firstHalf = (flyable.pictures.size() + 1) / 2;
    for (int i = 0; i < flyable.pictures.size(); ++i)
        stops[i < firstHalf ? 0 : 1].pictures.append(flyable.pictures[i]);
    result.templateKml = document(stops, place, v, true);
    result.waylinesWpml = document(stops, place, v, false);
    return result;
}

DjiWaypointMission djiWaypointMission(const Plan &plan, const MissionPlace &place,
                                      const std::optional<mission::DroneEnum> &given) {
    DjiWaypointMission result;
    const DjiWaypointFiles files = djiWaypointFiles(plan, place, given);
    result.notes = files.notes;
    result.error = files.error;
    if (!result.error.isEmpty())
        return result;
    result.kmz = zipArchive({{QByteArrayLiteral("wpmz/template.kml"), files.templateKml},
                             {QByteArrayLiteral("wpmz/waylines.wpml"), files.waylinesWpml}},
                            &result.error);
    return result;
}
