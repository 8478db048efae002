#include "import/cameraidentity.h"

namespace {

struct ModelRow {
    const char *model;
    const char *code;
};

// As the cameras write their model and as the catalogue knows them.
constexpr ModelRow modelTable[] = {
    {"FC1102", "SPA"},  {"FC200", "P2V"},   {"FC220", "MAV"},   {"FC2204", "ZOO"},   {"FC300C", "P3"},
    {"FC300S", "P3P"},  {"FC300E", "P3P"},  {"FC300X", "P3P"},  {"FC300XW", "P3A"},  {"FC330", "P4"},
    {"FC350", "X3"},    {"FC350H", "X3O"},  {"FC350Z", "X3OZ"}, {"FC550", "X5"},     {"FC550RAW", "X5"},
    {"FC6310", "P4P"},  {"FC6510", "X4S"},  {"FC6520", "X5S"},  {"FC6540", "X7"},    {"L1D-20c", "HAS"},
    {"FC7203", "MMI"},  {"FC7303", "MMI"},  {"FC3170", "AI2"},  {"L2D-20c", "HAS2"}, {"FC3411", "AIS"},
    {"FC3582", "MMI3"}, {"FC8482", "MMI4"}, {"FC8282", "AI3"},  {"FC8284", "AI3T"},  {"L3D-100c", "M4P"},
    {"FC9284", "M4PT"}, {"FC4382", "M4PT"}, {"FC8282", "AI3"},  {"FC8284", "AI3T"},  {"FC9313", "MMI4"},
};

QStringList column(const char *ModelRow::*field) {
    QStringList out;
    for (const ModelRow &row : modelTable)
        out << QString::fromLatin1(row.*field);
    return out;
}

} // namespace

const QStringList &cameras() {
    static const QStringList list = column(&ModelRow::model);
    return list;
}

const QStringList &models() {
    static const QStringList list = column(&ModelRow::code);
    return list;
}

QString modelName(const QString &model) {
    // A text shorter than a prefix does not pass that prefix's test: left() would return less.
    auto startsWith = [&model](const char *prefix) { return model.startsWith(QLatin1String(prefix)); };
    if (model == QLatin1String("FC1102"))
        return QStringLiteral("SPA");
    if (startsWith("FC7203"))
        return QStringLiteral("MMI");
    // The Mini 3 Pro (FC3582) and the Mini 3 (FC3682) share one sensor: 9.6 mm, 4032 x 3024.
    // Taking them for the Mini 1 and 2 would write a 6.17 mm sensor into the imported XML.
    if (startsWith("FC3582") || startsWith("FC3682"))
        return QStringLiteral("MMI3");
    if (startsWith("OSMO"))
        return QStringLiteral("OSM");
    if (startsWith("FC550"))
        return QStringLiteral("X5");
    const QStringList &cams = cameras();
    for (int i = 1; i < cams.size(); ++i) // rows 2 to 35
        if (model == cams[i])
            return models()[i];
    return QString();
}

QString firstModelText(const QString &model) {
    const int nul = model.indexOf(QChar(0));
    if (model.size() > 6 && nul >= 0)
        return model.left(nul);
    return model;
}
