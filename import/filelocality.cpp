/*
 * Decides whether a file's content is on the local disk: from the attribute bits on Windows, from
 * the file's and its resource fork's sizes elsewhere.
 */
#include "import/filelocality.h"

#include <QFileInfo>

namespace {
// The file-attribute bits of a cloud placeholder (Windows' values, tested on every system).
constexpr quint32 attributeOffline = 4096;
constexpr quint32 attributePinned = 524288;
} // namespace

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <QDir>
#include <windows.h>
#endif

bool attributesSayLocal(quint32 attributes) {
    // 4096 alone gives false; 528384 (4096 + 524288, offline but pinned) and 0 give true.
    return (attributes & attributeOffline) == 0 || (attributes & attributePinned) != 0;
}

#ifdef Q_OS_WIN

std::optional<quint32> get_file_attributes(const QString &path, QString *error) {
    const QString native = QDir::toNativeSeparators(path);
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t *>(native.utf16()));
    // The failure value has every bit set, the pinned one too, so the bit test would take it for
    // local.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (error)
            *error = QStringLiteral("File not found: ") + path;
        return std::nullopt;
    }
    return quint32(attributes);
}

bool isFileLocal(const QString &path) {
    const std::optional<quint32> attributes = get_file_attributes(path);
    // An empty optional ends the test here, before it is dereferenced.
    return attributes && attributesSayLocal(*attributes);
}

#else

bool isFileLocal(const QString &path) {
    const QFileInfo file(path);
    if (!file.exists())
        return false;
    const qint64 size = file.size();
    if (size <= 0)
        return false;
    const QFileInfo fork(path + QStringLiteral("/..namedfork/rsrc"));
    if (fork.exists() && fork.size() == size)
        return false;
    return true;
}

#endif
