// The main window's form as Designer describes it, built on a plain QMainWindow: every control,
// action, menu and the toolbar, and every compiled-in image.

#include "shell/previewwidget.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

// Builds the same form twice with setupUi and compares the result with expected values written out
// here. Both copies are made once in initTestCase and shared by the tests: m_window stays unshown
// and serves for properties, texts, actions and menus, while m_shown is shown, so its layouts run,
// and serves for sizes and positions. Where a slot has a partner ending in _data, Qt Test calls
// the partner first and then runs the slot once for each row, which fetches its columns and looks
// the widget up by object name. Since the widgets are shared, a test that changes one has to put
// it back.
class TestMainWindowForm : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();

    void window();
    void controlsInFocusOrder();
    // Qt Test pairs this table with controls() by name alone. Renaming one of the two without the
    // other leaves the test without its rows, and QFETCH then fails.
    void controls_data();
    void controls();
    void previewIsPromoted();
    void sizesTheFormFixes_data();
    void sizesTheFormFixes();
    void textPaneSpansTheWindow();
    void controlsDoNotOverlap();
    void controlsInsideTheWindow();
    void arrangement_data();
    void arrangement();
    void textsFit();
    void texts_data();
    void texts();
    void labelAlignment_data();
    void labelAlignment();
    void checkBoxes_data();
    void checkBoxes();
    void sliders_data();
    void sliders();
    void sliderClamping_data();
    void sliderClamping();
    void comboBoxes_data();
    void comboBoxes();
    void appSelector_data();
    void appSelector();
    void zenithSelector_data();
    void zenithSelector();
    void overlapSpinBox();
    void optimizeButton();
    void commandLinkButton();
    void textPane();
    void gimbalSliderHelp();

    void actions_data();
    void actions();
    void menuBar();
    void menus_data();
    void menus();
    void toolBar();

    void images_data();
    void images();

  private:
    // Searches the unshown copy at any depth and gives null when the name is absent or the object
    // is not a T. Callers check for null before use, so a missing control fails its row instead of
    // crashing the run. Tests of the shown copy call findChild on m_shown themselves.
    template <typename T> T *control(const QString &name) const { return m_window->findChild<T *>(name); }

    // The direct child widgets of the central area.
    static QList<QWidget *> controlsOf(QWidget *area);

    // Owns the whole widget tree of the first copy. It is not shown, so it still has the geometry
    // and values that setupUi gave it.
    std::unique_ptr<QMainWindow> m_window;
    // Plain pointers into m_window's tree, not owned here. They are unset until setupUi has run in
    // initTestCase.
    Ui::MainWindow m_ui;
    // The same form, shown at the desktop font its sizes were drawn for, so its layouts have run.
    std::unique_ptr<QMainWindow> m_shown;
    // The same pointers for the shown copy. Read geometry through these and not through m_ui,
    // whose layouts have not been run by a show.
    Ui::MainWindow m_shownUi;
};

namespace {

// Two icons are the same when they draw the same pixels at a typical icon size.
bool sameIcon(const QIcon &icon, const QString &resource) {
    // QIcon may return a pixmap smaller than asked for, but it keeps the picture's proportions: a
    // 480x480 picture gives 32x32, while a 263x73 one gives a flat strip. Both sides go through
    // the same scaling, so the results stay comparable.
    const QSize size(32, 32);
    // Both images are brought to one pixel format because QImage treats images of different
    // formats as unequal even when they look alike.
    const QImage a = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage b = QIcon(resource).pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    // Two null images compare equal, so without the null check a missing icon would match a
    // missing resource and the test would pass.
    return !a.isNull() && a == b;
}

// Turns a menu's or toolbar's actions into names in display order. A separator is written as a
// fixed word, so its position takes part in the comparison just as a command's does.
QStringList objectNames(const QList<QAction *> &actions) {
    QStringList names;
    for (const QAction *a : actions)
        names << (a->isSeparator() ? QStringLiteral("separator") : a->objectName());
    return names;
}

// The desktop font of a plain X11 session (Qt's generic theme): the font at which the window
// has the look its form describes. The offscreen platform's own default is larger.
QFont usualFont() {
    // The size is in points, so the pixel sizes expected below also depend on the screen
    // resolution and the style in use.
    return QFont(QStringLiteral("Sans Serif"), 9);
}

} // namespace

// Takes direct children only. A deeper search would also return the inner parts of compound
// widgets, such as the spin box's line edit and the text pane's viewport, and the count of 24
// controls would no longer hold. Layouts are not widgets, so they do not appear in the list.
QList<QWidget *> TestMainWindowForm::controlsOf(QWidget *area) {
    return area->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

// Runs once before the tests. The order matters: the images must be registered and the font set
// before setupUi, because the form loads its icons from the resources and its widgets take their
// size hints from the font. If a check in here fails, Qt Test runs none of the tests.
void TestMainWindowForm::initTestCase() {
    // The images live in a static library: their registration is not pulled in on its own.
    Q_INIT_RESOURCE(images);
    // Set for the whole application, so both copies of the form and the throwaway widgets made in
    // the tests use the same font.
    QApplication::setFont(usualFont());
    m_window = std::make_unique<QMainWindow>();
    m_ui.setupUi(m_window.get());
    m_shown = std::make_unique<QMainWindow>();
    m_shownUi.setupUi(m_shown.get());
    m_shown->show();
    // Layout and resizing are settled once the window is exposed. Without this wait the geometry
    // tests could read positions that are not final.
    QVERIFY(QTest::qWaitForWindowExposed(m_shown.get()));
}

// Checks the window's own properties and that its central widget and status bar are the objects
// the form names. The size is compared on both copies: the unshown one has what the form asks for,
// the shown one what is left after its layouts have run. A layout that needed more room would have
// made the shown window larger than 830x701.
void TestMainWindowForm::window() {
    QCOMPARE(m_window->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(m_window->size(), QSize(830, 701));
    // The layouts fit in that size at the usual font: showing the window keeps it.
    QCOMPARE(m_shown->size(), QSize(830, 701));
    QVERIFY(m_window->documentMode());
    QVERIFY(sameIcon(m_window->windowIcon(), QStringLiteral(":/xml2.png")));
    QCOMPARE(m_window->centralWidget(), m_ui.centralwidget);
    QCOMPARE(m_ui.centralwidget->objectName(), QStringLiteral("centralwidget"));
    QCOMPARE(m_window->statusBar(), m_ui.statusbar);
    QCOMPARE(m_ui.statusbar->objectName(), QStringLiteral("statusbar"));
}

// Works in two steps: first the set of controls is compared without regard to order, then the Tab
// order is walked and compared with the same list. A control added to the form has to be entered
// in the expected list at its place in the Tab order.
void TestMainWindowForm::controlsInFocusOrder() {
    // The keyboard focus passes the controls in the order in which the first form created them.
    const QStringList expected = {
        "comboBox_D",   "comboBox_P",        "horizontalSlider_H", "verticalSlider_V",  "label_H",
        "label_V",      "checkBox_nadir",    "checkBox_O",         "commandLinkButton", "comboBox_F",
        "widget",       "textEdit",          "spinBoxCut",         "pushButtonOpt",     "label_ov",
        "checkBox_lin", "checkBox_dis",      "checkBox_MavP",      "comboBox_Z",        "verticalSlider_MG",
        "label_MG",     "verticalSlider_ZO", "label_ZO",           "checkBox_AEB"};
    // The layouts create them in their own order; the set of controls is the same.
    QStringList names;
    // Names are collected in creation order, which follows the layouts. Both lists are therefore
    // sorted before they are compared, and a missing, extra or doubled name still shows up as a
    // difference.
    for (const QWidget *child : controlsOf(m_ui.centralwidget))
        names << child->objectName();
    QStringList sortedExpected = expected;
    names.sort();
    sortedExpected.sort();
    QCOMPARE(names, sortedExpected);

    // Tab passes the controls that take the focus in that order (their inner widgets left aside;
    // the labels and the preview take no focus).
    QStringList focusable;
    // The focus policy is a set of flags, so the Tab bit is tested and not the whole value.
    // Controls that accept clicks or the wheel as well still count.
    for (const QString &name : expected)
        if (control<QWidget>(name)->focusPolicy() & Qt::TabFocus)
            focusable << name;
    // 24 controls less five labels and the preview leaves 18. A fixed number is needed because the
    // list is derived from the widgets themselves: if a control lost its Tab focus, it would drop
    // out of both lists and the last comparison would still pass.
    QCOMPARE(focusable.size(), 18);
    QStringList chain;
    // The focus chain is a ring, so the walk can start at any member. It starts at comboBox_D
    // because that is the first name expected, which makes the two lists line up.
    QWidget *w = m_ui.comboBox_D;
    do {
        // The chain also passes windows, containers and inner widgets. Requiring the central
        // widget as parent keeps the form's own controls and drops, for example, the line edit
        // inside the spin box.
        if (w->parentWidget() == m_ui.centralwidget && (w->focusPolicy() & Qt::TabFocus))
            chain << w->objectName();
        // Advancing comes before the loop test, so the starting widget is recorded once and
        // meeting it again ends the walk. The size limit is a second stop, reached as soon as 18
        // names have been collected.
        w = w->nextInFocusChain();
    } while (w != m_ui.comboBox_D && chain.size() < focusable.size());
    QCOMPARE(chain, focusable);
}

// One row for each of the 24 direct children of the central area. Plain literals are stored as
// QString by Qt Test, which matches the column types. Tooltips are compared exactly, so a trailing
// space, as in the one for horizontalSlider_H, is part of the expected text.
void TestMainWindowForm::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("comboBox_D") << "comboBox_D"
                                << "QComboBox"
                                << "Choose your aircraft";
    QTest::newRow("comboBox_P") << "comboBox_P"
                                << "QComboBox"
                                << "Choose your APP";
    QTest::newRow("horizontalSlider_H") << "horizontalSlider_H"
                                        << "QSlider"
                                        << "How many horizontal pictures ";
    QTest::newRow("verticalSlider_V") << "verticalSlider_V"
                                      << "QSlider"
                                      << "How many vertical pictures";
    QTest::newRow("label_H") << "label_H"
                             << "QLabel"
                             << "";
    QTest::newRow("label_V") << "label_V"
                             << "QLabel"
                             << "";
    QTest::newRow("checkBox_nadir") << "checkBox_nadir"
                                    << "QCheckBox"
                                    << "Add nadir picture";
    QTest::newRow("checkBox_O") << "checkBox_O"
                                << "QCheckBox"
                                << "OSMO gimbal";
    QTest::newRow("commandLinkButton") << "commandLinkButton"
                                       << "QCommandLinkButton"
                                       << "";
    QTest::newRow("comboBox_F") << "comboBox_F"
                                << "QComboBox"
                                << "Select focal length";
    QTest::newRow("widget") << "widget"
                            << "PreviewWidget"
                            << "";
    QTest::newRow("textEdit") << "textEdit"
                              << "QTextEdit"
                              << "";
    QTest::newRow("spinBoxCut") << "spinBoxCut"
                                << "QSpinBox"
                                << "Enter the picture overlapping";
    QTest::newRow("pushButtonOpt") << "pushButtonOpt"
                                   << "QPushButton"
                                   << "Optimize the grid structure";
    QTest::newRow("label_ov") << "label_ov"
                              << "QLabel"
                              << "Picture overlapping 20% to 30%";
    QTest::newRow("checkBox_lin") << "checkBox_lin"
                                  << "QCheckBox"
                                  << "Linear grid for DroneBlocks";
    QTest::newRow("checkBox_dis") << "checkBox_dis"
                                  << "QCheckBox"
                                  << "Square CCD, distortion optimization";
    QTest::newRow("checkBox_MavP") << "checkBox_MavP"
                                   << "QCheckBox"
                                   << "Mavic portrait mode";
    QTest::newRow("comboBox_Z") << "comboBox_Z"
                                << "QComboBox"
                                << "Select how many zenith shots";
    QTest::newRow("verticalSlider_MG") << "verticalSlider_MG"
                                       << "QSlider"
                                       << "Maximum gimbal overwrite";
    QTest::newRow("label_MG") << "label_MG"
                              << "QLabel"
                              << "Maximum gimbal overwrite";
    QTest::newRow("verticalSlider_ZO") << "verticalSlider_ZO"
                                       << "QSlider"
                                       << "35mm focal length";
    QTest::newRow("label_ZO") << "label_ZO"
                              << "QLabel"
                              << "Maximum gimbal overwrite";
    QTest::newRow("checkBox_AEB") << "checkBox_AEB"
                                  << "QCheckBox"
                                  << "Add 3 AEB bracket";
}

// Looks the control up as a plain QWidget, so that a wrong type shows up as a class name mismatch
// and not as a missing control.
void TestMainWindowForm::controls() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, toolTip);

    QWidget *w = control<QWidget>(name);
    QVERIFY2(w, qPrintable(name));
    // findChild searches at any depth, so the parent is checked as well: a control moved into a
    // group box or frame would still be found but would fail here.
    QCOMPARE(w->parentWidget(), m_ui.centralwidget);
    // The meta-object gives the most derived class, not a base it could be cast to. That is how
    // the table can tell PreviewWidget from a plain QWidget.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QCOMPARE(w->toolTip(), toolTip);
}

void TestMainWindowForm::previewIsPromoted() {
    // The preview's place in the form is the preview itself, not a placeholder under it.
    QVERIFY(qobject_cast<PreviewWidget *>(m_ui.widget));
    // With this attribute, mouse events over the preview go to the widget beneath it as if the
    // preview were not there.
    QVERIFY(m_ui.widget->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Lists the extents that must come out exactly, in pixels. Controls whose size the layouts may
// choose freely in one direction have a zero there, such as the sliders, which are fixed along
// their length only.
void TestMainWindowForm::sizesTheFormFixes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size"); // a zero extent is not fixed

    // The map: 1.5 pixels per degree over 360 by 180 degrees.
    QTest::newRow("widget") << "widget" << QSize(540, 270);
    // The button's icon is 72 pixels square, so 84 leaves 6 pixels on each side. The icon size is
    // checked in commandLinkButton().
    QTest::newRow("commandLinkButton") << "commandLinkButton" << QSize(84, 84);
    QTest::newRow("horizontalSlider_H") << "horizontalSlider_H" << QSize(441, 0);
    QTest::newRow("verticalSlider_V") << "verticalSlider_V" << QSize(0, 221);
    QTest::newRow("verticalSlider_MG") << "verticalSlider_MG" << QSize(0, 221);
    QTest::newRow("verticalSlider_ZO") << "verticalSlider_ZO" << QSize(0, 221);
    // At the usual font; the selectors filled by the window are measured in its own test.
    QTest::newRow("comboBox_P") << "comboBox_P" << QSize(231, 28);
    QTest::newRow("comboBox_Z") << "comboBox_Z" << QSize(101, 28);
    QTest::newRow("pushButtonOpt") << "pushButtonOpt" << QSize(111, 30);
}

// Reads the shown copy, since the layouts have given these sizes there. A zero in the row skips
// that direction: for horizontalSlider_H, 441 is compared with the width and the height is left
// alone.
void TestMainWindowForm::sizesTheFormFixes() {
    QFETCH(QString, name);
    QFETCH(QSize, size);

    const QWidget *w = m_shown->findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    if (size.width())
        QCOMPARE(w->width(), size.width());
    if (size.height())
        QCOMPARE(w->height(), size.height());
}

// Rectangles are compared in the central widget's coordinates, which the pane, the preview and the
// sliders share because they have the same parent.
void TestMainWindowForm::textPaneSpansTheWindow() {
    // Below the preview, from the preview's left edge to as far right as the controls reach, and
    // down to the bottom of the central area less its margin.
    const Ui::MainWindow &ui = m_shownUi;
    const QRect pane = ui.textEdit->geometry();
    QCOMPARE(pane.left(), ui.widget->geometry().left());
    // QRect::bottom() is the last row inside the rectangle, so a strictly greater top means that
    // the two do not share a single row of pixels.
    QVERIFY(pane.top() > ui.widget->geometry().bottom());
    QVERIFY(pane.right() >= ui.verticalSlider_ZO->geometry().right());
    // The preview is 540 wide and starts at the same left edge, so the pane runs 251 pixels
    // further right, under the columns of options and sliders. The height has just a lower limit,
    // as it takes up what the rest of the window leaves.
    QCOMPARE(pane.width(), 791);
    QVERIFY2(pane.height() >= 200, qPrintable(QString::number(pane.height())));
}

// Compares each pair once: with 24 controls that is 24 * 23 / 2 = 276 checks. The count is checked
// first, because an empty or shortened list would let the loops pass without testing much.
// Rectangles that touch without sharing a pixel do not intersect, so controls may stand edge to
// edge.
void TestMainWindowForm::controlsDoNotOverlap() {
    const QList<QWidget *> controls = controlsOf(m_shownUi.centralwidget);
    QCOMPARE(controls.size(), 24);
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j)
            QVERIFY2(
                !controls[i]->geometry().intersects(controls[j]->geometry()),
                qPrintable(controls[i]->objectName() + QLatin1String(" and ") + controls[j]->objectName()));
}

// isVisible() is true only when the widget and its parents are shown, so this check needs the
// shown copy.
void TestMainWindowForm::controlsInsideTheWindow() {
    // rect() starts at 0,0 and is in the same coordinates as the children's geometry(). Using the
    // central widget's own geometry() would add its offset inside the window and give wrong
    // results.
    const QRect area = m_shownUi.centralwidget->rect();
    for (const QWidget *w : controlsOf(m_shownUi.centralwidget)) {
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        QVERIFY2(area.contains(w->geometry()), qPrintable(w->objectName()));
    }
}

// Describes the layout as relations between pairs, so that the design can be checked without
// fixing every coordinate. Each row says something about one direction: that one control is above
// another does not say that they are aligned.
void TestMainWindowForm::arrangement_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("relation");
    QTest::addColumn<QString>("second");

    // arrangement() compares the relation with the text "left of" and treats any other text as
    // "above". A new relation therefore needs a branch there as well as a name here.
    const QString leftOf = QStringLiteral("left of"), above = QStringLiteral("above");
    // Builds the row's tag from its own values, for example "comboBox_D left of comboBox_P", so a
    // failure names the pair and the relation without a separate label to maintain.
    auto row = [](const QString &a, const QString &relation, const QString &b) {
        QTest::addRow("%s %s %s", qPrintable(a), qPrintable(relation), qPrintable(b)) << a << relation << b;
    };
    // The selectors in one row, the web button at the far right.
    row("comboBox_D", leftOf, "comboBox_P");
    row("comboBox_P", leftOf, "comboBox_F");
    row("comboBox_F", leftOf, "comboBox_Z");
    row("comboBox_Z", leftOf, "commandLinkButton");
    // The column count below them, its number before its slider.
    row("comboBox_D", above, "label_H");
    row("label_H", leftOf, "horizontalSlider_H");
    row("horizontalSlider_H", above, "widget");
    // Right of the map: the row count, the options, the gimbal and the zoom.
    row("widget", leftOf, "label_V");
    row("label_V", above, "verticalSlider_V");
    row("verticalSlider_V", leftOf, "checkBox_AEB");
    row("checkBox_AEB", above, "checkBox_nadir");
    row("checkBox_nadir", above, "checkBox_O");
    row("checkBox_O", above, "checkBox_lin");
    row("checkBox_lin", above, "checkBox_dis");
    row("checkBox_dis", above, "checkBox_MavP");
    row("checkBox_MavP", above, "label_ov");
    row("label_ov", above, "spinBoxCut");
    row("spinBoxCut", above, "pushButtonOpt");
    // From here the rows tie the column of options to the gimbal and zoom columns beside it. A
    // control near the middle of the column stands for it where the gimbal's label and slider are
    // compared.
    row("checkBox_dis", leftOf, "label_MG");
    row("label_ov", leftOf, "verticalSlider_MG");
    row("label_MG", above, "verticalSlider_MG");
    row("label_MG", leftOf, "label_ZO");
    row("verticalSlider_MG", leftOf, "verticalSlider_ZO");
    row("label_ZO", above, "verticalSlider_ZO");
    row("commandLinkButton", above, "label_ZO");
    // The text pane under all of them.
    row("widget", above, "textEdit");
    row("pushButtonOpt", above, "textEdit");
    row("verticalSlider_ZO", above, "textEdit");
}

// Compares facing edges. QRect::right() and bottom() are the last pixels inside, so the strict
// comparison allows controls to touch: one that starts at x 0 and is 10 wide ends at 9, and its
// neighbour may start at 10.
void TestMainWindowForm::arrangement() {
    QFETCH(QString, first);
    QFETCH(QString, relation);
    QFETCH(QString, second);

    const QWidget *a = m_shown->findChild<QWidget *>(first);
    const QWidget *b = m_shown->findChild<QWidget *>(second);
    QVERIFY(a && b);
    const QRect ra = a->geometry(), rb = b->geometry();
    if (relation == QLatin1String("left of"))
        QVERIFY2(ra.right() < rb.left(), qPrintable(QStringLiteral("%1 ends at x %2, %3 starts at x %4")
                                                        .arg(first)
                                                        .arg(ra.right())
                                                        .arg(second)
                                                        .arg(rb.left())));
    else
        QVERIFY2(ra.bottom() < rb.top(), qPrintable(QStringLiteral("%1 ends at y %2, %3 starts at y %4")
                                                        .arg(first)
                                                        .arg(ra.bottom())
                                                        .arg(second)
                                                        .arg(rb.top())));
}

// The room needed depends on the font and the style, so the limits are asked from each widget and
// not written down as numbers.
void TestMainWindowForm::textsFit() {
    // No text is cut: every control with a text has at least the room its style asks for.
    for (const QWidget *w : controlsOf(m_shownUi.centralwidget)) {
        // Keeps labels, buttons, selectors and the spin box. QAbstractButton covers the check
        // boxes as well as the push button. Sliders, the preview and the text pane have no fixed
        // caption to cut off and are passed over.
        if (!qobject_cast<const QLabel *>(w) && !qobject_cast<const QAbstractButton *>(w) &&
            !qobject_cast<const QComboBox *>(w) && !qobject_cast<const QSpinBox *>(w))
            continue;
        // Equal minimum and maximum sizes mean that the form has fixed the size in both
        // directions, so the style's wish for a text has no say in it.
        if (w->maximumSize() == w->minimumSize())
            continue; // the web button: an icon in a fixed square
        // The width is held to the full size hint, because a narrower control would cut its text.
        // The height is held to the smaller minimum hint, since a control may be a little lower
        // than preferred and still show its line.
        QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));
        QVERIFY2(w->height() >= w->minimumSizeHint().height(), qPrintable(w->objectName()));
    }
}

// These are the texts the form itself holds. They are what a window starts from before any code
// has updated the labels.
void TestMainWindowForm::texts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("label_H") << "label_H"
                             << "6";
    QTest::newRow("label_V") << "label_V"
                             << "4";
    QTest::newRow("label_ov") << "label_ov"
                              << "Overlapping [%]";
    // The escape is the degree sign, which takes two bytes in UTF-8. fromUtf8 turns them back into
    // one character.
    QTest::newRow("label_MG") << "label_MG" << QString::fromUtf8("30\u00b0");
    QTest::newRow("label_ZO") << "label_ZO"
                              << "24mm";
    QTest::newRow("checkBox_nadir") << "checkBox_nadir"
                                    << "1 Nadir";
    QTest::newRow("checkBox_O") << "checkBox_O"
                                << "OSMO";
    QTest::newRow("checkBox_lin") << "checkBox_lin"
                                  << "Linear";
    QTest::newRow("checkBox_dis") << "checkBox_dis"
                                  << "Distortion 1:1";
    QTest::newRow("checkBox_MavP") << "checkBox_MavP"
                                   << "Portrait";
    QTest::newRow("checkBox_AEB") << "checkBox_AEB"
                                  << "AEB";
    QTest::newRow("pushButtonOpt") << "pushButtonOpt"
                                   << "Optimize";
    QTest::newRow("commandLinkButton") << "commandLinkButton"
                                       << "";
}

// Reads the text as a property, since QLabel and QAbstractButton have no common base class with a
// text() function. One test can then cover labels, check boxes and buttons alike. A widget without
// such a property would give an empty string.
void TestMainWindowForm::texts() {
    QFETCH(QString, name);
    QFETCH(QString, text);

    QObject *o = control<QWidget>(name);
    QVERIFY2(o, qPrintable(name));
    QCOMPARE(o->property("text").toString(), text);
}

void TestMainWindowForm::labelAlignment_data() {
    QTest::addColumn<QString>("name");
    // Qt Test checks the type of each value against its column. A bare Qt::AlignCenter is a single
    // flag and not a Qt::Alignment, which is why each value below is wrapped.
    QTest::addColumn<Qt::Alignment>("alignment");

    QTest::newRow("label_H") << "label_H" << Qt::Alignment(Qt::AlignCenter);
    QTest::newRow("label_V") << "label_V" << Qt::Alignment(Qt::AlignCenter);
    QTest::newRow("label_MG") << "label_MG" << Qt::Alignment(Qt::AlignCenter);
    QTest::newRow("label_ZO") << "label_ZO" << Qt::Alignment(Qt::AlignCenter);
    // The one label that is not centred: it is a caption, while the other four show a slider's
    // number.
    QTest::newRow("label_ov") << "label_ov" << Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TestMainWindowForm::labelAlignment() {
    QFETCH(QString, name);
    QFETCH(Qt::Alignment, alignment);

    QLabel *label = control<QLabel>(name);
    QVERIFY2(label, qPrintable(name));
    QCOMPARE(label->alignment(), alignment);
}

// The nadir picture is the one option that is on from the start.
void TestMainWindowForm::checkBoxes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checked");

    QTest::newRow("checkBox_nadir") << "checkBox_nadir" << true;
    QTest::newRow("checkBox_O") << "checkBox_O" << false;
    QTest::newRow("checkBox_lin") << "checkBox_lin" << false;
    QTest::newRow("checkBox_dis") << "checkBox_dis" << false;
    QTest::newRow("checkBox_MavP") << "checkBox_MavP" << false;
    QTest::newRow("checkBox_AEB") << "checkBox_AEB" << false;
}

void TestMainWindowForm::checkBoxes() {
    QFETCH(QString, name);
    QFETCH(bool, checked);

    QCheckBox *box = control<QCheckBox>(name);
    QVERIFY2(box, qPrintable(name));
    QCOMPARE(box->isChecked(), checked);
    // A box with three states reports a partial check as checked, so isChecked() alone would not
    // settle its state.
    QVERIFY(!box->isTristate());
}

// Each row holds the orientation, the range, the start value and the direction. The limits are
// repeated in sliderClamping_data, so a changed range has to be entered in both tables.
void TestMainWindowForm::sliders_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("invertedAppearance");

    QTest::newRow("horizontalSlider_H") << "horizontalSlider_H" << Qt::Horizontal << 6 << 25 << 6 << false;
    // A vertical slider normally has its minimum at the bottom. The inverted appearance puts 3 at
    // the top and lets the row count grow downwards. The other two vertical sliders keep the usual
    // direction.
    QTest::newRow("verticalSlider_V") << "verticalSlider_V" << Qt::Vertical << 3 << 12 << 3 << true;
    QTest::newRow("verticalSlider_MG") << "verticalSlider_MG" << Qt::Vertical << 0 << 70 << 30 << false;
    QTest::newRow("verticalSlider_ZO") << "verticalSlider_ZO" << Qt::Vertical << 24 << 75 << 24 << false;
}

void TestMainWindowForm::sliders() {
    QFETCH(QString, name);
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(bool, invertedAppearance);

    QSlider *slider = control<QSlider>(name);
    QVERIFY2(slider, qPrintable(name));
    QCOMPARE(slider->orientation(), orientation);
    QCOMPARE(slider->minimum(), minimum);
    QCOMPARE(slider->maximum(), maximum);
    QCOMPARE(slider->value(), value);
    QCOMPARE(slider->invertedAppearance(), invertedAppearance);
    // Inverted controls would reverse the keys and the wheel. That is a separate setting from the
    // inverted appearance and has to stay off for verticalSlider_V too.
    QVERIFY(!slider->invertedControls());
    QCOMPARE(slider->tickPosition(), QSlider::TicksBothSides);
    QCOMPARE(slider->tickInterval(), 1);
}

// Tries one step outside each range and expects the nearest limit: setting horizontalSlider_H to
// 26 must leave 25, and setting it to 5 must leave 6. The rows marked "inside" show that a value
// within the range is kept as it is.
void TestMainWindowForm::sliderClamping_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("held");

    QTest::newRow("H below") << "horizontalSlider_H" << 5 << 6;
    QTest::newRow("H above") << "horizontalSlider_H" << 26 << 25;
    QTest::newRow("H inside") << "horizontalSlider_H" << 17 << 17;
    QTest::newRow("V below") << "verticalSlider_V" << 2 << 3;
    QTest::newRow("V above") << "verticalSlider_V" << 13 << 12;
    QTest::newRow("MG below") << "verticalSlider_MG" << -1 << 0;
    QTest::newRow("MG above") << "verticalSlider_MG" << 71 << 70;
    QTest::newRow("ZO below") << "verticalSlider_ZO" << 23 << 24;
    QTest::newRow("ZO above") << "verticalSlider_ZO" << 76 << 75;
    QTest::newRow("ZO inside") << "verticalSlider_ZO" << 50 << 50;
}

void TestMainWindowForm::sliderClamping() {
    QFETCH(QString, name);
    QFETCH(int, set);
    QFETCH(int, held);

    QSlider *slider = control<QSlider>(name);
    QVERIFY2(slider, qPrintable(name));
    // The slider belongs to the form the other tests share, so its value is kept here and put back
    // at the end. A failed comparison returns at once and skips that last step.
    const int before = slider->value();
    slider->setValue(set);
    QCOMPARE(slider->value(), held);
    slider->setValue(before);
}

// An empty selector has a current index of -1, one with entries has the index of the entry shown.
// The counts must agree with the rows of appSelector_data and zenithSelector_data, which check the
// entries one by one.
void TestMainWindowForm::comboBoxes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<QSize>("iconSize");
    QTest::addColumn<QSize>("maximumSize");

    // The value Qt gives a widget with no maximum set, so these rows check that the form leaves
    // the size unlimited.
    const QSize noMaximum(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The camera and focal selectors are filled by the window from the catalogue.
    QTest::newRow("comboBox_D") << "comboBox_D" << 0 << -1 << QSize(20, 20) << QSize(500, 500);
    QTest::newRow("comboBox_P") << "comboBox_P" << 5 << 3 << QSize(20, 20) << QSize(500, 500);
    // An invalid icon size stands for the style's default.
    QTest::newRow("comboBox_F") << "comboBox_F" << 0 << -1 << QSize() << noMaximum;
    QTest::newRow("comboBox_Z") << "comboBox_Z" << 4 << 0 << QSize() << noMaximum;
}

void TestMainWindowForm::comboBoxes() {
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(int, currentIndex);
    QFETCH(QSize, iconSize);
    QFETCH(QSize, maximumSize);

    QComboBox *box = control<QComboBox>(name);
    QVERIFY2(box, qPrintable(name));
    QCOMPARE(box->count(), count);
    QCOMPARE(box->currentIndex(), currentIndex);
    // A row with an invalid size is compared with a fresh selector made on the spot. It uses the
    // same application style, so the check holds whatever default icon size that style has.
    QCOMPARE(box->iconSize(), iconSize.isValid() ? iconSize : QComboBox().iconSize());
    QCOMPARE(box->maximumSize(), maximumSize);
    QVERIFY(box->hasFrame());
    // An editable selector would let the user type a text that is none of its entries.
    QVERIFY(!box->isEditable());
}

// The order of the entries is checked along with their texts, since a selector is set and read by
// index. Moving an entry would change what a stored or hard-coded index selects; index 3 is the
// entry shown at the start.
void TestMainWindowForm::appSelector_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");

    QTest::newRow("0") << 0 << "Litchi up down linear"
                       << ":/litchi.png";
    QTest::newRow("1") << 1 << "Litchi left right spherical"
                       << ":/litchi.png";
    QTest::newRow("2") << 2 << "skarvel up down linear"
                       << ":/skarvel.png";
    QTest::newRow("3") << 3 << "skarvel left right spherical"
                       << ":/skarvel.png";
    QTest::newRow("4") << 4 << "skarvel split spherical"
                       << ":/skarvel.png";
}

// An index past the end gives an empty text and a null icon, so a missing entry fails at the text.
void TestMainWindowForm::appSelector() {
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, icon);

    QCOMPARE(m_ui.comboBox_P->itemText(index), text);
    QVERIFY(sameIcon(m_ui.comboBox_P->itemIcon(index), icon));
}

// The index is not the number of pictures: indexes 0, 1, 2 and 3 stand for 0, 2, 5 and 9 zenith
// pictures.
void TestMainWindowForm::zenithSelector_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0 << "0 Zenith";
    QTest::newRow("1") << 1 << "2 Zenith";
    QTest::newRow("2") << 2 << "5 Zenith";
    QTest::newRow("3") << 3 << "9 Zenith";
}

void TestMainWindowForm::zenithSelector() {
    QFETCH(int, index);
    QFETCH(QString, text);

    QCOMPARE(m_ui.comboBox_Z->itemText(index), text);
    // These entries carry no picture, unlike those of comboBox_P.
    QVERIFY(m_ui.comboBox_Z->itemIcon(index).isNull());
}

// The overlap is a percentage, as label_ov beside it says. It starts at its lower limit of 20.
void TestMainWindowForm::overlapSpinBox() {
    QCOMPARE(m_ui.spinBoxCut->minimum(), 20);
    QCOMPARE(m_ui.spinBoxCut->maximum(), 40);
    QCOMPARE(m_ui.spinBoxCut->value(), 20);
}

// The Minimum policy takes the size hint as the least width and lets the button grow, while Fixed
// holds its height to the hint. Strong focus means that it is reached by Tab as well as by a
// click, and controlsInFocusOrder counts on the first of these.
void TestMainWindowForm::optimizeButton() {
    const QSizePolicy policy = m_ui.pushButtonOpt->sizePolicy();
    QCOMPARE(policy.horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(policy.verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(m_ui.pushButtonOpt->focusPolicy(), Qt::StrongFocus);
    QVERIFY(sameIcon(m_ui.pushButtonOpt->icon(), QStringLiteral(":/optimize.png")));
}

// The button shows an icon and nothing else: its text is checked to be empty in texts() and its
// description here.
void TestMainWindowForm::commandLinkButton() {
    QCOMPARE(m_ui.commandLinkButton->iconSize(), QSize(72, 72));
    QVERIFY(sameIcon(m_ui.commandLinkButton->icon(), QStringLiteral(":/xml2.png")));
    QVERIFY(m_ui.commandLinkButton->description().isEmpty());
}

// Without wrapping, a long line of the text stays on one line and the pane scrolls sideways. The
// pane is editable, and the form itself puts no text in it.
void TestMainWindowForm::textPane() {
    QCOMPARE(m_ui.textEdit->lineWrapMode(), QTextEdit::NoWrap);
    QVERIFY(!m_ui.textEdit->isReadOnly());
    QVERIFY(m_ui.textEdit->toPlainText().isEmpty());
}

// The help text is compared with its markup, so spacing and style attributes count too. Editing it
// in Designer can change the markup without changing the words, and this text then has to follow.
void TestMainWindowForm::gimbalSliderHelp() {
    QCOMPARE(
        m_ui.verticalSlider_MG->whatsThis(),
        QStringLiteral("<html><head/><body><p><span style=\" font-weight:600;\">Maximum gimbal overwrite"
                       "</span></p><p><br/></p><p>This function is only supported in skarvel APP. "
                       "Calibrate your gimbal, if you like to use this function. Overwrite maximum gimbal "
                       "can cause mal function and freeze the mission. </p></body></html>"));
}

// Lists the expected commands with their texts, tooltips and icons. It does not notice an action
// missing from the table; the order and the full contents of the menus and the toolbar are checked
// in menus() and toolBar().
void TestMainWindowForm::actions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip"); // null: none set, the action shows its text
    QTest::addColumn<QString>("icon");

    // A null string, not just an empty one: actions() tests isNull() to tell "no tooltip was set"
    // from a tooltip that is given in the table.
    const QString none;
    QTest::newRow("actionVersion") << "actionVersion"
                                   << "Version ..." << none << ":/xml2.png";
    QTest::newRow("actionCreate_XML") << "actionCreate_XML"
                                      << "Create XML"
                                      << "Create XML File for PTGui and Autopano"
                                      << ":/simu.png";
    QTest::newRow("actionCreate_XML_from_Exif") << "actionCreate_XML_from_Exif"
                                                << "Create XML from Exif..."
                                                << "Create XML from XMP Exif data from DJI JPG images"
                                                << ":/exif.png";
    QTest::newRow("actionSave_XML") << "actionSave_XML"
                                    << "Save XML ..."
                                    << "Save XML File"
                                    << ":/xml-file.png";
    QTest::newRow("actionSave_SVG") << "actionSave_SVG"
                                    << "Save SVG ..." << none << ":/inkscape.png";
    QTest::newRow("actionSave_CSV") << "actionSave_CSV"
                                    << "Save CSV ..."
                                    << "Save Excel CSV file"
                                    << ":/csv-file.png";
    QTest::newRow("actionSave_Litchi") << "actionSave_Litchi"
                                       << "Save Litchi mission ..." << none << ":/litchi.png";
    QTest::newRow("actionSave_DJI") << "actionSave_DJI"
                                    << "Save DJI waypoint mission ..." << none << ":/mav.png";
    QTest::newRow("actionImport_card") << "actionImport_card"
                                       << "Import a card ..." << none << ":/exif.png";
    QTest::newRow("actionLoad_Pano") << "actionLoad_Pano"
                                     << "Load Pano image ..."
                                     << "Load Pano image, max 7500x3750 pixel"
                                     << ":/pano.jpg";
    QTest::newRow("actionMission") << "actionMission"
                                   << "Mission ..." << none << ":/droneblocks.png";
    QTest::newRow("actionSkarvel") << "actionSkarvel"
                                   << "skarvel ..." << none << ":/logo.png";
    QTest::newRow("actionSave_JavaScript") << "actionSave_JavaScript"
                                           << "Save JS ..."
                                           << "Save JavaScript"
                                           << ":/js_file.png";
    QTest::newRow("actionOptimize") << "actionOptimize"
                                    << "Optimize"
                                    << "Optimize grid for lens"
                                    << ":/optimize.png";
    QTest::newRow("actionReadme") << "actionReadme"
                                  << "Readme" << none << ":/xml-file.png";
    QTest::newRow("actionMavic") << "actionMavic"
                                 << "Mavic Pro"
                                 << "Load GO4 XML"
                                 << ":/mav.png";
    QTest::newRow("actionMavic_Air") << "actionMavic_Air"
                                     << "Mavic Air" << none << ":/mav.png";
    QTest::newRow("actionMavic_2_Pro") << "actionMavic_2_Pro"
                                       << "Mavic 2 Pro" << none << ":/mavpro.png";
    QTest::newRow("actionMavic_2_Zoom") << "actionMavic_2_Zoom"
                                        << "Mavic 2 Zoom" << none << ":/mavzoom.png";
    QTest::newRow("actionSpark") << "actionSpark"
                                 << "Spark"
                                 << "Load GO4 XML"
                                 << ":/spark.png";
    QTest::newRow("actionP4P") << "actionP4P"
                               << "Phantom 4 Pro" << none << ":/p4p.png";
    // Differs from actionSkarvel above in one letter's case. Object names are case-sensitive, so
    // these are two actions, one in the APP menu and one in the DroneBlocks menu.
    QTest::newRow("actionskarvel") << "actionskarvel"
                                   << "skarvel..." << none << ":/skarvel.png";
    QTest::newRow("actionTolvane") << "actionTolvane"
                                   << "Tolvane..."
                                   << " Tolvane iOS APP"
                                   << ":/tolvane.png";
    QTest::newRow("actionDroneBlocks") << "actionDroneBlocks"
                                       << "DroneBlocks..."
                                       << " DroneBlock based on Steem blocks"
                                       << ":/droneblocks.png";
    QTest::newRow("actionLitchi") << "actionLitchi"
                                  << "Litchi..."
                                  << "Litchi APP"
                                  << ":/litchi.png";
    QTest::newRow("actionEqui_2_Cube") << "actionEqui_2_Cube"
                                       << "Equi 2 Cube"
                                       << "Equirectangular to 6 cubes"
                                       << ":/E2C.png";
    QTest::newRow("actionCube_2_Equi") << "actionCube_2_Equi"
                                       << "Cube 2 Equi"
                                       << "Cube to Equirectangular"
                                       << ":/C2E.png";
}

// The expected tooltip comes from the row or, if that is null, from a temporary action with the
// same text. Qt removes the dots and trims the rest, so "Version ..." gives "Version". Asking Qt
// for it keeps that rule out of the table.
void TestMainWindowForm::actions() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, icon);

    QAction *action = m_window->findChild<QAction *>(name);
    QVERIFY2(action, qPrintable(name));
    // The window is the parent of its actions and so deletes them with itself.
    QCOMPARE(action->parent(), m_window.get());
    QCOMPARE(action->text(), text);
    // Without a tooltip of its own, an action shows the one Qt derives from its text.
    QCOMPARE(action->toolTip(), toolTip.isNull() ? QAction(text).toolTip() : toolTip);
    QVERIFY(!action->icon().isNull());
    QVERIFY(sameIcon(action->icon(), icon));
}

void TestMainWindowForm::menuBar() {
    QCOMPARE(m_window->menuBar(), m_ui.menubar);
    QCOMPARE(m_ui.menubar->objectName(), QStringLiteral("menubar"));
    // Read from the copy that is not shown, which still has the rectangle written in the form.
    // Showing a main window lays its menu bar out anew.
    QCOMPARE(m_ui.menubar->geometry(), QRect(0, 0, 830, 17));

    QStringList menus;
    for (const QAction *a : m_ui.menubar->actions()) {
        // Each entry of the bar must open a menu. The check also guards the next line, which uses
        // the menu without asking again.
        QVERIFY(a->menu());
        menus << a->menu()->objectName();
    }
    QCOMPARE(menus, QStringList({"menuAbout", "menuDroneBlocks", "menuDroneScript", "menuDJI_GO4", "menuAPP",
                                 "menuHelp"}));

    // Where the platform has no global menu bar (as here) Qt reports the menu bar as not native
    // whatever was asked for, so the request is read from the form itself.
    QFile form(QStringLiteral(ORBISK_SOURCE_DIR "/ui/mainwindow.ui"));
    // The path is built from a macro that the build must define as a string literal. The test
    // therefore needs the source tree at run time as well as the built program.
    QVERIFY(form.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&form);
    // The latest widget and property names seen so far. They tell which setting a value element
    // belongs to, without building a tree of the form.
    QString widget, property, nativeMenuBar;
    while (!xml.atEnd()) {
        xml.readNext();
        // End tags are skipped and do not reset the names. The setting must therefore stand before
        // the first widget nested in the menu bar; after it, the widget name would be another one,
        // the value would be missed and the last comparison would fail.
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("widget"))
            widget = xml.attributes().value(QLatin1String("name")).toString();
        else if (xml.name() == QLatin1String("property"))
            property = xml.attributes().value(QLatin1String("name")).toString();
        else if (xml.name() == QLatin1String("bool") && widget == QLatin1String("menubar") &&
                 property == QLatin1String("nativeMenuBar"))
            nativeMenuBar = xml.readElementText();
    }
    // The loop also ends when the parser meets malformed XML, so this separates a broken form from
    // one that lacks the setting.
    QVERIFY(!xml.hasError());
    QCOMPARE(nativeMenuBar, QStringLiteral("true"));
}

// Each row lists a menu's entries from top to bottom, separators included. Object names and titles
// do not always agree: menuAbout is titled "File" and menuDroneScript "JavaScript".
void TestMainWindowForm::menus_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("menuAbout") << "menuAbout"
                               << "File" << QStringList{"actionVersion",     "separator",
                                                        "actionCreate_XML",  "actionCreate_XML_from_Exif",
                                                        "actionImport_card", "actionSave_XML",
                                                        "actionSave_SVG",    "actionSave_CSV",
                                                        "actionSave_Litchi", "actionSave_DJI",
                                                        "separator",         "actionLoad_Pano"};
    QTest::newRow("menuDroneBlocks") << "menuDroneBlocks"
                                     << "DroneBlocks"
                                     << QStringList{"actionMission", "separator", "actionSkarvel"};
    QTest::newRow("menuDroneScript") << "menuDroneScript"
                                     << "JavaScript" << QStringList{"actionSave_JavaScript"};
    QTest::newRow("menuDJI_GO4") << "menuDJI_GO4"
                                 << "DJI GO4"
                                 << QStringList{"actionMavic",        "actionMavic_Air", "actionMavic_2_Pro",
                                                "actionMavic_2_Zoom", "actionSpark",     "actionP4P"};
    QTest::newRow("menuAPP") << "menuAPP"
                             << "APP"
                             << QStringList{"actionskarvel", "actionTolvane", "actionDroneBlocks",
                                            "actionLitchi"};
    QTest::newRow("menuHelp") << "menuHelp"
                              << "Help" << QStringList{"actionReadme"};
}

void TestMainWindowForm::menus() {
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);

    // The menus are children of the menu bar, so the search starts there.
    QMenu *menu = m_ui.menubar->findChild<QMenu *>(name);
    QVERIFY2(menu, qPrintable(name));
    QCOMPARE(menu->title(), title);
    // Compares the whole list, so an added, removed or moved entry fails the row.
    QCOMPARE(objectNames(menu->actions()), entries);
}

// Checks where the toolbar sits and how it behaves, then its buttons in order. Buttons show text
// under the icon, so long captions make it wider.
void TestMainWindowForm::toolBar() {
    QCOMPARE(m_ui.toolBar->objectName(), QStringLiteral("toolBar"));
    QCOMPARE(m_ui.toolBar->windowTitle(), QStringLiteral("toolBar"));
    QCOMPARE(m_window->toolBarArea(m_ui.toolBar), Qt::TopToolBarArea);
    QVERIFY(!m_ui.toolBar->isMovable());
    QVERIFY(m_ui.toolBar->isFloatable());
    QCOMPARE(m_ui.toolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(objectNames(m_ui.toolBar->actions()),
             QStringList({"actionCreate_XML", "actionOptimize", "actionSave_XML", "actionSave_JavaScript",
                          "actionSave_SVG", "actionSave_CSV", "actionSave_Litchi", "actionSave_DJI",
                          "actionCreate_XML_from_Exif", "actionEqui_2_Cube", "actionCube_2_Equi"}));

    // The mission commands keep the toolbar inside the window's width with short button texts.
    QCOMPARE(m_ui.actionSave_Litchi->iconText(), QStringLiteral("Litchi"));
    // The button takes its caption from the icon text, while the menu shows the full text. If none
    // were set, Qt would derive it from the action's text, giving the much longer "Save DJI
    // waypoint mission".
    QCOMPARE(m_ui.actionSave_DJI->iconText(), QStringLiteral("DJI KMZ"));

    // Optimize and the two cube tools are on the toolbar only.
    for (const char *name : {"actionOptimize", "actionEqui_2_Cube", "actionCube_2_Equi"}) {
        // Looked up by name in the window, so the three actions must exist even though no menu
        // refers to them.
        const QAction *action = m_window->findChild<QAction *>(name);
        QVERIFY(action);
        // Goes through the menus at any depth, submenus included. The cast is needed because the
        // list holds non-const pointers; the action is not changed.
        for (const QMenu *menu : m_ui.menubar->findChildren<QMenu *>())
            QVERIFY2(!menu->actions().contains(const_cast<QAction *>(action)), name);
    }
}

// One row for each picture with its path, format and size in pixels. The sizes are exact, so a
// picture that is replaced by one of another size needs its row updated.
void TestMainWindowForm::images_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");

    // The column holds a QByteArray, the type QImageReader::format() returns. A bare literal would
    // be stored as a QString and would not fit the column.
    const QByteArray png("png");
    QTest::newRow("xml2") << ":/xml2.png" << png << QSize(480, 480);
    QTest::newRow("p3p") << ":/p3p.png" << png << QSize(263, 146);
    QTest::newRow("p4p") << ":/p4p.png" << png << QSize(263, 126);
    QTest::newRow("i1") << ":/i1.png" << png << QSize(263, 131);
    QTest::newRow("i2") << ":/i2.png" << png << QSize(263, 138);
    QTest::newRow("mav") << ":/mav.png" << png << QSize(263, 116);
    QTest::newRow("air") << ":/air.png" << png << QSize(260, 148);
    QTest::newRow("mavpro") << ":/mavpro.png" << png << QSize(386, 162);
    QTest::newRow("mavzoom") << ":/mavzoom.png" << png << QSize(260, 75);
    QTest::newRow("spark") << ":/spark.png" << png << QSize(263, 73);
    QTest::newRow("7R 2") << ":/7R 2.png" << png << QSize(224, 225);
    QTest::newRow("MMI") << ":/MMI.png" << png << QSize(296, 148);
    QTest::newRow("litchi") << ":/litchi.png" << png << QSize(255, 255);
    QTest::newRow("skarvel") << ":/skarvel.png" << png << QSize(180, 180);
    QTest::newRow("optimize") << ":/optimize.png" << png << QSize(62, 62);
    QTest::newRow("simu") << ":/simu.png" << png << QSize(60, 60);
    QTest::newRow("xml-file") << ":/xml-file.png" << png << QSize(144, 144);
    QTest::newRow("exif") << ":/exif.png" << png << QSize(512, 512);
    QTest::newRow("inkscape") << ":/inkscape.png" << png << QSize(48, 48);
    QTest::newRow("csv-file") << ":/csv-file.png" << png << QSize(156, 156);
    QTest::newRow("js_file") << ":/js_file.png" << png << QSize(144, 144);
    // The one picture that is not a PNG. Its format is called "jpeg" although the file name ends
    // in .jpg, and its size equals that of the preview, 540x270.
    QTest::newRow("pano") << ":/pano.jpg" << QByteArray("jpeg") << QSize(540, 270);
    QTest::newRow("droneblocks") << ":/droneblocks.png" << png << QSize(263, 263);
    QTest::newRow("blocks") << ":/blocks.png" << png << QSize(131, 260);
    QTest::newRow("logo") << ":/logo.png" << png << QSize(152, 152);
    QTest::newRow("tolvane") << ":/tolvane.png" << png << QSize(152, 152);
    QTest::newRow("E2C") << ":/E2C.png" << png << QSize(332, 335);
    QTest::newRow("C2E") << ":/C2E.png" << png << QSize(331, 335);
}

// Checks what the reader reports first and then decodes the picture. The size can come from the
// header alone, so a file that breaks off after its header could pass the first checks; reading it
// in full and comparing the decoded size covers the pixels too.
void TestMainWindowForm::images() {
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);

    QImageReader reader(path);
    QVERIFY2(reader.canRead(), qPrintable(path + ": " + reader.errorString()));
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), size);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(path + ": " + reader.errorString()));
    QCOMPARE(image.size(), size);
}

// Creates the application object before the test object and destroys it after, which the widgets
// held by the test need. The moc file is included below because the class with Q_OBJECT is
// declared in a source file and not in a header.
QTEST_MAIN(TestMainWindowForm)
#include "tst_mainwindowform.moc"
