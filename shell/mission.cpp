/*
 * Fills a dialog once, in the constructor, from fixed text and link constants; after that each
 * button only passes its address to desktop() to be opened.
 */
#include "shell/mission.h"

#include "shell/desktop.h"
#include "shell/links.h"
#include "ui_mission.h"

// Built without a parent, so no other widget deletes it; whoever creates the dialog must arrange
// for its end.
Mission::Mission() : QDialog(nullptr), m_ui(new Ui::DialogDroneBlocks) {
    m_ui->setupUi(this);
    m_ui->Titel->setText(
        QStringLiteral("<html><head/><body><p><span style=\" font-size:12pt;\">Mission Code</span></p>"
                       "<p>") +
        QLatin1String(links::makerDomain) + QStringLiteral(" full sphercic mission</p></body></html>"));
    connect(m_ui->commandLinkButton_mission, &QAbstractButton::clicked, this, &Mission::onMission);
    connect(m_ui->commandLinkButton_db, &QAbstractButton::clicked, this, &Mission::onDB);
    m_ui->textEdit->setPlainText(missionText());
}

// Only the Ui holder needs deleting here; the widgets setupUi made are the dialog's children and
// go with it.
Mission::~Mission() {
    delete m_ui;
}

QString Mission::missionText() {
    return QStringLiteral("DroneBlocks missions from ") + QLatin1String(links::makerDomain) +
           QStringLiteral("\n\nMavic 7 8 7 4 1\n\n") + QLatin1String(links::droneBlocksMission) +
           QLatin1Char('\n');
}

void Mission::onMission() {
    desktop().openUrl(QUrl(QString::fromLatin1(links::droneBlocksMission)));
}

void Mission::onDB() {
    desktop().openUrl(QUrl(QString::fromLatin1(links::droneBlocksAbout)));
}
