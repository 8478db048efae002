#pragma once

#include <QString>

// The one text that says how much of the sphere a check found covered: the window's status field,
// the card dialog's column, orbisk-plan's card line and the card summary all show it, so that
// they never disagree. It names the share of the whole sphere, the gaps and the caps left open
// round a pole; a shoot with sky left open is never called complete.
namespace coverage {

struct Report;

// What the text is made of, as a card summary keeps it.
struct Figures {
    double coveredPercent = 0;      // of the whole sphere
    int gaps = 0;                   // open regions the plan meant to cover
    double largestGapRadiusDeg = 0; // 0 for none
    double zenithOpenPercent = 0;   // open caps nothing was planned for
    double nadirOpenPercent = 0;

    double openCapsPercent() const { return zenithOpenPercent + nadirOpenPercent; }
};

Figures figuresOf(const Report &report);

// "89.1 % of the sphere, no gap, 10.9 % open round the zenith",
// "73.2 % of the sphere, 2 gaps, the largest 6.4 degrees across", "100 % of the sphere, no gap".
QString coverageText(const Figures &figures);
QString coverageText(const Report &report);

} // namespace coverage
