#pragma once

#include "optics/camerarecord.h"

#include <QVector>

// The 22 cameras in camera-selector order: item i of the selector is CAM()[i].
const QVector<CameraRecord> &CAM();

// The entry whose code is `code`, or nullptr (imported cameras may have no entry).
const CameraRecord *cameraByCode(const QString &code);
// Position of the entry with that code, or -1.
int cameraIndex(const QString &code);
// Entry i, or nullptr when i is out of range.
const CameraRecord *cameraAt(int index);

// Focal lengths in mm of the interchangeable lenses (X5, X5S): item i of the focal selector.
const QVector<int> &I_F();
// "12mm", "15mm", ... as the focal selector shows them.
QStringList focalSelectorTexts();

// Cameras whose focal length comes from the focal selector or from the zoom slider.
bool usesFocalList(const QString &code);
bool usesZoomSlider(const QString &code);
