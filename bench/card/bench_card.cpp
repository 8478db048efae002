// Makes a synthetic memory card of small DJI-like JPEGs in panoramas, then times orbisk-plan
// --import-card on it (the whole process) against exiv2 printing the same files' metadata, and
// reports orbisk-plan's peak memory. See README.md.

#include "importimages.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

using namespace testimages;

// Picture `i` of a panorama taken from second `start` on, two seconds apart, with the EXIF a drone
// writes and a packet with DJI's usual properties (about 2.5 KB in all).
QByteArray droneImage(int i, int start, const QByteArray &model) {
    Exif e;
    e.model = model;
    const int s = start + 2 * i;
    e.dateTime = QStringLiteral("2026:05:01 %1:%2:%3")
                     .arg(8 + s / 3600, 2, 10, QLatin1Char('0'))
                     .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                     .arg(s % 60, 2, 10, QLatin1Char('0'))
                     .toLatin1();
    e.focal35 = 24;
    e.latitudeRef = "N";
    e.latitude = dms(47, 22, quint32(3456 + start / 10), 100);
    e.longitudeRef = "E";
    e.longitude = dms(8, 32, 3012, 100);
    // A sphere shot in five rows of fifty (pitch +30 down to the nadir), as a panorama is.
    const double pitches[] = {30, 0, -30, -60, -90};
    const double yaw = (i % 50) * 7.2 - 180;
    XmpSet set = djiSet(djiAngle(yaw), djiAngle(pitches[(i / 50) % 5]), djiAngle(yaw - 0.5), djiAngle(1.2),
                        QStringLiteral("+52.300"));
    set.properties += djiFlightProperties();
    return jpeg(e, xmpPacket({tiffSet(QString::fromLatin1(model)), set}));
}

// The card: panoramas of count / panoramas pictures each, ten minutes apart; four of them after
// one another in each DCIM/1xxMEDIA folder, every fifth one in a folder of DJI's panorama mode.
bool makeCard(const QString &root, int count, int panoramas) {
    const int each = count / panoramas;
    int media = 0, inMedia = 0, mode = 0;
    for (int p = 0; p < panoramas; ++p) {
        QString folder;
        if (p % 5 == 4) {
            folder = root + QStringLiteral("/DCIM/PANORAMA/100_%1").arg(++mode, 4, 10, QLatin1Char('0'));
        } else {
            if (inMedia == 4) {
                ++media;
                inMedia = 0;
            }
            ++inMedia;
            folder = root + QStringLiteral("/DCIM/%1MEDIA").arg(100 + media);
        }
        if (!QDir().mkpath(folder))
            return false;
        const int first = QDir(folder).entryList(QDir::Files).size() + 1;
        const QByteArray model = p % 2 ? "FC3582" : "FC7303";
        for (int i = 0; i < each; ++i)
            if (!writeFile(folder + QStringLiteral("/DJI_%1.JPG").arg(first + i, 4, 10, QLatin1Char('0')),
                           droneImage(i, p * 600, model)))
                return false;
    }
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

double childrenPeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024.0;
}

double childrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Seconds one run of `program` takes, its output thrown away; -1 when it failed. `cpu` gets the
// processor time it and its children took (user and system).
double timed(const QString &program, const QStringList &arguments, int *status = nullptr,
             double *cpu = nullptr) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    const double cpuBefore = childrenCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    p.start(program, arguments);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (status)
        *status = p.exitCode();
    if (cpu)
        *cpu = childrenCpuSeconds() - cpuBefore;
    return seconds;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions(
        {{QStringLiteral("count"), QStringLiteral("images on the card"), QStringLiteral("N"),
          QStringLiteral("10000")},
         {QStringLiteral("panoramas"), QStringLiteral("panoramas they make"), QStringLiteral("N"),
          QStringLiteral("40")},
         {QStringLiteral("runs"), QStringLiteral("runs of each program"), QStringLiteral("N"),
          QStringLiteral("5")},
         {QStringLiteral("dir"), QStringLiteral("where the card is made"), QStringLiteral("DIR")},
         {QStringLiteral("keep"), QStringLiteral("leave the card, and only make it")}});
    parser.addHelpOption();
    parser.process(app);
    const int count = parser.value(QStringLiteral("count")).toInt();
    const int panoramas = qMax(1, parser.value(QStringLiteral("panoramas")).toInt());
    const int runs = qMax(1, parser.value(QStringLiteral("runs")).toInt());

    QTemporaryDir temporary(parser.isSet(QStringLiteral("dir"))
                                ? parser.value(QStringLiteral("dir")) + QStringLiteral("/bench_card-XXXXXX")
                                : QDir::tempPath() + QStringLiteral("/bench_card-XXXXXX"));
    const QString card = temporary.filePath(QStringLiteral("card"));
    std::printf("making a card of %d images in %d panoramas in %s ...\n", count, panoramas, qPrintable(card));
    std::fflush(stdout);
    if (!makeCard(card, count, panoramas)) {
        std::fprintf(stderr, "cannot write the card\n");
        return 2;
    }

    if (parser.isSet(QStringLiteral("keep"))) {
        temporary.setAutoRemove(false);
        std::printf("the card is left in %s\n", qPrintable(card));
        return 0;
    }

    const QString plan = QStringLiteral(ORBISK_PLAN_EXE);
    int outs = 0;
    const auto runPlan = [&](int *status, double *cpu) {
        const QString out = temporary.filePath(QStringLiteral("out%1").arg(++outs));
        QDir().mkpath(out);
        const double s = timed(
            plan, {QStringLiteral("--import-card"), card, QStringLiteral("--out-dir"), out}, status, cpu);
        QDir(out).removeRecursively();
        return s;
    };
    // A warm-up run (it fills the page cache) that alone gives the peak memory: no other child has
    // ended before it.
    int status = -1;
    if (runPlan(&status, nullptr) < 0 || status != 0) {
        std::fprintf(stderr, "orbisk-plan failed (exit status %d)\n", status);
        return 2;
    }
    const double peak = childrenPeakMegabytes();

    const bool haveExiv2 = !QStandardPaths::findExecutable(QStringLiteral("exiv2")).isEmpty();
    const QString exiv2 =
        QStringLiteral("find '%1' -name '*.JPG' -print0 | xargs -0 exiv2 -PEXkv >/dev/null 2>&1").arg(card);
    std::vector<double> planTimes, exivTimes, planCpu, exivCpu;
    for (int r = 0; r < runs; ++r) { // alternated, so that a busy machine weighs on both alike
        double cpu = 0;
        planTimes.push_back(runPlan(nullptr, &cpu));
        planCpu.push_back(cpu);
        if (haveExiv2) {
            exivTimes.push_back(timed(QStringLiteral("sh"), {QStringLiteral("-c"), exiv2}, nullptr, &cpu));
            exivCpu.push_back(cpu);
        }
    }
    const double planSeconds = median(planTimes);
    std::printf("orbisk-plan --import-card: median %.3f s of %d runs (processor time %.3f s), peak memory "
                "%.1f MB\n",
                planSeconds, runs, median(planCpu), peak);
    bool met = peak < 150;
    if (haveExiv2) {
        const double exivSeconds = median(exivTimes);
        const double ratio = planSeconds / exivSeconds;
        std::printf("exiv2 -PEXkv (xargs batches): median %.3f s of %d runs (processor time %.3f s)\n",
                    exivSeconds, runs, median(exivCpu));
        std::printf("ratio orbisk-plan / exiv2: %.3f (goal at most 0.5)\n", ratio);
        met = met && ratio <= 0.5;
    } else {
        std::printf("exiv2: not installed\n");
    }
    std::printf("peak memory goal under 150 MB: %s\n", peak < 150 ? "met" : "missed");
    std::printf("%s\n", met ? "goals met" : "goals missed");
    return met ? 0 : 1;
}
