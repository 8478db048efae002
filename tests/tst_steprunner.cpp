/*
 * Runs short lists of StitchStep through runSteps and checks its result, the StepFailure it fills
 * in and the files left behind. tool() writes a script and registers it in m_tools; step()
 * describes a run of it in the work folder, and the program is found by its name. A tool has
 * succeeded only if it exits with 0 and leaves the files its step `produces`, so the scripts write
 * or withhold files to steer each case. Where a later step's file is missing afterwards, that step
 * did not run.
 */
#include "stitch/steprunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

// The runner of a stitch's steps, with small shell scripts in place of Hugin's tools: what it
// hands a program, how it tells a failure (and whose), and how Cancel stops a running tool.
class TestStepRunner : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each test function and each data row, so files and registered
    // tools do not carry over from one row to the next. Each test must therefore register the
    // tools it needs.
    void init();
    void argumentsArriveWhole();
    void failureNamesToolPackageAndLastLines_data();
    void failureNamesToolPackageAndLastLines();
    void missingToolStopsBeforeAnythingRuns();
    void conditionalStepAndProgress();
    void cancelKillsTheRunningTool();
    void inProcessWorkStopsForCancel_data();
    void inProcessWorkStopsForCancel();

  private:
    // A fake tool named `name` running `body` (sh), found through m_tools.
    void tool(const QString &name, const QByteArray &body);
    // `produces` holds names relative to the work folder, which is also where the scripts write.
    StitchStep step(const QString &program, const QStringList &arguments, const QStringList &produces) const;

    // Owns the folder of the current test: resetting the pointer deletes the previous one together
    // with its scripts and output.
    QScopedPointer<QTemporaryDir> m_dir;
    // Starts empty for each test; a program without an entry in `paths` is the missing tool of
    // missingToolStopsBeforeAnythingRuns().
    HuginTools m_tools;
};

void TestStepRunner::init() {
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("bin"))));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("work"))));
    m_tools = HuginTools();
}

// A QVERIFY that fails in here records the failure but returns only from this helper, so the
// calling test runs on to its own checks.
void TestStepRunner::tool(const QString &name, const QByteArray &body) {
    const QString path = m_dir->filePath(QStringLiteral("bin/") + name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(f.write("#!/bin/sh\n" + body) > 0);
    // Closing writes out what is still buffered, so the script is complete before it is run.
    f.close();
    QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    m_tools.paths.insert(name, path);
}

StitchStep TestStepRunner::step(const QString &program, const QStringList &arguments,
                                const QStringList &produces) const {
    StitchStep s;
    // The title doubles as the program's name, which is why the progress lines expected below read
    // like "1/2 cpfind".
    s.title = program;
    s.program = program;
    s.arguments = arguments;
    s.workingFolder = m_dir->filePath(QStringLiteral("work"));
    s.produces = produces;
    return s;
}

void TestStepRunner::argumentsArriveWhole() {
    // One argument per line into the file the step makes: a shell would split, unquote or take
    // the leading dash for an option.
    tool(QStringLiteral("nona"), "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n");
    const QStringList arguments = {QStringLiteral("-o"), QStringLiteral("two words"),
                                   QStringLiteral("-leading dash.pto"), QStringLiteral("it's \"quoted\""),
                                   QStringLiteral("$HOME;*")};
    StepFailure failure;
    QVERIFY2(runSteps({step(QStringLiteral("nona"), arguments, {QStringLiteral("args.txt")})}, m_tools, {},
                      &failure),
             qPrintable(failure.summary()));
    QFile f(m_dir->filePath(QStringLiteral("work/args.txt")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // printf ends each argument with a newline, hence the one added after the joined list. An
    // argument split at its space, or a $HOME that was expanded, would change the text.
    QCOMPARE(QString::fromUtf8(f.readAll()), arguments.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void TestStepRunner::failureNamesToolPackageAndLastLines_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("summary");
    QTest::newRow("exit status, standard error's last lines")
        << QStringLiteral("enblend")
        << QByteArray("echo progress; for n in 1 2 3 4 5 6 7 8; do echo \"line $n\" >&2; done; exit 3\n")
        << QStringLiteral("enblend (Debian package enblend) exited with status 3: line 3 | line 4 | line 5 | "
                          "line 6 | line 7 | line 8");
    // With nothing on standard error, standard output supplies the reason instead.
    QTest::newRow("only standard output")
        << QStringLiteral("cpfind") << QByteArray("echo 'no images given'; exit 1\n")
        << QStringLiteral("cpfind (Debian package hugin-tools) exited with status 1: no images given");
    // The script exits with 0, so the missing out.pto alone makes this a failure.
    QTest::newRow("success without its file")
        << QStringLiteral("cpclean") << QByteArray("echo 'written nothing' >&2\n")
        << QStringLiteral("cpclean (Debian package hugin-tools) did not write out.pto: written nothing");
    // The redirection creates out.pto with zero bytes, which must count as not written. The tool
    // says nothing, so the summary ends without a colon and quoted text.
    QTest::newRow("an empty file is none")
        << QStringLiteral("pano_modify") << QByteArray(": > out.pto\n")
        << QStringLiteral("pano_modify (Debian package hugin-tools) did not write out.pto");
    // The shell kills itself with a signal, so there is no exit status to name and the summary
    // says "crashed".
    QTest::newRow("crash") << QStringLiteral("nona") << QByteArray("echo 'remapping' >&2; kill -SEGV $$\n")
                           << QStringLiteral("nona (Debian package hugin-tools) crashed: remapping");
}

void TestStepRunner::failureNamesToolPackageAndLastLines() {
    QFETCH(QString, program);
    QFETCH(QByteArray, body);
    QFETCH(QString, summary);
    tool(program, body);
    // This tool would succeed if it were started, so after.txt appears exactly when the runner
    // goes on past the failure.
    tool(QStringLiteral("autooptimiser"), "echo ran > after.txt\n");
    StepFailure failure;
    QVERIFY(!runSteps({step(program, {}, {QStringLiteral("out.pto")}),
                       step(QStringLiteral("autooptimiser"), {}, {QStringLiteral("after.txt")})},
                      m_tools, {}, &failure));
    QCOMPARE(failure.summary(), summary);
    QCOMPARE(failure.step, 0);
    QCOMPARE(failure.tool, program);
    QVERIFY(!failure.cancelled);
    QVERIFY2(!QFile::exists(m_dir->filePath(QStringLiteral("work/after.txt"))),
             "a step after the failure ran");
}

// enblend is needed only by the third step and is not registered. Tools must be looked up for the
// whole list beforehand: neither the in-process work of the first step nor the cpfind of the
// second may have run, yet the failure carries the index of the step that lacks its tool, 2
// counted from 0.
void TestStepRunner::missingToolStopsBeforeAnythingRuns() {
    tool(QStringLiteral("cpfind"), "echo points > points.pto\n");
    StitchStep first;
    first.title = QStringLiteral("placing");
    first.workingFolder = m_dir->filePath(QStringLiteral("work"));
    first.produces = QStringList{QStringLiteral("placed.pto")};
    bool ran = false;
    // Assigns and returns true at once: the step would succeed, and `ran` would show it.
    first.work = [&ran](QString *) { return ran = true; };
    StepFailure failure;
    QVERIFY(!runSteps({first, step(QStringLiteral("cpfind"), {}, {QStringLiteral("points.pto")}),
                       step(QStringLiteral("enblend"), {}, {QStringLiteral("sphere.jpg")})},
                      m_tools, {}, &failure));
    QVERIFY(!ran);
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("work/points.pto"))));
    QCOMPARE(failure.summary(), QStringLiteral("enblend (Debian package enblend) is not installed"));
    QCOMPARE(failure.step, 2);
}

void TestStepRunner::conditionalStepAndProgress() {
    tool(QStringLiteral("cpfind"), "echo points > points.pto\n");
    tool(QStringLiteral("autooptimiser"), "echo optimised > optimised.pto\n");
    StitchStep optimise = step(QStringLiteral("autooptimiser"), {}, {QStringLiteral("optimised.pto")});
    // A step whose condition is false is passed over without failing the run, although the file it
    // `produces` is never made.
    optimise.runIf = [] { return false; };
    optimise.condition = QStringLiteral("when points tie pictures");
    QStringList told;
    StepRunOptions options;
    options.progress = [&told](const StepProgress &p) {
        // p.step counts from 0, so 1 is added for display. The skipped step is reported too: "2/2
        // autooptimiser" is expected although the tool does not run.
        told << QStringLiteral("%1/%2 %3").arg(p.step + 1).arg(p.steps).arg(p.title);
    };
    StepFailure failure;
    QVERIFY2(runSteps({step(QStringLiteral("cpfind"), {}, {QStringLiteral("points.pto")}), optimise}, m_tools,
                      options, &failure),
             qPrintable(failure.summary()));
    QCOMPARE(told, (QStringList{QStringLiteral("1/2 cpfind"), QStringLiteral("2/2 autooptimiser")}));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("work/optimised.pto"))));
}

void TestStepRunner::cancelKillsTheRunningTool() {
    // The tool notes its process and then works for a minute (as the same process, as Hugin's
    // tools do: the runner kills its own child).
    tool(QStringLiteral("enblend"), "echo $$ > pid.txt; exec sleep 60\n");
    tool(QStringLiteral("nona"), "echo layer > layer0000.tif\n");
    std::atomic<bool> cancel{false};
    StepRunOptions options;
    options.cancel = &cancel;
    const QString pidFile = m_dir->filePath(QStringLiteral("work/pid.txt"));
    // runSteps blocks this thread, so another one has to raise the flag. It waits up to 200 times
    // 50 ms, or 10 seconds, for the pid file and then cancels in any case, so the run is told to
    // stop even if the tool never started.
    std::thread canceller([&cancel, pidFile] {
        for (int i = 0; i < 200 && !QFile::exists(pidFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The shell creates pid.txt before echo writes into it; the pause gives the number time to
        // arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel = true;
    });
    QElapsedTimer clock;
    clock.start();
    StepFailure failure;
    const bool ran = runSteps({step(QStringLiteral("enblend"), {}, {QStringLiteral("sphere.jpg")}),
                               step(QStringLiteral("nona"), {}, {QStringLiteral("layer0000.tif")})},
                              m_tools, options, &failure);
    // Joined before the first check: a failing QVERIFY returns, and destroying a thread that is
    // still joinable ends the whole program.
    canceller.join();
    QVERIFY(!ran);
    QVERIFY(failure.cancelled);
    QCOMPARE(failure.summary(), QStringLiteral("cancelled"));
    // The limit lies between the roughly 10 seconds the canceller may take and the 60 the tool
    // would sleep.
    QVERIFY2(clock.elapsed() < 30000, "the tool was waited for instead of killed");
    QFile f(pidFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(f.readAll().trimmed().toLongLong());
    QVERIFY(pid > 0);
    // Signal 0 delivers nothing and only asks whether the process exists. An ended child that has
    // not been waited for still exists, so this also needs the runner to have collected it.
    QVERIFY2(::kill(pid, 0) != 0, "the tool still runs");
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("work/sphere.jpg"))));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("work/layer0000.tif"))));
}

void TestStepRunner::inProcessWorkStopsForCancel_data() {
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("summary");
    QTest::newRow("cancelled midway") << true << true << QStringLiteral("cancelled");
    // The summary joins the step's title and the text the work put in `error`; for a cancelled run
    // it is the bare word instead.
    QTest::newRow("a failure of its own")
        << false << false << QStringLiteral("filling the open sky: the blend is unreadable");
}

void TestStepRunner::inProcessWorkStopsForCancel() {
    // Work orbisk does itself (the fill) watches the flag and gives up midway: the run is then
    // cancelled, not failed; the steps after it do not run.
    QFETCH(bool, cancel);
    QFETCH(bool, cancelled);
    QFETCH(QString, summary);
    tool(QStringLiteral("nona"), "echo layer > layer0000.tif\n");
    std::atomic<bool> stop{false};
    StepRunOptions options;
    options.cancel = &stop;
    StitchStep fill;
    fill.title = QStringLiteral("filling the open sky");
    fill.workingFolder = m_dir->filePath(QStringLiteral("work"));
    fill.produces = QStringList{QStringLiteral("sphere.jpg")};
    fill.work = [&stop, cancel](QString *error) {
        // The work raises the flag itself, in place of a second thread, so the cancel surely falls
        // while the step is running. In the other row the flag stays false and the same `return
        // false` must count as an ordinary failure.
        stop = cancel;
        *error = cancel ? QStringLiteral("cancelled") : QStringLiteral("the blend is unreadable");
        return false;
    };
    StepFailure failure;
    QVERIFY(!runSteps({fill, step(QStringLiteral("nona"), {}, {QStringLiteral("layer0000.tif")})}, m_tools,
                      options, &failure));
    QCOMPARE(failure.cancelled, cancelled);
    QCOMPARE(failure.step, 0);
    QCOMPARE(failure.summary(), summary);
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("work/layer0000.tif"))));
}

QTEST_GUILESS_MAIN(TestStepRunner)
#include "tst_steprunner.moc"
