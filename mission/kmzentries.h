#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct zip; // libzip's archive, zip_t

namespace mission::reading {

// A ZIP archive's entry names, and the bytes of the ones asked for, read with libzip from memory.
// An entry that unpacks beyond `limit` bytes is not read (a ZIP bomb unpacks to gigabytes): its
// `error` says so, as it says what else went wrong.
class KmzEntries {
  public:
    KmzEntries(const QByteArray &bytes, qint64 limit);
    ~KmzEntries();
    KmzEntries(const KmzEntries &) = delete;
    KmzEntries &operator=(const KmzEntries &) = delete;

    // Why the bytes are no readable archive, or empty.
    QString error() const { return m_error; }
    QStringList names() const { return m_names; }
    // The entry's bytes; on failure empty, with `error` saying why.
    QByteArray read(const QString &name, QString *error) const;

  private:
    QByteArray m_bytes; // the archive reads from these
    ::zip *m_archive = nullptr;
    qint64 m_limit = 0;
    QStringList m_names;
    QString m_error;
};

} // namespace mission::reading
