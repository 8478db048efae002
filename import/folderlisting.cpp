#include "import/folderlisting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace {

// Code units ordered as their code points: surrogates above the rest of the BMP.
inline uint codePointRank(ushort unit) {
    if (unit >= 0xE000)
        return unit - 0x800u;
    if (unit >= 0xD800)
        return unit + 0x2000u;
    return unit;
}

const char unrepresentableName[] = "the name is not valid in the file-name encoding";

} // namespace

// Every entry of the folder. Qt's own listing leaves out names that are not valid in the
// file-name encoding (on a UTF-8 system, a name with a Latin-1 byte): such an image would vanish
// without a word, so the folder is read by the bytes of its names.
QVector<ListedName> listFolder(const QString &folder) {
    QVector<ListedName> out;
#ifdef Q_OS_UNIX
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return out;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray native(entry->d_name);
        if (native == "." || native == "..")
            continue;
        const QString name = QFile::decodeName(native);
        if (QFile::encodeName(name) == native)
            out.append({name, QString()});
        else
            out.append({displayedFileName(native), QLatin1String(unrepresentableName)});
    }
    ::closedir(dir);
#else
    // Every entry counts, hidden ones and subfolders too: a subfolder with an image's name is
    // skipped later as unreadable.
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString &name : names)
        out.append({name, QString()});
#endif
    return out;
}

// Why `path` is no regular file to read, after following links; "" when it is one.
QString notARegularFile(const QString &path) {
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        const int error = errno;
        struct stat link;
        const QString cause = QString::fromLocal8Bit(std::strerror(error));
        if (::lstat(QFile::encodeName(path).constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return QStringLiteral("a symbolic link that leads to no file (") + cause + QLatin1Char(')');
        return cause;
    }
    if (S_ISREG(st.st_mode))
        return QString();
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("not a regular file (a folder)");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("not a regular file (a named pipe)");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("not a regular file (a device)");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("not a regular file (a socket)");
    return QStringLiteral("not a regular file");
#else
    const QFileInfo info(path);
    if (info.isFile())
        return QString();
    if (!info.exists())
        return info.isSymLink() ? QStringLiteral("a link that leads to no file")
                                : QStringLiteral("not found");
    return info.isDir() ? QStringLiteral("not a regular file (a folder)")
                        : QStringLiteral("not a regular file");
#endif
}

QString displayedFileName(const QByteArray &nativeName) {
    if (QFile::encodeName(QFile::decodeName(nativeName)) == nativeName)
        return QFile::decodeName(nativeName);
    // Keep each run of bytes that decodes and reads back unchanged; escape the bytes that do not.
    QString out;
    int i = 0;
    while (i < nativeName.size()) {
        int best = 0;
        // A character is at most 4 bytes in the encodings file names use.
        for (int n = qMin(4, nativeName.size() - i); n >= 1; --n) {
            const QByteArray piece = nativeName.mid(i, n);
            const QString decoded = QFile::decodeName(piece);
            if (!decoded.isEmpty() && QFile::encodeName(decoded) == piece) {
                best = n;
                out += decoded;
                break;
            }
        }
        if (best == 0) {
            out +=
                QStringLiteral("\\x") +
                QString::number(uint(uchar(nativeName[i])), 16).toUpper().rightJustified(2, QLatin1Char('0'));
            best = 1;
        }
        i += best;
    }
    return out;
}

bool codePointLess(const QString &a, const QString &b) {
    const int n = qMin(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        const ushort x = a.at(i).unicode();
        const ushort y = b.at(i).unicode();
        if (x != y)
            return codePointRank(x) < codePointRank(y);
    }
    return a.size() < b.size();
}
