/*
 * Binds each member of Desktop to a Qt dialog or the system's browser, and keeps the one instance
 * that the window's handlers call through.
 */
#include "shell/desktop.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

Desktop Desktop::system() {
    Desktop d;
    d.saveFileName = [](QWidget *parent, const QString &caption, const QString &path) {
        return QFileDialog::getSaveFileName(parent, caption, path);
    };
    d.openFileName = [](QWidget *parent, const QString &caption, const QString &path) {
        return QFileDialog::getOpenFileName(parent, caption, path);
    };
    d.existingFolder = [](QWidget *parent, const QString &caption, const QString &folder) {
        return QFileDialog::getExistingDirectory(parent, caption, folder);
    };
    d.information = [](QWidget *parent, const QString &title, const QString &text) {
        QMessageBox::information(parent, title, text);
    };
    d.warning = [](QWidget *parent, const QString &title, const QString &text) {
        QMessageBox::warning(parent, title, text);
    };
    d.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    // Each call builds a fresh set, so assigning the result to desktop() restores the defaults.
    return d;
}

Desktop &desktop() {
    // Built on the first call and returned by reference, so a replaced member takes effect for
    // later callers.
    static Desktop d = Desktop::system();
    return d;
}
