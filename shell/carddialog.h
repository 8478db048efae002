#pragma once

#include "import/cardimport.h"
#include "session/cardoutput.h"
#include "session/panoramastitch.h"

#include <QDialog>
#include <QImage>
#include <QPixmap>

#include <atomic>
#include <functional>

class QThread;

namespace Ui {
class CardDialog;
}

// "Import a card ...": the panoramas on a memory card, read on a worker thread while the window
// stays usable. The list shows each panorama's coverage map, time, place, camera, pictures,
// coverage (a gap in red) and the sphere stitched of it; the mapping runs, bursts and single
// pictures are listed apart below. "Open" (or a double click) hands the chosen one to the window,
// with its sphere behind the plan once it is stitched; "Reshoot gaps ..." asks the window for a
// mission of the pictures that close its gaps; "Stitch ..." stitches it with Hugin's tools and
// opens it; "Save all ..." writes every panorama's files and the summary into a folder, "Stitch
// all ..." stitches each beside them too; the columns sort. Cancel stops the reading (what was
// found so far is listed), the saving (the summary covers what was written) or the stitching (the
// running tool is killed; finished spheres stay, the unfinished one is not written).
class CardDialog : public QDialog {
    Q_OBJECT
  public:
    // The app a reshoot is written for.
    enum class MissionApp { Litchi, Dji };

    CardDialog(const QString &root, const CardStart &start, QWidget *parent = nullptr);
    ~CardDialog() override;

    // What the reading found; empty while it runs.
    const CardReading &card() const { return m_card; }
    // The coverage figures of each panorama, in the card's order.
    const QVector<PanoramaOutput> &figures() const { return m_figures; }
    // What the last "Save all" or "Stitch all" wrote.
    const CardSave &saved() const { return m_saved; }
    // What the last "Stitch ..." did.
    const StitchResult &stitched() const { return m_stitched; }
    // The sphere stitched of each panorama in this dialog, in the card's order; "" for none.
    const QStringList &spheres() const { return m_spheres; }
    // The size of the coverage maps beside the panoramas.
    static QSize mapSize() { return QSize(120, 60); }
    // A reading or a saving is under way.
    bool busy() const { return m_worker != nullptr; }

  signals:
    // "Open" on a panorama of the list.
    void openPanorama(const CardPanorama &panorama);
    // "Open" on a panorama stitched into `sphere`, and a stitch that succeeded.
    void openStitchedPanorama(const CardPanorama &panorama, const QString &sphere);
    // "Reshoot gaps ..." on a panorama with gaps, for one app.
    void reshootGaps(const CardPanorama &panorama, CardDialog::MissionApp app);
    // The reading, or a saving, has ended (for whoever waits on it).
    void readingFinished();
    void savingFinished();
    void stitchingFinished();

  public slots:
    void reject() override;

  private:
    // Runs `work` on a worker thread, then `then` on this dialog's thread.
    void inBackground(std::function<void()> work, std::function<void()> then);
    // Called from the worker: shows how far it is, at most about a hundred times in all.
    void postProgress(const QString &text, int done, int total);
    void showProgress(const QString &text, int done, int total);
    // Called from the worker as each step of a stitch starts: panorama `number` of `total`.
    void postStitchProgress(int number, int total, const QString &name, const StepProgress &step);
    void startReading();
    void showCard();
    // The card's index of the panorama on the chosen row (the rows may be sorted), or -1.
    int selectedPanorama() const;
    void openSelected();
    void reshootSelected(MissionApp app);
    void saveAll();
    void showSaved(const QString &folder);
    // Hugin's tools, or false after telling the user which are missing and where they come from.
    bool stitchTools(HuginTools *tools);
    // False after a warning when `folder` cannot take the files.
    bool writableFolder(const QString &folder);
    QString startFolder() const;
    void stitchSelected();
    void showStitched(int panorama, const QString &path);
    void stitchAll();
    void showRuns();
    void showSphere(int panorama);
    void updateButtons();

    Ui::CardDialog *m_ui;
    QString m_root;
    CardStart m_start;
    CardReading m_card;
    QVector<PanoramaOutput> m_figures;
    QVector<QPixmap> m_maps;     // each panorama's coverage map; null when it was not checked
    QVector<QImage> m_mapImages; // drawn by the worker, made pixmaps on this thread
    CardSave m_saved;
    StitchResult m_stitched;
    QStringList m_spheres;
    QString m_lastFolder; // where the last files were written, where the next are offered
    bool m_closing = false;
    QThread *m_worker = nullptr;
    std::atomic_bool m_cancel{false};
    std::atomic_int m_lastShown{-1};
};
