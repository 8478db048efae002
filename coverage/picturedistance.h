#pragma once

// Exact distances on the sphere from a direction to the nearest of a plan's pictures.

#include "coverage/frame.h"

#include <vector>

namespace coverage {

class PictureDistance {
  public:
    // The frames must outlive this.
    explicit PictureDistance(const std::vector<Frame> &frames) : m_frames(frames) {}

    // What a run of distance look-ups near one another keeps between calls: the nearest picture
    // of the last look-up, tried first (neighbouring points mostly share it, and once it is known
    // nearly all others drop out on one dot product), and the pictures that can matter anywhere
    // within `radius` degrees less the distance found of `centre`, so that the look-ups near it
    // go through those only.
    struct Nearby {
        int hint = -1;
        Vec3 centre;
        double radius = -1;
        std::vector<int> pictures;
    };

    // Exact distance in degrees from q to the nearest picture (180 without pictures).
    double distance(const Vec3 &q, Nearby *nearby = nullptr) const;
    // Climbs from q to the nearby point farthest from every picture; its distance goes to `dist`.
    Vec3 farthestNear(Vec3 q, double *dist) const;

  private:
    // From q, where none of the eight directions of a climb at `step` climbs, one move along the
    // ridge between the nearest pictures, found from how fast the distance to each grows. False
    // at a top.
    bool ridgeStep(Vec3 &q, double &d, double step, Nearby &nearby) const;
    // A move that gains less than this share of its step crosses a ridge.
    static constexpr double kRidgeGain = 0.05;

    // How far round a look-up point the kept pictures reach beyond its distance: far enough for
    // the next cells of a region and for a climb to its farthest point.
    static constexpr double kNearbyMargin = 15.0;
    // The most moves a climb makes, a guard: one over half the sphere in the longest steps takes
    // some 400.
    static constexpr int kMaxMoves = 5000;

    const std::vector<Frame> &m_frames;
};

} // namespace coverage
