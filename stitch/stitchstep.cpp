/*
 * Writes a stitch's steps as text in their order, without running them or asking runIf, so a step
 * that may be skipped is listed too, with its condition.
 */
#include "stitch/stitchstep.h"

#include <QRegularExpression>

namespace {

// Quoted only when a shell would split or expand it, so that the listing of plain names stays
// easy to read.
QString shellWord(const QString &word) {
    // An empty word does not match and comes out as ''.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./=:,%+@-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    // Single quotes cannot hold one, so each closes the quoting, adds an escaped quote and
    // reopens: it's becomes 'it'\''s'.
    quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QString stepListing(const QVector<StitchStep> &steps) {
    QString text;
    for (const StitchStep &step : steps) {
        if (step.inProcess()) {
            text += QStringLiteral("orbisk: ") + step.title;
        } else {
            text += shellWord(step.program);
            for (const QString &argument : step.arguments)
                text += QLatin1Char(' ') + shellWord(argument);
        }
        if (!step.condition.isEmpty())
            text += QStringLiteral("\n    only ") + step.condition;
        text += QStringLiteral("\n    ->");
        for (const QString &file : step.produces)
            text += QLatin1Char(' ') + shellWord(file);
        text += QLatin1Char('\n');
    }
    return text;
}
