/*
 * Sorts a sequence of pictures into panoramas, mapping runs, bursts and singles, keeping the given
 * order. The sequence is first cut at long pauses, then each piece is cut into stations where a
 * position strays too far from the mean of those before it. A station with enough pictures and a
 * wide enough spread of headings becomes a panorama. The stations between panoramas are pooled:
 * several make a mapping run, one makes a burst.
 */
#include "import/picturegroups.h"

#include "import/cardimport.h"

#include <algorithm>
#include <cmath>

namespace {

// A run of pictures taken from one place: every known position within the rules' radius of the
// mean of those before it.
struct Station {
    QVector<int> pictures;
    GeoPosition sum;
    int positions = 0;

    // Divides by the known positions, not the pictures, so at least one is needed; stations()
    // checks this before it calls.
    GeoPosition mean() const {
        return {sum.latitude / positions, sum.longitude / positions, sum.height / positions};
    }
    void add(int index, const std::optional<GeoPosition> &at) {
        pictures.append(index);
        if (!at)
            return;
        sum.latitude += at->latitude;
        sum.longitude += at->longitude;
        sum.height += at->height;
        ++positions;
    }
};

double metres3d(const GeoPosition &a, const GeoPosition &b) {
    const double across = distanceMetres(a, b);
    const double up = a.height - b.height;
    return std::sqrt(across * across + up * up);
}

// One time group (no pause longer than the rules' gap) split where the aircraft moved.
QVector<Station> stations(const QVector<GroupedPicture> &pictures, const QVector<int> &group,
                          const GroupingRules &rules) {
    QVector<Station> out;
    for (int index : group) {
        const std::optional<GeoPosition> &at = pictures[index].position;
        // An unknown position says nothing of a move: the picture stays with its neighbours.
        if (out.isEmpty() ||
            (at && out.last().positions > 0 && metres3d(out.last().mean(), *at) > rules.stationMetres))
            out.append(Station());
        out.last().add(index, at);
    }
    return out;
}

// Pictures without a heading are left out, so a station with fewer than two known headings has a
// spread of 0.
bool turnsRound(const QVector<GroupedPicture> &pictures, const Station &station, const GroupingRules &rules) {
    QVector<double> headings;
    for (int index : station.pictures)
        if (pictures[index].heading)
            headings.append(*pictures[index].heading);
    return headingSpread(headings) >= rules.turnDegrees;
}

} // namespace

QString groupKindText(GroupKind kind) {
    switch (kind) {
    case GroupKind::Panorama:
        return QStringLiteral("panorama");
    case GroupKind::MappingRun:
        return QStringLiteral("mapping run");
    case GroupKind::Burst:
        return QStringLiteral("burst");
    case GroupKind::Single:
        break;
    }
    return QStringLiteral("single");
}

bool isKnownPosition(const GeoPosition &position) {
    return !(position.latitude == 0 && position.longitude == 0);
}

// The spread is the full circle less the widest gap between neighbouring headings, so north is no
// seam: 350, 10 and 20 have a widest gap of 330 and a spread of 30.
double headingSpread(QVector<double> headings) {
    if (headings.size() < 2)
        return 0;
    // fmod keeps the sign, hence the added turn: -90 becomes 270, while 90 becomes 450 and then 90
    // again.
    for (double &h : headings)
        h = std::fmod(std::fmod(h, 360) + 360, 360);
    std::sort(headings.begin(), headings.end());
    double widest = headings.first() + 360 - headings.last();
    for (int i = 1; i < headings.size(); ++i)
        widest = std::max(widest, headings[i] - headings[i - 1]);
    return 360 - widest;
}

QVector<PictureGroup> groupPictures(const QVector<GroupedPicture> &pictures, const GroupingRules &rules) {
    QVector<QVector<int>> timeGroups;
    for (int i = 0; i < pictures.size(); ++i) {
        // Only direct neighbours are compared, so a picture without a time joins the group before
        // it, and the one after it does too.
        const bool pause = i > 0 && pictures[i - 1].time && pictures[i].time &&
                           *pictures[i].time - *pictures[i - 1].time > rules.gapSeconds;
        if (i == 0 || pause)
            timeGroups.append(QVector<int>());
        timeGroups.last().append(i);
    }

    QVector<PictureGroup> out;
    const auto add = [&](GroupKind kind, const QVector<int> &indices) {
        if (indices.isEmpty())
            return;
        // Too small a group stays together as one entry: with a minimum of 5, three pictures make
        // one Single holding three indices.
        out.append({indices.size() < rules.minimumPictures ? GroupKind::Single : kind, indices});
    };
    for (const QVector<int> &group : timeGroups) {
        // Places that turn round are panoramas; the pictures between them, from one place or
        // from several along the way, are what they are.
        QVector<int> rest;
        int restStations = 0;
        const auto flush = [&] {
            add(restStations > 1 ? GroupKind::MappingRun : GroupKind::Burst, rest);
            rest.clear();
            restStations = 0;
        };
        for (const Station &station : stations(pictures, group, rules)) {
            if (station.pictures.size() >= rules.minimumPictures && turnsRound(pictures, station, rules)) {
                // The pooled pictures come before this station, so they must go out first to keep
                // the order.
                flush();
                add(GroupKind::Panorama, station.pictures);
            } else {
                rest += station.pictures;
                ++restStations;
            }
        }
        flush();
    }
    return out;
}
