/*
 * Runs scripts/deps.sh in bash as a child process and checks its exit status, output and error
 * text. Every case goes through run(), which writes an os-release text into a temporary directory
 * and names it to the script in OS_RELEASE, so one machine can play several systems. The child's
 * environment also sets or removes ORBISK_QT_MAJOR and may replace PATH, which lets a test hide
 * tools or put fake ones first. The tests share the temporary directory, so files from one row are
 * still there in the next.
 */
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// scripts/deps.sh as build.sh asks it: which Qt major a system builds with, and what it says on a
// system it does not know. Fed os-release files of each system; nothing is installed.
class TestDepsScript : public QObject {
    Q_OBJECT
  private slots:
    void qtMajorOfTheSystem_data();
    void qtMajorOfTheSystem();
    void unknownSystemSaysWhatToInstall();
    void installsTheStitchingTools_data();
    void installsTheStitchingTools();

  private:
    struct Run {
        // Stays -1 when the os-release file can't be written or the script doesn't finish, so a
        // test that expects 0 or 1 fails.
        int status = -1;
        QByteArray out;
        QByteArray err;
    };
    // A null qtMajor removes the variable from the child's environment, and a null path keeps the
    // caller's PATH.
    Run run(const QByteArray &osRelease, const QStringList &args, const QByteArray &qtMajor = QByteArray(),
            const QString &path = QString());
    QTemporaryDir m_dir;
};

TestDepsScript::Run TestDepsScript::run(const QByteArray &osRelease, const QStringList &args,
                                        const QByteArray &qtMajor, const QString &path) {
    const QString file = m_dir.filePath(QStringLiteral("os-release"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(osRelease) != osRelease.size())
        return {};
    // Closing writes the buffered text to disk before the child opens the file.
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OS_RELEASE"), file);
    if (qtMajor.isNull())
        env.remove(QStringLiteral("ORBISK_QT_MAJOR"));
    else
        env.insert(QStringLiteral("ORBISK_QT_MAJOR"), QString::fromLatin1(qtMajor));
    if (!path.isNull())
        env.insert(QStringLiteral("PATH"), path);
    p.setProcessEnvironment(env);
    // Bash is named by its full path, so a case with a bare PATH can still start it.
    p.start(QStringLiteral("/bin/bash"),
            QStringList{QStringLiteral(ORBISK_SOURCE_DIR "/scripts/deps.sh")} + args);
    // After 30 seconds the run counts as failed, and the QProcess destructor ends the child.
    if (!p.waitForFinished(30000))
        return {};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

void TestDepsScript::qtMajorOfTheSystem_data() {
    QTest::addColumn<QByteArray>("osRelease");
    QTest::addColumn<QByteArray>("override");
    QTest::addColumn<QByteArray>("major");
    const QByteArray none; // null: ORBISK_QT_MAJOR unset
    QTest::newRow("Debian 12") << QByteArray("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n"
                                             "VERSION_ID=\"12\"\n")
                               << none << QByteArray("5\n");
    QTest::newRow("Debian 13") << QByteArray("PRETTY_NAME=\"Debian GNU/Linux 13 (trixie)\"\nID=debian\n"
                                             "VERSION_ID=\"13\"\n")
                               << none << QByteArray("6\n");
    QTest::newRow("Ubuntu 22.04") << QByteArray("NAME=\"Ubuntu\"\nVERSION_ID=\"22.04\"\nID=ubuntu\n"
                                                "ID_LIKE=debian\n")
                                  << none << QByteArray("5\n");
    QTest::newRow("Ubuntu 24.04") << QByteArray("NAME=\"Ubuntu\"\nVERSION_ID=\"24.04\"\nID=ubuntu\n"
                                                "ID_LIKE=debian\n")
                                  << none << QByteArray("6\n");
    // The variable wins over the version the system would get by itself: Debian 12 alone gives 5,
    // here 6.
    QTest::newRow("Debian 12 asked for Qt 6")
        << QByteArray("ID=debian\nVERSION_ID=\"12\"\n") << QByteArray("6") << QByteArray("6\n");
    QTest::newRow("Debian 13 asked for Qt 5")
        << QByteArray("ID=debian\nVERSION_ID=\"13\"\n") << QByteArray("5") << QByteArray("5\n");
    // No choice of its own: CMake takes Qt 6 when it finds it.
    QTest::newRow("Fedora 41") << QByteArray("NAME=\"Fedora Linux\"\nVERSION_ID=41\nID=fedora\n") << none
                               << QByteArray("\n");
}

void TestDepsScript::qtMajorOfTheSystem() {
    QFETCH(QByteArray, osRelease);
    QFETCH(QByteArray, override);
    QFETCH(QByteArray, major);
    const Run r = run(osRelease, {QStringLiteral("--qt-major")}, override);
    // A system without a choice of its own is no error: Fedora gives status 0 and an empty line.
    // The output is compared with its line break, and nothing may go to the error stream.
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, major);
    QCOMPARE(r.err, QByteArray());
}

void TestDepsScript::unknownSystemSaysWhatToInstall() {
    // With a PATH that has the basic tools but no cmake the script cannot build there, so it
    // names what is needed.
    const QString emptyPath = m_dir.filePath(QStringLiteral("no-tools"));
    QVERIFY(QDir().mkpath(emptyPath));
    // These two are linked in because PATH will hold this directory and no other.
    for (const char *tool : {"cat", "id"})
        QVERIFY(QFile::link(QStandardPaths::findExecutable(QLatin1String(tool)),
                            emptyPath + QLatin1Char('/') + QLatin1String(tool)));
    const Run r = run("PRETTY_NAME=\"Fedora Linux 41 (Workstation Edition)\"\nID=fedora\nVERSION_ID=41\n", {},
                      QByteArray(), emptyPath);
    QCOMPARE(r.status, 1);
    // The advice goes to the error stream, so standard output stays empty even on failure.
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.contains("Fedora Linux 41 (Workstation Edition)"), r.err.constData());
    QVERIFY2(r.err.contains("Qt 6 (Core, Gui, Widgets, Svg, Test"), r.err.constData());
    QVERIFY2(r.err.contains("exiv2 0.27 or 0.28"), r.err.constData());
}

void TestDepsScript::installsTheStitchingTools_data() {
    QTest::addColumn<QByteArray>("osRelease");
    QTest::newRow("Debian 12") << QByteArray("ID=debian\nVERSION_ID=\"12\"\n");
    QTest::newRow("Debian 13") << QByteArray("ID=debian\nVERSION_ID=\"13\"\n");
    QTest::newRow("Ubuntu 22.04") << QByteArray("ID=ubuntu\nVERSION_ID=\"22.04\"\n");
    QTest::newRow("Ubuntu 24.04") << QByteArray("ID=ubuntu\nVERSION_ID=\"24.04\"\n");
}

void TestDepsScript::installsTheStitchingTools() {
    // A system with nothing installed, as root, whose apt-get only writes down what it is asked.
    QFETCH(QByteArray, osRelease);
    const QString tools = m_dir.filePath(QStringLiteral("fake-apt"));
    const QString asked = m_dir.filePath(QStringLiteral("apt-get.args"));
    QVERIFY(QDir().mkpath(tools));
    // The fake apt-get appends to this file. Without the removal, the packages of an earlier row
    // could satisfy the check below.
    QFile::remove(asked);
    // Writes an executable shell script into the fake tool directory, replacing one left by an
    // earlier row.
    const auto script = [&](const char *name, const QByteArray &body) {
        QFile f(tools + QLatin1Char('/') + QLatin1String(name));
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("#!/bin/sh\n" + body) > 0 &&
               f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    // The fakes answer as user number 0, which is root, and report each package as missing. The
    // fake apt-get adds a line with its arguments for each call.
    QVERIFY(script("id", "echo 0\n"));
    QVERIFY(script("dpkg-query", "exit 1\n"));
    QVERIFY(script("apt-get", "echo \"$@\" >>'" + asked.toLocal8Bit() + "'\n"));
    // The fakes come first and hide the real tools of the same names; other commands are still
    // found further along.
    const QString path = tools + QLatin1Char(':') + qEnvironmentVariable("PATH");
    const Run r = run(osRelease, {}, QByteArray(), path);
    QCOMPARE(r.status, 0);
    QFile f(asked);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray install = f.readAll();
    // The leading space ties a match to the start of an argument, so a name inside a longer word
    // doesn't count.
    for (const char *package : {" hugin-tools", " enblend", " libexiv2-dev", " libtiff-dev", " libjpeg-dev"})
        QVERIFY2(install.contains(package), install.constData());
}

// QProcess is used without a window, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestDepsScript)
#include "tst_depsscript.moc"
