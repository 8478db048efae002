#pragma once

#include "mission/djiaircraft.h"
#include "mission/missionpictures.h"
#include "mission/missionplace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QXmlStreamWriter>

// What the two dialects of WPML share: the mission they are written from, and an XML writer that
// puts the WPML elements in the dialect's namespace.

namespace mission {

// A mission ready to be written: the aircraft's values, the place and the flyable pictures.
struct WpmlMission {
    DjiApp app = DjiApp::Fly;
    DroneEnum drone;
    int payload = -1; // the camera's value, -1 when none is known
    MissionPlace place;
    QVector<Picture> pictures;
    qint64 createTime = 0; // milliseconds since 1970
};

// The two files of the KMZ and what the dialect has to tell (a height it changed, say).
struct WpmlFiles {
    QByteArray templateKml;
    QByteArray waylinesWpml;
    QStringList notes;
};

class WpmlWriter {
  public:
    // `wpml` is the dialect's namespace; the document starts with <kml><Document>.
    WpmlWriter(QByteArray *out, const QString &wpml);
    // Closes the Document and the kml element.
    void finish();

    void text(const char *name, const QString &value);
    void text(const char *name, int value);
    void start(const char *name);
    void startKml(const char *name);
    void end();

    // Point/coordinates as "longitude,latitude", 7 decimals (about 1 cm).
    void point(const GeoPoint &at);
    // An action group of one waypoint, triggered on reaching it; end() closes it.
    void startActionGroup(int id, int index, const char *mode);
    // An action and its parameter element; endAction() closes both.
    void startAction(int *id, const char *function);
    void endAction();
    // The gimbal to an absolute pitch, turned from north so that the aircraft's heading decides
    // where it looks; and the wait before a picture.
    void gimbalRotate(int *id, double pitch);
    void hover(int *id, double seconds);

  private:
    QXmlStreamWriter m_xml;
    QString m_wpml;
};

// The missionConfig both files of a dialect carry; `finishAction` is what the aircraft does after
// the last waypoint.
struct MissionConfig {
    QString finishAction;
    bool payloadInfo = true; // DJI Fly's files name no camera
};
void writeMissionConfig(WpmlWriter &o, const WpmlMission &m, const MissionConfig &config);

} // namespace mission
