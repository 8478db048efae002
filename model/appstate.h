#pragma once

#include "base/clock.h"
#include "base/numbertext.h"
#include "model/options.h"
#include "model/plan.h"

#include <QString>

// What a planning session works on: the user's options, the optics derived from them, the plans
// made so far, where files go and what the platform is called. The program has one instance
// (appState()); tests and orbisk-plan make their own.
struct AppState {
    using Options = ::Options;
    using Optics = ::Optics;

    Options options;
    Optics optics;

    // The shoot the next XML header names: start and end time (FD, LD; the clock's at start-up,
    // an import's images' after one) and, after an import, where it was (COOR).
    struct Shoot {
        QString firstDate;
        QString lastDate;
        QString coordinates;
    };
    Shoot shoot;

    // Default paths of the save commands (XMLFILE, CSVFILE, JAVFILE, SVGFILE).
    struct Files {
        QString xml;
        QString csv;
        QString script;
        QString svg;
    };
    Files files;

    Plan plan;         // the last plan made: the XML's, the preview's and the coverage check's
    Plan listedPlan;   // the last column or row plan: what the CSV lists
    Plan scriptedPlan; // the last row plan: what the flight script flies
    // Where the plan shows: a change of camera takes it off the preview until the next plan; the
    // help text or a failed import's message can take the text pane's place.
    bool planOnMap = false;
    bool planInTextPane = false;

    // Paths, time and platform.
    QString LASTFILE; // the folder the XML save dialog last started in
    QString mydocs;   // the documents folder default file names go to
    static constexpr const char VERSION[] = "2.5.4";

    // Where time texts and the platform name come from; fixed by tests and orbisk-plan.
    Clock clock = systemClock();
    QString SYSTEM; // operating system's name as the XML comment and titles show it

    // The plan the preview draws: none while it is off the map.
    const Plan &mappedPlan() const;
    // The plan the coverage check reads: the one on the map while the text pane shows it too.
    const Plan &checkedPlan() const;

    // A state with every start value; the first and last dates read the clock separately.
    static AppState startValues(const Clock &clock = systemClock());
};

// The program's instance.
AppState &appState();
