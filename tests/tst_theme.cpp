/*
 * Checks which theme is chosen, what the two palettes contain, and whether text and icons can be
 * read on them. The decision tests replace the platform name, the hour and the system queries of a
 * theme object with lambdas, so the machine and the time of day have no say. The readability tests
 * blend a colour over its ground with over() and then judge it with contrast(). Applying a theme
 * changes the one application object that the tests share: its style sheet and palette outlast the
 * test that set them.
 */
#include "theme/dark_theme.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QtTest>

#include <algorithm>
#include <cmath>

// Qt Test stores column values by metatype; this lets decision_data() use the optional as a column
// and decision() fetch it.
Q_DECLARE_METATYPE(std::optional<bool>)

class TestTheme : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    // Qt Test runs a slot ending in _data first and then calls the slot of the same name without
    // the ending once for each row, so the two names must stay in step.
    void decision_data();
    void decision();
    void appliesToTheApplication_data();
    void appliesToTheApplication();
    void fusionStyle();
    void dayKeepsUnnamedRoles();
    void nightPaletteRoles();
    void disabledTextReadable_data();
    void disabledTextReadable();
    void iconsReadable_data();
    void iconsReadable();
};

namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(const QColor &c) {
    // Undoes the sRGB curve: small channel values lie on its straight part, the others on the
    // power part. The three weights below add up to 1, so white gives 1 and black gives 0.
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// The order of the arguments does not matter, since the lighter colour always goes on top. The
// result runs from 1 for equal colours to 1.05 / 0.05 = 21 for white on black. Alpha is ignored,
// so a translucent colour has to go through over() first.
double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour with alpha as it shows over an opaque ground.
QColor over(const QColor &c, const QColor &ground) {
    // Alpha 0 gives the ground and alpha 1 the colour itself. The result is opaque, and the
    // ground's own alpha is not looked at.
    const double a = c.alphaF();
    return QColor::fromRgbF(c.redF() * a + ground.redF() * (1 - a),
                            c.greenF() * a + ground.greenF() * (1 - a),
                            c.blueF() * a + ground.blueF() * (1 - a));
}

} // namespace

void TestTheme::decision_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<std::optional<bool>>("systemAnswer");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<bool>("dark");
    // An empty optional stands for a system query that got no answer; the Windows and Darwin rows
    // that use it expect the clock to decide.
    const std::optional<bool> none;
    // The Linux rows pin both edges of the day: hour 7 is dark and 8 is light, 16 is light and 17
    // is dark.
    QTest::newRow("linux 07:59") << "Linux" << none << 7 << 59 << true;
    QTest::newRow("linux 08:00") << "Linux" << none << 8 << 0 << false;
    QTest::newRow("linux 16:59") << "Linux" << none << 16 << 59 << false;
    QTest::newRow("linux 17:00") << "Linux" << none << 17 << 0 << true;
    QTest::newRow("linux midnight") << "Linux" << none << 0 << 0 << true;
    // The system answer says dark, yet noon must give light: on Linux the clock alone counts.
    QTest::newRow("linux ignores a system answer")
        << "Linux" << std::optional<bool>(true) << 12 << 0 << false;
    QTest::newRow("windows light at night") << "Windows" << std::optional<bool>(false) << 23 << 0 << false;
    QTest::newRow("windows dark at noon") << "Windows" << std::optional<bool>(true) << 12 << 0 << true;
    QTest::newRow("windows unreadable, clock") << "Windows" << none << 18 << 0 << true;
    QTest::newRow("macos status 0 is dark") << "Darwin" << std::optional<bool>(true) << 10 << 0 << true;
    QTest::newRow("macos other status is light")
        << "Darwin" << std::optional<bool>(false) << 22 << 0 << false;
    QTest::newRow("macos defaults missing, clock") << "Darwin" << none << 9 << 0 << false;
}

void TestTheme::decision() {
    QFETCH(QString, platform);
    QFETCH(std::optional<bool>, systemAnswer);
    QFETCH(int, hour);
    QFETCH(bool, dark);
    dark_theme theme;
    theme.platformName = [platform] { return platform; };
    theme.currentHour = [hour] { return hour; };
    // qFatal() aborts the whole run, so a query made on the wrong platform cannot pass unnoticed.
    // The Linux rows thereby also prove that neither query is called there.
    theme.windowsQuery = [platform, systemAnswer] {
        if (platform != QLatin1String("Windows"))
            qFatal("Windows queried on another platform");
        return systemAnswer;
    };
    theme.macosQuery = [platform, systemAnswer] {
        if (platform != QLatin1String("Darwin"))
            qFatal("macOS queried on another platform");
        return systemAnswer;
    };
    QCOMPARE(theme.should_use_dark(), dark);
}

// Qt Test calls this once before the first test. Without the registration the ":/" paths in
// iconsReadable() would find nothing and give null images.
void TestTheme::initTestCase() {
    // The images live in a static library: their registration is not pulled in on its own.
    Q_INIT_RESOURCE(images);
}

void TestTheme::disabledTextReadable_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("night") << dark_theme::nightPalette();
    QTest::newRow("day") << dark_theme::dayPalette();
}

// A disabled label stands on its enabled parent's window colour; its text must still read there
// (contrast 3:1, what the day palette's grey on light grey gives about).
void TestTheme::disabledTextReadable() {
    QFETCH(QPalette, palette);
    // The group matters: the night palette's Disabled window colour is 68, 68, 68, while the
    // Active one is the darker 46, 47, 48.
    const QColor ground = palette.color(QPalette::Active, QPalette::Window);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        // Disabled text may be translucent, so it is judged as it shows: 164, 166, 168 at alpha
        // 160 over 46, 47, 48 comes out at about 120, 122, 123.
        const QColor text = over(palette.color(QPalette::Disabled, role), ground);
        QVERIFY2(contrast(text, ground) >= 3.0, qPrintable(QString::number(contrast(text, ground))));
    }
}

void TestTheme::iconsReadable_data() {
    QTest::addColumn<QString>("icon");
    // Every image that a selector, the toolbar or a menu shows as an icon.
    for (const char *name :
         {"xml2.png",     "p3p.png",      "p4p.png",      "i1.png",          "i2.png",       "mav.png",
          "air.png",      "mavpro.png",   "mavzoom.png",  "spark.png",       "7R 2.png",     "MMI.png",
          "litchi.png",   "skarvel.png",  "optimize.png", "simu.png",        "xml-file.png", "exif.png",
          "inkscape.png", "csv-file.png", "js_file.png",  "droneblocks.png", "logo.png",     "tolvane.png",
          "E2C.png",      "C2E.png"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// At icon size, a good part of each icon must stand out from the grounds it is shown on: the
// window and button colours of both palettes (the toolbar and menus, the selectors). Measured as
// the share of its drawn pixels at a contrast of 1.5:1 or more against the ground.
void TestTheme::iconsReadable() {
    QFETCH(QString, icon);
    // The image is fitted into 20 by 20 with its proportions kept, so one side can be shorter; the
    // loops below therefore use the image's own size.
    const QImage image = QImage(QStringLiteral(":/") + icon)
                             .scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    // A missing or unreadable image stays null through scaling and conversion and is caught here.
    QVERIFY(!image.isNull());
    for (const QPalette &palette : {dark_theme::nightPalette(), dark_theme::dayPalette()}) {
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button}) {
            const QColor ground = palette.color(QPalette::Active, role);
            int drawn = 0, standsOut = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Pixels less than half opaque, such as the background and faint smoothed
                    // edges, do not count as drawn.
                    if (c.alpha() < 128)
                        continue;
                    ++drawn;
                    if (contrast(over(c, ground), ground) >= 1.5)
                        ++standsOut;
                }
            // With no drawn pixel the share test below would read 0 >= 0 and pass.
            QVERIFY(drawn > 0);
            // At least 30 percent, in whole numbers to avoid rounding: 250 drawn pixels need 75
            // that stand out.
            QVERIFY2(standsOut * 100 >= drawn * 30,
                     qPrintable(QStringLiteral("%1 of %2 pixels stand out from %3")
                                    .arg(standsOut)
                                    .arg(drawn)
                                    .arg(ground.name())));
        }
    }
}

void TestTheme::appliesToTheApplication_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<QColor>("disabledText");
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QString>("toolTipRule");
    // Hours 17 and 8 are the first hours of night and day, so the rows also check the edges
    // through the whole path from clock to application.
    QTest::newRow("night")
        << 17 << QColor(164, 166, 168, 160) << QColor(46, 47, 48)
        << "QToolTip { color: #ffffff; background-color: #2a82da; border: 1px solid white; }";
    QTest::newRow("day") << 8 << QColor(120, 120, 120) << QColor(240, 240, 240)
                         << "QToolTip { color: #000000; background-color: #f0f0f0; border: 1px solid #888; }";
}

void TestTheme::appliesToTheApplication() {
    QFETCH(int, hour);
    dark_theme theme;
    theme.platformName = [] { return QStringLiteral("Linux"); };
    theme.currentHour = [hour] { return hour; };
    QWidget window;
    theme.register_window(&window);
    theme.apply_time_theme();

    QTEST(qApp->styleSheet(), "toolTipRule");
    // Created after the theme is applied and without a parent, so its colours come from the
    // application, not from the registered window.
    QLabel label(QStringLiteral("disabled"));
    label.setEnabled(false);
    QTEST(label.palette().color(QPalette::Disabled, QPalette::WindowText), "disabledText");
    QTEST(label.palette().color(QPalette::Disabled, QPalette::Text), "disabledText");
    QTEST(QApplication::palette().color(QPalette::Active, QPalette::Window), "window");
}

void TestTheme::fusionStyle() {
    // The sheet set by appliesToTheApplication() is still in force at this point, as the slots run
    // in the order they are declared.
    qApp->setStyleSheet(QString()); // a style sheet wraps the style; look at the style itself
    dark_theme::set_dark(qApp);
    QCOMPARE(QByteArray(QApplication::style()->metaObject()->className()), QByteArray("QFusionStyle"));
    dark_theme::set_light(qApp);
    QCOMPARE(QByteArray(QApplication::style()->metaObject()->className()), QByteArray("QFusionStyle"));
}

void TestTheme::dayKeepsUnnamedRoles() {
    const QPalette stock;
    const QPalette day = dark_theme::dayPalette();
    for (auto role : {QPalette::Light, QPalette::Midlight, QPalette::Dark, QPalette::Mid, QPalette::NoRole})
        QCOMPARE(day.color(QPalette::Active, role), stock.color(QPalette::Active, role));
    // Roles that the day palette does name carry their own values, here one from the Disabled and
    // one from the Active group.
    QCOMPARE(day.color(QPalette::Disabled, QPalette::Base), QColor(230, 230, 230));
    QCOMPARE(day.color(QPalette::Active, QPalette::Highlight), QColor(0, 120, 215));
}

void TestTheme::nightPaletteRoles() {
    const QPalette night = dark_theme::nightPalette();
    // Comparing QColor values includes alpha: 102 of 255 is 0.4, so an opaque black would fail.
    QCOMPARE(night.color(QPalette::Active, QPalette::Highlight), QColor(0, 0, 0, 102));
    QCOMPARE(night.color(QPalette::Inactive, QPalette::ToolTipBase), QColor(0, 0, 0, 102));
    QCOMPARE(night.color(QPalette::Disabled, QPalette::Window), QColor(68, 68, 68));
    QCOMPARE(night.color(QPalette::Disabled, QPalette::Shadow), QColor(0, 0, 0));
    // Roles the disabled overrides leave alone keep the value set for every group.
    QCOMPARE(night.color(QPalette::Disabled, QPalette::Button), QColor(64, 66, 68));
    QCOMPARE(night.color(QPalette::Active, QPalette::BrightText), QColor(255, 51, 51));
}

// The palettes, styles and widgets need a QApplication, which this macro creates before running
// the tests.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
