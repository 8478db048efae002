#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

namespace mission {

// A ZIP archive of the entries (name, bytes) in memory, deflated. Every entry gets the same fixed
// time, so that the same files give the same bytes. Empty with `error` set when it cannot be made.
QByteArray kmzArchive(const QVector<QPair<QByteArray, QByteArray>> &entries, QString *error);

} // namespace mission
