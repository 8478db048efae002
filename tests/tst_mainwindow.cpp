#include "app/appstate.h"
#include "optics/catalogue.h"
#include "shell/helptext.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cameraSelectorListsTheCatalogue();
    void focalSelector();
    void constructedState();
    void textPaneGrowsWithTheWindow();

private:
    template <typename T> T *child(MainWindow &w, const char *name)
    {
        T *c = w.findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no child %s", name);
        return c;
    }
};

void TestMainWindow::initTestCase()
{
    Q_INIT_RESOURCE(images);
}

void TestMainWindow::cameraSelectorListsTheCatalogue()
{
    AppState s = AppState::startValues();
    MainWindow w(s);
    auto *d = child<QComboBox>(w, "comboBox_D");
    QCOMPARE(d->count(), 22);
    QCOMPARE(d->currentIndex(), 0);
    QCOMPARE(d->iconSize(), QSize(20, 20));
    for (int i = 0; i < d->count(); ++i) {
        QCOMPARE(d->itemText(i), CAM()[i].displayText);
        QVERIFY2(!d->itemIcon(i).isNull(), qPrintable(CAM()[i].icon));
    }
    QCOMPARE(d->itemText(4), QStringLiteral("Inpire 2 X7"));
    QCOMPARE(d->itemText(19), QStringLiteral("Air 3, 3S  70mm"));
}

void TestMainWindow::focalSelector()
{
    AppState s = AppState::startValues();
    MainWindow w(s);
    auto *f = child<QComboBox>(w, "comboBox_F");
    QCOMPARE(f->count(), 5);
    QCOMPARE(f->currentIndex(), 0);
    QStringList texts;
    for (int i = 0; i < f->count(); ++i) {
        texts << f->itemText(i);
        QVERIFY(f->itemIcon(i).isNull());
    }
    QCOMPARE(texts, (QStringList{"12mm", "15mm", "17mm", "25mm", "45mm"}));
    QCOMPARE(child<QComboBox>(w, "comboBox_P")->currentIndex(), 3);
}

void TestMainWindow::constructedState()
{
    AppState s = AppState::startValues();
    s.SYSTEM = QStringLiteral("Linux");
    MainWindow w(s);
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("orbisk 2.5.4 Linux ")));
    QVERIFY(w.windowTitle().endsWith(QStringLiteral(" 64bit")) || w.windowTitle().endsWith(QStringLiteral(" 32bit")));
    QCOMPARE(s.plan.xml, helpText());
    auto *pane = child<QTextEdit>(w, "textEdit");
    QCOMPARE(pane->toPlainText(), helpText());
    QCOMPARE(pane->font().family(), QStringLiteral("Arial"));
    QCOMPARE(pane->font().pointSize(), 9 + 4);
    QCOMPARE(child<QSpinBox>(w, "spinBoxCut")->value(), 30);
    QVERIFY(!child<QLabel>(w, "label_ZO")->isEnabled());
    QVERIFY(!child<QSlider>(w, "verticalSlider_ZO")->isEnabled());
    QVERIFY(!child<QAction>(w, "actionSave_JavaScript")->isEnabled());
    QCOMPARE(w.previewOrigin(), QPoint(20, 100 + child<QToolBar>(w, "toolBar")->height()));
    // Off Windows the pane grows by the menu bar's height, its width stays.
    QCOMPARE(pane->width(), 791);
    QCOMPARE(pane->height(), 201 + w.menuBar()->height());
    QCOMPARE(s.plan.points.size(), 1);
}

void TestMainWindow::textPaneGrowsWithTheWindow()
{
    AppState s = AppState::startValues();
    MainWindow w(s);
    auto *pane = child<QTextEdit>(w, "textEdit");
    const QSize before = pane->size();
    w.resize(w.width() + 50, w.height() + 100);
    w.grab(); // paints, which is where the pane follows the window
    QCOMPARE(pane->size(), QSize(before.width(), before.height() + 100));
    w.resize(w.width(), w.height() - 300); // smaller than at the start: the pane keeps its size
    w.grab();
    QCOMPARE(pane->size(), QSize(before.width(), before.height() + 100));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
