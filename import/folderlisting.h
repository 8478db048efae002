#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// A folder's entries by the bytes of their names, as the file system holds them, and what each
// entry is.

// One entry of a folder.
struct ListedName {
    QString name;
    QString notAFile; // set when the name cannot be handed back to the file system
};

// Every entry of the folder but "." and "..", hidden ones and subfolders too, in the order the file
// system gives them. Qt's own listing leaves out names that are not valid in the file-name
// encoding; here such an entry is kept under its displayedFileName, with notAFile set.
QVector<ListedName> listFolder(const QString &folder);

// Why `path` is no regular file to read, after following links; "" when it is one.
QString notARegularFile(const QString &path);

// Text order by code points (UTF-16 order differs above U+FFFF).
bool codePointLess(const QString &a, const QString &b);

// A folder entry's name as far as it can be shown: bytes that are not valid in the file-name
// encoding appear as \xE9 escapes, so that two such names never look the same.
QString displayedFileName(const QByteArray &nativeName);
