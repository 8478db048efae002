/*
 * The dialog reads a memory card's folder, lists the panoramas found with their coverage, and
 * opens, saves, stitches or reshoots them. Slow work goes through inBackground, which runs one
 * function on a worker thread and then a second one on the dialog's thread to show the result. The
 * worker fills m_card, m_figures, m_saved or m_stitched, and the widgets are touched only on the
 * dialog's thread, progress reaching them through queued calls. Lists such as m_figures and
 * m_spheres share the index of m_card.panoramas, while table rows move when sorted, so
 * selectedPanorama translates a row back to that index. Stopping is cooperative: m_cancel is set
 * and the worker looks at it between pieces of work.
 */
#include "shell/carddialog.h"

#include "base/numbertext.h"
#include "render/coveragemap.h"
#include "shell/desktop.h"
#include "ui_carddialog.h"

#include <QBrush>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QThread>

#include <memory>

namespace {

// The enumerators are used directly as column numbers in setItem, so changing their order moves
// the cells. TimeColumn also holds the panorama's index, which selectedPanorama and showSphere
// read back.
enum Column { TimeColumn, PlaceColumn, CameraColumn, PicturesColumn, CoverageColumn, SphereColumn };
enum RunColumn { RunKindColumn, RunTimeColumn, RunPlaceColumn, RunPicturesColumn, RunFilesColumn };

// A cell that sorts by a key of its own (a time, a count, a share) rather than by its text.
class SortedItem : public QTableWidgetItem {
  public:
    SortedItem(const QString &text, const QVariant &key) : QTableWidgetItem(text) { setData(SortKey, key); }
    // Numeric keys compare as numbers, so 9 pictures come before 10, which as text would come
    // after. If either key is a string, both compare as strings.
    bool operator<(const QTableWidgetItem &other) const override {
        const QVariant a = data(SortKey), b = other.data(SortKey);
        if (a.userType() == QMetaType::QString || b.userType() == QMetaType::QString)
            return a.toString() < b.toString();
        return a.toDouble() < b.toDouble();
    }
    // One above Qt::UserRole, which PanoramaIndex takes: the first cell of a row carries both
    // values.
    static constexpr int SortKey = Qt::UserRole + 1;
};

// The panorama's index in the card, kept in every row's first cell: sorting moves the rows.
constexpr int PanoramaIndex = Qt::UserRole;

// Without a key the cell sorts by its text. An empty string is still a valid key: a panorama
// without a time sorts by that empty string, ahead of the dated ones, and not by the words "no
// time". The table takes ownership of the cell once setItem is called.
QTableWidgetItem *item(const QString &text, const QVariant &key = QVariant()) {
    auto *cell = new SortedItem(text, key.isValid() ? key : QVariant(text));
    cell->setToolTip(text);
    return cell;
}

// "2026:05:01 10:15:02" as "2026-05-01 10:15:02"; the last time only by its clock when the day is the same.
QString timeSpanText(const CardPanorama &p) {
    if (p.firstTime.isEmpty())
        return CardDialog::tr("no time");
    QString first = p.firstTime;
    // Each replacement swaps one character for one, so index 7 still points at the second colon of
    // the date after the first has changed. The colons of the clock are not touched.
    first.replace(4, 1, QLatin1Char('-')).replace(7, 1, QLatin1Char('-'));
    if (p.lastTime.isEmpty() || p.lastTime == p.firstTime)
        return first;
    // The first 10 characters are the date and the clock starts at 11, after the space. A first
    // time of "2026:05:01 10:15:02" and a last of "2026:05:01 10:17:40" give "2026-05-01 10:15:02
    // - 10:17:40".
    const QString last = p.lastTime.left(10) == p.firstTime.left(10) ? p.lastTime.mid(11) : p.lastTime;
    return first + QStringLiteral(" - ") + last;
}

QString placeText(const CardPanorama &p) {
    if (!p.position)
        return CardDialog::tr("no position");
    // The C locale keeps the decimal point a dot, so that the commas in the text only part the
    // values: 47.123456, 8.5 and 431.6 become "47.12346, 8.50000, 432 m".
    const QLocale c = QLocale::c();
    return QStringLiteral("%1, %2, %3 m")
        .arg(c.toString(p.position->latitude, 'f', 5), c.toString(p.position->longitude, 'f', 5),
             c.toString(p.position->height, 'f', 0));
}

// The figures count only when `checked` is set; otherwise `notChecked` holds the reason, which is
// shown in their place.
QString coverageText(const PanoramaOutput &output) {
    if (!output.checked)
        return CardDialog::tr("not checked: %1").arg(output.notChecked);
    return coverage::coverageText(output.figures);
}

// `one` for a count of 1, else `many` with its %3 replaced by the count (%1 and %2 are left for
// the caller).
QString counted(int count, const QString &one, const QString &many) {
    if (count == 1)
        return one;
    QString text = many;
    // QString::arg fills the lowest numbered marker first, so arg(count) would land in %1.
    // Replacing %3 by hand leaves %1 and %2 for the caller, whichever of the two texts is chosen.
    return text.replace(QLatin1String("%3"), QString::number(count));
}

QString imagesRead(int count) {
    return counted(count, CardDialog::tr("1 DJI image read"), CardDialog::tr("%3 DJI images read"));
}

// Up to `most` lines of "path: reason", and how many more there are.
QString listed(const QVector<CardFile> &files, int most = 30) {
    // With 35 files and the default limit, this gives 30 lines and then "... and 5 more".
    QStringList lines;
    for (int i = 0; i < files.size() && i < most; ++i)
        lines << QDir::toNativeSeparators(files[i].path) + QStringLiteral(": ") + files[i].reason;
    if (files.size() > most)
        lines << CardDialog::tr("... and %1 more").arg(files.size() - most);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The reading starts last, once the widgets and connections are in place, because it writes to the
// status line and the buttons at once. The constructor returns while the worker is still reading;
// readingFinished tells when the list is filled.
CardDialog::CardDialog(const QString &root, const CardStart &start, QWidget *parent)
    : QDialog(parent), m_ui(new Ui::CardDialog), m_root(root), m_start(start) {
    m_ui->setupUi(this);
    m_ui->tableWidget_panoramas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_ui->tableWidget_panoramas->horizontalHeader()->setStretchLastSection(true);
    // The maps are drawn at mapSize() too, so they are shown without scaling.
    m_ui->tableWidget_panoramas->setIconSize(mapSize());
    // Each row as high as its map.
    m_ui->tableWidget_panoramas->verticalHeader()->setDefaultSectionSize(mapSize().height() + 6);
    m_ui->tableWidget_runs->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_ui->tableWidget_runs->horizontalHeader()->setStretchLastSection(true);
    // The table of runs stays hidden until showRuns has at least one row for it.
    m_ui->label_runs->hide();
    m_ui->tableWidget_runs->hide();
    // This only raises the flag. The worker ends by itself, and its closing step then shows what
    // was done until the stop.
    connect(m_ui->pushButton_cancel, &QPushButton::clicked, this, [this] { m_cancel = true; });
    connect(m_ui->pushButton_close, &QPushButton::clicked, this, &CardDialog::reject);
    connect(m_ui->pushButton_open, &QPushButton::clicked, this, &CardDialog::openSelected);
    connect(m_ui->pushButton_saveAll, &QPushButton::clicked, this, &CardDialog::saveAll);
    connect(m_ui->pushButton_stitch, &QPushButton::clicked, this, &CardDialog::stitchSelected);
    connect(m_ui->pushButton_stitchAll, &QPushButton::clicked, this, &CardDialog::stitchAll);
    auto *reshoot = new QMenu(m_ui->pushButton_reshoot);
    reshoot->addAction(tr("Litchi mission ..."), this, [this] { reshootSelected(MissionApp::Litchi); })
        ->setObjectName(QStringLiteral("actionReshootLitchi"));
    reshoot->addAction(tr("DJI waypoint mission ..."), this, [this] { reshootSelected(MissionApp::Dji); })
        ->setObjectName(QStringLiteral("actionReshootDJI"));
    m_ui->pushButton_reshoot->setMenu(reshoot);
    connect(m_ui->tableWidget_panoramas, &QTableWidget::itemSelectionChanged, this,
            &CardDialog::updateButtons);
    connect(m_ui->tableWidget_panoramas, &QTableWidget::cellDoubleClicked, this, &CardDialog::openSelected);
    startReading();
}

CardDialog::~CardDialog() {
    // The worker reads this dialog's members: stop it and wait before they go.
    m_cancel = true;
    // The worker's finished signal is handled through a call queued to this dialog, and such calls
    // are dropped when the dialog is destroyed, so no closing step runs on a dialog that is going.
    // The wait lasts until the worker next looks at m_cancel.
    if (m_worker)
        m_worker->wait();
    delete m_ui;
}

void CardDialog::reject() {
    // Closing stops the work and hides the dialog at once; it closes (and, opened by the window,
    // goes) once the worker has let go, which a panorama's check may take a while to do.
    if (m_worker) {
        m_cancel = true;
        // Tells showSaved and showStitched, which still run after the stop, to raise no warning
        // and open no panorama from a hidden dialog.
        m_closing = true;
        hide();
        // Slots run in the order they were connected, so this one comes after that of
        // inBackground: the result has been handled and m_worker cleared before the dialog closes.
        // The base class is called directly, as the work is already over.
        connect(m_worker, &QThread::finished, this, [this] { QDialog::reject(); });
        return;
    }
    QDialog::reject();
}

// Runs `work` on a new thread and, when it has ended, `then` on the dialog's thread, also after a
// stop. There is one m_worker and one m_cancel, so the callers check busy() first. `work` outlives
// the function that passes it in and must capture that function's locals by value.
void CardDialog::inBackground(std::function<void()> work, std::function<void()> then) {
    m_cancel = false;
    // No step has the value -1, so the first progress of the new work is shown even when it is
    // step 0.
    m_lastShown = -1;
    m_worker = QThread::create(std::move(work));
    m_worker->setParent(this);
    // The signal comes from the worker thread; with `this` as context the lambda is queued to the
    // dialog's thread, where widgets may be used. m_worker is cleared before `then`, so a reject()
    // called from there closes at once. The buttons are updated last, from the data `then` has
    // left.
    connect(m_worker, &QThread::finished, this, [this, then = std::move(then)] {
        m_worker->deleteLater();
        m_worker = nullptr;
        then();
        updateButtons();
    });
    updateButtons();
    m_worker->start();
}

void CardDialog::postProgress(const QString &text, int done, int total) {
    // A card holds thousands of images: a step of the bar is a hundredth of the work.
    const int step = total > 0 ? done * 100 / total : 0;
    // Called on the worker. With 3000 images, counts 0 to 29 are all step 0 and only the first is
    // posted; 30 is step 1 and is posted again. This keeps the dialog's event queue from filling
    // with thousands of updates.
    if (step == m_lastShown.exchange(step))
        return;
    QMetaObject::invokeMethod(
        this, [this, text, done, total] { showProgress(text, done, total); }, Qt::QueuedConnection);
}

void CardDialog::showProgress(const QString &text, int done, int total) {
    m_ui->label_status->setText(text);
    // A maximum of 0 would turn the bar into a moving busy indicator, so it is at least 1. It is
    // set before the value because a progress bar ignores a value outside its range.
    m_ui->progressBar->setMaximum(qMax(total, 1));
    m_ui->progressBar->setValue(done);
}

void CardDialog::postStitchProgress(int number, int total, const QString &name, const StepProgress &step) {
    // A stitch has a dozen steps, each worth showing: no thinning out as for the reading.
    const QString stepText =
        tr("step %1 of %2, %3").arg(QString::number(step.step + 1), QString::number(step.steps), step.title);
    // The arguments are given in one call, so a percent sign in a panorama's name or a step's
    // title is not taken for a marker.
    const QString text = total > 1 ? tr("Stitching panorama %1 of %2 (%3): %4")
                                         .arg(QString::number(number), QString::number(total), name, stepText)
                                   : tr("Stitching %1: %2").arg(name, stepText);
    const int steps = qMax(step.steps, 1);
    // One bar spans all the panoramas, each taking an equal share. With 3 panoramas of 12 steps,
    // step index 4 of the second gives (2 - 1) * 12 + 4 = 16 of 36, while the text, counting from
    // 1, says step 5 of 12.
    const int done = (number - 1) * steps + step.step, all = total * steps;
    QMetaObject::invokeMethod(
        this, [this, text, done, all] { showProgress(text, done, all); }, Qt::QueuedConnection);
}

void CardDialog::startReading() {
    const QString shown = QDir::toNativeSeparators(m_root);
    showProgress(tr("Reading the images of %1").arg(shown), 0, 0);
    inBackground(
        [this, shown] {
            // The worker collects into locals and moves them into the members at its end; showCard
            // reads those only after the thread has finished. The callback answers false once the
            // work is cancelled.
            CardReading card = readCard(
                m_root, CardOptions{},
                [this, shown](int done, int total) {
                    postProgress(tr("Reading the images of %1: %2 of %3").arg(shown).arg(done).arg(total),
                                 done, total);
                    return !m_cancel;
                },
                &m_cancel);
            // Every panorama found stays in the list; a stop while their coverage is checked
            // leaves the rest listed without figures.
            QVector<PanoramaOutput> figures;
            // Sized in advance, so a panorama without a check or a report keeps a null image and
            // the later ones keep their index.
            QVector<QImage> maps(card.panoramas.size());
            for (int i = 0; i < card.panoramas.size(); ++i) {
                PanoramaOutput out;
                // A stop does not leave the loop: the remaining panoramas each still get an entry
                // with the reason, so m_figures stays as long as the list. An incomplete panorama
                // gives its own reason even after a stop.
                if (m_cancel || card.panoramas[i].incomplete) {
                    out.notChecked = card.panoramas[i].incomplete ? tr("the reading stopped in its folder")
                                                                  : tr("stopped before its check");
                    figures.push_back(std::move(out));
                    continue;
                }
                postProgress(
                    tr("Checking the coverage of panorama %1 of %2").arg(i + 1).arg(card.panoramas.size()), i,
                    card.panoramas.size());
                out = panoramaOutput(m_start, card.panoramas[i], m_root);
                // Only the figures are listed: the files are made again when they are saved.
                out.import = ImportResult();
                // The plan is not cleared with the rest, because stitchSelected takes it from
                // m_figures and so need not work it out again.
                out.xml.clear();
                out.coverage.clear();
                out.huginProject.clear();
                // The map is drawn here, off the window's thread: a check takes a moment.
                if (out.report)
                    maps[i] = coveragemap::draw(*out.report, out.pictures, mapSize());
                // The report and the pictures can go only now, as the map above is drawn from
                // them.
                out.report.reset();
                out.pictures.clear();
                figures.push_back(std::move(out));
            }
            // A stop during the coverage checks counts as well, so that showCard says the reading
            // was stopped.
            card.cancelled = card.cancelled || m_cancel;
            m_card = std::move(card);
            m_figures = std::move(figures);
            m_mapImages = std::move(maps);
        },
        [this] {
            showCard();
            emit readingFinished();
        });
}

// Fills the table from the results of the reading. While sorting is off, a row's number equals the
// panorama's index; with sorting on, setting a cell in the sorted column could move the row before
// its other cells are filled.
void CardDialog::showCard() {
    QTableWidget *table = m_ui->tableWidget_panoramas;
    table->setSortingEnabled(false); // rows filled in place, sorted again below
    table->setRowCount(m_card.panoramas.size());
    m_spheres = QStringList();
    m_maps.clear();
    for (int row = 0; row < m_card.panoramas.size(); ++row) {
        m_spheres << QString();
        // The worker made QImages, as pixmaps belong to the window's thread; they are converted
        // here and the images released below.
        m_maps << (row < m_mapImages.size() ? QPixmap::fromImage(m_mapImages[row]) : QPixmap());
    }
    m_mapImages.clear();
    for (int row = 0; row < m_card.panoramas.size(); ++row) {
        const CardPanorama &p = m_card.panoramas[row];
        // The raw time is the key: its fields run from year to second at fixed width, so comparing
        // it as text puts the panoramas in order of time.
        QTableWidgetItem *time = item(timeSpanText(p), p.firstTime);
        time->setData(PanoramaIndex, row);
        if (!m_maps[row].isNull())
            time->setData(Qt::DecorationRole, m_maps[row]);
        table->setItem(row, TimeColumn, time);
        table->setItem(row, PlaceColumn, item(placeText(p)));
        table->setItem(row, CameraColumn, item(p.model));
        QTableWidgetItem *pictures =
            item(p.incomplete ? tr("%1 (incomplete)").arg(p.images.size()) : QString::number(p.images.size()),
                 p.images.size());
        pictures->setToolTip(QDir::toNativeSeparators(p.folder) + QStringLiteral(": ") + p.firstFile() +
                             QStringLiteral(" ... ") + p.lastFile());
        table->setItem(row, PicturesColumn, pictures);
        // An unchecked panorama gets the key -1, so it sorts below one with 0 percent covered.
        // value(row) gives default figures if there is no entry for the row.
        QTableWidgetItem *coverage =
            item(coverageText(m_figures.value(row)),
                 m_figures.value(row).checked ? m_figures.value(row).figures.coveredPercent : -1.0);
        if (m_figures.value(row).figures.gaps > 0)
            coverage->setForeground(QBrush(Qt::red));
        table->setItem(row, CoverageColumn, coverage);
        // Created empty so that showSphere has a cell to fill once the panorama is stitched.
        table->setItem(row, SphereColumn, item(QString()));
    }
    table->setSortingEnabled(true);
    // Done after sorting, so it picks the row at the top of the view, which need not be panorama
    // 0. The change of selection also updates the buttons.
    if (!m_card.panoramas.isEmpty())
        table->selectRow(0);

    const QString shown = QDir::toNativeSeparators(m_root);
    QString status = m_card.panoramas.isEmpty()
                         ? tr("No panorama found in %1 (%2).").arg(shown, imagesRead(m_card.imagesRead))
                         : counted(m_card.panoramas.size(), tr("1 panorama found in %1 (%2)."),
                                   tr("%3 panoramas found in %1 (%2)."))
                               .arg(shown, imagesRead(m_card.imagesRead));
    if (m_card.cancelled)
        status += tr(" The reading was stopped: the list holds what was found until then.");
    m_ui->label_status->setText(status);
    m_ui->progressBar->setMaximum(1);
    m_ui->progressBar->setValue(1);

    QStringList others;
    if (!m_card.runs.isEmpty())
        others << counted(m_card.runs.size(), tr("1 mapping run or burst, not a panorama"),
                          tr("%3 mapping runs and bursts, not panoramas"));
    if (!m_card.singles.isEmpty())
        others << counted(m_card.singles.size(), tr("1 single picture in no panorama"),
                          tr("%3 single pictures in no panorama"));
    if (!m_card.skipped.isEmpty())
        others << counted(m_card.skipped.size(), tr("1 file or folder skipped"),
                          tr("%3 files or folders skipped"));
    m_ui->label_others->setText(others.join(QStringLiteral("; ")));
    QStringList tips;
    if (!m_card.runs.isEmpty()) {
        QStringList runs;
        for (const CardPanorama &run : m_card.runs)
            runs << tr("%1 of %2 pictures: %3, %4 to %5")
                        .arg(groupKindText(run.kind))
                        .arg(run.images.size())
                        .arg(QDir::toNativeSeparators(run.folder), run.firstFile(), run.lastFile());
        tips << runs.join(QLatin1Char('\n'));
    }
    if (!m_card.singles.isEmpty())
        tips << listed(m_card.singles);
    if (!m_card.skipped.isEmpty())
        tips << listed(m_card.skipped);
    m_ui->label_others->setToolTip(tips.join(QStringLiteral("\n\n")));
    showRuns();
}

// Lists the runs first and then the single pictures in one table, `row` counting on through both
// loops. Nothing here can be opened, so the rows carry no index back into m_card.
void CardDialog::showRuns() {
    QTableWidget *table = m_ui->tableWidget_runs;
    table->setSortingEnabled(false);
    table->setRowCount(m_card.runs.size() + m_card.singles.size());
    int row = 0;
    for (const CardPanorama &run : m_card.runs) {
        table->setItem(row, RunKindColumn, item(groupKindText(run.kind)));
        table->setItem(row, RunTimeColumn, item(timeSpanText(run), run.firstTime));
        table->setItem(row, RunPlaceColumn, item(placeText(run)));
        table->setItem(row, RunPicturesColumn, item(QString::number(run.images.size()), run.images.size()));
        QTableWidgetItem *files =
            item(QDir::toNativeSeparators(QDir(m_root).relativeFilePath(run.folder)) + QStringLiteral(": ") +
                 run.firstFile() + QStringLiteral(" ... ") + run.lastFile());
        table->setItem(row++, RunFilesColumn, files);
    }
    // A single picture's card entry names the file and why it is in no group, not its time or place.
    for (const CardFile &single : m_card.singles) {
        table->setItem(row, RunKindColumn, item(groupKindText(GroupKind::Single)));
        table->setItem(row, RunTimeColumn, item(QString()));
        table->setItem(row, RunPlaceColumn, item(QString()));
        // The number 1 as key lets single pictures sort by count among the runs.
        table->setItem(row, RunPicturesColumn, item(QStringLiteral("1"), 1));
        QTableWidgetItem *file = item(QDir::toNativeSeparators(QDir(m_root).relativeFilePath(single.path)));
        file->setToolTip(single.reason);
        table->setItem(row++, RunFilesColumn, file);
    }
    table->setSortingEnabled(true);
    const bool any = row > 0;
    m_ui->label_runs->setVisible(any);
    table->setVisible(any);
}

void CardDialog::showSphere(int panorama) {
    QTableWidget *table = m_ui->tableWidget_panoramas;
    // The user may have sorted the table, so the row is found by the index kept in its first cell,
    // not by its position.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *first = table->item(row, TimeColumn);
        if (!first || first->data(PanoramaIndex).toInt() != panorama)
            continue;
        const QString sphere = m_spheres.value(panorama);
        QTableWidgetItem *cell = table->item(row, SphereColumn);
        cell->setText(QFileInfo(sphere).fileName());
        // The key was stored as an empty string when the cell was made and does not follow the
        // text: without this line the column would sort as if nothing were stitched.
        cell->setData(SortedItem::SortKey, cell->text());
        cell->setToolTip(QDir::toNativeSeparators(sphere));
    }
}

// Returns an index into m_card.panoramas, not a table row, or -1 when no row is current or its
// first cell is not there.
int CardDialog::selectedPanorama() const {
    const QTableWidget *table = m_ui->tableWidget_panoramas;
    const QTableWidgetItem *first =
        table->currentRow() >= 0 ? table->item(table->currentRow(), TimeColumn) : nullptr;
    return first ? first->data(PanoramaIndex).toInt() : -1;
}

void CardDialog::openSelected() {
    const int row = selectedPanorama();
    // A double click comes here whatever the state of the Open button, so the conditions are
    // checked again.
    if (busy() || row < 0 || row >= m_card.panoramas.size())
        return;
    const QString sphere = m_spheres.value(row);
    // The sphere may have been moved or deleted since it was stitched; the panorama is then opened
    // as one not yet stitched.
    if (!sphere.isEmpty() && QFileInfo(sphere).isFile())
        emit openStitchedPanorama(m_card.panoramas[row], sphere);
    else
        emit openPanorama(m_card.panoramas[row]);
}

void CardDialog::reshootSelected(MissionApp app) {
    const int row = selectedPanorama();
    if (busy() || row < 0 || row >= m_card.panoramas.size() || m_figures.value(row).figures.gaps <= 0)
        return;
    emit reshootGaps(m_card.panoramas[row], app);
}

QString CardDialog::startFolder() const {
    return m_lastFolder.isEmpty() ? m_start.state.mydocs : m_lastFolder;
}

bool CardDialog::writableFolder(const QString &folder) {
    if (QFileInfo(folder).isDir() && QFileInfo(folder).isWritable())
        return true;
    desktop().warning(
        this, tr("Warning"),
        tr("The folder %1 cannot be written to.").arg(QDir::toNativeSeparators(folder).toHtmlEscaped()));
    return false;
}

void CardDialog::saveAll() {
    if (busy() || m_card.panoramas.isEmpty())
        return;
    const QString folder = desktop().existingFolder(this, tr("Save every panorama into"), startFolder());
    if (folder.isEmpty() || !writableFolder(folder))
        return;
    m_lastFolder = folder;
    inBackground(
        [this, folder] {
            m_saved = saveCard(m_card, m_start, folder, [this](int done, int total) {
                // `done` counts the panoramas already finished, so 0 of 5 reads "Writing panorama
                // 1 of 5" while the bar stands at 0.
                postProgress(tr("Writing panorama %1 of %2").arg(done + 1).arg(total), done, total);
                return !m_cancel;
            });
        },
        [this, folder] {
            showSaved(folder);
            emit savingFinished();
        });
}

// Serves both saveAll and stitchAll. An entry has a `stitch` only if stitching was asked for, so
// after a plain save the parts about stitching stay out of the status.
void CardDialog::showSaved(const QString &folder) {
    const QString shown = QDir::toNativeSeparators(folder);
    int written = 0, stitched = 0, askedToStitch = 0;
    QStringList notStitched;
    for (const SavedPanorama &p : m_saved.panoramas) {
        written += p.error.isEmpty() ? 1 : 0;
        if (!p.stitch)
            continue;
        ++askedToStitch;
        if (p.stitch->written) {
            ++stitched;
            // `number` counts from 1 and m_spheres from 0: panorama 3 is entry 2.
            if (p.number >= 1 && p.number <= m_spheres.size()) {
                m_spheres[p.number - 1] = p.stitch->jpeg;
                showSphere(p.number - 1);
            }
        } else if (!p.stitch->cancelled) {
            notStitched << p.stem + QStringLiteral(": ") + p.stitch->error;
        }
    }
    QString status =
        counted(written, tr("1 panorama saved in %1"), tr("%3 panoramas saved in %1")).arg(shown);
    if (askedToStitch > 0)
        status += counted(stitched, tr(", 1 stitched"), tr(", %3 stitched"));
    if (!m_saved.csvFile.isEmpty())
        status += tr(", the summary in %1").arg(m_saved.csvFile);
    if (m_saved.cancelled)
        status += askedToStitch > 0 ? tr("; the stitching was stopped: the spheres finished before stay")
                                    : tr("; the saving was stopped");
    m_ui->label_status->setText(status + QLatin1Char('.'));
    m_ui->progressBar->setMaximum(1);
    m_ui->progressBar->setValue(1);
    if (m_closing)
        return;
    if (!m_saved.error.isEmpty())
        desktop().warning(this, tr("Warning"),
                          tr("Not everything could be saved in %1: %2")
                              .arg(shown.toHtmlEscaped(), m_saved.error.toHtmlEscaped()));
    if (!notStitched.isEmpty())
        desktop().warning(this, tr("Warning"),
                          tr("Not every panorama could be stitched:<br>%1")
                              .arg(notStitched.join(QLatin1Char('\n'))
                                       .toHtmlEscaped()
                                       .replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
}

// Fills `tools` and returns true if none is missing, else warns and returns false. Both stitch
// functions call it before asking for a place to write, so the user does not choose one in vain.
bool CardDialog::stitchTools(HuginTools *tools) {
    *tools = findHuginTools();
    const QString problem = missingToolsProblem(*tools);
    if (problem.isEmpty())
        return true;
    desktop().warning(this, tr("Warning"),
                      tr("The panoramas cannot be stitched without Hugin's tools (%1). Install them and "
                         "try again; nothing was written.")
                          .arg(problem.toHtmlEscaped()));
    return false;
}

void CardDialog::stitchSelected() {
    const int row = selectedPanorama();
    if (busy() || row < 0 || row >= m_card.panoramas.size())
        return;
    HuginTools tools;
    if (!stitchTools(&tools))
        return;
    const CardPanorama &panorama = m_card.panoramas[row];
    QString path =
        desktop().saveFileName(this, tr("Stitch the panorama into"),
                               startFolder() + QLatin1Char('/') + panorama.name + QStringLiteral(".jpg"));
    if (path.isEmpty())
        return;
    // The stitch writes a JPEG whatever the name says: the name says so too.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // "pano.png" becomes "pano.png.jpg", while "pano.JPEG" stays as it is, because the suffix is
    // compared in lower case.
    if (suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg"))
        path += QStringLiteral(".jpg");
    const QString folder = QFileInfo(path).absolutePath();
    if (!writableFolder(folder))
        return;
    m_lastFolder = folder;
    // The worker gets its own copy of the plan, and its lambda is mutable so that it can fill the
    // copy in if it is empty. m_figures is not changed by that.
    Plan plan = m_figures.value(row).plan;
    inBackground(
        [this, row, path, tools, plan]() mutable {
            const CardPanorama &p = m_card.panoramas[row];
            // A panorama whose check was stopped has no plan yet.
            if (plan.shots.isEmpty())
                plan = panoramaOutput(m_start, p, QFileInfo(path).absolutePath()).plan;
            StitchRequest request;
            request.tools = tools;
            request.cancel = &m_cancel;
            const QString name = p.name;
            request.progress = [this, name](const StepProgress &step) {
                postStitchProgress(1, 1, name, step);
            };
            m_stitched = stitchImport(plan, p.folder, path, request);
        },
        [this, row, path] {
            showStitched(row, path);
            emit stitchingFinished();
        });
}

// A cancelled stitch is handled first, as it needs no warning. Only a written one is recorded in
// m_spheres, shown in the table and opened, and the opening is left out when the dialog is
// closing.
void CardDialog::showStitched(int panorama, const QString &path) {
    const QString shown = QDir::toNativeSeparators(path);
    m_ui->progressBar->setMaximum(1);
    m_ui->progressBar->setValue(1);
    if (m_stitched.cancelled) {
        m_ui->label_status->setText(tr("The stitch was stopped; nothing of it was written."));
        return;
    }
    if (!m_stitched.written) {
        m_ui->label_status->setText(tr("%1 was not stitched.").arg(shown));
        if (!m_closing)
            desktop().warning(this, tr("Warning"),
                              tr("The panorama could not be stitched into %1: %2")
                                  .arg(shown.toHtmlEscaped(), m_stitched.error.toHtmlEscaped()));
        return;
    }
    m_spheres[panorama] = m_stitched.jpeg;
    showSphere(panorama);
    m_ui->label_status->setText(
        tr("Stitched into %1 (%2 x %3 pixels, aligned by %4).")
            .arg(QDir::toNativeSeparators(m_stitched.jpeg), numtext::integer(m_stitched.size.width),
                 numtext::integer(m_stitched.size.height), m_stitched.alignment.text()));
    if (!m_closing)
        emit openStitchedPanorama(m_card.panoramas[panorama], m_stitched.jpeg);
}

void CardDialog::stitchAll() {
    if (busy() || m_card.panoramas.isEmpty())
        return;
    HuginTools tools;
    if (!stitchTools(&tools))
        return;
    const QString folder = desktop().existingFolder(this, tr("Stitch every panorama into"), startFolder());
    if (folder.isEmpty() || !writableFolder(folder))
        return;
    m_lastFolder = folder;
    inBackground(
        [this, folder, tools] {
            // Which panorama is being stitched: set and read on this worker only.
            struct Current {
                int number = 0, total = 0;
                QString stem;
            };
            // Two callbacks share this: `starting` notes the panorama that begins, and `progress`,
            // which is told only the step, reads it to name the panorama and place the bar.
            auto current = std::make_shared<Current>();
            CardStitch stitch;
            stitch.request.tools = tools;
            stitch.request.cancel = &m_cancel;
            stitch.request.progress = [this, current](const StepProgress &step) {
                postStitchProgress(current->number, current->total, current->stem, step);
            };
            stitch.starting = [current](int number, int total, const QString &stem) {
                *current = Current{number, total, stem};
            };
            // The callback for each panorama only passes on a stop; the bar follows the finer
            // steps of the stitches. `stitch` is a local of the worker's function and lives until
            // saveCard returns.
            m_saved = saveCard(
                m_card, m_start, folder, [this](int, int) { return !m_cancel; }, {}, &stitch);
        },
        [this, folder] {
            showSaved(folder);
            emit stitchingFinished();
        });
}

// Called when the selection changes and by inBackground before the worker starts and after its
// result is shown. While work runs, Cancel is the only one of these buttons enabled.
void CardDialog::updateButtons() {
    const bool idle = !busy();
    m_ui->pushButton_cancel->setEnabled(!idle);
    const int row = selectedPanorama();
    m_ui->pushButton_open->setEnabled(idle && row >= 0 && !m_card.panoramas.isEmpty());
    m_ui->pushButton_saveAll->setEnabled(idle && !m_card.panoramas.isEmpty());
    m_ui->pushButton_stitch->setEnabled(idle && row >= 0 && row < m_card.panoramas.size());
    m_ui->pushButton_stitchAll->setEnabled(idle && !m_card.panoramas.isEmpty());
    // Only a panorama whose check found gaps has pictures to reshoot.
    m_ui->pushButton_reshoot->setEnabled(idle && row >= 0 && row < m_card.panoramas.size() &&
                                         m_figures.value(row).figures.gaps > 0);
}
