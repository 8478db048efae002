#pragma once

#include "mission/missionplace.h"

#include <QDialog>

namespace Ui {
class MissionPlaceDialog;
}

// Where a waypoint mission flies: latitude and longitude as text (7 decimals do not fit a spin
// box), the height, the facing of the plan's yaw 0 and the settle time in spin boxes held to the
// apps' ranges, and, when the plan has pictures that close its gaps, whether to fly only those.
// A line above says which app the file is for. OK closes only on a place that can be flown;
// otherwise a warning names the value.
class MissionPlaceDialog : public QDialog {
    Q_OBJECT
  public:
    explicit MissionPlaceDialog(const MissionPlace &place, QWidget *parent = nullptr);
    ~MissionPlaceDialog() override;

    // The values as entered; a latitude or longitude that is no number reads as NaN.
    MissionPlace place() const;
    // Why the values cannot be flown, or empty.
    QString problem() const;

    // The app (and aircraft) the file is for; hidden when empty.
    void setTarget(const QString &text);
    // Offers "Only the pictures that close the gaps", checked or not; hidden when not offered.
    void offerGapsOnly(bool checked);
    // The box is offered and checked.
    bool gapsOnly() const;

  public slots:
    void accept() override;

  private:
    Ui::MissionPlaceDialog *m_ui;
};
