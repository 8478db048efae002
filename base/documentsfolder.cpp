/*
 * Picks the output folder from what exists under the home folder, then creates it when nothing is
 * there. Only the last level of the path is made, so its parent must already exist.
 */
#include "base/documentsfolder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#if defined(Q_OS_WIN)
#include <QProcessEnvironment>
#else
#include <sys/stat.h>
#include <sys/types.h>
#endif

namespace documentsfolder {

QString path(const QString &home) {
    if (QFileInfo(home + QStringLiteral("/Documents")).isDir())
        return home + QStringLiteral("/Documents/orbisk");
    return home + QStringLiteral("/orbisk");
}

Outcome ensure(const QString &path, QString *logLine) {
    QFileInfo info(path);
    // exists() follows links and is false for a dangling one; isSymLink() catches that case, which
    // then counts as existing instead of failing in mkdir.
    if (info.exists() || info.isSymLink()) {
        if (logLine)
            *logLine = path + QStringLiteral(" exist allready");
        return Outcome::Existed;
    }
#if defined(Q_OS_WIN)
    const bool ok = QDir().mkdir(path);
    const QString why = QStringLiteral("cannot create folder");
#else
    const QByteArray native = QFile::encodeName(path);
    const bool ok = ::mkdir(native.constData(), 0777) == 0;
    // Read right after mkdir, before another call can change errno; after a success the text means
    // nothing and is not used.
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
#endif
    if (!ok) {
        if (logLine)
            *logLine = path + QStringLiteral(" could not be created (") + why +
                       QStringLiteral("); default file paths still point there");
        return Outcome::Failed;
    }
    if (logLine)
        *logLine = path + QStringLiteral(" created");
    return Outcome::Created;
}

QString homeText() {
#if defined(Q_OS_WIN)
    const QString profile = QProcessEnvironment::systemEnvironment().value(QStringLiteral("USERPROFILE"));
    // An unset or empty USERPROFILE falls through to Qt's own idea of the home folder.
    if (!profile.isEmpty())
        return profile;
#endif
    return QDir::homePath();
}

} // namespace documentsfolder
