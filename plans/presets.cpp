/*
 * Holds fixed lists of picture directions for drone cameras and turns a chosen one into a plan.
 * The list functions feed all(), which builds the presets once, and byCode() looks one up there.
 * presetPlan() joins a preset's table with the zenith points and gives each direction a role, a
 * number, exposure times and a map point; makePlan() stores that plan in the state. selectCamera()
 * has to run before makePlan(), because the file name is built from the camera code in the state's
 * options, not from the preset.
 */
#include "plans/presets.h"

namespace presets {

namespace {

// Pictures sharing one yaw, in plan order.
void column(QVector<Direction> &pictures, double yaw, std::initializer_list<double> pitches) {
    for (double pitch : pitches)
        pictures.append({yaw, pitch});
}

// 34 pictures: nine at the horizon every 40 degrees from yaw 20, nine each near -25 and at 15
// shifted by half that spacing, six at -60 every 60 degrees, and the nadir, which comes first.
QVector<Direction> mavicPro() {
    QVector<Direction> p;
    column(p, 0, {-90, -60, -25, 15});
    column(p, 20, {0});
    column(p, 40, {-25, 15});
    column(p, 60, {-60, 0});
    column(p, 80, {-25, 15});
    column(p, 100, {0});
    column(p, 120, {-60, -25, 15});
    column(p, 140, {0});
    column(p, 160, {-25, 15});
    column(p, 180, {-60, 0});
    column(p, 200, {-25, 15});
    column(p, 220, {0});
    column(p, 240, {-60, -25, 15});
    column(p, 260, {0});
    column(p, 280, {-25, 15});
    column(p, 300, {-60, 0});
    column(p, 320, {-27, 15}); // picture 32 sits at pitch -27, the rest of its row at -25
    column(p, 340, {0});
    return p;
}

QVector<Direction> phantom4Pro() {
    QVector<Direction> p;
    column(p, 0, {-90, -60, -25, 25});
    column(p, 20, {0});
    column(p, 40, {-25, 25});
    column(p, 60, {-60, 0});
    column(p, 80, {-25, 25});
    column(p, 100, {0});
    column(p, 120, {-60, -25, 25});
    column(p, 140, {0});
    column(p, 160, {-25, 25});
    column(p, 180, {-60, 0});
    column(p, 200, {-25, 25});
    column(p, 220, {0});
    column(p, 240, {-60, -25, 25});
    column(p, 260, {0});
    column(p, 280, {-25, 25});
    column(p, 300, {-60, 0});
    column(p, 320, {-25, 25});
    column(p, 340, {0});
    return p;
}

// 25 pictures. The pitch order flips from column to column, so from the third column on each one
// starts at the pitch where the one before it ended.
QVector<Direction> mavicAir() {
    QVector<Direction> p;
    column(p, 360, {-15, 15, -55, -90}); // yaw 360: drawn in the middle, written as 0
    column(p, 315, {-55, -15, 15});
    column(p, 270, {15, -15, -55});
    column(p, 225, {-55, -15, 15});
    column(p, 180, {15, -15, -55});
    column(p, 135, {-55, -15, 15});
    column(p, 90, {15, -15, -55});
    column(p, 45, {-55, -15, 15});
    return p;
}

// Shared by the HAS and ZOO presets. The lowest pictures sit at -75, above the -85 limit in
// presetPlan(), so this table yields no Nadir shot.
QVector<Direction> mavic2() {
    QVector<Direction> p;
    column(p, 0, {-17, 13, -47, -75});
    column(p, 315, {-47, -17, 13});
    column(p, 270, {13, -17, -47});
    column(p, 225, {-47, -17, 13});
    column(p, 180, {13, -17, -47, -75});
    column(p, 135, {-47, -17, 13});
    column(p, 90, {13, -17, -47});
    column(p, 45, {-47, -17, 13});
    return p;
}

QVector<Direction> spark() {
    QVector<Direction> p;
    column(p, 0, {15, -15, -45, -70});
    column(p, 15, {0});
    column(p, 30, {15, -15});
    column(p, 45, {0});
    column(p, 60, {15, -15, -45});
    column(p, 75, {0});
    column(p, 90, {15, -15, -70});
    column(p, 105, {0});
    column(p, 120, {15, -15, -45});
    column(p, 135, {0});
    column(p, 150, {15, -15});
    column(p, 165, {0});
    column(p, 180, {15, -15, -45, -70});
    column(p, 195, {0});
    column(p, 210, {15, -15});
    column(p, 225, {0});
    column(p, 240, {15, -15, -45});
    column(p, 255, {0});
    column(p, 270, {15, -15, -70});
    column(p, 285, {0});
    column(p, 300, {15, -15, -45});
    column(p, 315, {0});
    column(p, 330, {15, -15});
    column(p, 345, {0});
    return p;
}

} // namespace

const QVector<Preset> &all() {
    // Built on the first call and kept until the program ends, so the pointers byCode() hands out
    // stay valid.
    static const QVector<Preset> list = {
        {QStringLiteral("load_Mavic"), QStringLiteral("Mavic Pro"), QStringLiteral("MAV"), 15, false,
         mavicPro()},
        {QStringLiteral("load_Mavic_Air"), QStringLiteral("Mavic Air"), QStringLiteral("AIR"), 15, false,
         mavicAir()},
        {QStringLiteral("load_M2P"), QStringLiteral("Mavic 2 Pro"), QStringLiteral("HAS"), 13, false,
         mavic2()},
        {QStringLiteral("load_M2Z"), QStringLiteral("Mavic 2 Zoom"), QStringLiteral("ZOO"), 13, true,
         mavic2()},
        {QStringLiteral("load_Spark"), QStringLiteral("Spark"), QStringLiteral("SPA"), 15, false, spark()},
        {QStringLiteral("load_P4P"), QStringLiteral("Phantom 4 Pro"), QStringLiteral("X4S"), 25, false,
         phantom4Pro()},
    };
    return list;
}

const Preset *byCode(const QString &code) {
    for (const Preset &p : all())
        if (p.code == code)
            return &p;
    return nullptr;
}

QVector<Direction> zenithExtension(int zenithIndex) {
    QVector<Direction> p;
    switch (zenithIndex) {
    case 1:
        p = {{0, 90}, {90, 90}};
        break;
    case 2:
        p = {{0, 60}, {90, 60}, {180, 60}, {270, 60}, {0, 90}};
        break;
    case 3:
        for (int i = 0; i < 8; ++i)
            p.append({i * 45.0, 75});
        p.append({0, 90});
        break;
    default:
        break;
    }
    return p;
}

void selectCamera(AppState &s, const Preset &p) {
    s.options.camera = p.code;
}

Plan presetPlan(const AppState &s, const Preset &p) {
    Plan plan;
    plan.kind = Plan::Kind::Preset;
    plan.options = s.options;
    plan.optics = s.optics;
    plan.platform = s.SYSTEM;
    plan.firstDate = s.shoot.firstDate;
    plan.lastDate = s.shoot.lastDate;
    // The zenith role goes by position: with the 34 pictures of MAV and zenith index 2, numbers 35
    // to 39 are Zenith whatever their pitch.
    const int zenithFrom = p.table.size();
    const QVector<Direction> pictures = p.table + zenithExtension(s.options.zenithIndex);
    // shotXml() writes one entry per stored time, so three times here become a bracket of three
    // under one picture number.
    const int exposures = s.options.aeb ? 3 : 1;
    int counter = 1;
    for (const Direction &d : pictures) {
        Shot shot;
        shot.role = counter > zenithFrom ? Shot::Role::Zenith
                    : d.pitch <= -85     ? Shot::Role::Nadir
                                         : Shot::Role::RowPicture;
        shot.yaw = d.yaw;
        shot.listYaw = d.yaw;
        shot.pitch = d.pitch;
        shot.roll = s.options.roll;
        shot.number = counter;
        for (int b = 0; b < exposures; ++b)
            shot.times.append(stampText(s.clock()));
        // The map counts down from the top: pitch 90 lands at y 0, the horizon at 90 and pitch -90
        // at 180.
        shot.mapPoint = QPointF(d.yaw, 90 - d.pitch);
        plan.shots.append(shot);
        ++counter;
    }
    return plan;
}

void makePlan(AppState &s, const Preset &p) {
    // The index goes into the name, not the picture count: code MAV with index 3 (nine pictures)
    // gives MAV-GO4-ZENITH-3.xml.
    s.files.xml = s.mydocs + QStringLiteral("/") + s.options.camera + QStringLiteral("-GO4-ZENITH-") +
                  numtext::integer(s.options.zenithIndex) + QStringLiteral(".xml");
    // Must be set before presetPlan() copies the options into the plan, because computedHeader()
    // picks the short title by this text.
    s.options.gridDirection = QStringLiteral("DJI GO4");
    s.plan = presetPlan(s, p);
    s.planOnMap = true;
}

} // namespace presets
