#pragma once

#include "preview/previewbackground.h"
#include "theme/dark_theme.h"

#include <QBrush>
#include <QMainWindow>
#include <QPen>

struct AppState;

namespace Ui {
class MainWindow;
}

// The program's one window and its controller: it owns the controls, the preview's background
// and offsets, and maps the controls onto the shared state.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppState &state, QWidget *parent = nullptr);
    ~MainWindow() override;

    AppState &state() const { return m_state; }

public slots:
    void onHelp();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildLayout();

    AppState &m_state;
    Ui::MainWindow *m_ui;

    dark_theme theme;
    PreviewBackground grafik; // preview background
    int yoffsetmenu = 0; // height of an in-window menu bar (Windows)
    int fs = 4;          // font step added to every font size the program sets
    int xoffset = 0;
    int yoffset = 0;
    QPen pen;
    QBrush brush;
    int h = 0;  // window height at construction; the text pane grows by what it gains
    int tw = 0; // text pane size after the platform adjustment
    int th = 0;
};
