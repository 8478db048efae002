#pragma once

#include <QDialog>

namespace Ui {
class DialogDroneBlocks;
}

// A ready-made full-sphere DroneBlocks mission: its share address and two buttons that open it
// and the page about such missions.
class Mission : public QDialog {
    Q_OBJECT
  public:
    Mission();
    ~Mission() override;

    static QString missionText();

  public slots:
    void onMission();
    void onDB();

  private:
    Ui::DialogDroneBlocks *m_ui;
};
