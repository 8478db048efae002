#pragma once

#include "mission/missioncheck.h"

#include <QByteArray>
#include <QString>

namespace mission::reading {

// Whether the bytes begin as a ZIP archive does, or as an XML document.
bool looksLikeZip(const QByteArray &bytes);
bool looksLikeXml(const QByteArray &bytes);

// Reads DJI's WPML in a KMZ into `check`: the dialect (by the WPML namespace), the aircraft, the
// flown waylines' waypoints, pictures and steps, and every problem of the archive and its files.
void readKmz(const QByteArray &bytes, MissionCheck &check, const QString &aircraftHint);

// The same for a template.kml or waylines.wpml on its own; the apps import only a KMZ, which
// is a problem of its own.
void readBareWpml(const QByteArray &bytes, MissionCheck &check, const QString &aircraftHint);

} // namespace mission::reading
