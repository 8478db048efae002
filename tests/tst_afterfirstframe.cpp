// Work deferred until a window's first frame is painted.

#include "shell/afterfirstframe.h"

#include <QWidget>
#include <QtTest>

#include <memory>

// Each test counts runs in a local variable captured by reference, declared before the window so
// that it outlives it.
class TestAfterFirstFrame : public QObject {
    Q_OBJECT
  private slots:
    void waitsForTheFirstFrame();
    void runsOnce();
    void notForAWindowThatIsGone();
};

void TestAfterFirstFrame::waitsForTheFirstFrame() {
    QWidget window;
    window.resize(200, 100);
    int runs = 0;
    afterFirstFrame(&window, [&runs] { ++runs; });
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0); // not shown, nothing painted
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Retries while events are processed, since the work may run in a later round of the event
    // loop than the paint.
    QTRY_COMPARE(runs, 1);
}

void TestAfterFirstFrame::runsOnce() {
    QWidget window;
    window.resize(200, 100);
    int runs = 0;
    afterFirstFrame(&window, [&runs] { ++runs; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(runs, 1);
    // repaint() paints at once, so two more frames are done before the events are processed; a
    // second run would show in the count.
    window.repaint();
    window.resize(300, 150);
    window.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(runs, 1);
}

void TestAfterFirstFrame::notForAWindowThatIsGone() {
    int runs = 0;
    auto window = std::make_unique<QWidget>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Registered only after the window is exposed, so the frame in question is the one forced on
    // the next line.
    afterFirstFrame(window.get(), [&runs] { ++runs; });
    window->repaint(); // the frame the work waits for
    window.reset();    // before the event loop runs the work
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0);
}

QTEST_MAIN(TestAfterFirstFrame)
#include "tst_afterfirstframe.moc"
