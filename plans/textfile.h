#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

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
bool writeFile(const QString &path, const QByteArray &bytes, QString *error);

struct FileContent {
    QString path;
    QByteArray bytes;
};

// Several files at once: all are written to their temporary files first, and the first target
// is replaced only when every one of them could be written.
bool writeFiles(const QVector<FileContent> &files, QString *error);

} // namespace textfile
