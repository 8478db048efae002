#pragma once

#include "import/cardimport.h"
#include "session/cardoutput.h"

#include <QDialog>

#include <atomic>
#include <functional>

class QThread;

namespace Ui {
class CardDialog;
}

// "Import a card ...": the panoramas on a memory card, read on a worker thread while the window
// stays usable. The list shows each panorama's time, place, camera, pictures and coverage (a gap
// in red); "Open" hands the chosen one to the window, "Reshoot gaps ..." asks the window for a
// mission of the pictures that close its gaps, "Save all ..." writes every panorama's files
// and the summary into a folder; the columns sort. Cancel stops the reading (what was found so far is listed)
// or the saving (the summary covers what was written).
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
    // What the last "Save all" wrote.
    const CardSave &saved() const { return m_saved; }
    // A reading or a saving is under way.
    bool busy() const { return m_worker != nullptr; }

  signals:
    // "Open" on a panorama of the list.
    void openPanorama(const CardPanorama &panorama);
    // "Reshoot gaps ..." on a panorama with gaps, for one app.
    void reshootGaps(const CardPanorama &panorama, CardDialog::MissionApp app);
    // The reading, or a saving, has ended (for whoever waits on it).
    void readingFinished();
    void savingFinished();

  public slots:
    void reject() override;

  private:
    // Runs `work` on a worker thread, then `then` on this dialog's thread.
    void inBackground(std::function<void()> work, std::function<void()> then);
    // Called from the worker: shows how far it is, at most about a hundred times in all.
    void postProgress(const QString &text, int done, int total);
    void showProgress(const QString &text, int done, int total);
    void startReading();
    void showCard();
    // The card's index of the panorama on the chosen row (the rows may be sorted), or -1.
    int selectedPanorama() const;
    void openSelected();
    void reshootSelected(MissionApp app);
    void saveAll();
    void showSaved(const QString &folder);
    void updateButtons();

    Ui::CardDialog *m_ui;
    QString m_root;
    CardStart m_start;
    CardReading m_card;
    QVector<PanoramaOutput> m_figures;
    CardSave m_saved;
    QThread *m_worker = nullptr;
    std::atomic_bool m_cancel{false};
    std::atomic_int m_lastShown{-1};
};
