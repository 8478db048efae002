/*
 * Builds a stitch job from an imported plan, runs it and words the outcome as one line of text.
 */
#include "session/panoramastitch.h"

#include "base/numbertext.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

StitchJob importStitchJob(const Plan &plan, const QString &folder, const QString &output, int width) {
    StitchJob job;
    job.plan = plan;
    job.output = QFileInfo(output).absoluteFilePath();
    job.width = width;
    // An absolute base makes every image path absolute, so the job does not depend on the working
    // folder.
    const QDir dir(QFileInfo(folder).absoluteFilePath());
    // Shots of another role, such as CoverageFix, are passed over, so the job can hold fewer
    // images than the plan has shots.
    for (const Shot &shot : plan.shots)
        if (shot.role == Shot::Role::Imported)
            job.images << QDir::cleanPath(dir.filePath(shot.fileName));
    return job;
}

StitchResult stitchImport(const Plan &plan, const QString &folder, const QString &output,
                          const StitchRequest &request) {
    StepRunOptions options;
    options.cancel = request.cancel;
    options.progress = request.progress;
    StitchJob job = importStitchJob(plan, folder, output, request.width);
    job.fill = request.fill;
    return stitchPanorama(job, request.tools, options);
}

QString fillSummary(const StitchResult &result) {
    QStringList parts;
    // A cap is listed by its flag and not by its share, so one filled at 0.0 % still appears.
    if (result.fill.sky)
        parts << QStringLiteral("sky filled %1 %").arg(numtext::fixed(result.filled.skyPercent, 1));
    if (result.fill.nadir)
        parts << QStringLiteral("nadir filled %1 %").arg(numtext::fixed(result.filled.nadirPercent, 1));
    return parts.join(QStringLiteral(", "));
}

QString stitchSummary(const StitchResult &result) {
    if (!result.written)
        return QStringLiteral("not stitched: ") + result.error;
    QString text = QStringLiteral("%1 %2x%3 %4")
                       .arg(QFileInfo(result.jpeg).fileName(), numtext::integer(result.size.width),
                            numtext::integer(result.size.height), result.alignment.text());
    const QString filled = fillSummary(result);
    // Without this test a stitch that filled nothing would end in a stray comma.
    if (!filled.isEmpty())
        text += QStringLiteral(", ") + filled;
    return text;
}
