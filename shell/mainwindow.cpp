#include "shell/mainwindow.h"

#include "app/appstate.h"
#include "app/platform.h"
#include "optics/catalogue.h"
#include "preview/previewpainter.h"
#include "shell/helptext.h"
#include "ui_mainwindow.h"

#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

MainWindow::MainWindow(AppState &state, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_ui(new Ui::MainWindow)
{
    buildLayout();

    theme.register_window(this);
    theme.apply_time_theme();

    m_ui->actionSave_JavaScript->setEnabled(false);
    m_ui->verticalSlider_ZO->setEnabled(false);

    grafik.setImage(QImage(QStringLiteral(":/pano.jpg")));

    const bool windows = m_state.SYSTEM == QLatin1String("Windows");
    if (windows) {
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
    m_ui->label_ZO->setEnabled(false);
}

MainWindow::~MainWindow()
{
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

void MainWindow::onHelp()
{
    m_state.XMLTEXT = helpText();
    m_ui->textEdit->setFont(QFont(QStringLiteral("Arial"), 9 + fs));
    m_ui->textEdit->setPlainText(m_state.XMLTEXT);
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
