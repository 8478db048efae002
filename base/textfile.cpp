#include "base/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <vector>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <io.h>
#endif

namespace textfile {

LineEnds platformLineEnds() {
#if defined(Q_OS_WIN)
    return LineEnds::CRLF;
#else
    return LineEnds::LF;
#endif
}

QString withLineEnds(const QString &text, LineEnds ends) {
    if (ends == LineEnds::LF)
        return text;
    QString out = text;
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

QByteArray latin1WithReferences(const QString &text) {
    QByteArray out;
    out.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        uint code = c.unicode();
        if (code < 0x100) {
            out.append(char(code));
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            code = 0xFFFD; // half a pair names no character
        }
        out.append("&#");
        out.append(QByteArray::number(code));
        out.append(';');
    }
    return out;
}

QByteArray xmlFileBytes(const QString &text, LineEnds ends) {
    return latin1WithReferences(withLineEnds(text, ends));
}

QByteArray plainFileBytes(const QString &text, LineEnds ends) {
    return withLineEnds(text, ends).toUtf8();
}

namespace {

// As many links as the systems themselves follow before they call it a loop.
const int maxLinks = 40;

QString shown(const QString &path) {
    return QDir::toNativeSeparators(path);
}

#if defined(Q_OS_UNIX)
bool isFifo(const QString &path) {
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Opens a target that is not a regular file (a named pipe, a device) for writing in place.
int openInPlace(const QString &target, QString *cause) {
    // A pipe that nobody reads would block the open for ever (and freeze the window); without a
    // reader the write is refused instead of waiting.
    const int fd =
        ::open(QFile::encodeName(target).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        *cause = code == ENXIO && isFifo(target) ? QStringLiteral("no program is reading from the named pipe")
                                                 : qt_error_string(code);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK); // once open, a full pipe makes the writer wait
    return fd;
}

// Delayed write errors (network file systems, some disks) surface only when the data is synced.
bool synced(QSaveFile &file, QString *cause) {
    if (::fsync(file.handle()) == 0 || errno == EINVAL || errno == EROFS)
        return true;
    *cause = qt_error_string(errno);
    return false;
}
#else
bool synced(QSaveFile &, QString *) {
    return true; // here QSaveFile's own sync at commit is all there is
}
#endif

// One output on its way: a temporary file that replaces the target, or a target written in place.
struct Pending {
    const FileContent *content = nullptr;
    std::unique_ptr<QSaveFile> file;
#if defined(Q_OS_UNIX)
    int fd = -1;
#else
    std::unique_ptr<QFile> inPlace;
#endif

    Pending() = default;
    Pending(const Pending &) = delete;
    Pending &operator=(const Pending &) = delete;
    ~Pending() {
#if defined(Q_OS_UNIX)
        if (fd >= 0)
            ::close(fd);
#endif
    }
};

bool fail(QString *error, const char *what, const QString &path, const QString &cause) {
    if (error)
        *error = QLatin1String(what) + QLatin1Char(' ') + shown(path) + QStringLiteral(": ") + cause;
    return false;
}

// Makes `pending` ready: everything but the final step that the user sees.
bool prepare(Pending &pending, QString *error) {
    const FileContent &f = *pending.content;
    // Asked of the path as given, so that the system follows the links itself: /dev/stdout leads
    // through a link that names no path ("pipe:[1234]") and still opens.
    const QFileInfo given(f.path);
    if (given.exists() && !given.isFile() && !given.isDir()) {
#if defined(Q_OS_UNIX)
        QString cause;
        pending.fd = openInPlace(f.path, &cause);
        if (pending.fd < 0)
            return fail(error, "cannot write", f.path, cause);
#else
        pending.inPlace = std::make_unique<QFile>(f.path);
        if (!pending.inPlace->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return fail(error, "cannot write", f.path, pending.inPlace->errorString());
#endif
        return true;
    }
    const QString target = writeTarget(f.path);
    if (QFileInfo(target).isSymbolicLink())
        return fail(error, "cannot write", f.path, QStringLiteral("too many levels of symbolic links"));
    pending.file = std::make_unique<QSaveFile>(target);
    QSaveFile &file = *pending.file;
    // Qt buffers small writes and its commit() does not report a failed flush: flushing here
    // shows a full disk before anything is replaced.
    QString cause;
    if (!file.open(QIODevice::WriteOnly) || file.write(f.bytes) != f.bytes.size() || !file.flush())
        cause = file.errorString();
    else
        synced(file, &cause);
    if (!cause.isEmpty()) {
        file.cancelWriting();
        return fail(error, "cannot write", f.path, cause);
    }
    return true;
}

bool writeInPlace(Pending &pending, QString *error) {
    const FileContent &f = *pending.content;
#if defined(Q_OS_UNIX)
    QString cause;
    if (!writeDescriptor(pending.fd, f.bytes, &cause))
        return fail(error, "cannot write", f.path, cause);
#else
    if (pending.inPlace->write(f.bytes) != f.bytes.size())
        return fail(error, "cannot write", f.path, pending.inPlace->errorString());
#endif
    return true;
}

bool inPlace(const Pending &pending) {
    return !pending.file;
}

} // namespace

bool writeFile(const QString &path, const QByteArray &bytes, QString *error) {
    return writeFiles({{path, bytes}}, error);
}

bool writeFiles(const QVector<FileContent> &files, QString *error,
                const std::function<bool(QString *error)> &beforeReplacing) {
    // The temporary files of all of them go away with their QSaveFile on any failure.
    std::vector<std::unique_ptr<Pending>> pending;
    for (const FileContent &f : files) {
        pending.push_back(std::make_unique<Pending>());
        pending.back()->content = &f;
        if (!prepare(*pending.back(), error))
            return false;
    }
    for (auto &p : pending)
        if (inPlace(*p) && !writeInPlace(*p, error))
            return false;
    if (beforeReplacing && !beforeReplacing(error))
        return false;
    for (auto &p : pending) {
        if (!inPlace(*p) && !p->file->commit())
            return fail(error, "cannot save", p->content->path, p->file->errorString());
    }
    return true;
}

bool writeDescriptor(int fd, const QByteArray &bytes, QString *error) {
#if defined(Q_OS_UNIX)
    // A reader that went away would otherwise end the process with SIGPIPE; ignoring the signal
    // for the write turns it into EPIPE, a failure like any other.
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous);
    qint64 done = 0;
    int cause = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n >= 0) {
            done += n;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd ready = {fd, POLLOUT, 0}; // a descriptor left non-blocking by whoever opened it
            ::poll(&ready, 1, -1);
        } else if (errno != EINTR) {
            cause = errno;
            break;
        }
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    if (cause != 0) {
        if (error)
            *error = qt_error_string(cause);
        return false;
    }
    return true;
#else
    qint64 done = 0;
    while (done < bytes.size()) {
        const int n =
            ::_write(fd, bytes.constData() + done, unsigned(qMin<qint64>(bytes.size() - done, 1 << 30)));
        if (n < 0) {
            if (error)
                *error = qt_error_string(errno);
            return false;
        }
        done += n;
    }
    return true;
#endif
}

QString writeTarget(const QString &path) {
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    for (int depth = 0; depth < maxLinks && info.isSymbolicLink(); ++depth)
        info.setFile(QDir::cleanPath(info.symLinkTarget()));
    // The folder, too, may be reached through links; its canonical path names it once.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return info.absoluteFilePath();
    return folder == QLatin1String("/") ? folder + info.fileName()
                                        : folder + QLatin1Char('/') + info.fileName();
}

bool sameTarget(const QString &a, const QString &b) {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // The file systems these desktops use by default do not tell case apart.
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    return writeTarget(a).compare(writeTarget(b), cs) == 0;
}

} // namespace textfile
