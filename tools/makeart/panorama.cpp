// Background panorama: an equirectangular landscape, 360 by 180 degrees. Every feature is a
// function of the viewing direction (periodic in yaw), so the left and right edges meet seamlessly.

#include "art.h"

#include <QRandomGenerator>
#include <QVector>

#include <initializer_list>
#include <utility>

namespace makeart {

namespace {

struct Rgb {
    double r, g, b;
};

Rgb mix(const Rgb &a, const Rgb &b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(const Rgb &a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}

double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A sum of sines with integer frequencies in yaw: a periodic ridge line.
struct Ridge {
    QVector<double> amp, phase;
    QVector<int> freq;
    double base = 0;
    double at(double yaw) const {
        double h = base;
        for (int i = 0; i < freq.size(); ++i)
            h += amp[i] * std::sin(freq[i] * yaw + phase[i]);
        return h;
    }
};

// Plane waves in ground or cloud-layer coordinates, summed into smooth noise around 0.
struct Waves {
    QVector<double> kx, ky, phase, amp;
    double at(double x, double y) const {
        double v = 0;
        for (int i = 0; i < kx.size(); ++i)
            v += amp[i] * std::sin(kx[i] * x + ky[i] * y + phase[i]);
        return v;
    }
};

Waves makeWaves(QRandomGenerator &rng, int count, double k0, double falloff) {
    Waves w;
    double k = k0, a = 1.0;
    for (int i = 0; i < count; ++i) {
        const double dir = rng.generateDouble() * 2 * Pi;
        w.kx << k * std::cos(dir);
        w.ky << k * std::sin(dir);
        w.phase << rng.generateDouble() * 2 * Pi;
        w.amp << a;
        k *= 1.0 + 0.6 * rng.generateDouble() + 0.3;
        a *= falloff;
    }
    return w;
}

Ridge makeRidge(QRandomGenerator &rng, double base, std::initializer_list<std::pair<int, double>> terms) {
    Ridge r;
    r.base = base;
    for (const auto &t : terms) {
        r.freq << t.first;
        r.amp << t.second;
        r.phase << rng.generateDouble() * 2 * Pi;
    }
    return r;
}

unsigned cellHash(int x, int y) {
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

class Landscape {
  public:
    Landscape() {
        QRandomGenerator rng(20240611);
        m_far =
            makeRidge(rng, 0.13, {{3, 0.06}, {5, 0.05}, {8, 0.035}, {13, 0.02}, {21, 0.011}, {34, 0.006}});
        m_near = makeRidge(rng, 0.03, {{2, 0.025}, {4, 0.016}, {7, 0.01}, {11, 0.006}, {19, 0.003}});
        m_clouds = makeWaves(rng, 12, 0.35, 0.72);
        m_shore = makeWaves(rng, 6, 0.25, 0.6);
    }

    Rgb colour(double yaw, double pitch) const {
        if (pitch >= 0) {
            const double far = std::max(0.0, m_far.at(yaw));
            const double near = std::max(0.0, m_near.at(yaw));
            if (pitch < near)
                return hill(yaw, pitch, near);
            if (pitch < far)
                return mountain(yaw, pitch, far, m_far.at(yaw + 0.004) - m_far.at(yaw - 0.004));
            return sky(yaw, pitch);
        }
        return ground(yaw, pitch);
    }

  private:
    Rgb skyBase(double pitch) const {
        const double t = std::pow(std::clamp(pitch / (Pi / 2), 0.0, 1.0), 0.55);
        return mix({212, 228, 240}, {38, 92, 168}, t);
    }

    double sunAngle(double yaw, double pitch) const {
        const double dot = std::cos(pitch) * std::cos(SunPitch) * std::cos(yaw - SunYaw) +
                           std::sin(pitch) * std::sin(SunPitch);
        return std::acos(std::clamp(dot, -1.0, 1.0));
    }

    Rgb sky(double yaw, double pitch) const {
        Rgb c = skyBase(pitch);
        // Clouds live on a flat layer overhead; near the horizon they thin out into haze.
        const double t = std::tan(std::max(pitch, 0.02));
        const double u = 4.0 * std::cos(yaw) / t, v = 4.0 * std::sin(yaw) / t;
        const double n = m_clouds.at(u, v) / 2.4;
        const double fade = smoothstep(0.03, 0.2, pitch);
        const double cover = smoothstep(0.05, 0.55, n) * fade;
        const double shade = 0.85 + 0.15 * smoothstep(0.1, 0.8, n);
        c = mix(c, scaled({250, 250, 252}, shade), cover * 0.92);
        const double a = sunAngle(yaw, pitch);
        const double glow = std::exp(-a * a / 0.03) * 0.55 + std::exp(-a * a / 0.4) * 0.18;
        c = mix(c, {255, 244, 214}, glow);
        if (a < 0.05)
            c = mix(c, {255, 252, 236}, smoothstep(0.05, 0.04, a));
        return c;
    }

    Rgb mountain(double yaw, double pitch, double top, double slope) const {
        // Distant range: blue-grey, lighter towards the foot (haze), slopes facing the sun lit,
        // snow on the highest peaks.
        const double rel = pitch / std::max(top, 1e-6);
        Rgb c = mix({150, 168, 192}, {100, 116, 146}, rel);
        const double facing = std::sin(yaw - SunYaw) > 0 ? slope : -slope;
        c = scaled(c, 1.0 - std::clamp(facing * 25, -0.12, 0.12));
        if (top > 0.2 && pitch > top - 0.02 - 0.5 * (top - 0.2))
            c = mix(c, scaled({238, 242, 248}, 1.0 - std::clamp(facing * 15, -0.08, 0.08)), 0.9);
        return c;
    }

    Rgb hill(double yaw, double pitch, double top) const {
        const double rel = pitch / std::max(top, 1e-6);
        Rgb c = mix({92, 128, 96}, {62, 100, 70}, rel);
        // Dark tree tops along the crest.
        const double trees = 0.5 + 0.5 * std::sin(yaw * 240) * std::sin(yaw * 97);
        if (pitch > top - 0.008 - 0.008 * trees)
            c = scaled(c, 0.75);
        return c;
    }

    Rgb ground(double yaw, double pitch) const {
        // Flat ground seen from a height of 1: the distance grows towards the horizon.
        const double down = -pitch;
        const double dist = 1.0 / std::tan(std::max(down, 1e-4));
        const double gx = dist * std::cos(yaw), gy = dist * std::sin(yaw);
        const double haze = smoothstep(6, 60, dist);
        Rgb c;
        if (inLake(gx, gy)) {
            // Still water mirrors the sky, slightly darker and bluer, with faint ripples.
            c = mix(scaled(sky(yaw, down), 0.78), {40, 80, 120}, 0.25);
            c = scaled(c, 0.96 + 0.04 * std::sin(gx * 9 + std::sin(gy * 3)));
        } else {
            c = field(gx, gy);
            if (nearShore(gx, gy))
                c = mix(c, {170, 160, 120}, 0.6);
        }
        c = mix(c, {170, 186, 196}, haze * 0.85);
        // Towards the nadir the ground lies in the shade of the camera and darkens.
        const double nadir = smoothstep(0.55, Pi / 2, down);
        return scaled(c, 1.0 - 0.6 * nadir);
    }

    double lakeEdge(double gx, double gy) const {
        const double lx = gx + 1.2, ly = gy - 2.6;
        return std::hypot(lx / 1.5, ly) - 1.3 - 0.25 * m_shore.at(gx, gy);
    }
    bool inLake(double gx, double gy) const { return lakeEdge(gx, gy) < 0; }
    bool nearShore(double gx, double gy) const { return lakeEdge(gx, gy) < 0.07; }

    Rgb field(double gx, double gy) const {
        // A patchwork of fields on a slightly rotated grid, each with its own crop and furrows.
        const double rx = gx * 0.94 + gy * 0.34, ry = -gx * 0.34 + gy * 0.94;
        const double size = 0.9;
        const int cx = int(std::floor(rx / size)), cy = int(std::floor(ry / size));
        const unsigned h = cellHash(cx, cy);
        static const Rgb crops[] = {{96, 146, 70}, {120, 160, 76}, {176, 168, 96}, {140, 120, 80},
                                    {84, 128, 64}, {150, 170, 90}, {106, 150, 82}};
        Rgb c = crops[h % 7];
        const double furrow = (h & 8) ? rx : ry;
        c = scaled(c, 0.95 + 0.05 * std::sin(furrow * 40));
        if ((h >> 5) % 6 == 0) {
            // A wood: dark canopy with lighter crowns.
            const double crowns = std::sin(gx * 23) * std::sin(gy * 29) + std::sin(gx * 41 + gy * 17);
            c = scaled({52, 88, 50}, 0.85 + 0.1 * crowns);
        }
        // Hedges between the fields.
        const double fx = rx / size - cx, fy = ry / size - cy;
        if (fx < 0.04 || fy < 0.04)
            c = {58, 92, 52};
        return c;
    }

    static constexpr double SunYaw = 1.1;
    static constexpr double SunPitch = 0.5;
    Ridge m_far, m_near;
    Waves m_clouds, m_shore;
};

} // namespace

QImage panorama() {
    const int W = 540, H = 270, N = 3; // N by N samples per pixel
    const Landscape land;
    QImage img(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < W; ++x) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < N; ++sy) {
                for (int sx = 0; sx < N; ++sx) {
                    const double yaw = 2 * Pi * (x + (sx + 0.5) / N) / W;
                    const double pitch = Pi * (0.5 - (y + (sy + 0.5) / N) / H);
                    const Rgb c = land.colour(yaw, pitch);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            auto channel = [](double v) { return std::clamp(int(std::lround(v / (N * N))), 0, 255); };
            line[x] = qRgb(channel(sum.r), channel(sum.g), channel(sum.b));
        }
    }
    return img;
}

} // namespace makeart
