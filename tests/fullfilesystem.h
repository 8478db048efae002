#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A real file system with no space left: a tiny tmpfs, filled up after `keep` files were put on
// it. Only root may mount one; `available()` says why not otherwise.
class FullFileSystem {
  public:
    // Mounts a tmpfs at a fresh folder under `parent` and writes each of `keep` (name, contents)
    // before filling the rest.
    FullFileSystem(const QString &parent, const QList<QPair<QString, QByteArray>> &keep);
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    bool available() const { return m_mounted && m_why.isEmpty(); }
    QString why() const { return m_why; } // the reason to skip, when not available
    QString path() const { return m_path; }
    QString filePath(const QString &name) const { return m_path + QLatin1Char('/') + name; }
    // Names on the file system other than the filler.
    QStringList entries() const;

  private:
    QString m_path;
    QString m_why;
    bool m_mounted = false;
};
