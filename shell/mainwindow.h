#pragma once

#include <QMainWindow>

struct AppState;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppState &state, QWidget *parent = nullptr);
    ~MainWindow() override;

private:
    AppState &m_state;
    Ui::MainWindow *m_ui;
};
