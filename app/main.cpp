#include "app/startup.h"
#include "base/documentsfolder.h"
#include "model/appstate.h"
#include "shell/lazyicon.h"
#include "shell/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    // Start-up log lines go to standard error from the first one; no set-up needed.
    appState() = AppState::startValues();
    startup::prepareDocumentsFolder(appState(), documentsfolder::homeText());
    startup::prepareToolkit();
    lazyicon::install(); // the form's images decode when first drawn

    QApplication app(argc, argv);
    Q_INIT_RESOURCE(images); // the images live in a static library
    MainWindow window(appState());
    window.show();
    app.exec();
    return 0;
}
