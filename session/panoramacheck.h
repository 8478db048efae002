#pragma once

#include "coverage/coverage.h"
#include "import/cardimport.h"
#include "session/cardoutput.h"

#include <QString>
#include <QVector>

#include <optional>

// The coverage check of one panorama of a card as a list of the card draws it: the pictures as
// the check counts them and the check without its fixes, which take longer and draw nothing.
struct PanoramaCheck {
    QVector<coverage::Picture> pictures;
    std::optional<coverage::Report> report; // nothing when the panorama cannot be checked
    QString why;                            // then why not
};

// Imports `panorama` into a session started as `start`, as panoramaOutput does, and checks it.
PanoramaCheck checkPanorama(const CardStart &start, const CardPanorama &panorama);
