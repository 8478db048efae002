/*
 * Builds the list of steps that turns a plan's pictures into a 360 x 180 JPEG, and runs it. The
 * constructor only describes the steps: programs with their arguments, and lambdas that call back
 * into the object's private methods. Results pass from step to step through files of fixed names
 * in one work folder, and in memory through m_gimbal and m_plan, which early steps set and later
 * ones read, so the steps must run in list order. stitchPanorama makes the folder, runs the list
 * and copies what the steps found into the result.
 */
#include "stitch/stitchpipeline.h"

#include "base/textfile.h"
#include "import/spheremetadata.h"
#include "plans/huginproject.h"
#include "stitch/spherefill.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The files the steps pass on, in the work folder.
const QString placedFile = QStringLiteral("placed.pto");
const QString pointsFile = QStringLiteral("points.pto");
const QString cleanedFile = QStringLiteral("cleaned.pto");
const QString chosenFile = QStringLiteral("chosen.pto");
const QString optimisedFile = QStringLiteral("optimised.pto");
const QString alignedFile = QStringLiteral("aligned.pto");
const QString sphereProjectFile = QStringLiteral("sphere.pto");
// nona adds a number and the suffix to this prefix, so it must agree with the names layerFiles()
// builds.
const QString layerPrefix = QStringLiteral("layer");
const QString blendedFile = QStringLiteral("sphere.tif");
const QString sphereFile = QStringLiteral("sphere.jpg");
// Goes to the blender when that writes the JPEG, and to the fill otherwise, so both ways use the
// same setting.
constexpr int jpegQuality = 92;

// Expects at least one cap to be set; with neither, the text would name the nadir.
QString fillTitle(const CapFill &fill) {
    if (fill.sky && fill.nadir)
        return QStringLiteral("filling the open sky and nadir");
    return fill.sky ? QStringLiteral("filling the open sky") : QStringLiteral("filling the open nadir");
}

// The names nona gives its layers, counted from 0 and padded to four digits: a count of 2 gives
// layer0000.tif and layer0001.tif. They serve both as the files the remap must leave and as the
// blender's input.
QStringList layerFiles(int count) {
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << layerPrefix + QStringLiteral("%1.tif").arg(i, 4, 10, QLatin1Char('0'));
    return files;
}

// Only imported shots have a picture, so this, not the number of shots, is the number of layers.
// Each comparison adds 0 or 1.
int importedCount(const Plan &plan) {
    int count = 0;
    for (const Shot &shot : plan.shots)
        count += shot.role == Shot::Role::Imported;
    return count;
}

} // namespace

// Only the last suffix is cut: /a/pano.v2.jpg gives /a/pano.v2.stitched.pto.
QString stitchedProjectPath(const QString &jpeg) {
    const QFileInfo info(jpeg);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".stitched.pto"));
}

SphereSize sphereSize(const Plan &plan, int width) {
    SphereSize size;
    if (width > 0) {
        // An odd width goes down by one, so that half of it is a whole height: 6001 gives 6000 x
        // 3000. The limit is applied after the rounding and so has to be even itself.
        size.width = qMin(width - width % 2, huginOutputWidthLimit);
        size.height = size.width / 2;
        return size;
    }
    const HuginOutputSize own = huginProjectOutputSize(plan);
    size.width = own.width;
    size.height = own.height;
    return size;
}

// Nothing runs here, but the canvas, the layer names and the choice of blender are settled for
// good. The lambdas hold `this` and read the members only when their step runs.
PanoramaStitch::PanoramaStitch(const StitchJob &job, const HuginTools &tools, const QString &workFolder,
                               const std::atomic<bool> *cancel)
    : m_job(job), m_work(workFolder), m_size(sphereSize(job.plan, job.width)), m_cancel(cancel) {
    const QString canvas = QStringLiteral("%1x%2").arg(m_size.width).arg(m_size.height);
    // pano_modify takes left, right, top, bottom: a 6000 x 3000 sphere gives 0,6000,0,3000, the
    // whole canvas.
    const QString crop = QStringLiteral("0,%1,0,%2").arg(m_size.width).arg(m_size.height);
    const QStringList layers = layerFiles(importedCount(job.plan));

    // Each step starts as a copy of this one, so that the bare file names resolve in the work
    // folder.
    StitchStep step;
    step.workingFolder = m_work;
    const auto add = [&](StitchStep s) { m_steps.append(std::move(s)); };

    StitchStep placed = step;
    placed.title = QStringLiteral("placing the pictures by their gimbal angles");
    placed.produces = QStringList{placedFile};
    placed.work = [this](QString *error) { return writePlaced(error); };
    add(placed);

    StitchStep find = step;
    find.title = QStringLiteral("finding control points");
    find.program = QStringLiteral("cpfind");
    // Sky and cloud change between pictures: points found there pull the pictures apart.
    if (tools.celeste)
        find.arguments << QStringLiteral("--celeste");
    find.arguments << QStringLiteral("--prealigned") << QStringLiteral("-o") << pointsFile << placedFile;
    find.produces = QStringList{pointsFile};
    add(find);

    StitchStep clean = step;
    clean.title = QStringLiteral("cleaning control points");
    clean.program = QStringLiteral("cpclean");
    clean.arguments = QStringList{QStringLiteral("-o"), cleanedFile, pointsFile};
    clean.produces = QStringList{cleanedFile};
    add(clean);

    StitchStep choose = step;
    choose.title = QStringLiteral("choosing the pictures that control points tie");
    choose.produces = QStringList{chosenFile};
    choose.work = [this](QString *error) { return chooseOptimised(error); };
    add(choose);

    StitchStep optimise = step;
    optimise.title = QStringLiteral("optimising the positions");
    optimise.program = QStringLiteral("autooptimiser");
    // With -n autooptimiser optimises the variables the project itself names, which is how the
    // choice made in chooseOptimised() reaches it.
    optimise.arguments = QStringList{QStringLiteral("-n"), QStringLiteral("-o"), optimisedFile, chosenFile};
    optimise.produces = QStringList{optimisedFile};
    // Has to be asked late: m_plan is still empty while the list is built and is filled by the
    // step before. When this says no, optimised.pto is never made and level() reads chosen.pto
    // instead.
    optimise.runIf = [this] { return !m_plan.variables.isEmpty(); };
    optimise.condition = QStringLiteral("when control points tie pictures together");
    add(optimise);

    StitchStep levelled = step;
    levelled.title = QStringLiteral("levelling to the gimbal angles");
    levelled.produces = QStringList{alignedFile};
    levelled.work = [this](QString *error) { return level(error); };
    add(levelled);

    const bool enblend = tools.has(QStringLiteral("enblend"));
    StitchStep output = step;
    output.title = QStringLiteral("setting the 360 x 180 output");
    output.program = QStringLiteral("pano_modify");
    // Cropped layers for enblend, which is told the canvas: a full-canvas layer per picture would
    // take the sphere's size many times over. verdandi has no such option and blends to the
    // layers' union, so it gets whole layers (mostly empty, which LZW keeps small).
    output.arguments = QStringList{QStringLiteral("--projection=2"),
                                   QStringLiteral("--fov=360x180"),
                                   QStringLiteral("--canvas=") + canvas,
                                   QStringLiteral("--crop=") + crop,
                                   enblend ? QStringLiteral("--output-cropped-tiff")
                                           : QStringLiteral("--output-uncropped-tiff"),
                                   QStringLiteral("-o"),
                                   sphereProjectFile,
                                   alignedFile};
    output.produces = QStringList{sphereProjectFile};
    add(output);

    StitchStep remap = step;
    remap.title = QStringLiteral("remapping the pictures");
    remap.program = QStringLiteral("nona");
    // TIFF_m writes one TIFF per picture instead of a single panorama, which gives the blender its
    // separate layers.
    remap.arguments = QStringList{QStringLiteral("-m"),  QStringLiteral("TIFF_m"), QStringLiteral("-z"),
                                  QStringLiteral("LZW"), QStringLiteral("-o"),     layerPrefix,
                                  sphereProjectFile};
    remap.produces = layers;
    add(remap);

    // To fill the caps the blender writes a TIFF, whose alpha tells what the pictures cover; else
    // the JPEG itself.
    const bool fills = job.fill.any();
    const QString blended = fills ? blendedFile : sphereFile;
    // The blenders' compression option takes a TIFF method or a JPEG quality, so its value has to
    // change together with the output's suffix: LZW for sphere.tif, 92 for sphere.jpg.
    const QString compression = fills ? QStringLiteral("LZW") : QString::number(jpegQuality);
    StitchStep blend = step;
    blend.title = QStringLiteral("blending");
    // Both blenders are told to wrap: the left and right edges of the sphere are the same
    // meridian, and a blend that treated them as borders could leave a seam there.
    if (enblend) {
        blend.program = QStringLiteral("enblend");
        // The whole canvas: enblend would otherwise crop to the layers, leaving out the open sky.
        blend.arguments =
            QStringList{QStringLiteral("--wrap=horizontal"), QStringLiteral("-f") + canvas,
                        QStringLiteral("--compression=") + compression, QStringLiteral("-o"), blended};
    } else {
        blend.program = QStringLiteral("verdandi");
        blend.arguments =
            QStringList{QStringLiteral("--wrap"), QStringLiteral("--compression=") + compression,
                        QStringLiteral("--output=") + blended};
    }
    blend.arguments << layers;
    blend.produces = QStringList{blended};
    add(blend);

    // With or without this step the result is sphere.jpg, so the steps after it need not know
    // which way was taken.
    if (fills) {
        StitchStep filled = step;
        filled.title = fillTitle(job.fill);
        filled.produces = QStringList{sphereFile};
        filled.work = [this](QString *error) { return fillCaps(error); };
        add(filled);
    }

    // Must follow whichever step wrote sphere.jpg and precede the copy to the target, because it
    // works on the file in the work folder.
    StitchStep metadata = step;
    metadata.title = QStringLiteral("writing the 360 metadata");
    metadata.produces = QStringList{sphereFile};
    metadata.work = [this](QString *error) { return writeMetadata(error); };
    add(metadata);

    StitchStep place = step;
    place.title = QStringLiteral("putting the sphere and its project in place");
    place.produces = QStringList{m_job.output, stitchedProjectPath(m_job.output)};
    place.work = [this](QString *error) { return putInPlace(error); };
    add(place);
}

// Besides writing placed.pto this keeps the parsed project in m_gimbal, against which
// chooseOptimised() checks its picture count and from which level() takes the gimbal placing.
bool PanoramaStitch::writePlaced(QString *error) {
    const QString problem = huginProjectProblem(m_job.plan, m_job.images);
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    if (!m_gimbal.parse(huginProject(m_job.plan, m_job.images), error))
        return false;
    // The optimiser's variables are chosen once the points are known.
    m_gimbal.setOptimised({});
    return m_gimbal.writeFile(QDir(m_work).filePath(placedFile), error);
}

bool PanoramaStitch::chooseOptimised(QString *error) {
    PtoProject cleaned;
    if (!cleaned.readFile(QDir(m_work).filePath(cleanedFile), error))
        return false;
    // The pictures are matched with those of the gimbal project, which makes sense only when both
    // hold the same number.
    if (cleaned.images().size() != m_gimbal.images().size()) {
        *error = QStringLiteral("cpclean's project holds %1 pictures, not %2")
                     .arg(cleaned.images().size())
                     .arg(m_gimbal.images().size());
        return false;
    }
    // The angle of view is left alone when the catalogue knows the lens: the images' own focal
    // length (all that is known otherwise) is rounded to whole millimetres.
    m_plan = planAlignment(cleaned, m_job.plan.imageAngles.has_value());
    // The list may be empty. chosen.pto is written all the same, since level() then goes on from
    // it.
    cleaned.setOptimised(m_plan.variables);
    return cleaned.writeFile(QDir(m_work).filePath(chosenFile), error);
}

bool PanoramaStitch::level(QString *error) {
    PtoProject optimised;
    const QDir work(m_work);
    // Must make the same test as the optimiser step's runIf, or this would look for a file that
    // was never written.
    const QString from = m_plan.variables.isEmpty() ? chosenFile : optimisedFile;
    if (!optimised.readFile(work.filePath(from), error))
        return false;
    if (optimised.images().size() != m_gimbal.images().size()) {
        *error = QStringLiteral("the optimised project holds %1 pictures, not %2")
                     .arg(optimised.images().size())
                     .arg(m_gimbal.images().size());
        return false;
    }
    // The project is handed over by pointer to be levelled in place, so it may be written only
    // after this call.
    m_report = finishAlignment(m_gimbal, m_plan, &optimised);
    // The positions are final now, so the project passed on, from which the kept one is made,
    // names no variables to optimise.
    optimised.setOptimised({});
    return optimised.writeFile(work.filePath(alignedFile), error);
}

// Takes sphere.tif to sphere.jpg at the size the canvas was given. Without a fill the step is not
// in the list and m_filled keeps its initial value.
bool PanoramaStitch::fillCaps(QString *error) {
    const QDir work(m_work);
    SphereFillRequest request;
    request.what = m_job.fill;
    request.width = m_size.width;
    request.height = m_size.height;
    request.quality = jpegQuality;
    request.cancel = m_cancel;
    if (!fillSphere(work.filePath(blendedFile), work.filePath(sphereFile), request, &m_filled, error))
        return false;
    // The blend is as large as the sphere uncompressed may be; the JPEG is all that is needed now.
    QFile::remove(work.filePath(blendedFile));
    return true;
}

bool PanoramaStitch::writeMetadata(QString *error) {
    SphereMetadata metadata;
    metadata.width = m_size.width;
    metadata.height = m_size.height;
    metadata.model = m_job.plan.model;
    metadata.dateTime = m_job.plan.firstDate;
    // A plan without a position leaves latitude and longitude as SphereMetadata initialises them.
    if (m_job.plan.position) {
        metadata.latitude = m_job.plan.position->latitude;
        metadata.longitude = m_job.plan.position->longitude;
    }
    return writeSphereMetadata(QDir(m_work).filePath(sphereFile), metadata, error);
}

bool PanoramaStitch::putInPlace(QString *error) {
    const QDir work(m_work);
    QFile sphere(work.filePath(sphereFile));
    if (!sphere.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the blended sphere: ") + sphere.errorString();
        return false;
    }
    // The kept project names the pictures relative to its own folder, as orbisk's projects do.
    PtoProject kept;
    // Read from pano_modify's output rather than aligned.pto, so the kept project also carries the
    // 360 x 180 output settings.
    if (!kept.readFile(work.filePath(sphereProjectFile), error))
        return false;
    const QString projectPath = stitchedProjectPath(m_job.output);
    // Absolute, because the pictures' paths are: /p/in/1.jpg seen from /p/out becomes ../in/1.jpg.
    const QDir beside = QFileInfo(projectPath).absoluteDir();
    // Pairs names with pictures by index alone, so the images must be in the project's order.
    for (int i = 0; i < kept.images().size() && i < m_job.images.size(); ++i)
        kept.setName(i, beside.relativeFilePath(m_job.images[i]));
    // The JPEG's bytes and the project's text go in one call, so a single result covers the pair.
    return textfile::writeFiles({{m_job.output, sphere.readAll()}, {projectPath, kept.text().toUtf8()}},
                                error);
}

// Problems that can be known beforehand are reported before a folder is made, missing tools first.
// Each early return leaves `written` false.
StitchResult stitchPanorama(const StitchJob &job, const HuginTools &tools, const StepRunOptions &options) {
    StitchResult result;
    result.error = missingToolsProblem(tools);
    if (result.error.isEmpty())
        result.error = huginProjectProblem(job.plan, job.images);
    if (!result.error.isEmpty())
        return result;
    // Qt replaces the XXXXXX to make the name unique. The folder is deleted when `work` goes out
    // of scope, on failure as well, so whatever is to be kept must have been copied out by the
    // last step.
    QTemporaryDir work(QDir::temp().filePath(QStringLiteral("orbisk-stitch-XXXXXX")));
    if (!work.isValid()) {
        result.error = QStringLiteral("cannot make a working folder: ") + work.errorString();
        return result;
    }
    // The cancel flag is needed twice: here for the fill, and in `options` for the runner.
    PanoramaStitch stitch(job, tools, work.path(), options.cancel);
    StepFailure failure;
    if (!runSteps(stitch.steps(), tools, options, &failure)) {
        // A cancelled run takes this path too and is told from a failure by this flag.
        result.cancelled = failure.cancelled;
        result.error = failure.summary();
        return result;
    }
    result.written = true;
    result.jpeg = job.output;
    result.project = stitchedProjectPath(job.output);
    result.size = stitch.size();
    result.alignment = stitch.alignment();
    result.fill = job.fill;
    result.filled = stitch.filled();
    return result;
}
