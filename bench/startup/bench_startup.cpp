// Starts orbisk and a bare QMainWindow of the same size in turns and times each from the start
// of the process to its first painted frame; reports both medians and their ratio. See README.md.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from the start to the first frame, or a negative number when the run failed.
double timeToFirstPaint(const QString &program, const QProcessEnvironment &env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 start = monotonicNs();
    process.start(program, {});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    const QByteArray out = process.readAllStandardOutput();
    const int at = out.indexOf("first-paint-ns ");
    if (at < 0)
        return -1;
    const qint64 painted = out.mid(at + 15).trimmed().split('\n').first().toLongLong();
    return (painted - start) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Start-up time of orbisk against a bare QMainWindow"));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Runs of each program (default 9)."),
                                        QStringLiteral("N"), QStringLiteral("9"));
    const QCommandLineOption targetOption(
        QStringLiteral("target"), QStringLiteral("Largest accepted ratio of the medians (default 1.1)."),
        QStringLiteral("RATIO"), QStringLiteral("1.1"));
    parser.addOption(runsOption);
    parser.addOption(targetOption);
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const double target = parser.value(targetOption).toDouble();

    // A home of its own, so that orbisk's documents folder is made in a throw-away place; the
    // first run of each program is a warm-up that is not counted.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBISK_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home.path());
    const QString orbisk = QStringLiteral(ORBISK_EXE);
    const QString bare = QStringLiteral(BARE_EXE);
    if (timeToFirstPaint(orbisk, env) < 0 || timeToFirstPaint(bare, env) < 0) {
        std::fprintf(stderr, "a program did not report its first frame (is there a display?)\n");
        return 2;
    }
    std::vector<double> orbiskMs, bareMs;
    for (int i = 0; i < runs; ++i) {
        for (auto [program, times] : {std::pair{&orbisk, &orbiskMs}, std::pair{&bare, &bareMs}}) {
            const double ms = timeToFirstPaint(*program, env);
            if (ms < 0) {
                std::fprintf(stderr, "run %d of %s failed\n", i + 1, qPrintable(*program));
                return 2;
            }
            times->push_back(ms);
        }
        std::printf("run %2d: orbisk %7.1f ms, bare window %7.1f ms\n", i + 1, orbiskMs.back(),
                    bareMs.back());
    }
    const double mo = median(orbiskMs), mb = median(bareMs);
    const double ratio = mo / mb;
    std::printf("median time to the first frame: orbisk %.1f ms, bare window %.1f ms\n", mo, mb);
    std::printf("ratio %.2f (target %.2f or less): %s\n", ratio, target, ratio <= target ? "met" : "missed");
    return ratio <= target ? 0 : 1;
}
