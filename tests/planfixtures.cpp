/*
 * Gives plan tests a start state that is the same on each machine and boils a plan's XML down to
 * one line of text that a test can compare.
 */
#include "planfixtures.h"

#include <QRegularExpression>
#include <QStringList>

namespace planfixtures {

const QDateTime when(QDate(2026, 3, 1), QTime(14, 5, 9));

AppState freshState() {
    AppState s = AppState::startValues(fixedClock(when));
    s.SYSTEM = QStringLiteral("Linux");
    s.mydocs = QStringLiteral("/home/pilot/Documents/orbisk");
    return s;
}

// Reads line by line; lines that match no pattern are dropped. A pict line's id and bracket are
// held until its position line completes the entry: id 7, bracket 2, then pitch -30, roll 0, yaw
// 45 gives "7@45,-30/b2". A comment loses its first and last word.
QString summary(const QString &xml) {
    static const QRegularExpression comment(QStringLiteral("^<!-- \\S+ (.+?)\\s+\\S+ -->$"));
    static const QRegularExpression pict(QStringLiteral("^<pict bracket=\"(\\d+)\" id=\"(\\d+)\">$"));
    static const QRegularExpression pos(
        QStringLiteral("^    <position pitch=\"(-?\\d+)\" roll=\"(-?\\d+)\" yaw=\"(-?\\d+)\"/></pict>$"));
    QStringList out;
    QString id, bracket;
    for (const QString &line : xml.split(QLatin1Char('\n'))) {
        auto m = comment.match(line);
        if (m.hasMatch())
            out << QLatin1Char('[') + m.captured(1) + QLatin1Char(']');
        m = pict.match(line);
        if (m.hasMatch()) {
            bracket = m.captured(1);
            id = m.captured(2);
        }
        m = pos.match(line);
        if (m.hasMatch()) {
            QString e = id + QLatin1Char('@') + m.captured(3) + QLatin1Char(',') + m.captured(1);
            if (bracket != QLatin1String("1"))
                e += QStringLiteral("/b") + bracket;
            if (m.captured(2) != QLatin1String("0"))
                e += QStringLiteral("/r") + m.captured(2);
            out << e;
        }
    }
    return out.join(QLatin1Char(' '));
}

} // namespace planfixtures
