/*
 * Gives a test a file system that refuses further data. The constructor makes the folder, mounts
 * the tmpfs, writes the wanted files and then uses up the rest with a filler file; the first step
 * that fails leaves its reason in m_why and ends the work. The mount is recorded separately in
 * m_mounted, so the destructor also undoes a setup that failed halfway.
 */
#include "fullfilesystem.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
const char fillerName[] = "filler";
}

FullFileSystem::FullFileSystem(const QString &parent, const QList<QPair<QString, QByteArray>> &keep) {
    if (::geteuid() != 0) {
        m_why = QStringLiteral("mounting a full tmpfs needs root");
        return;
    }
    m_path = parent + QStringLiteral("/full");
    if (!QDir().mkpath(m_path)) {
        m_why = QStringLiteral("cannot make the mount point");
        return;
    }
    if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, "size=64k") != 0) {
        m_why = QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
    for (const auto &file : keep) {
        QFile f(filePath(file.first));
        // The flush pushes out what QFile still buffers, so that a lack of space shows up here.
        if (!f.open(QIODevice::WriteOnly) || f.write(file.second) != file.second.size() || !f.flush()) {
            m_why = QStringLiteral("cannot put ") + file.first + QStringLiteral(" on the tmpfs");
            return;
        }
    }
    // Byte by byte at the end, so that not even the last partial page stays free.
    const int fd =
        ::open(QFile::encodeName(filePath(QLatin1String(fillerName))).constData(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) {
        m_why = QStringLiteral("cannot create the filler");
        return;
    }
    static const char block[4096] = {};
    // The size is halved only after a failed write, from 4096 down to 1; a short write counts as
    // progress.
    for (size_t size = sizeof block; size > 0;)
        if (::write(fd, block, size) < 0)
            size /= 2;
    ::close(fd);
}

FullFileSystem::~FullFileSystem() {
    // Unmounting comes first, since a mount point cannot be removed. MNT_DETACH works even while a
    // file there is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    if (!m_path.isEmpty())
        QDir().rmdir(m_path);
}

QStringList FullFileSystem::entries() const {
    QStringList names = QDir(m_path).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QLatin1String(fillerName));
    return names;
}
