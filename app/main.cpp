#include "app/earlywork.h"
#include "app/startup.h"
#include "base/documentsfolder.h"
#include "model/appstate.h"
#include "shell/lazyicon.h"
#include "shell/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    // The two cores share the start: the font configuration and the preview's picture are read
    // on the other one while this one builds the window.
    earlywork::FontConfiguration fonts;
    // Start-up log lines go to standard error from the first one; no set-up needed.
    appState() = AppState::startValues();
    startup::prepareDocumentsFolder(appState(), documentsfolder::homeText());
    startup::prepareToolkit();
    const bool withoutOpenGl = startup::leaveOpenGlUnloaded();
    lazyicon::install(); // the form's images decode when first drawn

    QApplication app(argc, argv);
    Q_INIT_RESOURCE(images); // the images live in a static library
    const std::shared_future<QImage> background = MainWindow::defaultBackground(std::launch::async);
    fonts.join();
    MainWindow window(appState(), background);
    window.show();
    if (withoutOpenGl)
        startup::forgetOpenGlChoice();
    app.exec();
    return 0;
}
