#pragma once

#include <QString>
#include <QStringList>

// Which catalogue camera took an image, from the model text the camera writes into
// "Exif.Image.Model".

// The model table: row i of `cameras` is the model text of the camera whose code is row i of
// `models`. 35 rows; rows 33 and 34 repeat rows 28 and 29.
const QStringList &cameras();
const QStringList &models();

// The camera code of a model text, or "" when no test matches. The prefix tests for the Minis
// (FC7203: Mini 1 and 2; FC3582 and FC3682: Mini 3 Pro and Mini 3), the OSMO and the X5 come
// before the table.
QString modelName(const QString &model);

// The first image's model text as the import uses it: a text longer than 6 characters that
// holds a NUL is cut before its first NUL ("FC3582" padded with NULs becomes "FC3582").
QString firstModelText(const QString &model);
