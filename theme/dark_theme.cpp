/*
 * Gives a Qt application a dark or light look made of the Fusion style, a palette, a tooltip style
 * sheet and, on Windows, a matching native title bar. apply_time_theme drives it: should_use_dark
 * settles one flag, from the system's answer if there is one and from the hour otherwise, and that
 * flag selects the setters. The inputs come through replaceable function members, so the decision
 * can run without a registry, a child process or a real clock. A window must be registered before
 * the theme is applied for its title bar to follow.
 */
#include "theme/dark_theme.h"

#include "base/platform.h"

#include <QApplication>
#include <QProcess>
#include <QStyleFactory>
#include <QTime>

#if defined(Q_OS_WIN)
#include <dwmapi.h>
#include <windows.h>

// Asks the desktop window manager for a dark or light title bar; failures leave it as it is.
static void _set_windows_dark_titlebar(HWND hwnd, bool enabled) {
    const DWORD DWMWA_USE_IMMERSIVE_DARK_MODE_ATTR = 20;
    // The attribute is passed as a four-byte Windows BOOL, so the flag is widened first; a C++
    // bool would make sizeof value 1.
    const INT32 value = enabled ? 1 : 0;
    DwmSetWindowAttribute(hwnd, DWMWA_USE_IMMERSIVE_DARK_MODE_ATTR, &value, sizeof value);
}
#endif

namespace {

// A missing key, an unreadable value and a build for another platform all give nullopt, which
// should_use_dark treats as "ask the clock", not as light.
std::optional<bool> readWindowsSetting() {
#if defined(Q_OS_WIN)
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                      0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    const LONG rc =
        RegQueryValueExW(key, L"AppsUseLightTheme", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    // Closed before rc is examined, so the failure return below does not leak the handle.
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return std::nullopt;
    // Only a number 0 asks for dark; any other value, of any type, means light.
    return type == REG_DWORD && value == 0;
#else
    return std::nullopt;
#endif
}

std::optional<bool> readMacosSetting() {
    // "defaults read -g AppleInterfaceStyle" ends with 0 only when the dark style is set.
    QProcess defaults;
    defaults.start(QStringLiteral("defaults"),
                   {QStringLiteral("read"), QStringLiteral("-g"), QStringLiteral("AppleInterfaceStyle")});
    // False when the program cannot be launched, which gives no answer instead of light. The -1
    // here and below means no timeout, so the caller blocks until the command ends.
    if (!defaults.waitForStarted(-1))
        return std::nullopt;
    defaults.waitForFinished(-1);
    // Only a normal end with status 0 means dark; a crash counts as any other status.
    return defaults.exitStatus() == QProcess::NormalExit && defaults.exitCode() == 0;
}

} // namespace

// Only stores the callables; nothing is queried until a decision is asked for, so replacing them
// after construction still takes effect.
dark_theme::dark_theme()
    : platformName(platform::osName), currentHour([] { return QTime::currentTime().hour(); }),
      windowsQuery(readWindowsSetting), macosQuery(readMacosSetting) {}

void dark_theme::register_window(QWidget *window) {
    _window = window;
}

void dark_theme::apply_time_theme() {
    // The cast yields null both when no application object exists and when it is a plain
    // QCoreApplication; nothing is changed then, not even the title bar.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // Evaluated once and reused below, so the palette and the title bar cannot disagree if the
    // hour changes in between, and the system is queried a single time.
    const bool dark = should_use_dark();
    if (dark) {
        set_dark(app);
        nightCSS(app);
    } else {
        set_light(app);
        dayCSS(app);
    }
    _apply_native_titlebar(dark);
}

bool dark_theme::should_use_dark() const {
    // Tests whether an answer exists, not its value: a system set to light at 20:00 returns false
    // here and the clock is never consulted.
    if (const auto answer = is_system_dark_mode())
        return *answer;
    return is_dark_time();
}

std::optional<bool> dark_theme::is_system_dark_mode() const {
    // The platform is matched by name at run time, so a replaced platformName can reach either
    // branch on any build. Other names, such as Linux, give no answer.
    const QString name = platformName();
    if (name == QLatin1String("Windows"))
        return is_windows_dark_mode();
    if (name == QLatin1String("Darwin"))
        return is_macos_dark_mode();
    return std::nullopt;
}

std::optional<bool> dark_theme::is_windows_dark_mode() const {
    return windowsQuery();
}

std::optional<bool> dark_theme::is_macos_dark_mode() const {
    return macosQuery();
}

bool dark_theme::is_dark_time() const {
    const int hour = currentHour();
    // The night range wraps past midnight, hence "or": 17, 23 and 3 are dark, while 8 and 16 are
    // light.
    return hour >= 17 || hour < 8;
}

QPalette dark_theme::nightPalette() {
    QPalette p;
    const struct {
        QPalette::ColorRole role;
        QColor colour;
    } roles[] = {
        {QPalette::Window, QColor(46, 47, 48)},        {QPalette::WindowText, QColor(208, 208, 208)},
        {QPalette::Light, QColor(255, 255, 255)},      {QPalette::Midlight, QColor(227, 227, 227)},
        {QPalette::Dark, QColor(64, 66, 68)},          {QPalette::Mid, QColor(160, 160, 160)},
        {QPalette::Text, QColor(208, 208, 208)},       {QPalette::BrightText, QColor(255, 51, 51)},
        {QPalette::Button, QColor(64, 66, 68)},        {QPalette::ButtonText, QColor(208, 208, 208)},
        {QPalette::Base, QColor(46, 47, 48)},          {QPalette::Shadow, QColor(105, 105, 105)},
        {QPalette::Highlight, QColor(0, 0, 0, 102)},   {QPalette::HighlightedText, QColor(255, 255, 255)},
        {QPalette::Link, QColor(0, 122, 244)},         {QPalette::LinkVisited, QColor(165, 122, 255)},
        {QPalette::AlternateBase, QColor(53, 54, 55)}, {QPalette::NoRole, QColor(0, 0, 0)},
        {QPalette::ToolTipBase, QColor(0, 0, 0, 102)}, {QPalette::ToolTipText, QColor(208, 208, 208)},
    };
    // Without a group argument, setColor writes the active, inactive and disabled groups alike, so
    // the disabled overrides must follow this loop or be overwritten.
    for (const auto &r : roles)
        p.setColor(r.role, r.colour);
    p.setColor(QPalette::Disabled, QPalette::Window, QColor(68, 68, 68, 255));
    // Disabled text keeps its grey but covers more of the dark ground (alpha 160 of 255): at 96
    // it was barely readable, at about a third of the contrast that the day palette gives it.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(164, 166, 168, 160));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(164, 166, 168, 160));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(164, 166, 168, 160));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(68, 68, 68, 255));
    p.setColor(QPalette::Disabled, QPalette::Shadow, QColor(0, 0, 0, 255));
    return p;
}

QPalette dark_theme::dayPalette() {
    QPalette p;
    const struct {
        QPalette::ColorRole role;
        QColor colour;
    } roles[] = {
        {QPalette::Window, QColor(240, 240, 240)},
        {QPalette::WindowText, QColor(0, 0, 0)},
        {QPalette::Base, QColor(255, 255, 255)},
        {QPalette::AlternateBase, QColor(245, 245, 245)},
        {QPalette::ToolTipBase, QColor(255, 255, 220)},
        {QPalette::ToolTipText, QColor(0, 0, 0)},
        {QPalette::Text, QColor(0, 0, 0)},
        {QPalette::Button, QColor(240, 240, 240)},
        {QPalette::ButtonText, QColor(0, 0, 0)},
        {QPalette::BrightText, QColor(255, 0, 0)},
        {QPalette::Highlight, QColor(0, 120, 215)},
        {QPalette::HighlightedText, QColor(255, 255, 255)},
        {QPalette::Link, QColor(0, 102, 204)},
        {QPalette::LinkVisited, QColor(128, 0, 128)},
        {QPalette::Shadow, QColor(160, 160, 160)},
    };
    for (const auto &r : roles)
        p.setColor(r.role, r.colour);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(230, 230, 230));
    p.setColor(QPalette::Disabled, QPalette::Window, QColor(230, 230, 230));
    return p;
}

QString dark_theme::nightStyleSheet() {
    return QStringLiteral("QToolTip { color: #ffffff; background-color: #2a82da; border: 1px solid white; }");
}

QString dark_theme::dayStyleSheet() {
    return QStringLiteral("QToolTip { color: #000000; background-color: #f0f0f0; border: 1px solid #888; }");
}

void dark_theme::set_dark(QApplication *app) {
    // The style goes first because changing it can reset the application palette, which would undo
    // the next call. The application takes ownership of the style object.
    app->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app->setPalette(nightPalette());
}

void dark_theme::set_light(QApplication *app) {
    app->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app->setPalette(dayPalette());
}

void dark_theme::nightCSS(QApplication *app) {
    // Replaces the application's whole style sheet, so the day rules do not linger, but neither do
    // rules set elsewhere.
    app->setStyleSheet(nightStyleSheet());
}

void dark_theme::dayCSS(QApplication *app) {
    app->setStyleSheet(dayStyleSheet());
}

void dark_theme::_apply_native_titlebar(bool dark) {
    // _window is a QPointer, so this covers a window already destroyed as well as one never
    // registered.
    if (!_window)
        return;
#if defined(Q_OS_WIN)
    // winId creates the native window if the widget has none yet, so this also works before the
    // window is shown.
    _set_windows_dark_titlebar(reinterpret_cast<HWND>(_window->winId()), dark);
#else
    Q_UNUSED(dark)
#endif
}
