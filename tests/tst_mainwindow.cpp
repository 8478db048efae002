#include "model/appstate.h"
#include "optics/catalogue.h"
#include "session/plansession.h"
#include "shell/helptext.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QTranslator>
#include <QToolButton>
#include <QtTest>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cameraSelectorListsTheCatalogue();
    void focalSelector();
    void constructedState();
    void textPaneGrowsWithTheWindow();
    void mapLiesOverItsPlaceholder();
    void everyToolBarEntryIsVisible();
    void textPaneEndsAboveTheStatusBar();
    void everyActionHasAStatusTip();
    void textsGoThroughTranslation();
    void hoveringAMenuKeepsTheStatusLine_data();
    void hoveringAMenuKeepsTheStatusLine();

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
    QCOMPARE(w.session().xmlText(), helpText());
    auto *pane = child<QTextEdit>(w, "textEdit");
    QCOMPARE(pane->toPlainText(), helpText());
    QCOMPARE(pane->font().family(), QStringLiteral("Arial"));
    QCOMPARE(pane->font().pointSize(), 9 + 4);
    QCOMPARE(child<QSpinBox>(w, "spinBoxCut")->value(), 30);
    QVERIFY(!child<QLabel>(w, "label_ZO")->isEnabled());
    QVERIFY(!child<QSlider>(w, "verticalSlider_ZO")->isEnabled());
    QVERIFY(!child<QAction>(w, "actionSave_JavaScript")->isEnabled());
    QCOMPARE(w.previewOrigin().x(), 20);
    // The map is 540 pixels wide over 360 degrees: 1.5 pixels per degree.
    QCOMPARE(child<QWidget>(w, "preview")->width(), 540);
    QCOMPARE(pane->width(), 791);
    QCOMPARE(s.plan.kind, Plan::Kind::None);
    QVERIFY(s.mappedPlan().mapPoints().isEmpty());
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

// The preview widget covers the empty placeholder exactly. With the menu bar inside the window (as
// here) its height is part of the preview's top edge, before the first paint and after it.
void TestMainWindow::mapLiesOverItsPlaceholder()
{
    AppState s = AppState::startValues();
    MainWindow w(s);
    auto *placeholder = child<QWidget>(w, "widget");
    auto *preview = child<QWidget>(w, "preview");
    QVERIFY(!w.menuBar()->isNativeMenuBar());
    QCOMPARE(w.previewOrigin(), placeholder->mapTo(&w, QPoint(0, 0)));
    QCOMPARE(preview->geometry(), QRect(placeholder->mapTo(&w, QPoint(0, 0)), placeholder->size()));
    QVERIFY(preview->y() >= w.menuBar()->height() + child<QToolBar>(w, "toolBar")->height());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.grab();
    QCOMPARE(w.previewOrigin(), placeholder->mapTo(&w, QPoint(0, 0)));
    QCOMPARE(preview->geometry(), QRect(placeholder->mapTo(&w, QPoint(0, 0)), placeholder->size()));
    QCOMPARE(placeholder->size(), QSize(540, 270));
}

void TestMainWindow::everyToolBarEntryIsVisible()
{
    AppState s = AppState::startValues();
    MainWindow w(s);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *bar = child<QToolBar>(w, "toolBar");
    QCOMPARE(bar->actions().size(), 9);
    for (QAction *a : bar->actions()) {
        QWidget *button = bar->widgetForAction(a);
        QVERIFY2(button && button->isVisible(), qPrintable(a->objectName()));
        QVERIFY2(bar->rect().contains(button->geometry()), qPrintable(a->objectName()));
        QVERIFY2(w.rect().contains(QRect(button->mapTo(&w, QPoint(0, 0)), button->size())),
                 qPrintable(a->objectName()));
    }
    // Nothing behind the overflow button: it is not even shown.
    for (QToolButton *b : bar->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        QVERIFY(!b->isVisible());
}

void TestMainWindow::textPaneEndsAboveTheStatusBar()
{
    AppState s = AppState::startValues();
    MainWindow w(s);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *pane = child<QTextEdit>(w, "textEdit");
    for (int grow : {0, 100}) {
        w.resize(w.width(), 701 + grow);
        w.grab();
        const QRect paneRect(pane->mapTo(&w, QPoint(0, 0)), pane->size());
        QVERIFY2(paneRect.bottom() < w.statusBar()->y(),
                 qPrintable(QStringLiteral("pane ends at %1, status bar starts at %2")
                                .arg(paneRect.bottom())
                                .arg(w.statusBar()->y())));
        QVERIFY(w.centralWidget()->rect().contains(pane->geometry()));
    }
}

namespace {
// Marks every text it is asked for, so that a test can see which texts pass through translation.
class MarkingTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char * = nullptr, int = -1) const override
    {
        return QStringLiteral("[") + QLatin1String(context) + QStringLiteral("] ") + QString::fromUtf8(sourceText);
    }
};
} // namespace

void TestMainWindow::textsGoThroughTranslation()
{
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    AppState s = AppState::startValues();
    MainWindow w(s);
    QStringList titles;
    for (QAction *a : w.menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles, (QStringList{"[MainWindow] File", "[MainWindow] DroneBlocks", "[MainWindow] JavaScript",
                                  "[MainWindow] DJI GO4", "[MainWindow] APP", "[MainWindow] Help",
                                  "[MainWindow] View"}));
    QCOMPARE(child<QAction>(w, "actionCreate_XML")->statusTip(),
             QStringLiteral("[MainWindow] Create the XML plan of the chosen camera and app"));
    // The last message of the start is the lens calculator's, from the logic library.
    QVERIFY2(w.statusBar()->currentMessage().startsWith(QStringLiteral("[Optics] Optimize camera X3, estimated size ")),
             qPrintable(w.statusBar()->currentMessage()));
    child<QComboBox>(w, "comboBox_P")->setCurrentIndex(1);
    QVERIFY2(w.statusBar()->currentMessage().startsWith(QStringLiteral("[PlanControls] Simulate camera X3 Litchi")),
             qPrintable(w.statusBar()->currentMessage()));
    QCoreApplication::removeTranslator(&translator);
}

void TestMainWindow::everyActionHasAStatusTip()
{
    AppState s = AppState::startValues();
    MainWindow w(s);
    for (QAction *a : w.findChildren<QAction *>()) {
        if (a->isSeparator() || a->menu() || a->objectName().isEmpty() || !a->objectName().startsWith("action"))
            continue;
        QVERIFY2(!a->statusTip().trimmed().isEmpty(), qPrintable(a->objectName()));
    }
}

void TestMainWindow::hoveringAMenuKeepsTheStatusLine_data()
{
    QTest::addColumn<QString>("menu");
    QTest::newRow("File") << "menuAbout";
    QTest::newRow("DroneBlocks") << "menuDroneBlocks";
    QTest::newRow("DJI GO4") << "menuDJI_GO4";
    QTest::newRow("View") << "menuView";
}

// The pointer runs along the menu bar's titles and down one menu's entries, as a user's would:
// each entry shows its own status tip, and once the menu closes (Qt then sends an empty tip) the
// program's last message is back rather than a blank line.
void TestMainWindow::hoveringAMenuKeepsTheStatusLine()
{
    QFETCH(QString, menu);
    AppState s = AppState::startValues();
    MainWindow w(s);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStatusBar *bar = w.statusBar();
    const QString message = bar->currentMessage();
    QVERIFY(!message.isEmpty());

    QMenuBar *mb = w.menuBar();
    for (QAction *title : mb->actions()) {
        QTest::mouseMove(mb, mb->actionGeometry(title).center());
        QCOMPARE(bar->currentMessage(), message);
    }

    auto *m = w.findChild<QMenu *>(menu);
    QVERIFY(m);
    QTest::mouseClick(mb, Qt::LeftButton, {}, mb->actionGeometry(m->menuAction()).center());
    QTRY_VERIFY(m->isVisible());
    for (QAction *a : m->actions()) {
        if (a->isSeparator() || !a->isEnabled())
            continue; // Qt shows no tip for a disabled entry
        m->setActiveAction(a);
        QCOMPARE(bar->currentMessage(), a->statusTip());
    }
    m->hide();
    QCOMPARE(bar->currentMessage(), message);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
