#include "app/appstate.h"
#include "shell/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MainWindow window(appState());
    window.show();
    return app.exec();
}
