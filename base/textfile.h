#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

// Turning plan texts into file bytes and writing them, as the save commands and orbisk-plan do.
namespace textfile {

enum class LineEnds { LF, CRLF };

// CR LF on Windows, LF elsewhere.
LineEnds platformLineEnds();

// Every "\n" becomes the given line end.
QString withLineEnds(const QString &text, LineEnds ends);

// ISO-8859-1 bytes; a character the encoding cannot hold becomes a decimal character reference
// (東 -> "&#26481;", a surrogate pair as one code point; a lone surrogate as U+FFFD).
QByteArray latin1WithReferences(const QString &text);

// The bytes of a saved XML text and of a saved CSV or script text.
QByteArray xmlFileBytes(const QString &text, LineEnds ends = platformLineEnds());
QByteArray plainFileBytes(const QString &text, LineEnds ends = platformLineEnds());

// Writes `bytes` to `path` through a temporary file that replaces the target only when complete:
// on failure the old file (or none) stays, and `error` gets a readable reason naming the path.
// A symbolic link stays a link and the file it points to gets the bytes; an existing target that
// is not a regular file (a named pipe, a device) is written into directly and never replaced.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error);

struct FileContent {
    QString path;
    QByteArray bytes;
};

// Several files at once: all are written to their temporary files first (and the targets that
// are written directly are opened), and the first target is written or replaced only when every
// one of them could be. `beforeReplacing`, when given, runs after the direct targets got their
// bytes and before any file is replaced; when it returns false (with `error` set) nothing is
// replaced.
bool writeFiles(const QVector<FileContent> &files, QString *error,
                const std::function<bool(QString *error)> &beforeReplacing = {});

// Writes all of `bytes` to the open descriptor `fd` (standard output, say), as a failure
// rather than a signal when its reader went away; `error` gets the system's reason.
bool writeDescriptor(int fd, const QByteArray &bytes, QString *error);

// The file that writing to `path` reaches: absolute and clean, with symbolic links followed (also
// a link to a file yet to be made). Two outputs with the same target are one file.
QString writeTarget(const QString &path);

// Whether two write targets name the same file on this platform's usual file systems.
bool sameTarget(const QString &a, const QString &b);

} // namespace textfile
