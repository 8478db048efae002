#include "plans/huginproject.h"

#include "base/numbertext.h"
#include "optics/catalogue.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

struct ProjectImage {
    int width = 0;
    int height = 0;
    double field = 0; // horizontal angle of view across `width`, degrees
};

QVector<const Shot *> importedShots(const Plan &plan) {
    QVector<const Shot *> shots;
    for (const Shot &shot : plan.shots)
        if (shot.role == Shot::Role::Imported)
            shots.append(&shot);
    return shots;
}

// The angles of view the project gives: the images' own where the catalogue does not know their
// lens (for a camera without a row the optics are still the camera's chosen before), else the
// optics'.
AnglesOfView planAngles(const Plan &plan) {
    if (plan.imageAngles)
        return *plan.imageAngles;
    return AnglesOfView{plan.optics.horizontalField, plan.optics.verticalField, 0};
}

// A picture's own angles where the plan takes the images' and it gave them, else the plan's.
AnglesOfView shotAngles(const Shot &shot, const Plan &plan) {
    if (plan.imageAngles && shot.angles)
        return *shot.angles;
    return planAngles(plan);
}

// The angles describe a picture as the optics lay them (portrait turns them); a picture stored
// the other way round has the other angle across its width.
ProjectImage projectImage(const Shot &shot, const Plan &plan) {
    const Optics &optics = plan.optics;
    const AnglesOfView angles = shotAngles(shot, plan);
    ProjectImage image;
    const bool ownSize = shot.pixelWidth > 0 && shot.pixelHeight > 0;
    image.width = ownSize ? shot.pixelWidth : optics.pixelWidth;
    image.height = ownSize ? shot.pixelHeight : optics.pixelHeight;
    image.field = angles.horizontal;
    const bool anglesLandscape = angles.horizontal >= angles.vertical;
    if (image.width != image.height && (image.width > image.height) != anglesLandscape && angles.vertical > 0)
        image.field = angles.vertical;
    return image;
}

// What a name must not hold: the project quotes it in double quotes up to the next one, one
// line per image.
QString nameProblem(const QString &name) {
    if (name.isEmpty())
        return QStringLiteral("an image has no file name");
    if (name.contains(QLatin1Char('"')))
        return QStringLiteral("the file name '%1' holds a double quote, which a Hugin project cannot name")
            .arg(name);
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("the file name '%1' holds a line break or another control character, which "
                                  "a Hugin project cannot name")
                .arg(name);
    if (QString::fromUtf8(name.toUtf8()) != name)
        return QStringLiteral("the file name '%1' is not valid Unicode text").arg(name);
    return QString();
}

// Degrees as the project writes them: shortest round-trip text, no negative zero.
QString degrees(double value) {
    return numtext::real(value + 0.0);
}

// Yaw in [-180, 180) as Hugin shows it; whole turns taken off, so that a yaw already in range
// keeps its text.
double foldedYaw(double yaw) {
    return yaw - 360 * std::floor((yaw + 180) / 360);
}

// Pixels per degree at the centre of a rectilinear picture, where it has the fewest: the focal
// length in pixels turned into a degree's worth.
double centrePixelsPerDegree(const ProjectImage &image) {
    const double focalPixels = image.width / 2.0 / std::tan(image.field / 2 * pi / 180);
    return focalPixels * pi / 180;
}

} // namespace

HuginOutputSize huginOutputSize(double pixelsPerDegree) {
    HuginOutputSize size;
    if (!(pixelsPerDegree > 0) || !std::isfinite(pixelsPerDegree))
        return size;
    const double height = std::min(180 * pixelsPerDegree, huginOutputWidthLimit / 2.0);
    size.height = std::max(1, int(std::lround(height)));
    size.width = 2 * size.height;
    return size;
}

HuginOutputSize huginProjectOutputSize(const Plan &plan) {
    double pixelsPerDegree = 0;
    for (const Shot *shot : importedShots(plan)) {
        const ProjectImage image = projectImage(*shot, plan);
        if (!(image.field > 0 && image.field < 180))
            return HuginOutputSize();
        pixelsPerDegree = std::max(pixelsPerDegree, centrePixelsPerDegree(image));
    }
    return huginOutputSize(pixelsPerDegree);
}

QString huginProjectProblem(const Plan &plan, const QStringList &imageFiles) {
    const QVector<const Shot *> shots = importedShots(plan);
    if (shots.isEmpty())
        return QStringLiteral("the plan holds no imported images");
    if (shots.size() != imageFiles.size())
        return QStringLiteral("%1 imported images but %2 file names")
            .arg(numtext::integer(shots.size()), numtext::integer(imageFiles.size()));
    if (plan.kind == Plan::Kind::Import && !plan.imageAngles && !cameraByCode(plan.options.camera))
        return QStringLiteral(
                   "the camera of the images (%1) has no lens in the catalogue, and the images give "
                   "no 35 mm focal length")
            .arg(plan.options.camera.isEmpty() ? QStringLiteral("unknown") : plan.options.camera);
    const AnglesOfView angles = planAngles(plan);
    if (!(angles.horizontal > 0 && angles.horizontal < 180))
        return QStringLiteral("the camera's angle of view is unknown");
    for (int i = 0; i < shots.size(); ++i) {
        const ProjectImage image = projectImage(*shots[i], plan);
        if (!(image.field > 0 && image.field < 180))
            return QStringLiteral("the angle of view of %1 is unknown").arg(imageFiles[i]);
        if (image.width <= 0 || image.height <= 0)
            return QStringLiteral("the size of %1 in pixels is unknown").arg(imageFiles[i]);
        if (!std::isfinite(shots[i]->yaw) || !std::isfinite(shots[i]->pitch))
            return QStringLiteral("%1 has no usable angles").arg(imageFiles[i]);
        const QString problem = nameProblem(imageFiles[i]);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

QString huginProject(const Plan &plan, const QStringList &imageFiles) {
    if (!huginProjectProblem(plan, imageFiles).isEmpty())
        return QString();
    const QVector<const Shot *> shots = importedShots(plan);
    QVector<ProjectImage> images;
    for (const Shot *shot : shots)
        images.append(projectImage(*shot, plan));
    const HuginOutputSize size = huginProjectOutputSize(plan);

    QString text;
    text += QStringLiteral("# hugin project file\n#hugin_ptoversion 2\n");
    text += QStringLiteral("p f2 w%1 h%2 v360 n\"TIFF_m c:LZW\"\n")
                .arg(numtext::integer(size.width), numtext::integer(size.height));
    text += QStringLiteral("m i0\n\n");
    text += QStringLiteral("# image lines\n");
    for (int i = 0; i < shots.size(); ++i) {
        const Shot &shot = *shots[i];
        const ProjectImage &image = images[i];
        // One lens for all: later images of the first one's size and angle link to it; a picture
        // zoomed otherwise has its own angle.
        const bool sameLens = i > 0 && image.width == images[0].width && image.height == images[0].height &&
                              image.field == images[0].field;
        text += QStringLiteral("i w%1 h%2 f0 v%3 r%4 p%5 y%6 n\"%7\"\n")
                    .arg(numtext::integer(image.width), numtext::integer(image.height),
                         sameLens ? QStringLiteral("=0") : degrees(image.field),
                         degrees(shot.roll + shot.gimbalRoll), degrees(shot.pitch),
                         degrees(foldedYaw(shot.yaw)), imageFiles[i]);
    }
    // The gimbal's angles are a few degrees off: once Hugin has found control points, the
    // optimiser moves every picture but the first.
    text += QStringLiteral("\n# specify variables that should be optimized\n");
    for (int i = 1; i < shots.size(); ++i)
        for (const char *variable : {"y", "p", "r"})
            text += QStringLiteral("v %1%2\n").arg(QLatin1String(variable), numtext::integer(i));
    text += QStringLiteral("v\n");
    return text;
}
