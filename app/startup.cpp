#include "app/startup.h"

#include "base/documentsfolder.h"
#include "base/log.h"
#include "base/qtcompat.h"
#include "model/appstate.h"

#include <QCoreApplication>

namespace startup {

namespace {
const char kGlIntegration[] = "QT_XCB_GL_INTEGRATION";
}

void prepareDocumentsFolder(AppState &state, const QString &home) {
    state.mydocs = documentsfolder::path(home);
    QString line;
    if (documentsfolder::ensure(state.mydocs, &line) == documentsfolder::Outcome::Failed)
        logWarning(line);
    else
        logInfo(line);
}

bool leaveOpenGlUnloaded() {
    // The window draws with the raster engine only and shows no OpenGL view: on X11 the toolkit
    // would otherwise load and set up the OpenGL driver for the first window, which takes a good
    // part of the start (a software driver reads its configuration files, a hardware one more).
    // A user's own choice of the variable stands.
    if (qEnvironmentVariableIsSet(kGlIntegration))
        return false;
    qputenv(kGlIntegration, "none");
    return true;
}

void forgetOpenGlChoice() {
    qunsetenv(kGlIntegration);
}

void prepareToolkit() {
#if defined(Q_OS_WIN)
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
#endif
    // Scaling only takes effect when set before the application object is built.
    qtcompat::enableHighDpi();
}

} // namespace startup
