// Stitches synthetic drone shoots two ways and compares them: orbisk-plan --import --stitch, which
// starts from the gimbal's angles, and the route a Hugin user takes from the images alone
// (pto_gen, cpfind --multirow, cpclean, autooptimiser -a -l -s -m, hugin_executor --stitching).
// Prints the time of each and how far each placed its pictures from where they were truly taken.
// See README.md.

#include "stitchshoot.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace stitchshoot;

// How a route placed the pictures against the truth, degrees: the worst picture as placed, and
// the worst once the one turn that best fits all (the route's own choice of heading and horizon)
// is taken out.
struct Placing {
    bool read = false;
    double worst = 0;
    double worstRelative = 0;
};

Placing judge(const QString &project, const QVector<View> &views) {
    Placing p;
    const QVector<Matrix> placed = placementsOf(QString::fromUtf8(readFile(project)));
    if (placed.size() != views.size())
        return p;
    p.read = true;
    Matrix sum{};
    for (int i = 0; i < views.size(); ++i) {
        const Matrix error = views[i].truth * placed[i].transposed();
        p.worst = std::max(p.worst, turnAngle(error));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                sum.m[r][c] += error.m[r][c];
    }
    const Matrix common = nearestRotation(sum);
    for (int i = 0; i < views.size(); ++i)
        p.worstRelative = std::max(p.worstRelative,
                                   turnAngle(common.transposed() * views[i].truth * placed[i].transposed()));
    return p;
}

struct Timed {
    bool ok = true;
    double seconds = 0;
    long peakKb = 0; // the largest resident size any of the route's programs reached
    QString failed;  // the step that failed and what it said
};

// Runs one program in `folder` with its output in `log`, and returns its exit status and the
// resident size it peaked at (wait4 reports it per child, its own children included).
int runMeasured(const QStringList &step, const QString &folder, const QString &log, long *peakKb) {
    const QByteArray dir = QFile::encodeName(folder), logName = QFile::encodeName(log);
    std::vector<QByteArray> words;
    for (const QString &w : step)
        words.push_back(QFile::encodeName(w));
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int out = ::open(logName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || chdir(dir.constData()) != 0)
            _exit(127);
        dup2(out, 1);
        dup2(out, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return -1;
    *peakKb = std::max(*peakKb, long(usage.ru_maxrss));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the steps one after another in `folder`, timing the whole.
Timed runAll(const QVector<QStringList> &steps, const QString &folder) {
    Timed t;
    QElapsedTimer clock;
    clock.start();
    int n = 0;
    for (const QStringList &step : steps) {
        const QString log = folder + QStringLiteral("/step%1.log").arg(++n);
        if (runMeasured(step, folder, log, &t.peakKb) != 0) {
            t.ok = false;
            t.failed = step.first() + QStringLiteral(": ") + QString::fromLocal8Bit(readFile(log).right(400));
            break;
        }
    }
    t.seconds = clock.elapsed() / 1000.0;
    return t;
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[]) {
    // Qt's JPEG writer and the sphere's painter, without a window.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("orbisk's stitch against Hugin's own route"));
    parser.addHelpOption();
    const QCommandLineOption panoramasOption(QStringLiteral("panoramas"),
                                             QStringLiteral("shoots (default 3)"), QStringLiteral("N"),
                                             QStringLiteral("3"));
    const QCommandLineOption widthOption(QStringLiteral("width"),
                                         QStringLiteral("the pictures' width in pixels (default 800)"),
                                         QStringLiteral("PIXELS"), QStringLiteral("800"));
    const QCommandLineOption dirOption(QStringLiteral("dir"), QStringLiteral("work here and keep the files"),
                                       QStringLiteral("DIR"));
    parser.addOptions({panoramasOption, widthOption, dirOption});
    parser.process(app);
    const int panoramas = std::max(1, parser.value(panoramasOption).toInt());
    const int width = std::max(200, parser.value(widthOption).toInt());

    QStringList missing;
    for (const char *tool :
         {"nona", "cpfind", "cpclean", "autooptimiser", "pano_modify", "pto_gen", "hugin_executor"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            missing << QLatin1String(tool);
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "bench_stitch: missing %s (Debian packages hugin-tools, enblend)\n",
                     qPrintable(missing.join(QStringLiteral(", "))));
        return 2;
    }
    const QString nona = QStandardPaths::findExecutable(QStringLiteral("nona"));
    QTemporaryDir scratch;
    const QString root = parser.isSet(dirOption) ? parser.value(dirOption) : scratch.path();
    if (!QDir().mkpath(root))
        return 2;

    const Camera camera = mavic2Pro(width);
    // The source a little sharper than the pictures, so that they lose nothing of it.
    const double pixelsPerDegree = width / 2.0 / std::tan(camera.hfov / 2 * rad) * rad;
    const int sourceWidth = int(std::ceil(pixelsPerDegree * 360 * 1.25 / 2)) * 2;
    std::printf("%d shoots of 21 pictures of %dx%d, %.1f pixels per degree; the gimbal off by up to 3 "
                "degrees\n",
                panoramas, camera.width, camera.height, pixelsPerDegree);
    std::printf("%-5s %-8s %8s %9s  %-28s %s\n", "shoot", "route", "seconds", "peak MB",
                "worst picture off (deg)", "aligned");
    std::vector<double> orbiskTimes, huginTimes;
    int orbiskRight = 0, huginRight = 0;
    long orbiskPeak = 0, huginPeak = 0;
    for (int p = 0; p < panoramas; ++p) {
        const QString dir = root + QStringLiteral("/shoot%1").arg(p + 1);
        const QString images = dir + QStringLiteral("/DCIM/100MEDIA");
        const QString source = dir + QStringLiteral("/sphere.png");
        QDir().mkpath(dir);
        if (!photoSphere(sourceWidth, sourceWidth / 2, 35, quint32(1000 + p)).save(source))
            return 2;
        const QVector<View> views = driftingShoot(quint32(p + 1));
        QString error;
        if (!writeShoot(nona, source, camera, views, images, 0, &error)) {
            std::fprintf(stderr, "bench_stitch: %s\n", qPrintable(error));
            return 2;
        }
        QStringList files = QDir(images).entryList({QStringLiteral("DJI_*.JPG")}, QDir::Files, QDir::Name);
        for (QString &f : files)
            f = images + QLatin1Char('/') + f;

        // orbisk: from the gimbal's angles.
        const Timed orbisk = runAll({{QStringLiteral(ORBISK_PLAN_EXE), QStringLiteral("--import"), images,
                                      QStringLiteral("--stitch"), dir + QStringLiteral("/orbisk.jpg")}},
                                    dir);
        const Placing orbiskPlaced = judge(dir + QStringLiteral("/orbisk.stitched.pto"), views);
        // Hugin from the images alone.
        const QString hugin = dir + QStringLiteral("/hugin");
        QDir().mkpath(hugin);
        const Timed route = runAll(
            {QStringList{QStringLiteral("pto_gen"), QStringLiteral("-o"), QStringLiteral("gen.pto")} + files,
             {QStringLiteral("cpfind"), QStringLiteral("--multirow"), QStringLiteral("-o"),
              QStringLiteral("points.pto"), QStringLiteral("gen.pto")},
             {QStringLiteral("cpclean"), QStringLiteral("-o"), QStringLiteral("clean.pto"),
              QStringLiteral("points.pto")},
             {QStringLiteral("autooptimiser"), QStringLiteral("-a"), QStringLiteral("-l"),
              QStringLiteral("-s"), QStringLiteral("-m"), QStringLiteral("-o"),
              QStringLiteral("optimised.pto"), QStringLiteral("clean.pto")},
             {QStringLiteral("hugin_executor"), QStringLiteral("--stitching"),
              QStringLiteral("--prefix=hugin"), QStringLiteral("optimised.pto")}},
            hugin);
        const Placing huginPlaced = judge(hugin + QStringLiteral("/optimised.pto"), views);

        // Aligned: every picture within a quarter degree of the others' truth (two pixels of
        // 800-pixel pictures); orbisk's heading and horizon are judged too, Hugin's route has none.
        const auto line = [&](const char *name, const Timed &t, const Placing &placed, bool absolute) {
            const bool right =
                t.ok && placed.read && placed.worstRelative < 0.25 && (!absolute || placed.worst < 0.5);
            QString off =
                placed.read ? QStringLiteral("%1 (%2 to the others)")
                                  .arg(absolute ? QString::number(placed.worst, 'f', 2) : QStringLiteral("-"))
                                  .arg(placed.worstRelative, 0, 'f', 2)
                            : QStringLiteral("no project");
            std::printf("%-5d %-8s %8.1f %9.1f  %-28s %s\n", p + 1, name, t.seconds, t.peakKb / 1024.0,
                        qPrintable(off), right ? "yes" : "NO");
            if (!t.ok)
                std::printf("      failed: %s\n", qPrintable(t.failed.simplified()));
            std::fflush(stdout);
            return right;
        };
        orbiskRight += line("orbisk", orbisk, orbiskPlaced, true);
        huginRight += line("hugin", route, huginPlaced, false);
        orbiskTimes.push_back(orbisk.seconds);
        huginTimes.push_back(route.seconds);
        orbiskPeak = std::max(orbiskPeak, orbisk.peakKb);
        huginPeak = std::max(huginPeak, route.peakKb);
    }
    std::printf("median seconds per panorama: orbisk %.1f, Hugin's route %.1f; aligned: orbisk %d of %d, "
                "Hugin's route %d of %d; peak memory: orbisk %.0f MB, Hugin's route %.0f MB\n",
                median(orbiskTimes), median(huginTimes), orbiskRight, panoramas, huginRight, panoramas,
                orbiskPeak / 1024.0, huginPeak / 1024.0);
    return 0;
}
