/*
 * Writes WPML elements through one QXmlStreamWriter, which keeps the stack of open elements. The
 * constructor opens the kml and Document elements, the calls in between append in document order,
 * and finish() must come last to close those two. Text elements close themselves, while every
 * start call needs a matching end. Compound helpers such as gimbalRotate() and hover() are built
 * from the same small calls and leave the nesting as they found it.
 */
#include "mission/wpmlwriter.h"

#include "base/numbertext.h"

namespace mission {

namespace {

const QString kml = QStringLiteral("http://www.opengis.net/kml/2.2");

} // namespace

WpmlWriter::WpmlWriter(QByteArray *out, const QString &wpml) : m_xml(out), m_wpml(wpml) {
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(2);
    m_xml.writeStartDocument();
    // Both namespaces are declared before the first start element so that they land on the kml
    // root. Declared later, the root would get a generated prefix instead.
    m_xml.writeDefaultNamespace(kml);
    m_xml.writeNamespace(m_wpml, QStringLiteral("wpml"));
    m_xml.writeStartElement(kml, QStringLiteral("kml"));
    m_xml.writeStartElement(kml, QStringLiteral("Document"));
}

void WpmlWriter::finish() {
    m_xml.writeEndElement(); // Document
    m_xml.writeEndElement(); // kml
    m_xml.writeEndDocument();
}

void WpmlWriter::text(const char *name, const QString &value) {
    m_xml.writeTextElement(m_wpml, QLatin1String(name), value);
}

void WpmlWriter::text(const char *name, int value) {
    text(name, QString::number(value));
}

void WpmlWriter::start(const char *name) {
    m_xml.writeStartElement(m_wpml, QLatin1String(name));
}

void WpmlWriter::startKml(const char *name) {
    m_xml.writeStartElement(kml, QLatin1String(name));
}

void WpmlWriter::end() {
    m_xml.writeEndElement();
}

void WpmlWriter::point(const GeoPoint &at) {
    // KML puts longitude first, so swapping the two would move the waypoint elsewhere on the
    // globe.
    startKml("Point");
    m_xml.writeTextElement(kml, QStringLiteral("coordinates"),
                           numtext::fixed(at.longitude, 7) + QLatin1Char(',') +
                               numtext::fixed(at.latitude, 7));
    end();
}

void WpmlWriter::startActionGroup(int id, int index, const char *mode) {
    start("actionGroup");
    text("actionGroupId", id);
    // Equal start and end indexes bind the group to a single waypoint: index 4 gives the range 4
    // to 4.
    text("actionGroupStartIndex", index);
    text("actionGroupEndIndex", index);
    text("actionGroupMode", QLatin1String(mode));
    start("actionTrigger");
    text("actionTriggerType", QStringLiteral("reachPoint"));
    // Closes the trigger only. The group stays open so that the actions that follow become its
    // children.
    end();
}

void WpmlWriter::startAction(int *id, const char *function) {
    start("action");
    // The caller's counter is advanced here, so consecutive actions get consecutive ids: a counter
    // at 2 writes 2 and is left at 3.
    text("actionId", (*id)++);
    text("actionActuatorFunc", QLatin1String(function));
    start("actionActuatorFuncParam");
}

void WpmlWriter::endAction() {
    // The parameter element closes first, then the action around it.
    end();
    end();
}

void WpmlWriter::gimbalRotate(int *id, double pitch) {
    startAction(id, "gimbalRotate");
    text("gimbalHeadingYawBase", QStringLiteral("north"));
    text("gimbalRotateMode", QStringLiteral("absoluteAngle"));
    text("gimbalPitchRotateEnable", 1);
    text("gimbalPitchRotateAngle", numtext::fixed(pitch, 2));
    // Roll and yaw are written as disabled with zero angles, so only the pitch is commanded.
    text("gimbalRollRotateEnable", 0);
    text("gimbalRollRotateAngle", 0);
    text("gimbalYawRotateEnable", 0);
    text("gimbalYawRotateAngle", 0);
    text("gimbalRotateTimeEnable", 0);
    text("gimbalRotateTime", 0);
    text("payloadPositionIndex", 0);
    endAction();
}

void WpmlWriter::hover(int *id, double seconds) {
    startAction(id, "hover");
    text("hoverTime", numtext::fixed(seconds, 1));
    endAction();
}

void writeMissionConfig(WpmlWriter &o, const WpmlMission &m, const MissionConfig &config) {
    o.start("missionConfig");
    o.text("flyToWaylineMode", QStringLiteral("safely"));
    o.text("finishAction", config.finishAction);
    o.text("exitOnRCLost", QStringLiteral("executeLostAction"));
    o.text("executeRCLostAction", QStringLiteral("goBack"));
    o.text("takeOffSecurityHeight", QStringLiteral("20"));
    o.text("globalTransitionalSpeed", QStringLiteral("5"));
    o.start("droneInfo");
    o.text("droneEnumValue", m.drone.drone);
    o.text("droneSubEnumValue", m.drone.sub);
    o.end();
    if (config.payloadInfo) {
        o.start("payloadInfo");
        // An unknown camera (-1) leaves out the two enum values, but the element and its position
        // index are still written.
        if (m.payload >= 0) {
            o.text("payloadEnumValue", m.payload);
            o.text("payloadSubEnumValue", 0);
        }
        o.text("payloadPositionIndex", 0);
        o.end();
    }
    o.end();
}

} // namespace mission
