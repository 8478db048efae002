/*
 * Holds the fixed camera table and the lens list, and tells which cameras take their focal length
 * from which control. Lookups by code go through cameraIndex, lookups by selector position through
 * cameraAt, and both read the one table that CAM() builds on its first call. That table is const
 * and lives until the program ends, so the pointers handed out stay valid and callers do not own
 * them.
 */
#include "optics/catalogue.h"

#include <QStringList>

// Position matters as well as content: a row inserted in the middle shifts the index of those
// after it, and readControls turns the selector index into a camera code through that position.
const QVector<CameraRecord> &CAM() {
    // Values as the makers publish them, irregular ones included (X4S 5477 px, AIS "4:3",
    // "Inpire 2 X7", the two blanks of "Air 3, 3S  70mm"): stored files and the import rely on them.
    static const QVector<CameraRecord> cam = {
        {"X3", 6.17, 4.55, 4000, 3000, 20.0, "4:3", 30, "Phantom 3 Pro, X3", ":/p3p.png"},
        {"X4S", 13.2, 8.8, 5477, 3612, 24.0, "3:2", 25, "Phantom 4 Pro, X4S", ":/p4p.png"},
        {"X5", 17.3, 13.0, 4618, 3464, 30.0, "4:3", 30, "Inspire 1 X5", ":/i1.png"},
        {"X5S", 17.3, 13.0, 5164, 3874, 15.0, "4:3", 30, "Inspire 2 / Matrice X5S", ":/i2.png"},
        {"X7", 23.52, 15.67, 6016, 4008, 24.0, "3:2", 30, "Inpire 2 X7", ":/i2.png"},
        {"MAV", 6.17, 4.55, 4000, 3000, 28.0, "4:3", 20, "Mavic Pro", ":/mav.png"},
        {"AIR", 6.17, 4.55, 4056, 3040, 24.0, "4:3", 15, "Mavic Air", ":/air.png"},
        {"HAS", 13.2, 8.8, 5472, 3648, 28.0, "3:2", 25, "Mavic Pro 2", ":/mavpro.png"},
        {"ZOO", 6.17, 4.55, 4000, 3000, 24.0, "4:3", 25, "Mavic 2 Zoom", ":/mavzoom.png"},
        {"SPA", 6.17, 4.55, 3968, 2976, 25.0, "4:3", 0, "Spark", ":/spark.png"},
        {"FUL", 36.0, 24.0, 9504, 6336, 50.0, "3:2", 30, "Ronin MX Full Frame", ":/7R 2.png"},
        {"MMI", 6.17, 4.55, 4000, 3000, 24.0, "4:3", 20, "Mavic Mini 1 & 2", ":/MMI.png"},
        {"AI2", 6.4, 4.8, 4000, 3000, 24.0, "4:3", 30, "Mavic Air 2", ":/mavpro.png"},
        {"AIS", 6.4, 4.8, 5464, 3640, 24.0, "4:3", 30, "Mavic Air 2S", ":/mavpro.png"},
        {"HAS2", 13.2, 8.8, 5280, 3956, 24.0, "4:3", 30, "Mavic 3, 3 Pro", ":/mavzoom.png"},
        {"MMI3", 9.6, 7.2, 4032, 3024, 24.0, "4:3", 60, "Mini 3 Pro", ":/MMI.png"},
        {"M3E", 13.2, 8.8, 5280, 3956, 24.0, "4:3", 30, "Mavic 3 Enterprise", ":/mavzoom.png"},
        {"MMI4", 9.6, 7.2, 4032, 3024, 24.0, "4:3", 60, "Mini 4, 5 Pro", ":/MMI.png"},
        {"AI3", 13.2, 8.8, 4032, 3024, 24.0, "4:3", 30, "Air 3, 3S 24mm", ":/MMI.png"},
        {"AI3T", 13.2, 8.8, 4032, 3024, 70.0, "4:3", 30, "Air 3, 3S  70mm", ":/MMI.png"},
        {"M4P", 17.3, 13.0, 6144, 4096, 28.0, "3:2", 70, "Mavic 4 Pro 28mm", ":/mavpro.png"},
        {"M4PT", 9.6, 7.2, 4032, 3024, 70.0, "4:3", 70, "Mavic 4 Pro 70mm", ":/mavpro.png"},
    };
    return cam;
}

const CameraRecord *cameraByCode(const QString &code) {
    const int i = cameraIndex(code);
    return i < 0 ? nullptr : &CAM()[i];
}

int cameraIndex(const QString &code) {
    const auto &cam = CAM();
    // The comparison is exact and case-sensitive, and the first match wins, so a duplicate code
    // would hide the later entry; "x3" finds nothing.
    for (int i = 0; i < cam.size(); ++i)
        if (cam[i].code == code)
            return i;
    return -1;
}

const CameraRecord *cameraAt(int index) {
    const auto &cam = CAM();
    // An index of -1, as cameraIndex returns for an unknown code, yields nullptr instead of a read
    // outside the table.
    return index >= 0 && index < cam.size() ? &cam[index] : nullptr;
}

const QVector<int> &I_F() {
    static const QVector<int> focals = {12, 15, 17, 25, 45};
    return focals;
}

QStringList focalSelectorTexts() {
    QStringList texts;
    for (int f : I_F())
        texts << QString::number(f) + QStringLiteral("mm");
    return texts;
}

// The codes here keep real focal lengths in deriveOptics; a catalogue code in neither this list
// nor usesZoomSlider takes focal35 from its entry.
bool usesFocalList(const QString &code) {
    return code == QLatin1String("X5") || code == QLatin1String("X5S");
}

bool usesZoomSlider(const QString &code) {
    return code == QLatin1String("ZOO") || code == QLatin1String("FUL") || code == QLatin1String("X7");
}
