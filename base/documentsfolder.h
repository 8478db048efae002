#pragma once

#include <QString>

// The folder that holds the default paths of every output file.
namespace documentsfolder {

// home + "/Documents/orbisk" when home holds a Documents folder, else home + "/orbisk".
// Pieces are joined with '/' on every system; the home text is used as it is.
QString path(const QString &home);

enum class Outcome { Created, Existed, Failed };

// Creates the folder (mode 0777, less the umask) when nothing exists at `path`; a plain file
// there counts as existing. Returns the outcome and the log line that goes with it.
Outcome ensure(const QString &path, QString *logLine);

// The user's home folder as text (the profile folder on Windows).
QString homeText();

} // namespace documentsfolder
