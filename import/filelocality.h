#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Whether an image's content is on the local disk, or only a placeholder of a cloud service.

// Windows: the offline attribute is clear, or the file is pinned; a failed attribute query counts
// as not local. Elsewhere: the file has a size above 0 that differs from its resource fork's size
// (macOS keeps a cloud file's content in the fork), and any file-system error counts as not local.
bool isFileLocal(const QString &path);

// The Windows rule on the attribute bits, kept apart so it can be checked on every system:
// FILE_ATTRIBUTE_OFFLINE clear, or FILE_ATTRIBUTE_PINNED set. No other bit counts.
bool attributesSayLocal(quint32 attributes);

#ifdef Q_OS_WIN
// GetFileAttributesW of the path; nothing, with `error` = "File not found: " + path, when the
// query gives INVALID_FILE_ATTRIBUTES.
std::optional<quint32> get_file_attributes(const QString &path, QString *error = nullptr);
#endif
