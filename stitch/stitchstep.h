#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// One step of a stitch: a program run with an argument list in a folder, or a piece of work orbisk
// does itself between two programs. Either way it names the files it must leave behind, so that
// the runner can tell a step that "succeeded" without writing its output from one that worked.
struct StitchStep {
    QString title;         // what it does, for progress lines ("finding control points")
    QString program;       // the tool's name ("cpfind"); empty for work done in-process
    QStringList arguments; // handed over as they are, never through a shell
    QString workingFolder; // where the program runs; relative names below are taken from here
    QStringList produces;  // files the step must leave, not empty (relative to workingFolder)
    // In-process work; returns false with `error` set when it cannot be done.
    std::function<bool(QString *error)> work;
    // A step that depends on what the steps before it found runs only when this says so
    // (Hugin's optimiser refuses a project without control points); `condition` says when.
    std::function<bool()> runIf;
    QString condition;

    bool inProcess() const { return program.isEmpty(); }
};

// The steps as a listing, one line each: the program and its arguments as a shell would need
// them quoted (for reading and pasting, never run through one), or "orbisk: TITLE" for in-process
// work; each followed by the files it makes.
QString stepListing(const QVector<StitchStep> &steps);
