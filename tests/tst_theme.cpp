#include "theme/dark_theme.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QtTest>

Q_DECLARE_METATYPE(std::optional<bool>)

class TestTheme : public QObject {
    Q_OBJECT
private slots:
    void decision_data();
    void decision();
    void appliesToTheApplication_data();
    void appliesToTheApplication();
    void fusionStyle();
    void dayKeepsUnnamedRoles();
    void nightPaletteRoles();
};

void TestTheme::decision_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<std::optional<bool>>("systemAnswer");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<bool>("dark");
    const std::optional<bool> none;
    QTest::newRow("linux 07:59") << "Linux" << none << 7 << 59 << true;
    QTest::newRow("linux 08:00") << "Linux" << none << 8 << 0 << false;
    QTest::newRow("linux 16:59") << "Linux" << none << 16 << 59 << false;
    QTest::newRow("linux 17:00") << "Linux" << none << 17 << 0 << true;
    QTest::newRow("linux midnight") << "Linux" << none << 0 << 0 << true;
    QTest::newRow("linux ignores a system answer") << "Linux" << std::optional<bool>(true) << 12 << 0 << false;
    QTest::newRow("windows light at night") << "Windows" << std::optional<bool>(false) << 23 << 0 << false;
    QTest::newRow("windows dark at noon") << "Windows" << std::optional<bool>(true) << 12 << 0 << true;
    QTest::newRow("windows unreadable, clock") << "Windows" << none << 18 << 0 << true;
    QTest::newRow("macos status 0 is dark") << "Darwin" << std::optional<bool>(true) << 10 << 0 << true;
    QTest::newRow("macos other status is light") << "Darwin" << std::optional<bool>(false) << 22 << 0 << false;
    QTest::newRow("macos defaults missing, clock") << "Darwin" << none << 9 << 0 << false;
}

void TestTheme::decision()
{
    QFETCH(QString, platform);
    QFETCH(std::optional<bool>, systemAnswer);
    QFETCH(int, hour);
    QFETCH(bool, dark);
    dark_theme theme;
    theme.platformName = [platform] { return platform; };
    theme.currentHour = [hour] { return hour; };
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

void TestTheme::appliesToTheApplication_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<QColor>("disabledText");
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QString>("toolTipRule");
    QTest::newRow("night") << 17 << QColor(164, 166, 168, 96) << QColor(46, 47, 48)
                           << "QToolTip { color: #ffffff; background-color: #2a82da; border: 1px solid white; }";
    QTest::newRow("day") << 8 << QColor(120, 120, 120) << QColor(240, 240, 240)
                         << "QToolTip { color: #000000; background-color: #f0f0f0; border: 1px solid #888; }";
}

void TestTheme::appliesToTheApplication()
{
    QFETCH(int, hour);
    dark_theme theme;
    theme.platformName = [] { return QStringLiteral("Linux"); };
    theme.currentHour = [hour] { return hour; };
    QWidget window;
    theme.register_window(&window);
    theme.apply_time_theme();

    QTEST(qApp->styleSheet(), "toolTipRule");
    QLabel label(QStringLiteral("disabled"));
    label.setEnabled(false);
    QTEST(label.palette().color(QPalette::Disabled, QPalette::WindowText), "disabledText");
    QTEST(label.palette().color(QPalette::Disabled, QPalette::Text), "disabledText");
    QTEST(QApplication::palette().color(QPalette::Active, QPalette::Window), "window");
}

void TestTheme::fusionStyle()
{
    qApp->setStyleSheet(QString()); // a style sheet wraps the style; look at the style itself
    dark_theme::set_dark(qApp);
    QCOMPARE(QByteArray(QApplication::style()->metaObject()->className()), QByteArray("QFusionStyle"));
    dark_theme::set_light(qApp);
    QCOMPARE(QByteArray(QApplication::style()->metaObject()->className()), QByteArray("QFusionStyle"));
}

void TestTheme::dayKeepsUnnamedRoles()
{
    const QPalette stock;
    const QPalette day = dark_theme::dayPalette();
    for (auto role : {QPalette::Light, QPalette::Midlight, QPalette::Dark, QPalette::Mid, QPalette::NoRole})
        QCOMPARE(day.color(QPalette::Active, role), stock.color(QPalette::Active, role));
    QCOMPARE(day.color(QPalette::Disabled, QPalette::Base), QColor(230, 230, 230));
    QCOMPARE(day.color(QPalette::Active, QPalette::Highlight), QColor(0, 120, 215));
}

void TestTheme::nightPaletteRoles()
{
    const QPalette night = dark_theme::nightPalette();
    QCOMPARE(night.color(QPalette::Active, QPalette::Highlight), QColor(0, 0, 0, 102));
    QCOMPARE(night.color(QPalette::Inactive, QPalette::ToolTipBase), QColor(0, 0, 0, 102));
    QCOMPARE(night.color(QPalette::Disabled, QPalette::Window), QColor(68, 68, 68));
    QCOMPARE(night.color(QPalette::Disabled, QPalette::Shadow), QColor(0, 0, 0));
    // Roles the disabled overrides leave alone keep the value set for every group.
    QCOMPARE(night.color(QPalette::Disabled, QPalette::Button), QColor(64, 66, 68));
    QCOMPARE(night.color(QPalette::Active, QPalette::BrightText), QColor(255, 51, 51));
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
