// The yardstick of the start-up benchmark: an empty QMainWindow of orbisk's size, which reports
// its first frame the way orbisk does.

#include "shell/firstpaintreport.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(830, 701);
    FirstPaintReport::installIfAsked(&window);
    window.show();
    return app.exec();
}
