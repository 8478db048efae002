/*
 * Takes a place in through the constructor, lets the user edit it in widgets, and reads it back on
 * demand. The widgets are the only store: place() builds a fresh value from them at each call,
 * problem() judges that value, and accept() asks problem() before it lets the dialog close.
 */
#include "shell/missionplacedialog.h"

#include "base/numbertext.h"
#include "shell/desktop.h"
#include "ui_missionplace.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// A decimal number in the C locale or the user's own; NaN when the text is none.
double parsed(const QString &text) {
    // The C locale goes first, so "48.123" stays 48.123 even where the user's locale takes the
    // point for a thousands separator.
    bool ok = false;
    double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

MissionPlaceDialog::MissionPlaceDialog(const MissionPlace &place, QWidget *parent)
    : QDialog(parent), m_ui(new Ui::MissionPlaceDialog) {
    m_ui->setupUi(this);
    // Ranges come before values, because setValue clamps to the range in force when it is called.
    m_ui->doubleSpinBox_height->setRange(mission::minHeight, mission::maxHeight);
    m_ui->doubleSpinBox_facing->setRange(-mission::maxFacing, mission::maxFacing);
    m_ui->doubleSpinBox_settle->setRange(0, mission::maxSettle);
    // The files hold 7 decimals (about a centimetre); more would only be noise of the averaging.
    m_ui->lineEdit_latitude->setText(numtext::fixed(place.latitude, 7));
    m_ui->lineEdit_longitude->setText(numtext::fixed(place.longitude, 7));
    m_ui->doubleSpinBox_height->setValue(place.height);
    m_ui->doubleSpinBox_facing->setValue(place.facing);
    m_ui->doubleSpinBox_settle->setValue(place.settle);
    // Both stay hidden until setTarget() or offerGapsOnly() asks for them.
    m_ui->label_app->hide();
    m_ui->checkBox_gapsOnly->hide();
}

MissionPlaceDialog::~MissionPlaceDialog() {
    delete m_ui;
}

MissionPlace MissionPlaceDialog::place() const {
    MissionPlace place;
    place.latitude = parsed(m_ui->lineEdit_latitude->text());
    place.longitude = parsed(m_ui->lineEdit_longitude->text());
    place.height = m_ui->doubleSpinBox_height->value();
    place.facing = m_ui->doubleSpinBox_facing->value();
    place.settle = m_ui->doubleSpinBox_settle->value();
    return place;
}

void MissionPlaceDialog::setTarget(const QString &text) {
    m_ui->label_app->setText(text);
    m_ui->label_app->setVisible(!text.isEmpty());
}

void MissionPlaceDialog::offerGapsOnly(bool checked) {
    m_ui->checkBox_gapsOnly->setChecked(checked);
    m_ui->checkBox_gapsOnly->show();
}

bool MissionPlaceDialog::gapsOnly() const {
    // Tests isHidden(), not isVisible(): a child of a closed dialog is not visible, so the answer
    // would be lost once OK had closed it.
    return !m_ui->checkBox_gapsOnly->isHidden() && m_ui->checkBox_gapsOnly->isChecked();
}

QString MissionPlaceDialog::problem() const {
    const MissionPlace p = place();
    // NaN is caught here, while the typed text is still at hand to quote; the place itself holds
    // only numbers.
    if (std::isnan(p.latitude))
        return tr("The latitude \"%1\" is not a number").arg(m_ui->lineEdit_latitude->text());
    if (std::isnan(p.longitude))
        return tr("The longitude \"%1\" is not a number").arg(m_ui->lineEdit_longitude->text());
    return mission::placeProblem(p);
}

void MissionPlaceDialog::accept() {
    const QString why = problem();
    if (!why.isEmpty()) {
        // The reason may quote what the user typed, so it is escaped to keep it from being read as
        // markup. Returning without QDialog::accept() leaves the dialog open with its entries.
        desktop().warning(this, tr("Warning"),
                          tr("The mission cannot fly there: %1.").arg(why.toHtmlEscaped()));
        return;
    }
    QDialog::accept();
}
