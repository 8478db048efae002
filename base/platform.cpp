/*
 * Answers from compile-time macros where the build settles the matter, and asks the system or Qt
 * at run time otherwise.
 */
#include "base/platform.h"

#include <QSysInfo>
#include <QVersionNumber>
#include <QtGlobal>

#if !defined(Q_OS_WIN)
#include <sys/utsname.h>
#endif

namespace platform {

QString osName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("Darwin");
#else
    struct utsname names;
    // uname spells the name as the kernel does ("Linux"); Qt's fallback is in lower case
    // ("linux").
    if (uname(&names) == 0)
        return QString::fromLocal8Bit(names.sysname);
    return QSysInfo::kernelType();
#endif
}

QString hostName() {
    return QSysInfo::machineHostName();
}

QString pointerWidthText() {
    // QT_POINTER_SIZE counts bytes: 8 gives "64bit", 4 gives "32bit".
    return QString::number(QT_POINTER_SIZE * 8) + QStringLiteral("bit");
}

QString runtimeName() {
    return QStringLiteral("Qt");
}

QString runtimeVersionText() {
    // qVersion() names the Qt library loaded now, which can be newer than the one in
    // QT_VERSION_STR.
    const QVersionNumber v = QVersionNumber::fromString(QString::fromLatin1(qVersion()));
    return QStringLiteral("%1.%2.%3 ").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion()) +
           pointerWidthText();
}

QString toolkitVersionText() {
    return QStringLiteral(QT_VERSION_STR);
}

} // namespace platform
