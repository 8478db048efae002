#include "shell/mainwindow.h"

#include "base/platform.h"
#include "base/textfile.h"
#include "coverage/gapoutline.h"
#include "coverage/plancoverage.h"
#include "import/folderimport.h"
#include "model/appstate.h"
#include "optics/catalogue.h"
#include "optics/optics.h"
#include "plans/presets.h"
#include "render/panoloader.h"
#include "render/previewpainter.h"
#include "render/svgexport.h"
#include "shell/afterfirstframe.h"
#include "shell/carddialog.h"
#include "shell/coveragestatusfield.h"
#include "shell/desktop.h"
#include "shell/firstpaintreport.h"
#include "shell/helptext.h"
#include "shell/links.h"
#include "shell/mission.h"
#include "shell/missionplacedialog.h"
#include "shell/previewwidget.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QProgressDialog>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

MainWindow::MainWindow(AppState &state, QWidget *parent) : MainWindow(state, defaultBackground(), parent) {}

MainWindow::MainWindow(AppState &state, std::shared_future<QImage> background, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_ui(new Ui::MainWindow) {
    buildLayout();
    // The title bar's picture is 480 pixels square: it is decoded and handed to the window system
    // once the first frame is painted.
    const QIcon titleIcon = windowIcon();
    setWindowIcon(QIcon());
    afterFirstFrame(this, [this, titleIcon] { setWindowIcon(titleIcon); });
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString &message) {
        if (!showingStatusTip)
            statusMessage = message;
    });

    theme.register_window(this);
    theme.apply_time_theme();
    keepTextsWhole(m_ui->centralwidget); // measured in the style the theme chose

    grafik.setPending(std::move(background));

    fitToolBar();
    fs = m_state.SYSTEM == QLatin1String("Windows") ? 0 : 4;

    statusBar()->showMessage(tr("Running orbisk on platform %1, %2 version %3 QT %4")
                                 .arg(m_state.SYSTEM, platform::runtimeName(), platform::runtimeVersionText(),
                                      platform::toolkitVersionText()));

    // The form places the preview; the window hands it what it draws.
    m_preview = m_ui->widget;
    m_preview->setState(&m_state);
    m_preview->setBackground(&grafik);
    m_preview->setFontStep(fs);

    setWindowTitle(QStringLiteral("orbisk ") + QLatin1String(AppState::VERSION) + QLatin1Char(' ') +
                   m_state.SYSTEM + QLatin1Char(' ') + platform::hostName() + QLatin1Char(' ') +
                   platform::pointerWidthText());

    setupCoverage();
    // The session starts as the window does: overlap 30, a reading and an optimize.
    m_session = new PlanSession(m_state, this);
    connect(m_session, &PlanSession::controlsChanged, this, &MainWindow::showControls);
    connect(m_session, &PlanSession::statusChanged, this,
            [this](const QString &text) { statusBar()->showMessage(text); });
    connect(m_session, &PlanSession::textChanged, this, &MainWindow::showText);
    connect(m_session, &PlanSession::previewChanged, this, QOverload<>::of(&QWidget::update));
    connect(m_session, &PlanSession::coverageChanged, this, &MainWindow::showCoverage);
    showControls(m_session->view());
    statusBar()->showMessage(m_session->status());
    connectControls();
    onHelp();
    FirstPaintReport::installIfAsked(this);
}

std::shared_future<QImage> MainWindow::defaultBackground(std::launch policy) {
    return std::async(policy, [] { return QImage(QStringLiteral(":/pano.jpg")); }).share();
}

MainWindow::~MainWindow() {
    delete mission;
    delete m_ui;
}

void MainWindow::buildLayout() {
    {
        // A command link button looks its arrow up in the desktop's icon theme as it is made, a
        // walk through the theme's folders that costs a tenth of the window's start-up; the XML
        // button replaces that arrow with its own picture at once, so the theme is out of reach
        // while the form is built (an empty list would bring back the default folders).
        const QStringList themePaths = QIcon::themeSearchPaths();
        QIcon::setThemeSearchPaths({QStringLiteral(":/no-icon-theme")});
        m_ui->setupUi(this);
        QIcon::setThemeSearchPaths(themePaths);
    }
    // The camera and focal selectors list the catalogue, so their items come from it.
    // Several cameras share a picture: each is decoded once (a QIcon decodes its file as it is made).
    QHash<QString, QIcon> icons;
    for (const CameraRecord &cam : CAM()) {
        auto icon = icons.find(cam.icon);
        if (icon == icons.end())
            icon = icons.insert(cam.icon, QIcon(cam.icon));
        m_ui->comboBox_D->addItem(*icon, cam.displayText);
    }
    m_ui->comboBox_F->addItems(focalSelectorTexts());
    m_ui->comboBox_D->setCurrentIndex(0);
    m_ui->comboBox_P->setCurrentIndex(3);
    m_ui->comboBox_F->setCurrentIndex(0);
}

void MainWindow::keepTextsWhole(QWidget *area) {
    // The form gives some controls a minimum size: their size at the usual desktop font, which
    // keeps the window's look. A minimum also lets the layout squeeze a control down to it, so
    // with a larger font it becomes at least what the control needs for its text. Fixed-size
    // controls (the preview, the web button) keep their size.
    for (QWidget *w : area->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QSize least = w->minimumSize();
        const QSize hint = w->sizeHint();
        if (least.isNull() || least == w->maximumSize() || !hint.isValid())
            continue;
        w->setMinimumSize(least.expandedTo(hint).boundedTo(w->maximumSize()));
    }
}

void MainWindow::connectControls() {
    auto *ui = m_ui;
    PlanSession *session = m_session;
    connect(ui->actionVersion, &QAction::triggered, this, &MainWindow::onAbout);
    connect(ui->actionCreate_XML, &QAction::triggered, session, &PlanSession::create);
    connect(ui->actionCreate_XML_from_Exif, &QAction::triggered, this, &MainWindow::exif);
    connect(ui->actionImport_card, &QAction::triggered, this, &MainWindow::importCard);
    connect(ui->actionSave_XML, &QAction::triggered, this, &MainWindow::save);
    connect(ui->actionSave_SVG, &QAction::triggered, this, &MainWindow::paintsvg);
    connect(ui->actionMission, &QAction::triggered, this, &MainWindow::onMission);
    connect(ui->actionSkarvel, &QAction::triggered, this, &MainWindow::onSkarvel);
    connect(ui->actionSave_JavaScript, &QAction::triggered, this, &MainWindow::saveJavaScript);
    connect(ui->actionOptimize, &QAction::triggered, session, &PlanSession::optimize);
    connect(ui->actionLoad_Pano, &QAction::triggered, this, &MainWindow::openPano);
    connect(ui->actionSave_CSV, &QAction::triggered, this, &MainWindow::saveCSV);
    connect(ui->actionSave_Litchi, &QAction::triggered, this, &MainWindow::saveLitchi);
    connect(ui->actionSave_DJI, &QAction::triggered, this, &MainWindow::saveDJI);
    connect(ui->actionReadme, &QAction::triggered, this, &MainWindow::onHelp);
    const std::pair<QAction *, const char *> presetActions[] = {
        {ui->actionMavic, "MAV"}, {ui->actionMavic_Air, "AIR"},   {ui->actionSpark, "SPA"},
        {ui->actionP4P, "X4S"},   {ui->actionMavic_2_Pro, "HAS"}, {ui->actionMavic_2_Zoom, "ZOO"},
    };
    for (const auto &[action, code] : presetActions) {
        const QString camera = QLatin1String(code);
        connect(action, &QAction::triggered, session, [session, camera] { session->loadPreset(camera); });
    }
    connect(ui->actionTolvane, &QAction::triggered, this, &MainWindow::TolvaneAPP);
    connect(ui->actionskarvel, &QAction::triggered, this, &MainWindow::skarvelAPP);
    connect(ui->actionLitchi, &QAction::triggered, this, &MainWindow::LitchiAPP);
    connect(ui->actionDroneBlocks, &QAction::triggered, this, &MainWindow::DroneBlocksAPP);
    connect(ui->actionEqui_2_Cube, &QAction::triggered, this, &MainWindow::Equi2Cube);
    connect(ui->actionCube_2_Equi, &QAction::triggered, this, &MainWindow::Cube2Equi);

    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(ui->comboBox_D, indexChanged, session, &PlanSession::setCamera);
    connect(ui->comboBox_P, indexChanged, session, &PlanSession::setApp);
    connect(ui->comboBox_F, indexChanged, session, &PlanSession::setFocal);
    connect(ui->comboBox_Z, indexChanged, session, &PlanSession::setZenith);
    connect(ui->horizontalSlider_H, &QSlider::valueChanged, session, &PlanSession::setColumns);
    connect(ui->verticalSlider_V, &QSlider::valueChanged, session, &PlanSession::setRows);
    connect(ui->verticalSlider_MG, &QSlider::valueChanged, session, &PlanSession::setMaxGimbal);
    connect(ui->verticalSlider_ZO, &QSlider::valueChanged, session, &PlanSession::setZoom);
    connect(ui->spinBoxCut, QOverload<int>::of(&QSpinBox::valueChanged), session, &PlanSession::setOverlap);
    // toggled, not stateChanged: QCheckBox announces stateChanged only for states it has not
    // announced before, and the session puts the Linear box back while its click is running.
    connect(ui->checkBox_nadir, &QCheckBox::toggled, session, &PlanSession::setNadir);
    connect(ui->checkBox_O, &QCheckBox::toggled, session, &PlanSession::setOsmo);
    connect(ui->checkBox_lin, &QCheckBox::toggled, session, &PlanSession::setLinear);
    connect(ui->checkBox_dis, &QCheckBox::toggled, session, &PlanSession::setDistortion);
    connect(ui->checkBox_MavP, &QCheckBox::toggled, session, &PlanSession::setPortrait);
    connect(ui->checkBox_AEB, &QCheckBox::toggled, session, &PlanSession::setAeb);
    connect(ui->pushButtonOpt, &QPushButton::clicked, session, &PlanSession::optimize);
    connect(ui->commandLinkButton, &QCommandLinkButton::clicked, this, &MainWindow::onSkarvel);
}

void MainWindow::showControls(const ControlView &view) {
    auto *ui = m_ui;
    const Controls &c = view.values;
    const QSignalBlocker blockers[] = {
        QSignalBlocker(ui->comboBox_D),         QSignalBlocker(ui->comboBox_P),
        QSignalBlocker(ui->comboBox_F),         QSignalBlocker(ui->comboBox_Z),
        QSignalBlocker(ui->horizontalSlider_H), QSignalBlocker(ui->verticalSlider_V),
        QSignalBlocker(ui->verticalSlider_MG),  QSignalBlocker(ui->verticalSlider_ZO),
        QSignalBlocker(ui->spinBoxCut),         QSignalBlocker(ui->checkBox_nadir),
        QSignalBlocker(ui->checkBox_O),         QSignalBlocker(ui->checkBox_lin),
        QSignalBlocker(ui->checkBox_dis),       QSignalBlocker(ui->checkBox_MavP),
        QSignalBlocker(ui->checkBox_AEB),
    };
    ui->comboBox_D->setCurrentIndex(c.camera);
    ui->comboBox_P->setCurrentIndex(c.app);
    ui->comboBox_F->setCurrentIndex(c.focal);
    ui->comboBox_Z->setCurrentIndex(c.zenith);
    ui->horizontalSlider_H->setValue(c.h);
    ui->verticalSlider_V->setValue(c.v);
    ui->verticalSlider_MG->setValue(c.mg);
    ui->verticalSlider_ZO->setValue(c.zoom);
    ui->spinBoxCut->setValue(c.overlap);
    ui->checkBox_nadir->setChecked(c.nadir);
    ui->checkBox_O->setChecked(c.osmo);
    ui->checkBox_lin->setChecked(c.linear);
    ui->checkBox_dis->setChecked(c.distortion);
    ui->checkBox_MavP->setChecked(c.portrait);
    ui->checkBox_AEB->setChecked(c.aeb);

    ui->label_H->setText(view.labelH);
    ui->label_V->setText(view.labelV);
    ui->label_MG->setText(view.labelMG);
    ui->label_ZO->setText(view.labelZO);
    ui->comboBox_F->setEnabled(view.focalEnabled);
    ui->checkBox_MavP->setEnabled(view.portraitEnabled);
    ui->verticalSlider_ZO->setEnabled(view.zoomEnabled);
    ui->label_ZO->setEnabled(view.zoomLabelEnabled);
    ui->verticalSlider_MG->setEnabled(view.maxGimbalEnabled);
    ui->actionSave_JavaScript->setEnabled(view.saveJsEnabled);
    ui->actionSave_Litchi->setEnabled(view.missionsEnabled);
    ui->actionSave_DJI->setEnabled(view.missionsEnabled);
}

void MainWindow::showText(const QString &text, PaneText kind) {
    // Plans in a fixed-width font; the help and messages in the body font.
    if (kind == PaneText::Plan)
        m_ui->textEdit->setFont(QFont(QStringLiteral("Courier New"), 10 + fs));
    else
        m_ui->textEdit->setFont(QFont(QStringLiteral("Arial"), 9 + fs));
    m_ui->textEdit->setPlainText(text);
}

bool MainWindow::writeText(const QString &path, const QByteArray &bytes) {
    QString error;
    if (textfile::writeFile(path, bytes, &error)) {
        statusBar()->showMessage(tr("File %1saved").arg(path));
        return true;
    }
    // A failed save is never shown as saved; the old file, if any, is still intact.
    statusBar()->showMessage(tr("File %1 could not be saved: %2").arg(path, error));
    desktop().warning(this, tr("Warning"),
                      tr("The file could not be saved.<p>%1</p>").arg(error.toHtmlEscaped()));
    return false;
}

void MainWindow::save() {
    const QString start = m_session->xmlSaveFolder();
    const QString name = m_state.files.xml.isEmpty() ? QString() : QFileInfo(m_state.files.xml).fileName();
    const QString path = desktop().saveFileName(this, tr("Save XML File"), start + QLatin1Char('/') + name);
    if (path.isEmpty())
        return;
    writeText(path, textfile::xmlFileBytes(m_ui->textEdit->toPlainText()));
    m_session->xmlSaveChosen(start);
}

void MainWindow::saveCSV() {
    const QString path = desktop().saveFileName(this, tr("Save CSV File"), m_state.files.csv);
    if (path.isEmpty())
        return;
    writeText(path, textfile::plainFileBytes(m_session->csvText()));
}

void MainWindow::saveJavaScript() {
    const QString path =
        desktop().saveFileName(this, tr("Save DroneScript JavaScript File"), m_state.files.script);
    if (path.isEmpty())
        return;
    writeText(path, textfile::plainFileBytes(m_session->scriptText()));
}

void MainWindow::saveLitchi() {
    saveMission(MissionKind::Litchi);
}

void MainWindow::saveDJI() {
    saveMission(MissionKind::Dji);
}

namespace {

// Which DJI app the KMZ is written for, as the place dialog says it.
QString djiTarget(const mission::Aircraft *aircraft) {
    if (!aircraft)
        return MainWindow::tr("For DJI's apps: the plan's camera has no aircraft values");
    return aircraft->app == mission::DjiApp::Pilot2
               ? MainWindow::tr("For DJI Pilot 2 on the %1: a KMZ to import in Pilot 2").arg(aircraft->name)
               : MainWindow::tr(
                     "For DJI Fly on the %1: a KMZ to copy over a waypoint mission of DJI Fly's own")
                     .arg(aircraft->name);
}

} // namespace

void MainWindow::saveMission(MissionKind kind, bool reshoot) {
    const bool litchi = kind == MissionKind::Litchi;
    MissionPlaceDialog placeDialog(m_session->missionPlace(), this);
    placeDialog.setWindowTitle(litchi ? tr("Litchi mission") : tr("DJI waypoint mission"));
    placeDialog.setTarget(litchi ? tr("For Litchi: a CSV to import in Litchi's mission hub")
                                 : djiTarget(m_session->djiAircraft()));
    if (m_session->hasGapPictures())
        placeDialog.offerGapsOnly(reshoot || m_session->gapsOnlyByDefault());
    if (placeDialog.exec() != QDialog::Accepted)
        return;
    const MissionPlace place = placeDialog.place();
    const bool gapsOnly = placeDialog.gapsOnly();
    // Made before the save dialog: a plan that cannot fly asks for no file name.
    const MissionResult mission = litchi ? m_session->litchiMissionOf(place, gapsOnly)
                                         : m_session->djiMissionOf(place, std::nullopt, gapsOnly);
    if (!mission.error.isEmpty()) {
        const QString text = tr("No mission saved: %1").arg(mission.error);
        statusBar()->showMessage(text);
        desktop().warning(this, tr("Warning"), text.toHtmlEscaped());
        return;
    }
    // Beside the XML's default file: name-litchi.csv, name.kmz; a reshoot says so in its name.
    const QString xml =
        m_state.files.xml.isEmpty() ? m_state.mydocs + QStringLiteral("/orbisk.xml") : m_state.files.xml;
    const QFileInfo info(xml);
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName() +
                         (gapsOnly ? QStringLiteral("-gaps") : QString());
    const QString path =
        desktop().saveFileName(this, litchi ? tr("Save Litchi Mission") : tr("Save DJI Waypoint Mission"),
                               base + (litchi ? QStringLiteral("-litchi.csv") : QStringLiteral(".kmz")));
    if (path.isEmpty())
        return;
    if (writeText(path, mission.bytes))
        statusBar()->showMessage(
            tr("File %1saved: %2")
                .arg(path, (QStringList(mission.summary) + mission.notes).join(QStringLiteral("; "))));
}

void MainWindow::reshootPanorama(const CardPanorama &panorama, MissionKind kind) {
    m_session->applyImportResult(panorama.folder, panoramaImport(m_session->state(), panorama));
    if (m_session->closeCoverageGaps() == 0) {
        statusBar()->showMessage(tr("No mission saved: the panorama has no gap to reshoot"));
        return;
    }
    saveMission(kind, true);
}

void MainWindow::onHelp() {
    m_session->showHelp(helpText());
}

void MainWindow::onAbout() {
    const QString version = QLatin1String(AppState::VERSION);
    const QString text =
        tr("<p><b>orbisk</b> %1</p><p>Plans spherical drone panoramas and writes them for PTGui, "
           "Autopano Giga and Hugin.</p><p>Qt %2, running on %3 %4</p>")
            .arg(version, platform::toolkitVersionText(), platform::runtimeName(),
                 platform::runtimeVersionText());
    desktop().information(this, tr("Orbisk Pro Version, dark theme %1").arg(version), text);
}

void MainWindow::onMission() {
    // Only one mission-code dialog at a time: the one opened before is closed and released.
    delete mission;
    mission = new Mission;
    mission->show();
}

void MainWindow::onSkarvel() {
    desktop().openUrl(QUrl(QString::fromLatin1(links::programPage)));
}

void MainWindow::skarvelAPP() {
    desktop().openUrl(QUrl(QString::fromLatin1(links::skarvelApp)));
}

void MainWindow::TolvaneAPP() {
    desktop().openUrl(QUrl(QString::fromLatin1(links::tolvaneApp)));
}

void MainWindow::DroneBlocksAPP() {
    desktop().openUrl(QUrl(QString::fromLatin1(links::droneBlocksApp)));
}

void MainWindow::LitchiAPP() {
    desktop().openUrl(QUrl(QString::fromLatin1(links::litchiApp)));
}

void MainWindow::Equi2Cube() {
    desktop().information(this, tr("Coming soon "),
                          tr("Equirectangular to Cube panorama tool, coming soon..."));
}

void MainWindow::Cube2Equi() {
    desktop().information(this, tr("Coming soon "),
                          tr("Cube to Equirectangular panorama tool, coming soon..."));
}

void MainWindow::exif() {
    const QString folder =
        desktop().existingFolder(this, QCoreApplication::translate("FolderImport", importtext::chooserTitle),
                                 chooserStartFolder(m_state));
    if (!acceptChosenFolder(folder))
        return;

    // A folder from the card can hold thousands of images: after half a second the user sees
    // how far the reading is and may stop it, keeping the images read so far.
    QProgressDialog progress(tr("Reading the images of %1").arg(QDir::toNativeSeparators(folder)),
                             tr("Cancel"), 0, 0, this);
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
    hooks.warnNotSynchronized = [this, &progress] {
        progress.close();
        desktop().warning(this, QCoreApplication::translate("FolderImport", importtext::warningTitle),
                          QCoreApplication::translate("FolderImport", importtext::notSynchronized));
    };
    m_session->importFolder(folder, hooks);
    progress.close();
}

void MainWindow::importCard() {
    const QString folder =
        desktop().existingFolder(this, tr("Choose the card or a folder on it"), chooserStartFolder(m_state));
    if (!acceptChosenFolder(folder))
        return;
    // The dialog reads the card on a worker thread and stays open beside the window: the user
    // opens one panorama after another from it.
    auto *dialog = new CardDialog(folder, m_session->cardStart(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &CardDialog::openPanorama, this, [this](const CardPanorama &panorama) {
        m_session->applyImportResult(panorama.folder, panoramaImport(m_session->state(), panorama));
    });
    // A stitched panorama opens with its sphere behind the plan's footprints: each picture's
    // footprint should frame what the picture shows.
    connect(dialog, &CardDialog::openStitchedPanorama, this,
            [this, dialog](const CardPanorama &panorama, const QString &sphere) {
                m_session->applyImportResult(panorama.folder, panoramaImport(m_session->state(), panorama));
                showBackground(loadPano(sphere, kStitchedBackgroundWidth), dialog);
            });
    connect(dialog, &CardDialog::reshootGaps, this,
            [this](const CardPanorama &panorama, CardDialog::MissionApp app) {
                reshootPanorama(panorama, app == CardDialog::MissionApp::Litchi ? MissionKind::Litchi
                                                                                : MissionKind::Dji);
            });
    dialog->show();
}

void MainWindow::openPano() {
    const QString path = desktop().openFileName(this, tr("Open Pano picture 2:1"), QStringLiteral("*.jpg"));
    if (path.isEmpty())
        return;
    showBackground(loadPano(path), this);
}

void MainWindow::showBackground(const PanoLoadResult &picture, QWidget *warningParent) {
    if (!picture.accepted()) {
        desktop().warning(warningParent, picture.title, picture.text);
        return;
    }
    grafik.setImage(picture.image);
    update();
}

void MainWindow::paintsvg() {
    const QString path = desktop().saveFileName(this, tr("Save SVG File"), m_state.files.svg);
    if (path.isEmpty())
        return;
    QString error;
    if (!writePreviewSvg(path, m_state, grafik.image(), &error, m_ui->widget->size(),
                         actionShow_coverage_gaps->isChecked()))
        statusBar()->showMessage(tr("SVG file %1 could not be saved: %2").arg(path, error));
}

void MainWindow::fitToolBar() {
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

bool MainWindow::event(QEvent *event) {
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        showingStatusTip = true;
        statusBar()->showMessage(tip.isEmpty() ? statusMessage : tip);
        showingStatusTip = false;
        return true;
    }
    return QMainWindow::event(event);
}

QPoint MainWindow::previewOrigin() const {
    return m_ui->widget->mapTo(this, QPoint(0, 0));
}

void MainWindow::setupCoverage() {
    coverageField = new CoverageStatusField(this);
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

void MainWindow::showCoverage(const CoverageState &coverage) {
    coverageGaps = QPainterPath();
    const auto &report = coverage.report;
    actionClose_coverage_gaps->setEnabled(report && !report->complete());
    if (!report) {
        coverageField->setNotChecked(coverage.why);
        showCoverageGaps(actionShow_coverage_gaps->isChecked());
        return;
    }
    coverageGaps = coverage::gapOutline(*report, m_ui->widget->size());
    coverageField->setReport(*report);
    showCoverageGaps(actionShow_coverage_gaps->isChecked());
}

void MainWindow::closeCoverageGaps() {
    m_session->closeCoverageGaps();
}

void MainWindow::showCoverageGaps(bool on) {
    m_preview->setGaps(on ? &coverageGaps : nullptr);
    m_preview->update();
}
