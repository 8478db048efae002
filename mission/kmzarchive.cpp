/*
 * Packs named byte arrays into a ZIP with libzip, wholly in memory. An empty buffer is opened as a
 * new archive, the entries are added, closing the archive writes the ZIP into the buffer, and the
 * buffer is read back. Who owns a source at each moment decides the order of the calls and what
 * each failure path frees.
 */
#include "mission/kmzarchive.h"

#include <zip.h>

#include <ctime>

namespace mission {

QByteArray kmzArchive(const QVector<QPair<QByteArray, QByteArray>> &entries, QString *error) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!buffer) {
        *error =
            QStringLiteral("cannot make the KMZ: %1").arg(QString::fromLocal8Bit(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
        return QByteArray();
    }
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &ze);
    if (!archive) {
        *error =
            QStringLiteral("cannot make the KMZ: %1").arg(QString::fromLocal8Bit(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it.
        zip_source_free(buffer);
        return QByteArray();
    }
    zip_error_fini(&ze);
    zip_source_keep(buffer);             // read back after the archive is closed
    const time_t fixedTime = 1704067200; // 2024-01-01, the files' time in the archive
    bool ok = true;
    for (const auto &entry : entries) {
        // The last argument leaves the bytes with the caller. libzip reads them only in zip_close,
        // so the entries must stay unchanged until then.
        zip_source_t *data =
            zip_source_buffer(archive, entry.second.constData(), zip_uint64_t(entry.second.size()), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive, entry.first.constData(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds.
            zip_source_free(data);
            ok = false;
            break;
        }
        zip_file_set_mtime(archive, zip_uint64_t(index), fixedTime, 0);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    }
    // A failed close leaves the archive open, so its error text must be taken before it is
    // discarded.
    if (!ok || zip_close(archive) != 0) {
        *error = QStringLiteral("cannot make the KMZ: %1").arg(QString::fromLocal8Bit(zip_strerror(archive)));
        zip_discard(archive);
        zip_source_free(buffer);
        return QByteArray();
    }
    QByteArray bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(int(st.size));
        const zip_int64_t n = zip_source_read(buffer, bytes.data(), st.size);
        zip_source_close(buffer);
        // A short read counts as a failure: emptying the bytes makes the check below set the
        // error.
        if (n != zip_int64_t(st.size))
            bytes.clear();
    }
    zip_source_free(buffer);
    if (bytes.isEmpty())
        *error = QStringLiteral("cannot make the KMZ: the archive could not be read back");
    return bytes;
}

} // namespace mission
