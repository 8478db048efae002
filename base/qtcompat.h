#pragma once

// The few places where Qt 5.15 and Qt 6 want different calls for the same behaviour. Everything
// else in the code is written once, in the API both majors share.

#include <QCoreApplication>
#include <QtGlobal>

namespace qtcompat {

// Qt 6 always scales for high-DPI screens and uses high-DPI pixmaps; Qt 5 does it only when asked,
// before the application object is built.
inline void enableHighDpi() {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
#endif
}

} // namespace qtcompat
