#include "app/startup.h"

#include "base/documentsfolder.h"
#include "base/log.h"
#include "base/qtcompat.h"
#include "model/appstate.h"

#include <QCoreApplication>

namespace startup {

void prepareDocumentsFolder(AppState &state, const QString &home) {
    state.mydocs = documentsfolder::path(home);
    QString line;
    if (documentsfolder::ensure(state.mydocs, &line) == documentsfolder::Outcome::Failed)
        logWarning(line);
    else
        logInfo(line);
}

void prepareToolkit() {
#if defined(Q_OS_WIN)
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
#endif
    // Scaling only takes effect when set before the application object is built.
    qtcompat::enableHighDpi();
}

} // namespace startup
