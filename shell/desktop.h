#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// The modal dialogs and the browser the window uses, behind one seam so that tests can answer
// them without a person. The defaults are Qt's own dialogs and the system's browser.
struct Desktop {
    // Save / open dialogs: the chosen path, or an empty text when cancelled.
    std::function<QString(QWidget *parent, const QString &caption, const QString &path)> saveFileName;
    std::function<QString(QWidget *parent, const QString &caption, const QString &path)> openFileName;
    std::function<QString(QWidget *parent, const QString &caption, const QString &folder)> existingFolder;
    // Message boxes with a single OK button; the text may be rich text.
    std::function<void(QWidget *parent, const QString &title, const QString &text)> information;
    std::function<void(QWidget *parent, const QString &title, const QString &text)> warning;
    // Opens an address in the default browser and returns at once.
    std::function<void(const QUrl &url)> openUrl;

    static Desktop system();
};

// The process's desktop; tests replace its members.
Desktop &desktop();
