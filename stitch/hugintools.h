#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Hugin's command-line tools and the blender a stitch drives, found once before a stitch starts so
// that a missing one is named (with the package that holds it) before anything runs.
struct HuginTools {
    QMap<QString, QString> paths; // tool name -> program found; tools not found are absent
    // cpfind can drop points in clouds and sky: its --celeste needs the model Hugin's data holds.
    bool celeste = false;

    bool has(const QString &tool) const { return paths.contains(tool); }
    QString path(const QString &tool) const { return paths.value(tool); }
};

// The tools every stitch needs (a blender comes on top: enblend, else Hugin's verdandi).
const QStringList &requiredHuginTools();

// Looks for the tools in `searchPaths`, or in PATH when it is empty.
HuginTools findHuginTools(const QStringList &searchPaths = {});

// The Debian package that holds `tool` ("hugin-tools", "enblend").
QString toolPackage(const QString &tool);

// "cpfind (Debian package hugin-tools)".
QString toolWithPackage(const QString &tool);

// What keeps a stitch from running with `tools`, one phrase naming every missing tool and its
// package; empty when everything needed is there.
QString missingToolsProblem(const HuginTools &tools);
