#include "shell/mainwindow.h"

#include "app/appstate.h"
#include "app/platform.h"
#include "app/qtcompat.h"
#include "import/folderimport.h"
#include "optics/catalogue.h"
#include "optics/optics.h"
#include "plans/presets.h"
#include "plans/textfile.h"
#include "preview/panoloader.h"
#include "preview/previewpainter.h"
#include "preview/svgexport.h"
#include "shell/desktop.h"
#include "shell/helptext.h"
#include "shell/links.h"
#include "shell/mission.h"
#include "ui_mainwindow.h"
#include "coverage/gapoutline.h"
#include "coverage/plancoverage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QFileInfo>
#include <QMenuBar>
#include <QPainter>
#include <QProgressDialog>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

namespace {
const QString kGeneric = QStringLiteral("GENERIC");
} // namespace

MainWindow::MainWindow(AppState &state, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_ui(new Ui::MainWindow)
{
    buildLayout();
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString &message) {
        if (!showingStatusTip)
            statusMessage = message;
    });

    theme.register_window(this);
    theme.apply_time_theme();

    connectControls();

    grafik.setImage(QImage(QStringLiteral(":/pano.jpg")));

    fitToolBar();
    // Lay the window out now, so that the menu bar, toolbar and central area have their real
    // heights before anything below measures them.
    layout()->activate();
    fs = m_state.SYSTEM == QLatin1String("Windows") ? 0 : 4;
    yoffsetmenu = menuBarOffset();
    // A native menu bar leaves its height to the central area, and the text pane takes it.
    if (m_ui->menubar->isNativeMenuBar())
        m_ui->textEdit->resize(m_ui->textEdit->width(), m_ui->textEdit->height() + m_ui->menubar->height());
    // Whatever the fonts made of the bars, the pane ends inside the central area: below it the
    // status bar would hide the pane's last line and scroll bar.
    const int room = centralWidget()->height() - m_ui->textEdit->y();
    if (room > 0 && m_ui->textEdit->height() > room)
        m_ui->textEdit->resize(m_ui->textEdit->width(), room);

    statusBar()->showMessage(tr("Running orbisk on platform %1, %2 version %3 QT %4")
                                 .arg(m_state.SYSTEM, platform::runtimeName(), platform::runtimeVersionText(),
                                      platform::toolkitVersionText()));

    xoffset = m_ui->widget->x();
    yoffset = m_ui->widget->y() + yoffsetmenu + m_ui->toolBar->height();
    m_state.XOFFSET = xoffset;
    m_state.YOFFSET = yoffset;
    m_state.SCALE = m_ui->widget->width() / 360.0;
    m_state.SX = m_ui->widget->width();

    setWindowTitle(QStringLiteral("orbisk ") + QLatin1String(AppState::VERSION) + QLatin1Char(' ') + m_state.SYSTEM +
                   QLatin1Char(' ') + platform::hostName() + QLatin1Char(' ') + platform::pointerWidthText());

    pen = QPen(QColor(0, 0, 0), 1);
    brush = QBrush(QColor(141, 180, 226, 100));

    h = height();
    tw = m_ui->textEdit->width();
    th = m_ui->textEdit->height();

    setupCoverage();
    onHelp();
    m_ui->spinBoxCut->setValue(30);
    get();
    optimize();
    m_ui->label_ZO->setEnabled(false);
}

MainWindow::~MainWindow()
{
    delete mission;
    delete m_ui;
}

void MainWindow::buildLayout()
{
    m_ui->setupUi(this);
    // The camera and focal selectors list the catalogue, so their items come from it.
    for (const CameraRecord &cam : CAM())
        m_ui->comboBox_D->addItem(QIcon(cam.icon), cam.displayText);
    m_ui->comboBox_F->addItems(focalSelectorTexts());
    m_ui->comboBox_D->setCurrentIndex(0);
    m_ui->comboBox_P->setCurrentIndex(3);
    m_ui->comboBox_F->setCurrentIndex(0);
}

void MainWindow::connectControls()
{
    auto *ui = m_ui;
    connect(ui->actionVersion, &QAction::triggered, this, &MainWindow::onAbout);
    connect(ui->actionCreate_XML, &QAction::triggered, this, &MainWindow::create);
    connect(ui->actionCreate_XML_from_Exif, &QAction::triggered, this, &MainWindow::exif);
    connect(ui->actionSave_XML, &QAction::triggered, this, &MainWindow::save);
    connect(ui->actionSave_SVG, &QAction::triggered, this, &MainWindow::paintsvg);
    connect(ui->actionMission, &QAction::triggered, this, &MainWindow::onMission);
    connect(ui->actionSkarvel, &QAction::triggered, this, &MainWindow::onSkarvel);
    connect(ui->actionSave_JavaScript, &QAction::triggered, this, &MainWindow::saveJavaScript);
    connect(ui->actionOptimize, &QAction::triggered, this, &MainWindow::optimize);
    ui->actionSave_JavaScript->setEnabled(false);
    connect(ui->actionLoad_Pano, &QAction::triggered, this, &MainWindow::openPano);
    connect(ui->actionSave_CSV, &QAction::triggered, this, &MainWindow::saveCSV);
    connect(ui->actionReadme, &QAction::triggered, this, &MainWindow::onHelp);
    connect(ui->actionMavic, &QAction::triggered, this, &MainWindow::load_Mavic);
    connect(ui->actionMavic_Air, &QAction::triggered, this, &MainWindow::load_Mavic_Air);
    connect(ui->actionSpark, &QAction::triggered, this, &MainWindow::load_Spark);
    connect(ui->actionP4P, &QAction::triggered, this, &MainWindow::load_P4P);
    connect(ui->actionMavic_2_Pro, &QAction::triggered, this, &MainWindow::load_M2P);
    connect(ui->actionMavic_2_Zoom, &QAction::triggered, this, &MainWindow::load_M2Z);
    connect(ui->actionTolvane, &QAction::triggered, this, &MainWindow::TolvaneAPP);
    connect(ui->actionskarvel, &QAction::triggered, this, &MainWindow::skarvelAPP);
    connect(ui->actionLitchi, &QAction::triggered, this, &MainWindow::LitchiAPP);
    connect(ui->actionDroneBlocks, &QAction::triggered, this, &MainWindow::DroneBlocksAPP);
    connect(ui->actionEqui_2_Cube, &QAction::triggered, this, &MainWindow::Equi2Cube);
    connect(ui->actionCube_2_Equi, &QAction::triggered, this, &MainWindow::Cube2Equi);

    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(ui->comboBox_D, indexChanged, this, &MainWindow::kamerachange2);
    connect(ui->comboBox_P, indexChanged, this, &MainWindow::kamerachange);
    connect(ui->comboBox_F, indexChanged, this, &MainWindow::kamerachange);
    connect(ui->comboBox_Z, indexChanged, this, &MainWindow::kamerachange);
    connect(ui->horizontalSlider_H, &QSlider::valueChanged, this, &MainWindow::get);
    connect(ui->verticalSlider_V, &QSlider::valueChanged, this, &MainWindow::get);
    connect(ui->verticalSlider_MG, &QSlider::valueChanged, this, &MainWindow::maxgimbover);
    connect(ui->verticalSlider_ZO, &QSlider::valueChanged, this, &MainWindow::kamerachange);
    ui->verticalSlider_ZO->setEnabled(false);
    connect(ui->checkBox_nadir, qtcompat::checkStateChanged<QCheckBox>(), this, &MainWindow::get);
    connect(ui->checkBox_O, qtcompat::checkStateChanged<QCheckBox>(), this, &MainWindow::get);
    // The reading puts the Linear box back to the app's choice from inside the box's own click.
    // QCheckBox's state-change signal misses that reset (the box notes the state it last announced
    // only outside a click), so the next click would pass unannounced; toggled follows every change.
    connect(ui->checkBox_lin, &QCheckBox::toggled, this, &MainWindow::get);
    connect(ui->checkBox_dis, qtcompat::checkStateChanged<QCheckBox>(), this, &MainWindow::kamerachange2);
    connect(ui->checkBox_MavP, qtcompat::checkStateChanged<QCheckBox>(), this, &MainWindow::get);
    connect(ui->checkBox_AEB, qtcompat::checkStateChanged<QCheckBox>(), this, &MainWindow::get);
    connect(ui->pushButtonOpt, &QPushButton::clicked, this, &MainWindow::optimize);
    connect(ui->commandLinkButton, &QCommandLinkButton::clicked, this, &MainWindow::onSkarvel);
}

Controls MainWindow::controls() const
{
    Controls c;
    c.camera = m_ui->comboBox_D->currentIndex();
    c.app = m_ui->comboBox_P->currentIndex();
    c.focal = m_ui->comboBox_F->currentIndex();
    c.zenith = m_ui->comboBox_Z->currentIndex();
    c.h = m_ui->horizontalSlider_H->value();
    c.v = m_ui->verticalSlider_V->value();
    c.mg = m_ui->verticalSlider_MG->value();
    c.zoom = m_ui->verticalSlider_ZO->value();
    c.overlap = m_ui->spinBoxCut->value();
    c.nadir = m_ui->checkBox_nadir->isChecked();
    c.osmo = m_ui->checkBox_O->isChecked();
    c.linear = m_ui->checkBox_lin->isChecked();
    c.distortion = m_ui->checkBox_dis->isChecked();
    c.portrait = m_ui->checkBox_MavP->isChecked();
    c.aeb = m_ui->checkBox_AEB->isChecked();
    return c;
}

void MainWindow::get()
{
    // Setting the Linear box to a state it does not have yet runs this reader again, nested.
    const GetOutcome out = readControls(m_state, controls(), [this](bool on) { m_ui->checkBox_lin->setChecked(on); });
    m_ui->comboBox_F->setEnabled(out.focalEnabled);
    m_ui->checkBox_MavP->setEnabled(out.portraitEnabled);
    m_ui->verticalSlider_ZO->setEnabled(out.zoomEnabled);
    m_ui->label_ZO->setEnabled(out.zoomEnabled);
    if (!out.zoomLabel.isEmpty())
        m_ui->label_ZO->setText(out.zoomLabel);
    m_ui->label_H->setText(out.labelH);
    m_ui->label_V->setText(out.labelV);
    update();
    statusBar()->showMessage(getStatus(m_state));
}

void MainWindow::maxgimbover()
{
    ::maxgimbover(m_state, controls());
    m_ui->label_MG->setText(maxGimbalLabel(m_ui->verticalSlider_MG->value()));
}

void MainWindow::calc()
{
    ::calc(m_state, lensControls(controls()));
}

void MainWindow::optimize()
{
    const CountSuggestion counts = optimizeCounts(m_state, lensControls(controls()));
    // Each slider clamps the value and, when it really changes, runs its handler right here.
    m_ui->horizontalSlider_H->setValue(counts.aho);
    m_ui->verticalSlider_V->setValue(counts.ave);
    m_ui->verticalSlider_MG->setValue(counts.maxGimb);
    m_ui->label_H->setText(numtext::integer(m_ui->horizontalSlider_H->value()));
    m_ui->label_V->setText(numtext::integer(m_ui->verticalSlider_V->value()));
    m_ui->label_MG->setText(maxGimbalLabel(m_ui->verticalSlider_MG->value()));
    update();
    statusBar()->showMessage(optimizeStatus(m_state));
}

void MainWindow::kamerachange()
{
    if (m_state.GRID_DIRECTION == kGeneric)
        return;
    get();
    optimize();
    m_ui->verticalSlider_MG->setEnabled(true);
    create();
}

void MainWindow::kamerachange2()
{
    if (m_state.GRID_DIRECTION == kGeneric)
        return;
    m_state.pts = {QPointF(0, 0)};
    get();
    optimize();
}

void MainWindow::create()
{
    if (!cameraByCode(m_state.KAMERA))
        return;
    statusBar()->showMessage(QCoreApplication::translate("PlanControls", createStartStatus));
    m_ui->actionSave_JavaScript->setEnabled(false);
    const CreateOutcome out = createPlan(m_state, controls());
    m_ui->actionSave_JavaScript->setEnabled(out.saveJsEnabled);
    statusBar()->showMessage(QCoreApplication::translate("PlanControls", createdStatus));
    showXmlText();
    update();
    statusBar()->showMessage(createStatus(m_state));
}

void MainWindow::showXmlText()
{
    m_ui->textEdit->setFont(QFont(QStringLiteral("Courier New"), 10 + fs));
    m_ui->textEdit->setPlainText(m_state.XMLTEXT);
}

bool MainWindow::writeText(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (textfile::writeFile(path, bytes, &error)) {
        statusBar()->showMessage(tr("File %1saved").arg(path));
        return true;
    }
    // A failed save is never shown as saved; the old file, if any, is still intact.
    statusBar()->showMessage(tr("File %1 could not be saved: %2").arg(path, error));
    desktop().warning(this, tr("Warning"), tr("The file could not be saved.<p>%1</p>").arg(error.toHtmlEscaped()));
    return false;
}

void MainWindow::save()
{
    const QString start = !m_state.LASTFILE.isEmpty() && QFileInfo::exists(m_state.LASTFILE) ? m_state.LASTFILE
                                                                                             : QDir::currentPath();
    const QString name = m_state.XMLFILE.isEmpty() ? QString() : QFileInfo(m_state.XMLFILE).fileName();
    const QString path = desktop().saveFileName(this, tr("Save XML File"), start + QLatin1Char('/') + name);
    if (path.isEmpty())
        return;
    writeText(path, textfile::xmlFileBytes(m_ui->textEdit->toPlainText()));
    m_state.LASTFILE = start; // the start folder, not the one the user chose
}

void MainWindow::saveCSV()
{
    const QString path = desktop().saveFileName(this, tr("Save CSV File"), m_state.CSVFILE);
    if (path.isEmpty())
        return;
    writeText(path, textfile::plainFileBytes(m_state.CSVTEXT));
}

void MainWindow::saveJavaScript()
{
    const QString path =
        desktop().saveFileName(this, tr("Save DroneScript JavaScript File"), m_state.JAVFILE);
    if (path.isEmpty())
        return;
    writeText(path, textfile::plainFileBytes(m_state.JAVTEXT));
}

void MainWindow::onHelp()
{
    m_state.XMLTEXT = helpText();
    m_ui->textEdit->setFont(QFont(QStringLiteral("Arial"), 9 + fs));
    m_ui->textEdit->setPlainText(m_state.XMLTEXT);
}

void MainWindow::onAbout()
{
    const QString version = QLatin1String(AppState::VERSION);
    const QString text = tr("<p><b>orbisk</b> %1</p><p>Plans spherical drone panoramas and writes them for PTGui, "
                            "Autopano Giga and Hugin.</p><p>Qt %2, running on %3 %4</p>")
                             .arg(version, platform::toolkitVersionText(), platform::runtimeName(),
                                  platform::runtimeVersionText());
    desktop().information(this, tr("Orbisk Pro Version, dark theme %1").arg(version), text);
}

void MainWindow::onMission()
{
    // Only one mission-code dialog at a time: the one opened before is closed and released.
    delete mission;
    mission = new Mission;
    mission->show();
}

void MainWindow::onSkarvel()
{
    desktop().openUrl(QUrl(QString::fromLatin1(links::programPage)));
}

void MainWindow::skarvelAPP()
{
    desktop().openUrl(QUrl(QString::fromLatin1(links::skarvelApp)));
}

void MainWindow::TolvaneAPP()
{
    desktop().openUrl(QUrl(QString::fromLatin1(links::tolvaneApp)));
}

void MainWindow::DroneBlocksAPP()
{
    desktop().openUrl(QUrl(QString::fromLatin1(links::droneBlocksApp)));
}

void MainWindow::LitchiAPP()
{
    desktop().openUrl(QUrl(QString::fromLatin1(links::litchiApp)));
}

void MainWindow::Equi2Cube()
{
    desktop().information(this, tr("Coming soon "), tr("Equirectangular to Cube panorama tool, coming soon..."));
}

void MainWindow::Cube2Equi()
{
    desktop().information(this, tr("Coming soon "), tr("Cube to Equirectangular panorama tool, coming soon..."));
}

void MainWindow::exif()
{
    const QString folder = desktop().existingFolder(this, QCoreApplication::translate("FolderImport", importtext::chooserTitle),
                                                    chooserStartFolder(m_state));
    if (!acceptChosenFolder(folder))
        return;

    // A folder from the card can hold thousands of images: after half a second the user sees
    // how far the reading is and may stop it, keeping the images read so far.
    QProgressDialog progress(tr("Reading the images of %1").arg(QDir::toNativeSeparators(folder)), tr("Cancel"), 0, 0,
                             this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(importProgressDelay);
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    ImportHooks hooks;
    hooks.progress = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    };
    hooks.selectCamera = [this](int row) { m_ui->comboBox_D->setCurrentIndex(row); };
    hooks.warnNotSynchronized = [this, &progress] {
        progress.close();
        desktop().warning(this, QCoreApplication::translate("FolderImport", importtext::warningTitle),
                          QCoreApplication::translate("FolderImport", importtext::notSynchronized));
    };
    hooks.setMaxGimbal = [this](int value) { m_ui->verticalSlider_MG->setValue(value); };

    const ImportResult result = importFolder(m_state, folder, lensControls(controls()), xoffset, yoffset, hooks);
    progress.close();

    m_ui->textEdit->setFont(QFont(result.fontFamily, result.fontSize + fs));
    m_ui->textEdit->setPlainText(m_state.XMLTEXT);
    statusBar()->showMessage(result.status);
    update();
}

void MainWindow::openPano()
{
    const QString path = desktop().openFileName(this, tr("Open Pano picture 2:1"), QStringLiteral("*.jpg"));
    if (path.isEmpty())
        return;
    const PanoLoadResult result = loadPano(path);
    if (!result.accepted()) {
        desktop().warning(this, result.title, result.text);
        return;
    }
    grafik.setImage(result.image);
    update();
}

void MainWindow::paintsvg()
{
    const QString path = desktop().saveFileName(this, tr("Save SVG File"), m_state.SVGFILE);
    if (path.isEmpty())
        return;
    QString error;
    if (!writePreviewSvg(path, m_state, grafik.image(), xoffset, yoffset, &error, m_ui->widget->size(),
                         actionShow_coverage_gaps->isChecked()))
        statusBar()->showMessage(tr("SVG file %1 could not be saved: %2").arg(path, error));
}

void MainWindow::loadPreset(const QString &code)
{
    const presets::Preset *preset = presets::byCode(code);
    if (!preset)
        return;
    presets::selectCamera(m_state, *preset);
    // A real change of camera runs kamerachange2 here, nested.
    m_ui->comboBox_D->setCurrentIndex(cameraIndex(m_state.KAMERA));
    calc();
    m_ui->verticalSlider_MG->setValue(preset->maxGimbal);
    m_ui->verticalSlider_MG->setEnabled(false);
    m_ui->label_MG->setText(maxGimbalLabel(m_ui->verticalSlider_MG->value()));
    presets::makePlan(m_state, *preset, xoffset, yoffset);
    showXmlText();
    if (preset->disablesZoom) {
        m_ui->verticalSlider_ZO->setEnabled(false);
        m_ui->label_ZO->setEnabled(false);
    }
    statusBar()->showMessage(QCoreApplication::translate("Presets", presets::statusText));
    update();
}

void MainWindow::load_Mavic()
{
    loadPreset(QStringLiteral("MAV"));
}

void MainWindow::load_Mavic_Air()
{
    loadPreset(QStringLiteral("AIR"));
}

void MainWindow::load_M2P()
{
    loadPreset(QStringLiteral("HAS"));
}

void MainWindow::load_M2Z()
{
    loadPreset(QStringLiteral("ZOO"));
}

void MainWindow::load_Spark()
{
    loadPreset(QStringLiteral("SPA"));
}

void MainWindow::load_P4P()
{
    loadPreset(QStringLiteral("X4S"));
}

void MainWindow::fitToolBar()
{
    // The toolbar's nine entries, text under icon, were laid out for the Windows font. A larger
    // desktop font makes them wider than the window, and the last ones slip behind the overflow
    // button. Their text gets smaller until they all fit (no smaller than 7 points); only when
    // that is not enough does the window grow to the toolbar's width.
    QToolBar *bar = m_ui->toolBar;
    const QList<QAction *> entries = bar->actions();
    QFont font = bar->widgetForAction(entries.first())->font();
    const qreal smallest = 7;
    while (bar->sizeHint().width() > width() && font.pointSizeF() - 0.5 >= smallest) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        // Set on each button: with the application's style sheet the buttons do not take their
        // font from the toolbar.
        for (QAction *a : entries)
            bar->widgetForAction(a)->setFont(font);
        bar->layout()->invalidate(); // the hint is cached until the next layout pass otherwise
    }
    if (bar->sizeHint().width() > width())
        resize(bar->sizeHint().width(), height());
}

int MainWindow::menuBarOffset() const
{
    // The menu bar itself knows whether it sits in the window (Windows, most Linux desktops) or
    // in the system's own bar (macOS, a global menu), which the platform's name does not tell.
    return m_ui->menubar->isNativeMenuBar() ? 0 : m_ui->menubar->height();
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        showingStatusTip = true;
        statusBar()->showMessage(tip.isEmpty() ? statusMessage : tip);
        showingStatusTip = false;
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    // The toolbar's height can change after construction (style, font), so the preview's top
    // edge is taken afresh on every paint.
    yoffsetmenu = menuBarOffset();
    yoffset = m_ui->widget->y() + yoffsetmenu + m_ui->toolBar->height();
    PreviewContext ctx;
    ctx.xoffset = xoffset;
    ctx.yoffset = yoffset;
    ctx.area = m_ui->widget->size();
    ctx.fs = fs;
    ctx.pen = pen;
    ctx.brush = brush;
    ctx.background = &grafik;
    refreshCoverage();
    if (actionShow_coverage_gaps->isChecked())
        ctx.gaps = &coverageGaps;
    QPainter painter(this);
    paintPreview(painter, m_state, ctx);
    if (const auto size = grownTextPaneSize(height(), h, tw, th))
        m_ui->textEdit->resize(*size);
}

namespace {

QString percentText(double v) {
    return QString::number(v, 'f', 1);
}

QString signedDegrees(double v) {
    return (v > 0 ? QStringLiteral("+") : QString()) + QString::number(v, 'f', 0);
}

} // namespace

void MainWindow::setupCoverage()
{
    coverageField = new QLabel(this);
    coverageField->setObjectName(QStringLiteral("label_coverage"));
    statusBar()->addPermanentWidget(coverageField);

    QMenu *view = menuBar()->addMenu(tr("View"));
    view->setObjectName(QStringLiteral("menuView"));
    actionShow_coverage_gaps = view->addAction(tr("Show coverage gaps"));
    actionShow_coverage_gaps->setObjectName(QStringLiteral("actionShow_coverage_gaps"));
    actionShow_coverage_gaps->setStatusTip(tr("Mark the parts of the sphere that no picture covers"));
    actionShow_coverage_gaps->setCheckable(true);
    // On at every start: the program keeps no settings between runs.
    actionShow_coverage_gaps->setChecked(true);
    connect(actionShow_coverage_gaps, &QAction::toggled, this, &MainWindow::showCoverageGaps);
    actionClose_coverage_gaps = view->addAction(tr("Close coverage gaps"));
    actionClose_coverage_gaps->setObjectName(QStringLiteral("actionClose_coverage_gaps"));
    actionClose_coverage_gaps->setStatusTip(tr("Add pictures that close the coverage gaps"));
    connect(actionClose_coverage_gaps, &QAction::triggered, this, &MainWindow::closeCoverageGaps);
}

void MainWindow::refreshCoverage()
{
    // Plans are made in many handlers (create, presets, import, the extra pictures); the check
    // follows whatever plan and lens the preview is about to show.
    const QString key = m_state.XMLTEXT + QLatin1Char('|') + QString::number(m_state.FOH) + QLatin1Char('|') +
                        QString::number(m_state.FOV) + QLatin1Char('|') + QString::number(m_state.pts.size());
    if (key == checkedPlan)
        return;
    checkedPlan = key;
    coverageGaps = QPainterPath();
    QString why;
    const auto report = coverage::checkPlan(m_state, {}, &why);
    actionClose_coverage_gaps->setEnabled(report && !report->complete());
    if (!report) {
        coverageField->setText(QString());
        coverageField->setToolTip(tr("Coverage not checked: %1").arg(why));
        return;
    }
    coverageGaps = coverage::gapOutline(*report, m_ui->widget->size());
    QStringList tip;
    if (report->complete()) {
        coverageField->setText(tr("Coverage 100 % of the planned area"));
    } else {
        const int n = report->gaps.size();
        coverageField->setText(tr("Coverage %1 % - %2 gap%3, largest %4 deg")
                                   .arg(percentText(report->coveredPercent))
                                   .arg(n)
                                   .arg(n == 1 ? QString() : QStringLiteral("s"))
                                   .arg(percentText(report->largestGap()->radiusDeg)));
    }
    tip << tr("%1 % of the sphere covered").arg(percentText(report->coveredPercent));
    for (const coverage::Region &g : report->gaps)
        tip << tr("Gap at yaw %1, pitch %2: radius %3 deg, %4 % of the sphere")
                   .arg(signedDegrees(g.yaw), signedDegrees(g.pitch), percentText(g.radiusDeg),
                        QString::number(g.areaPercent, 'f', 2));
    for (const coverage::Region &c : report->chosenCaps)
        tip << tr("Open %1 cap (no %1 picture): %2 % of the sphere")
                   .arg(c.pole == coverage::Pole::Zenith ? tr("zenith") : tr("nadir"),
                        percentText(c.areaPercent));
    for (const coverage::RowOverlap &r : report->rows) {
        const auto o = r.overlapPercent();
        tip << tr("Row %1: %2 picture%3, overlap %4 (asked %5 %)")
                   .arg(signedDegrees(r.pitch))
                   .arg(r.pictures)
                   .arg(r.pictures == 1 ? QString() : QStringLiteral("s"))
                   .arg(o ? percentText(*o) + QStringLiteral(" %") : QStringLiteral("-"))
                   .arg(percentText(report->askedOverlapPercent));
    }
    coverageField->setToolTip(tip.join(QLatin1Char('\n')));
}

void MainWindow::closeCoverageGaps()
{
    const int added = coverage::closeGaps(m_state);
    if (added > 0) {
        m_ui->textEdit->setPlainText(m_state.XMLTEXT);
        refreshCoverage();
    }
    statusBar()->showMessage(tr("Close coverage gaps: %1 picture%2 added")
                                 .arg(added)
                                 .arg(added == 1 ? QString() : QStringLiteral("s")));
    update();
}

void MainWindow::showCoverageGaps(bool)
{
    update();
}
