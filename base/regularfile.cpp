/*
 * On Unix a raw descriptor is opened, checked, set back to blocking and handed to the QFile; until
 * that succeeds, every failure after the open closes it here. Elsewhere the path is checked before
 * the open and the opened file once more after it.
 */
#include "base/regularfile.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Returns false so that a caller can report and leave in one statement.
bool fail(QString *problem, const QString &why) {
    if (problem)
        *problem = why;
    return false;
}

} // namespace

bool openRegularFile(const QString &path, QFile &file, QIODevice::OpenMode mode, QString *problem) {
    mode |= QIODevice::ReadOnly;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        // A signal can interrupt the open; EINTR means try again, not that the file is unreadable.
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(problem, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st;
    // A folder also opens read-only without error, so this test is what turns it away.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(problem, QStringLiteral("not a regular file"));
    }
    // Not waiting mattered for the open only; reads of the file wait as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // With AutoCloseHandle, closing the QFile closes fd too, so nothing here may close it after a
    // success.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(problem, file.errorString());
    }
    return true;
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(problem,
                    info.exists() ? QStringLiteral("not a regular file") : QStringLiteral("not found"));
    file.setFileName(path);
    if (!file.open(mode))
        return fail(problem, file.errorString());
    // isFile() judged the path before the open; a pipe that still got through shows itself as
    // sequential.
    if (file.isSequential()) {
        file.close();
        return fail(problem, QStringLiteral("not a regular file"));
    }
    return true;
#endif
}
