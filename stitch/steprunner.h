#pragma once

#include "stitch/hugintools.h"
#include "stitch/stitchstep.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>

// Runs a stitch's steps one after another. Every program's exit status and every file a step
// names are checked; the first failure stops the run and says which tool failed, what it said
// last on standard error and which package holds it.

struct StepProgress {
    int step = 0;  // the step about to run, from 0
    int steps = 0; // of how many
    QString title;
};

struct StepFailure {
    int step = -1;          // the step that failed, -1 for none
    QString tool;           // its program, empty for in-process work
    QString reason;         // "exited with status 1", "did not write pano.pto", ...
    QStringList errorLines; // the tool's last lines of standard error (else of standard output)
    bool cancelled = false;

    // One text for a user: "cpfind (Debian package hugin-tools) exited with status 1: LINES".
    QString summary() const;
};

struct StepRunOptions {
    // Set from another thread to stop: checked between steps and while a program runs, which
    // is then killed.
    const std::atomic<bool> *cancel = nullptr;
    std::function<void(const StepProgress &)> progress;
    int errorLines = 6; // how many of a failing tool's last lines the failure keeps
};

// Runs `steps` with the programs found in `tools`. Returns true when every step ran and left its
// files; otherwise false with `failure` filled.
bool runSteps(const QVector<StitchStep> &steps, const HuginTools &tools, const StepRunOptions &options,
              StepFailure *failure);
