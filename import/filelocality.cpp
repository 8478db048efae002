#include "import/filelocality.h"

#include "app/appstate.h"

#include <QFileInfo>

// Last: windows.h turns the FILE_ATTRIBUTE_* names of appstate.h into macros of the same values.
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

bool attributesSayLocal(quint32 attributes)
{
    return (attributes & FILE_ATTRIBUTE_OFFLINE) == 0 || (attributes & FILE_ATTRIBUTE_PINNED) != 0;
}

#ifdef Q_OS_WIN

std::optional<quint32> get_file_attributes(const QString &path, QString *error)
{
    const QString native = QDir::toNativeSeparators(path);
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t *>(native.utf16()));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (error)
            *error = QStringLiteral("File not found: ") + path;
        return std::nullopt;
    }
    return quint32(attributes);
}

bool isFileLocal(const QString &path)
{
    const std::optional<quint32> attributes = get_file_attributes(path);
    return attributes && attributesSayLocal(*attributes);
}

#else

bool isFileLocal(const QString &path)
{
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
