#include "stitch/hugintools.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString findTool(const QString &name, const QStringList &searchPaths) {
    return searchPaths.isEmpty() ? QStandardPaths::findExecutable(name)
                                 : QStandardPaths::findExecutable(name, searchPaths);
}

// Hugin installs its data beside its programs (PREFIX/bin and PREFIX/share/hugin/data).
bool celesteModelBeside(const QString &cpfind) {
    const QDir bin = QFileInfo(cpfind).absoluteDir();
    return QFileInfo::exists(bin.filePath(QStringLiteral("../share/hugin/data/celeste.model")));
}

} // namespace

const QStringList &requiredHuginTools() {
    static const QStringList tools = {QStringLiteral("cpfind"), QStringLiteral("cpclean"),
                                      QStringLiteral("autooptimiser"), QStringLiteral("pano_modify"),
                                      QStringLiteral("nona")};
    return tools;
}

HuginTools findHuginTools(const QStringList &searchPaths) {
    HuginTools tools;
    QStringList names = requiredHuginTools();
    names << QStringLiteral("enblend") << QStringLiteral("verdandi");
    for (const QString &name : names) {
        const QString path = findTool(name, searchPaths);
        if (!path.isEmpty())
            tools.paths.insert(name, path);
    }
    tools.celeste =
        tools.has(QStringLiteral("cpfind")) && celesteModelBeside(tools.path(QStringLiteral("cpfind")));
    return tools;
}

QString toolPackage(const QString &tool) {
    return tool == QLatin1String("enblend") || tool == QLatin1String("enfuse")
               ? QStringLiteral("enblend")
               : QStringLiteral("hugin-tools");
}

QString toolWithPackage(const QString &tool) {
    return QStringLiteral("%1 (Debian package %2)").arg(tool, toolPackage(tool));
}

QString missingToolsProblem(const HuginTools &tools) {
    QStringList missing;
    for (const QString &tool : requiredHuginTools())
        if (!tools.has(tool))
            missing << toolWithPackage(tool);
    if (!tools.has(QStringLiteral("enblend")) && !tools.has(QStringLiteral("verdandi")))
        missing << QStringLiteral("a blender: enblend (Debian package enblend) or verdandi (Debian package "
                                  "hugin-tools)");
    if (missing.isEmpty())
        return QString();
    return QStringLiteral("cannot stitch: missing %1").arg(missing.join(QStringLiteral(", ")));
}
