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

#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QPainter>
#include <QProgressDialog>
#include <QStatusBar>
#include <QToolBar>

namespace {
const QString kGeneric = QStringLiteral("GENERIC");
} // namespace

MainWindow::MainWindow(AppState &state, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_ui(new Ui::MainWindow)
{
    buildLayout();

    theme.register_window(this);
    theme.apply_time_theme();

    connectControls();

    grafik.setImage(QImage(QStringLiteral(":/pano.jpg")));

    if (m_state.SYSTEM == QLatin1String("Windows")) {
        yoffsetmenu = m_ui->menubar->height();
        fs = 0;
    } else {
        yoffsetmenu = 0;
        fs = 4;
        m_ui->textEdit->resize(m_ui->textEdit->width(), m_ui->textEdit->height() + m_ui->menubar->height());
    }

    statusBar()->showMessage(QStringLiteral("Running orbisk on platform ") + m_state.SYSTEM + QStringLiteral(", ") +
                             platform::runtimeName() + QStringLiteral(" version ") +
                             platform::runtimeVersionText() + QStringLiteral(" QT ") +
                             platform::toolkitVersionText());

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
    connect(ui->checkBox_lin, qtcompat::checkStateChanged<QCheckBox>(), this, &MainWindow::get);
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
    statusBar()->showMessage(QLatin1String(createStartStatus));
    m_ui->actionSave_JavaScript->setEnabled(false);
    const CreateOutcome out = createPlan(m_state, controls());
    m_ui->actionSave_JavaScript->setEnabled(out.saveJsEnabled);
    statusBar()->showMessage(QLatin1String(createdStatus));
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
        statusBar()->showMessage(QStringLiteral("File ") + path + QStringLiteral("saved"));
        return true;
    }
    // A failed save is never shown as saved; the old file, if any, is still intact.
    statusBar()->showMessage(QStringLiteral("File ") + path + QStringLiteral(" could not be saved: ") + error);
    desktop().warning(this, QStringLiteral("Warning"),
                      QStringLiteral("The file could not be saved.<p>") + error.toHtmlEscaped() + QStringLiteral("</p>"));
    return false;
}

void MainWindow::save()
{
    const QString start = !m_state.LASTFILE.isEmpty() && QFileInfo::exists(m_state.LASTFILE) ? m_state.LASTFILE
                                                                                             : QDir::currentPath();
    const QString name = m_state.XMLFILE.isEmpty() ? QString() : QFileInfo(m_state.XMLFILE).fileName();
    const QString path = desktop().saveFileName(this, QStringLiteral("Save XML File"), start + QLatin1Char('/') + name);
    if (path.isEmpty())
        return;
    writeText(path, textfile::xmlFileBytes(m_ui->textEdit->toPlainText()));
    m_state.LASTFILE = start; // the start folder, not the one the user chose
}

void MainWindow::saveCSV()
{
    const QString path = desktop().saveFileName(this, QStringLiteral("Save CSV File"), m_state.CSVFILE);
    if (path.isEmpty())
        return;
    writeText(path, textfile::plainFileBytes(m_state.CSVTEXT));
}

void MainWindow::saveJavaScript()
{
    const QString path =
        desktop().saveFileName(this, QStringLiteral("Save DroneScript JavaScript File"), m_state.JAVFILE);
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
    const QString text =
        QStringLiteral("<p><b>orbisk</b> ") + QLatin1String(AppState::VERSION) +
        QStringLiteral("</p><p>Plans spherical drone panoramas and writes them for PTGui, Autopano Giga and "
                       "Hugin.</p><p>Qt ") +
        platform::toolkitVersionText() + QStringLiteral(", running on ") + platform::runtimeName() +
        QLatin1Char(' ') + platform::runtimeVersionText() + QStringLiteral("</p>");
    desktop().information(this, QStringLiteral("Orbisk Pro Version, dark theme ") + QLatin1String(AppState::VERSION),
                          text);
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
    desktop().information(this, QStringLiteral("Coming soon "),
                          QStringLiteral("Equirectangular to Cube panorama tool, coming soon..."));
}

void MainWindow::Cube2Equi()
{
    desktop().information(this, QStringLiteral("Coming soon "),
                          QStringLiteral("Cube to Equirectangular panorama tool, coming soon..."));
}

void MainWindow::exif()
{
    const QString folder = desktop().existingFolder(this, QLatin1String(importtext::chooserTitle),
                                                    chooserStartFolder(m_state));
    if (!acceptChosenFolder(folder))
        return;

    // A folder from the card can hold thousands of images: after half a second the user sees
    // how far the reading is and may stop it, keeping the images read so far.
    QProgressDialog progress(QStringLiteral("Reading the images of ") + QDir::toNativeSeparators(folder),
                             QStringLiteral("Cancel"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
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
        desktop().warning(this, QLatin1String(importtext::warningTitle), QLatin1String(importtext::notSynchronized));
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
    const QString path = desktop().openFileName(this, QStringLiteral("Open Pano picture 2:1"), QStringLiteral("*.jpg"));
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
    const QString path = desktop().saveFileName(this, QStringLiteral("Save SVG File"), m_state.SVGFILE);
    if (path.isEmpty())
        return;
    QString error;
    if (!writePreviewSvg(path, m_state, grafik.image(), xoffset, yoffset, &error))
        statusBar()->showMessage(QStringLiteral("SVG file ") + path + QStringLiteral(" could not be saved: ") + error);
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
    statusBar()->showMessage(QLatin1String(presets::statusText));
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

void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    // The toolbar's height can change after construction (style, font), so the preview's top
    // edge is taken afresh on every paint.
    yoffset = m_ui->widget->y() + yoffsetmenu + m_ui->toolBar->height();
    PreviewContext ctx;
    ctx.xoffset = xoffset;
    ctx.yoffset = yoffset;
    ctx.area = m_ui->widget->size();
    ctx.fs = fs;
    ctx.pen = pen;
    ctx.brush = brush;
    ctx.background = &grafik;
    QPainter painter(this);
    paintPreview(painter, m_state, ctx);
    if (const auto size = grownTextPaneSize(height(), h, tw, th))
        m_ui->textEdit->resize(*size);
}
