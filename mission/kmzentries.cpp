/*
 * Opens a ZIP held in memory, lists its entry names once and unpacks single entries on request, up
 * to a size limit. A failed open leaves the archive pointer null and keeps the reason, which a
 * later read() hands to its caller.
 */
#include "mission/kmzentries.h"

#include "base/numbertext.h"

#include <zip.h>

namespace mission::reading {

KmzEntries::KmzEntries(const QByteArray &bytes, qint64 limit) : m_bytes(bytes), m_limit(limit) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *source =
        zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &ze);
    // ZIP_CHECKCONS makes libzip compare the archive's directory with the entries' own headers and
    // refuse the archive when they disagree.
    m_archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr;
    if (!m_archive) {
        m_error = QStringLiteral("not a readable ZIP archive (%1)")
                      .arg(QString::fromLocal8Bit(zip_error_strerror(&ze)));
        // Only a failed open leaves the source to be freed here; otherwise it goes with the
        // archive.
        if (source)
            zip_source_free(source);
        zip_error_fini(&ze);
        return;
    }
    zip_error_fini(&ze);
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // With this flag libzip gives the name as UTF-8 whatever its encoding in the archive.
        // read() looks names up with the same flag, so a listed name is found again.
        const char *name = zip_get_name(m_archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (name)
            m_names << QString::fromUtf8(name);
    }
}

// The body runs before the members are destroyed, so the archive is gone before the bytes it reads
// from.
KmzEntries::~KmzEntries() {
    if (m_archive)
        zip_discard(m_archive);
}

// An entry of zero bytes also returns empty but leaves `error` untouched, so empty bytes alone do
// not mean failure.
QByteArray KmzEntries::read(const QString &name, QString *error) const {
    if (!m_archive) {
        *error = m_error;
        return QByteArray();
    }
    const QByteArray utf8 = name.toUtf8();
    const zip_int64_t index = zip_name_locate(m_archive, utf8.constData(), ZIP_FL_ENC_GUESS);
    if (index < 0) {
        *error = QStringLiteral("the archive holds no %1").arg(name);
        return QByteArray();
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive, zip_uint64_t(index), 0, &st) != 0) {
        *error = QStringLiteral("%1 cannot be read (%2)")
                     .arg(name, QString::fromLocal8Bit(zip_strerror(m_archive)));
        return QByteArray();
    }
    const auto tooLarge = [&] {
        *error = QStringLiteral("%1 unpacks to more than %2 MiB: not read")
                     .arg(name, numtext::integer(m_limit / (1024 * 1024)));
        return QByteArray();
    };
    // The stated size counts only when libzip marks it as known. It can refuse an entry early,
    // before anything is unpacked.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(m_limit))
        return tooLarge();
    zip_file_t *file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file) {
        *error = QStringLiteral("%1 cannot be opened (%2)")
                     .arg(name, QString::fromLocal8Bit(zip_strerror(m_archive)));
        return QByteArray();
    }
    // Read in pieces up to the limit whatever the entry claims: a forged size is no promise.
    QByteArray data;
    char buffer[65536];
    zip_int64_t n = 0;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) {
        // Tested before appending, so the data never grows past the limit; an entry of exactly the
        // limit still passes.
        if (data.size() + n > m_limit) {
            zip_fclose(file);
            return tooLarge();
        }
        data.append(buffer, int(n));
    }
    // What was unpacked before the damage is dropped. The file is closed after the message is
    // made, as the error text comes from it.
    if (n < 0) {
        *error =
            QStringLiteral("%1 is damaged (%2)").arg(name, QString::fromLocal8Bit(zip_file_strerror(file)));
        zip_fclose(file);
        return QByteArray();
    }
    zip_fclose(file);
    return data;
}

} // namespace mission::reading
