#include "model/appstate.h"
#include "optics/catalogue.h"
#include "session/plansession.h"
#include "shell/helptext.h"
#include "shell/mainwindow.h"
#include "shell/previewwidget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

class TestMainWindow : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cameraSelectorListsTheCatalogue();
    void focalSelector();
    void constructedState();
    void keepsItsSizeAtTheUsualFont();
    void textPaneGrowsWithTheWindow();
    void previewTakesItsPlaceInTheForm();
    void nothingClippedAtLargerFonts_data();
    void nothingClippedAtLargerFonts();
    void everyToolBarEntryIsVisible();
    void leavesTheIconThemeAsItWas();
    void textPaneEndsAboveTheStatusBar();
    void everyActionHasAStatusTip();
    void textsGoThroughTranslation();
    void hoveringAMenuKeepsTheStatusLine_data();
    void hoveringAMenuKeepsTheStatusLine();

  private:
    template <typename T> T *child(MainWindow &w, const char *name) {
        T *c = w.findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no child %s", name);
        return c;
    }
};

void TestMainWindow::initTestCase() {
    Q_INIT_RESOURCE(images);
}

void TestMainWindow::cameraSelectorListsTheCatalogue() {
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

void TestMainWindow::focalSelector() {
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

void TestMainWindow::constructedState() {
    AppState s = AppState::startValues();
    s.SYSTEM = QStringLiteral("Linux");
    MainWindow w(s);
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("orbisk 2.5.4 Linux ")));
    QVERIFY(w.windowTitle().endsWith(QStringLiteral(" 64bit")) ||
            w.windowTitle().endsWith(QStringLiteral(" 32bit")));
    QCOMPARE(w.session().xmlText(), helpText());
    auto *pane = child<QTextEdit>(w, "textEdit");
    QCOMPARE(pane->toPlainText(), helpText());
    QCOMPARE(pane->font().family(), QStringLiteral("Arial"));
    QCOMPARE(pane->font().pointSize(), 9 + 4);
    QCOMPARE(child<QSpinBox>(w, "spinBoxCut")->value(), 30);
    QVERIFY(!child<QLabel>(w, "label_ZO")->isEnabled());
    QVERIFY(!child<QSlider>(w, "verticalSlider_ZO")->isEnabled());
    QVERIFY(!child<QAction>(w, "actionSave_JavaScript")->isEnabled());
    // The map is 540 pixels wide over 360 degrees: 1.5 pixels per degree.
    QCOMPARE(child<QWidget>(w, "widget")->size(), QSize(540, 270));
    QCOMPARE(s.plan.kind, Plan::Kind::None);
    QVERIFY(s.mappedPlan().mapPoints().isEmpty());
}

// At the desktop font of a plain X11 session (Qt's generic theme) the window has the size and
// the look its form describes; the offscreen platform's own default font is larger.
void TestMainWindow::keepsItsSizeAtTheUsualFont() {
    const QFont before = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    {
        AppState s = AppState::startValues();
        MainWindow w(s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(830, 701));
        QCOMPARE(w.previewOrigin().x(), 20);
        QCOMPARE(child<QComboBox>(w, "comboBox_D")->width(), 211);
        QCOMPARE(child<QComboBox>(w, "comboBox_P")->width(), 231);
        QCOMPARE(child<QComboBox>(w, "comboBox_F")->width(), 81);
        QCOMPARE(child<QComboBox>(w, "comboBox_Z")->width(), 101);
        QCOMPARE(child<QTextEdit>(w, "textEdit")->width(), 791);
    }
    QApplication::setFont(before);
}

// The layout gives the text pane whatever the window gains or loses, down to the pane's least
// height; the window can be no smaller than its controls need.
void TestMainWindow::textPaneGrowsWithTheWindow() {
    AppState s = AppState::startValues();
    MainWindow w(s);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *pane = child<QTextEdit>(w, "textEdit");
    const QSize start = w.size();
    const QSize before = pane->size();
    w.resize(start + QSize(50, 100));
    QTRY_COMPARE(pane->size(), before + QSize(50, 100));
    w.resize(start);
    QTRY_COMPARE(pane->size(), before);
    w.resize(start.width(), start.height() - 300);
    QTRY_VERIFY(pane->height() < before.height());
    QVERIFY(w.height() >= w.minimumHeight());
    QVERIFY(pane->height() >= pane->minimumSizeHint().height());
    QVERIFY(QRect(pane->mapTo(&w, QPoint(0, 0)), pane->size()).bottom() < w.statusBar()->y());
}

// The preview is the form's own widget: laid out below the menu bar and the toolbar, where the
// window reports its corner, before the first paint and after it.
void TestMainWindow::previewTakesItsPlaceInTheForm() {
    AppState s = AppState::startValues();
    MainWindow w(s);
    auto *preview = qobject_cast<PreviewWidget *>(child<QWidget>(w, "widget"));
    QVERIFY(preview);
    QVERIFY(!w.menuBar()->isNativeMenuBar());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.previewOrigin(), preview->mapTo(&w, QPoint(0, 0)));
    QVERIFY(w.previewOrigin().y() >= w.menuBar()->height() + child<QToolBar>(w, "toolBar")->height());
    w.grab();
    QCOMPARE(w.previewOrigin(), preview->mapTo(&w, QPoint(0, 0)));
    QCOMPARE(preview->size(), QSize(540, 270));
}

void TestMainWindow::nothingClippedAtLargerFonts_data() {
    QTest::addColumn<qreal>("points");
    QTest::newRow("9 pt") << qreal(9);
    QTest::newRow("12 pt") << qreal(12);
    QTest::newRow("16 pt") << qreal(16);
    QTest::newRow("20 pt") << qreal(20);
}

// A larger desktop font makes the controls larger and the window with them: every control keeps
// the room its text needs, none overlaps another, all lie inside the window, and the map keeps
// its scale.
void TestMainWindow::nothingClippedAtLargerFonts() {
    QFETCH(qreal, points);
    const QFont before = QApplication::font();
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(points);
    QApplication::setFont(font);
    {
        AppState s = AppState::startValues();
        MainWindow w(s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.width() >= 830 && w.height() >= 701);
        QCOMPARE(child<QWidget>(w, "widget")->size(), QSize(540, 270));
        QWidget *area = w.centralWidget();
        const QList<QWidget *> controls =
            area->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(controls.size(), 24);
        for (int i = 0; i < controls.size(); ++i) {
            const QWidget *c = controls[i];
            QVERIFY2(area->rect().contains(c->geometry()), qPrintable(c->objectName()));
            for (int j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!c->geometry().intersects(controls[j]->geometry()),
                         qPrintable(c->objectName() + QLatin1String(" and ") + controls[j]->objectName()));
            if (c->minimumSize() == c->maximumSize())
                continue; // the map and the web button's icon keep their squares
            QVERIFY2(c->width() >= c->sizeHint().width() || qobject_cast<const QTextEdit *>(c) ||
                         qobject_cast<const QSlider *>(c),
                     qPrintable(QStringLiteral("%1: %2 wide, needs %3")
                                    .arg(c->objectName())
                                    .arg(c->width())
                                    .arg(c->sizeHint().width())));
            QVERIFY2(c->height() >= c->minimumSizeHint().height(), qPrintable(c->objectName()));
        }
    }
    QApplication::setFont(before);
}

void TestMainWindow::everyToolBarEntryIsVisible() {
    AppState s = AppState::startValues();
    MainWindow w(s);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *bar = child<QToolBar>(w, "toolBar");
    QCOMPARE(bar->actions().size(), 11);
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

void TestMainWindow::leavesTheIconThemeAsItWas() {
    // The window keeps the icon theme out of reach while its form is built; dialogs opened later
    // (file choosers, message boxes) look their icons up in it again.
    const QStringList before = QIcon::themeSearchPaths();
    QVERIFY(!before.isEmpty());
    AppState s = AppState::startValues();
    MainWindow w(s);
    QCOMPARE(QIcon::themeSearchPaths(), before);
    QVERIFY(!child<QCommandLinkButton>(w, "commandLinkButton")->icon().isNull());
}

void TestMainWindow::textPaneEndsAboveTheStatusBar() {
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
    QString translate(const char *context, const char *sourceText, const char * = nullptr,
                      int = -1) const override {
        return QStringLiteral("[") + QLatin1String(context) + QStringLiteral("] ") +
               QString::fromUtf8(sourceText);
    }
};
} // namespace

void TestMainWindow::textsGoThroughTranslation() {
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
    QVERIFY2(w.statusBar()->currentMessage().startsWith(
                 QStringLiteral("[Optics] Optimize camera X3, estimated size ")),
             qPrintable(w.statusBar()->currentMessage()));
    child<QComboBox>(w, "comboBox_P")->setCurrentIndex(1);
    QVERIFY2(w.statusBar()->currentMessage().startsWith(
                 QStringLiteral("[PlanControls] Simulate camera X3 Litchi")),
             qPrintable(w.statusBar()->currentMessage()));
    QCoreApplication::removeTranslator(&translator);
}

void TestMainWindow::everyActionHasAStatusTip() {
    AppState s = AppState::startValues();
    MainWindow w(s);
    for (QAction *a : w.findChildren<QAction *>()) {
        if (a->isSeparator() || a->menu() || a->objectName().isEmpty() ||
            !a->objectName().startsWith("action"))
            continue;
        QVERIFY2(!a->statusTip().trimmed().isEmpty(), qPrintable(a->objectName()));
    }
}

void TestMainWindow::hoveringAMenuKeepsTheStatusLine_data() {
    QTest::addColumn<QString>("menu");
    QTest::newRow("File") << "menuAbout";
    QTest::newRow("DroneBlocks") << "menuDroneBlocks";
    QTest::newRow("DJI GO4") << "menuDJI_GO4";
    QTest::newRow("View") << "menuView";
}

// The pointer runs along the menu bar's titles and down one menu's entries, as a user's would:
// each entry shows its own status tip, and once the menu closes (Qt then sends an empty tip) the
// program's last message is back rather than a blank line.
void TestMainWindow::hoveringAMenuKeepsTheStatusLine() {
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
