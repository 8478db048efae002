#pragma once

#include "model/appstate.h"
#include "model/plan.h"

#include <QPointF>
#include <QString>
#include <QVector>

// Working values shared by the column plan and the row plan.
struct PlanGeometry {
    double wb = 0;      // horizontal angle of view, rounded to 2 places
    double wh = 0;      // vertical angle of view, rounded to 2 places
    double PH = 0;      // vertical span from the lowest picture edge to the highest
    double wbc = 0;     // horizontal step, only for the title's overlap
    double whc = 0;     // vertical step between rows (30 for the Spark)
    int aho = 0;        // pictures per row (column plan: columns)
    int ave = 0;        // row steps: rows 0..ave-1, the last one the nadir position
    int cut_h_real = 0; // real overlaps in percent, for the title
    int cut_v_real = 0;
    int start = 0; // row position of the first row, degrees down from the zenith
};

// Computes the working values for h pictures per row and v rows. The Spark's row step is fixed.
PlanGeometry planGeometry(const AppState &s, int h, int v);

bool isSpark(const AppState &s);

// Computed plans place their preview points on a grid of two thirds of a degree, cut towards zero;
// the preview has always drawn them there.
double previewGrid(double degrees);

// Default path of a computed plan's files without extension: documents folder, pattern, camera,
// counts, options and the clock's time. `pattern` is " up down " for the column plan, " " for rows.
QString planFileBase(const AppState &s, const QString &pattern, const PlanGeometry &g);

// A plan of the state's options and optics with the grid's values, no shots yet.
Plan computedPlan(const AppState &s, Plan::Kind kind, const PlanGeometry &g, const QString &listLabel);

// Collects the pictures of one computed plan in shooting order, with their comment marks.
class PlanPictures {
  public:
    PlanPictures(const AppState &s, Plan &plan);

    // One picture with its preview point in degrees (see Shot::mapPoint); the XML may get another
    // yaw than the CSV (split mode).
    void add(Shot::Role role, int row, double xmlYaw, double csvYaw, double pitch, int counter,
             const QPointF &point);
    void add(Shot::Role role, int row, double yaw, double pitch, int counter, const QPointF &point) {
        add(role, row, yaw, yaw, pitch, counter, point);
    }
    void mark(PlanMark::Kind kind);
    // The zenith pictures of the drone gimbal for the zenith choice (1: two at the top, 2: a ring
    // of four at pitch 60, 3: a ring of eight at pitch 75, each ring then the top), starting at
    // yaw xw whose preview yaw is previewYaw. Counts on from `counter`.
    void addZenith(int zenithIndex, int &counter, double xw, double previewYaw);

  private:
    const AppState &m_state;
    Plan &m_plan;
};
