/*
 * Starts the orbisk-plan program as a child process and judges it by exit status, standard output
 * and standard error. The tests pass arguments to run(), which returns a Run, and json() turns its
 * output into an object wherever the coverage report went to standard output. Known cameras and
 * presets first pin down which gaps are reported, then the same kinds of plan are closed with
 * --close-gaps and the added pictures are counted against the report's own fixes. The rest checks
 * that asking for a report leaves the plan alone and that two outputs cannot both go to standard
 * output.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// orbisk-plan's coverage check and gap closing, run as a user runs them.
class TestOrbiskPlanCoverage : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls a slot ending in _data first, then runs the slot of the same name once for
    // each row it added.
    void reportsTheKnownGaps_data();
    void reportsTheKnownGaps();
    void closeGapsLeavesNone_data();
    void closeGapsLeavesNone();
    void planStaysAsItIsWithoutCloseGaps();
    void twoOutputsCannotShareStandardOutput();
};

namespace {

struct Run {
    int status = -1;
    QByteArray out, err;
};

Run run(const QStringList &args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Outputs of separate runs are compared byte for byte below, so the clock and time zone are
    // fixed for programs that honour these variables.
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1772373909"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ORBISK_PLAN_EXE), args);
    p.waitForFinished(60000);
    Run r;
    // After a crash the exit code means nothing, so -1 stands in for it and cannot be mistaken for
    // the 0 or 2 the tests expect.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QJsonObject json(const Run &r) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    // Broken JSON only warns here. The caller then gets an empty object, whose missing values read
    // as false, 0 or an empty array.
    if (error.error != QJsonParseError::NoError)
        qWarning() << error.errorString() << r.out.left(200) << r.err;
    return doc.object();
}

} // namespace

void TestOrbiskPlanCoverage::reportsTheKnownGaps_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<double>("covered");
    QTest::addColumn<int>("gaps");
    QTest::addColumn<double>("radius"); // of the largest gap
    QTest::addColumn<int>("caps");

    // With no gap there is no radius to compare, and -1 tells the test to skip that check.
    QTest::newRow("X3 at start-up") << QStringList{} << 94.1 << 0 << -1.0 << 1;
    QTest::newRow("Air 3 tele split, 2 zenith")
        << QStringList{QStringLiteral("--camera"),      QStringLiteral("AI3T"),     QStringLiteral("--app"),
                       QStringLiteral("skarvel-split"), QStringLiteral("--zenith"), QStringLiteral("2")}
        << 83.5 << 1 << 17.9 << 0;
    QTest::newRow("Zoom preset at 75 mm") << QStringList{QStringLiteral("--preset"), QStringLiteral("ZOO"),
                                                         QStringLiteral("--zoom"), QStringLiteral("75")}
                                          << 33.6 << 2 << 67.0 << 0;
}

void TestOrbiskPlanCoverage::reportsTheKnownGaps() {
    QFETCH(QStringList, args);
    QFETCH(double, covered);
    QFETCH(int, gaps);
    QFETCH(double, radius);
    QFETCH(int, caps);
    const Run r = run(args + QStringList{QStringLiteral("--coverage"), QStringLiteral("-")});
    QCOMPARE(r.status, 0);
    const QJsonObject o = json(r);
    QVERIFY(o.value(QStringLiteral("checked")).toBool());
    // The half point of leeway lets 94.1 stand for anything between 93.6 and 94.6, so small
    // changes in the calculation do not break the row.
    QVERIFY2(std::abs(o.value(QStringLiteral("covered_percent")).toDouble() - covered) < 0.5,
             r.out.left(300));
    const QJsonArray g = o.value(QStringLiteral("gaps")).toArray();
    QCOMPARE(g.size(), gaps);
    // first() must not be called on an empty array, so rows without gaps have to keep their
    // negative radius.
    if (radius >= 0)
        QVERIFY(std::abs(g.first().toObject().value(QStringLiteral("radius_deg")).toDouble() - radius) < 0.5);
    // The largest gap always needs pictures of its own.
    if (gaps > 0)
        QVERIFY(!g.first().toObject().value(QStringLiteral("fix")).toArray().isEmpty());
    QCOMPARE(o.value(QStringLiteral("chosen_caps")).toArray().size(), caps);
    QVERIFY(!o.value(QStringLiteral("rows")).toArray().isEmpty());
}

void TestOrbiskPlanCoverage::closeGapsLeavesNone_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("Air 3 tele split, 2 zenith")
        << QStringList{QStringLiteral("--camera"),      QStringLiteral("AI3T"),     QStringLiteral("--app"),
                       QStringLiteral("skarvel-split"), QStringLiteral("--zenith"), QStringLiteral("2")};
    QTest::newRow("Spark, 2 zenith") << QStringList{QStringLiteral("--camera"), QStringLiteral("SPA"),
                                                    QStringLiteral("--zenith"), QStringLiteral("2")};
    QTest::newRow("Zoom preset at 75 mm") << QStringList{QStringLiteral("--preset"), QStringLiteral("ZOO"),
                                                         QStringLiteral("--zoom"), QStringLiteral("75")};
}

void TestOrbiskPlanCoverage::closeGapsLeavesNone() {
    QFETCH(QStringList, args);
    const Run before = run(args + QStringList{QStringLiteral("--xml"), QStringLiteral("-")});
    QCOMPARE(before.status, 0);
    const QJsonObject open = json(run(args + QStringList{QStringLiteral("--coverage"), QStringLiteral("-")}));
    // One gap may need several pictures, so the fixes are summed over the gaps and not counted as
    // one each.
    int fixes = 0;
    for (const QJsonValue &g : open.value(QStringLiteral("gaps")).toArray())
        fixes += g.toObject().value(QStringLiteral("fix")).toArray().size();
    // With nothing to fix, the checks below would say nothing about closing gaps.
    QVERIFY(fixes > 0);

    const Run closed = run(args + QStringList{QStringLiteral("--close-gaps"), QStringLiteral("--coverage"),
                                              QStringLiteral("-")});
    QCOMPARE(closed.status, 0);
    const QJsonObject o = json(closed);
    QVERIFY(o.value(QStringLiteral("gaps")).toArray().isEmpty());
    QVERIFY(o.value(QStringLiteral("covered_percent")).toDouble() > 99.99);
    // The count is looked for on standard error, as standard output carries the JSON.
    QVERIFY(closed.err.contains(QByteArray::number(fixes) + " pictures added"));

    // The XML holds the plan as before, then exactly the fix pictures.
    const Run xml =
        run(args + QStringList{QStringLiteral("--close-gaps"), QStringLiteral("--xml"), QStringLiteral("-")});
    QCOMPARE(xml.status, 0);
    const QByteArray footer = "</shoot>\n</papywizard>\n";
    // Cutting the footer off the old plan leaves the part that must come first in the new one,
    // since added pictures go in before the closing tags.
    QVERIFY(xml.out.startsWith(before.out.left(before.out.size() - footer.size())));
    QCOMPARE(xml.out.count("<pict "), before.out.count("<pict ") + fixes);
}

void TestOrbiskPlanCoverage::planStaysAsItIsWithoutCloseGaps() {
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("check.json"));
    const QStringList args{QStringLiteral("--camera"), QStringLiteral("SPA"), QStringLiteral("--zenith"),
                           QStringLiteral("2")};
    const Run plain = run(args + QStringList{QStringLiteral("--xml"), QStringLiteral("-")});
    // The XML takes standard output, so the report goes to a file.
    const Run checked = run(
        args + QStringList{QStringLiteral("--xml"), QStringLiteral("-"), QStringLiteral("--coverage"), json});
    QCOMPARE(checked.status, 0);
    QCOMPARE(checked.out, plain.out);
    QFile f(json);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // One gap is reported, so the plan above stayed the same although there was something to
    // close.
    QCOMPARE(QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("gaps")).toArray().size(), 1);
}

void TestOrbiskPlanCoverage::twoOutputsCannotShareStandardOutput() {
    const Run r = run(
        {QStringLiteral("--xml"), QStringLiteral("-"), QStringLiteral("--coverage"), QStringLiteral("-")});
    // Refusal means status 2 with nothing written, not even one of the two outputs.
    QCOMPARE(r.status, 2);
    QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestOrbiskPlanCoverage)
#include "tst_orbiskplancoverage.moc"
