#pragma once

#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QApplication;

// Day or night appearance, chosen once at start: the system's setting where it can be read
// (Windows registry, macOS `defaults`), otherwise the clock (night from 17:00 to 07:59).
class dark_theme {
  public:
    void register_window(QWidget *window);
    void apply_time_theme();
    bool should_use_dark() const;

    // A system answer: dark (true), light (false) or none.
    std::optional<bool> is_system_dark_mode() const;
    std::optional<bool> is_windows_dark_mode() const;
    std::optional<bool> is_macos_dark_mode() const;
    bool is_dark_time() const;

    static void set_dark(QApplication *app);
    static void set_light(QApplication *app);
    static void nightCSS(QApplication *app);
    static void dayCSS(QApplication *app);

    static QPalette nightPalette();
    static QPalette dayPalette();
    static QString nightStyleSheet();
    static QString dayStyleSheet();

    void _apply_native_titlebar(bool dark);

    // Where the platform name, the hour and the system queries come from; tests replace them.
    std::function<QString()> platformName;
    std::function<int()> currentHour;
    std::function<std::optional<bool>()> windowsQuery;
    std::function<std::optional<bool>()> macosQuery;

    dark_theme();

  private:
    QPointer<QWidget> _window;
};
