#include "session/panoramastitch.h"

#include "base/numbertext.h"

#include <QDir>
#include <QFileInfo>

StitchJob importStitchJob(const Plan &plan, const QString &folder, const QString &output, int width) {
    StitchJob job;
    job.plan = plan;
    job.output = QFileInfo(output).absoluteFilePath();
    job.width = width;
    const QDir dir(QFileInfo(folder).absoluteFilePath());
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
    return stitchPanorama(importStitchJob(plan, folder, output, request.width), request.tools, options);
}

QString stitchSummary(const StitchResult &result) {
    if (!result.written)
        return QStringLiteral("not stitched: ") + result.error;
    return QStringLiteral("%1 %2x%3 %4")
        .arg(QFileInfo(result.jpeg).fileName(), numtext::integer(result.size.width),
             numtext::integer(result.size.height), result.alignment.text());
}
