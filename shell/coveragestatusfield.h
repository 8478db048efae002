#pragma once

#include <QLabel>

namespace coverage {
struct Report;
}

// The permanent field in the status bar that tells how much of the sphere the plan on show
// covers: one line with the share and the largest gap, and in its tool tip every gap, open cap
// and row overlap. It shows what it is given and decides nothing.
class CoverageStatusField : public QLabel {
    Q_OBJECT
  public:
    explicit CoverageStatusField(QWidget *parent = nullptr);

    // The plan was checked.
    void setReport(const coverage::Report &report);
    // The plan could not be checked (no plan, an imported camera without a lens): the line stays
    // empty and the tool tip tells why.
    void setNotChecked(const QString &why);
};
