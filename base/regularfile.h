#pragma once

#include <QFile>
#include <QString>

// Opens `path` for reading when it is a regular file once links are followed, without waiting: a
// named pipe would block an ordinary open until some writer came, and a pipe or a device would
// feed the reader without end, so neither is opened for reading at all. On Unix the open does not
// wait, and the type is checked on the opened file itself, so nothing can be swapped in between
// the check and the read; once open, the file reads as any other. `mode` is added to ReadOnly
// (Unbuffered, say). On failure `file` stays closed, and `problem`, when given, says why: "not a
// regular file", "not found" or the system's own words.
bool openRegularFile(const QString &path, QFile &file, QIODevice::OpenMode mode = QIODevice::ReadOnly,
                     QString *problem = nullptr);
