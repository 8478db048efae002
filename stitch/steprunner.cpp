/*
 * Runs the steps of a stitch in order and stops at the first that fails. A step is either work
 * called in this process or an external program run through QProcess, which is polled so that a
 * cancel flag can end it. Both kinds must leave their promised files behind. What went wrong is
 * gathered in one StepFailure: the loop notes the step and tool beforehand, the part that fails
 * adds the reason, and summary() makes one line of it.
 */
#include "stitch/steprunner.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// What a tool wrote, kept to its end: cpfind and enblend report progress at length, and only the
// last lines say why they stopped.
constexpr int keptBytes = 64 * 1024;

// Only the front is dropped, so the newest output survives: 65000 bytes kept and 1000 more make
// 66000, of which the first 464 go. The cut may fall inside a line.
void keepTail(QByteArray *kept, const QByteArray &more) {
    kept->append(more);
    if (kept->size() > keptBytes)
        kept->remove(0, kept->size() - keptBytes);
}

QStringList lastLines(const QByteArray &bytes, int count) {
    QStringList lines;
    const QStringList all = QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'));
    for (const QString &line : all) {
        // Progress written over itself with carriage returns shows its last state only.
        const QString shown = line.section(QLatin1Char('\r'), -1).trimmed();
        if (!shown.isEmpty())
            lines << shown;
    }
    // Of 7 lines with 3 wanted, the first 4 are skipped; with fewer lines than wanted, all are
    // returned.
    const int first = int(lines.size()) - count;
    return lines.mid(first > 0 ? first : 0);
}

bool cancelled(const StepRunOptions &options) {
    return options.cancel && options.cancel->load();
}

// Gives the reason for the first file that is absent or empty, or an empty string when all are
// there. Relative names are taken from the step's working folder.
QString missingOutput(const StitchStep &step) {
    const QDir folder(step.workingFolder);
    for (const QString &file : step.produces) {
        const QFileInfo info(folder.filePath(file));
        if (!info.isFile() || info.size() == 0)
            return QStringLiteral("did not write %1").arg(file);
    }
    return QString();
}

// Runs one program to its end or until cancelled; false with `failure` filled otherwise.
bool runProgram(const StitchStep &step, const QString &program, const StepRunOptions &options,
                StepFailure *failure) {
    QProcess process;
    process.setWorkingDirectory(step.workingFolder);
    process.setProgram(program);
    process.setArguments(step.arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        failure->reason = QStringLiteral("could not be started: ") + process.errorString();
        return false;
    }
    QByteArray out, err;
    for (;;) {
        // Waiting in slices of 100 ms bounds how long a cancel goes unnoticed. The output is read
        // after the wait and before leaving the loop, so a program's last words are kept.
        const bool finished = process.waitForFinished(100);
        keepTail(&out, process.readAllStandardOutput());
        keepTail(&err, process.readAllStandardError());
        // waitForFinished also returns false for a process that has already ended, so the state is
        // asked too; otherwise the loop might not end.
        if (finished || process.state() == QProcess::NotRunning)
            break;
        if (cancelled(options)) {
            process.kill();
            // Waits until the killed program is really gone, so that it no longer writes into the
            // working folder once this returns.
            process.waitForFinished(-1);
            failure->cancelled = true;
            failure->reason = QStringLiteral("cancelled");
            return false;
        }
    }
    // A program stopped by the same interrupt that cancelled the stitch failed for that reason.
    if (cancelled(options)) {
        failure->cancelled = true;
        failure->reason = QStringLiteral("cancelled");
        return false;
    }
    // The exit code means something only after a normal exit, so the status is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        failure->reason = process.exitStatus() == QProcess::NormalExit
                              ? QStringLiteral("exited with status %1").arg(process.exitCode())
                              : QStringLiteral("crashed");
        // Standard output stands in when the error stream holds nothing but white space.
        failure->errorLines = lastLines(err.trimmed().isEmpty() ? out : err, options.errorLines);
        return false;
    }
    // An exit status of 0 is not enough: the files later steps may read must exist and hold
    // something.
    const QString missing = missingOutput(step);
    if (!missing.isEmpty()) {
        failure->reason = missing;
        failure->errorLines = lastLines(err.trimmed().isEmpty() ? out : err, options.errorLines);
        return false;
    }
    return true;
}

} // namespace

QString StepFailure::summary() const {
    if (cancelled)
        return QStringLiteral("cancelled");
    // Without a tool name the reason stands alone. Otherwise it is worded to follow the name, as
    // in "is not installed".
    QString text = tool.isEmpty() ? reason : toolWithPackage(tool) + QLatin1Char(' ') + reason;
    if (!errorLines.isEmpty())
        text += QStringLiteral(": ") + errorLines.join(QStringLiteral(" | "));
    return text;
}

bool runSteps(const QVector<StitchStep> &steps, const HuginTools &tools, const StepRunOptions &options,
              StepFailure *failure) {
    *failure = StepFailure();
    // Every program is looked up before the first runs: a missing one fails nothing half-way.
    for (int i = 0; i < steps.size(); ++i)
        if (!steps[i].inProcess() && !tools.has(steps[i].program)) {
            failure->step = i;
            failure->tool = steps[i].program;
            failure->reason = QStringLiteral("is not installed");
            return false;
        }
    for (int i = 0; i < steps.size(); ++i) {
        const StitchStep &step = steps[i];
        failure->step = i;
        failure->tool = step.program;
        if (cancelled(options)) {
            failure->cancelled = true;
            failure->reason = QStringLiteral("cancelled");
            return false;
        }
        // Reported before runIf is asked, so the count also moves on over steps that are then
        // skipped.
        if (options.progress)
            options.progress({i, int(steps.size()), step.title});
        // Asked only when the step's turn comes, so the answer can depend on what earlier steps
        // wrote. A skipped step's files are not checked.
        if (step.runIf && !step.runIf())
            continue;
        if (step.inProcess()) {
            QString error;
            // A step with no work to call counts as failed, with nothing after its title.
            if (!step.work || !step.work(&error)) {
                // Work that watches the cancel flag itself stops before its end for it.
                failure->cancelled = cancelled(options);
                failure->reason = failure->cancelled ? QStringLiteral("cancelled")
                                                     : step.title + QStringLiteral(": ") + error;
                return false;
            }
            const QString missing = missingOutput(step);
            if (!missing.isEmpty()) {
                failure->reason = step.title + QStringLiteral(": ") + missing;
                return false;
            }
        } else if (!runProgram(step, tools.path(step.program), options, failure)) {
            return false;
        }
    }
    *failure = StepFailure();
    // The step and tool noted along the way have been cleared by now, so success leaves an empty
    // failure.
    return true;
}
