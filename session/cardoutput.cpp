/*
 * Turns the panoramas of a read card into files in one output folder: plan and coverage files, a
 * Hugin project where one can be made, a stitch on request, and a CSV and JSON summary of the
 * card. Worker threads compute the outputs in memory with panoramaOutput, while saveCard's own
 * thread takes them in card order, claims a name with freeStem, writes, stitches and reports. Both
 * sides share the slots in `made` and the index `writing` under one lock. Names are claimed by
 * creating empty files, which releaseStem removes again when the writing fails.
 */
#include "session/cardoutput.h"

#include "base/numbertext.h"
#include "base/textfile.h"
#include "coverage/coveragejson.h"
#include "coverage/plancoverage.h"
#include "import/parallelreading.h"
#include "plans/huginproject.h"
#include "session/plansession.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// A stem counts as free only when none of these names exists, even if the panorama ends up without
// a .pto.
const QStringList panoramaSuffixes = {QStringLiteral(".xml"), QStringLiteral(".pto"),
                                      QStringLiteral(".coverage.json")};
// A stitch adds these; without one they are no concern of the stem's choice.
const QStringList stitchSuffixes = {QStringLiteral(".jpg"), QStringLiteral(".stitched.pto")};
// The two summary files share one stem, so both names must be free together.
const QStringList summarySuffixes = {QStringLiteral(".csv"), QStringLiteral(".json")};

// A folder of the card as the summary names it: relative to the card's folder ("." for itself).
QString cardRelative(const CardReading &card, const QString &path) {
    return QDir(card.root).relativeFilePath(path);
}

// One CSV field, quoted when it holds a comma, a quote or a line break.
QString csvField(const QString &text) {
    // Quotes inside the text are doubled before the outer pair is added; the other order would
    // double the outer ones too. The text a,"b" becomes "a,""b""".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString twoPlaces(double value) {
    return numtext::real(numtext::round(value, 2));
}

// Seven decimals of a degree are about a centimetre of latitude, so rounding here loses nothing of
// use.
QString degrees(double value) {
    return numtext::real(numtext::round(value, 7));
}

// Why a group of pictures taken together gets no files: it is no panorama.
QString runNote(GroupKind kind) {
    // Every kind other than MappingRun gets the second text.
    return kind == GroupKind::MappingRun
               ? QStringLiteral("pictures taken along a line, not from one place: no panorama, not checked")
               : QStringLiteral("pictures from one place in one direction: no panorama, not checked");
}

// A panorama's stitch as the JSON summary gives it.
QJsonObject stitchJson(const StitchResult &r) {
    // A failed stitch yields an object with nothing but "error", so a reader can tell the two
    // cases apart by that key.
    QJsonObject o;
    if (!r.written) {
        o.insert(QStringLiteral("error"), r.error);
        return o;
    }
    o.insert(QStringLiteral("file"), QFileInfo(r.jpeg).fileName());
    o.insert(QStringLiteral("project"), QFileInfo(r.project).fileName());
    o.insert(QStringLiteral("width"), r.size.width);
    o.insert(QStringLiteral("height"), r.size.height);
    o.insert(QStringLiteral("alignment"), r.alignment.text());
    o.insert(QStringLiteral("pictures_by_angles"), r.alignment.byAngles);
    o.insert(QStringLiteral("control_points"), r.alignment.controlPoints);
    o.insert(QStringLiteral("mean_error_px"), numtext::round(r.alignment.meanErrorPx, 2));
    // Only the caps asked to be filled: a sky left open on purpose is no "0 % filled".
    if (r.fill.sky)
        o.insert(QStringLiteral("sky_filled_percent"), numtext::round(r.filled.skyPercent, 2));
    if (r.fill.nadir)
        o.insert(QStringLiteral("nadir_filled_percent"), numtext::round(r.filled.nadirPercent, 2));
    return o;
}

} // namespace

// Computes everything for one panorama in memory and writes nothing. It starts from its own copy
// of the start state, which lets saveCard run it for several panoramas at once. projectFolder only
// serves to make the picture paths in the Hugin project relative.
PanoramaOutput panoramaOutput(const CardStart &start, const CardPanorama &panorama,
                              const QString &projectFolder) {
    PanoramaOutput out;
    AppState state = start.state;
    PlanSession session(state);
    // The controls go in before the import, because panoramaImport reads the session's state; the
    // XML and the coverage are taken after the import result is applied, so they describe this
    // panorama.
    session.applyControls(start.controls);
    out.import = panoramaImport(session.state(), panorama);
    session.applyImportResult(panorama.folder, out.import);
    out.xml = textfile::xmlFileBytes(session.xmlText());
    // Stays empty when the plan could not be checked; that alone decides between figures and a
    // reason below.
    std::optional<coverage::Report> report;
    out.coverage = coverage::planCoverageJson(session.state(), &report);
    if (report) {
        out.checked = true;
        out.figures = coverage::figuresOf(*report);
        out.pictures = coverage::writtenPictures(session.state().checkedPlan());
        // Moved last, since the figures above are still read from the report.
        out.report = std::move(report);
    } else {
        // Without a report, the reason is read back out of the coverage JSON, so the summaries and
        // the coverage file give the same one.
        const QJsonObject o = QJsonDocument::fromJson(out.coverage).object();
        out.notChecked = o.value(QStringLiteral("reason")).toString();
    }
    QStringList files;
    const QDir folder(projectFolder);
    // One path per shot, in the plan's order. With pictures in /card/A and the project in /out,
    // a.jpg becomes ../card/A/a.jpg.
    for (const Shot &shot : session.state().plan.shots)
        files << folder.relativeFilePath(panorama.folder + QLatin1Char('/') + shot.fileName);
    // A problem text leaves huginProject empty; saveCard then writes no .pto and puts the text
    // into the panorama's note.
    out.huginProblem = huginProjectProblem(session.state().plan, files);
    if (out.huginProblem.isEmpty())
        out.huginProject = textfile::plainFileBytes(huginProject(session.state().plan, files));
    out.plan = session.state().plan;
    return out;
}

// Finds a stem for which no file with any of the suffixes exists and claims it by creating empty
// files. It tries wanted, then wanted_2, wanted_3 and so on. The caller must fill the created
// files or hand them to releaseStem. A null string means that a file could not be created, with
// the reason in error.
QString freeStem(const QString &folder, const QString &wanted, const QStringList &suffixes,
                 QStringList *taken, const QStringList &reserve, QString *error) {
    // Names in suffixes are looked for, but only those in reserve are created; an empty reserve
    // means all of them are.
    const QStringList created = reserve.isEmpty() ? suffixes : reserve;
    enum class Outcome { Taken, InUse, Failed };
    QString failure;
    const auto take = [&](const QString &stem) {
        // Stems handed out earlier in this run stay used even if their files have been released
        // since, so two panoramas never share a name.
        if (taken && taken->contains(stem))
            return Outcome::InUse;
        // exists() follows links and is false for one whose target is gone, hence the separate
        // test for a link.
        for (const QString &suffix : suffixes)
            if (QFileInfo::exists(folder + QLatin1Char('/') + stem + suffix) ||
                QFileInfo(folder + QLatin1Char('/') + stem + suffix).isSymLink())
                return Outcome::InUse;
        // Exclusive creation is the test that holds against another process: whoever creates a
        // name first has it.
        QStringList made;
        for (const QString &suffix : created) {
            QFile file(folder + QLatin1Char('/') + stem + suffix);
            // NewOnly makes open fail when the name already exists, so a file that appeared after
            // the look above is not overwritten.
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                // Gives back the names already created for this stem; otherwise a half-claimed
                // stem would leave empty files behind.
                releaseStem(folder, stem, made);
                // If the name exists now, the next number is worth a try. If it does not, the
                // folder itself refuses new files, and trying further numbers could go on without
                // end.
                if (file.exists() || QFileInfo(file.fileName()).isSymLink())
                    return Outcome::InUse; // taken a moment ago by someone else
                failure = QStringLiteral("cannot create %1: %2").arg(file.fileName(), file.errorString());
                return Outcome::Failed;
            }
            made << suffix;
        }
        return Outcome::Taken;
    };
    QString stem = wanted;
    // Numbering starts at 2 because the plain name counts as the first.
    for (int n = 2;; ++n) {
        const Outcome outcome = take(stem);
        if (outcome == Outcome::Taken)
            break;
        if (outcome == Outcome::Failed) {
            if (error)
                *error = failure;
            return QString();
        }
        stem = wanted + QLatin1Char('_') + QString::number(n);
    }
    // Recorded only after success, so a failed attempt does not use up a name.
    if (taken)
        taken->append(stem);
    return stem;
}

// Undoes a reservation made by freeStem. It can be called after a partly successful write, because
// files that have received content stay.
void releaseStem(const QString &folder, const QString &stem, const QStringList &reserved) {
    for (const QString &suffix : reserved) {
        const QString path = folder + QLatin1Char('/') + stem + suffix;
        const QFileInfo info(path);
        // Only an empty regular file can still be a mere reservation; links and files with content
        // are left alone.
        if (info.isFile() && !info.isSymLink() && info.size() == 0)
            QFile::remove(path);
    }
}

// Writes all panoramas of the card and then the summary. A panorama that fails is recorded with
// its error and the next one is still tried; save.error keeps the first error. Cancelling ends the
// loop early, yet the summary is written for what was done so far.
CardSave saveCard(const CardReading &card, const CardStart &start, const QString &outDir,
                  const SaveProgress &progress,
                  const std::function<void(const CardPanorama &, const SavedPanorama &)> &perPanorama,
                  const CardStitch *stitch) {
    CardSave save;
    QStringList taken;
    // With stitching, an existing .jpg or .stitched.pto also rules a stem out, so the stitch made
    // later gets names that were free.
    const QStringList suffixes = stitch ? panoramaSuffixes + stitchSuffixes : panoramaSuffixes;
    const int total = card.panoramas.size();

    // The outputs are made on every core, a few ahead of the writing, and written in order.
    const int threads = qMin(readingThreads(), total);
    // One slot per panorama: filled by a worker, emptied by the writing loop. Its size never
    // changes, so the indexes stay valid throughout.
    std::vector<std::optional<PanoramaOutput>> made(static_cast<std::size_t>(total));
    std::mutex lock;
    std::condition_variable changed;
    int writing = 0; // the panorama written next, under `lock`
    // fetch_add hands every index to exactly one worker, in rising order.
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    // The body of each worker: take an index, wait until it is near enough to the writing,
    // compute, store. It captures locals by reference, so the threads must be joined before this
    // function returns.
    const auto work = [&] {
        for (;;) {
            const int i = next.fetch_add(1);
            if (i >= total)
                return;
            {
                std::unique_lock<std::mutex> guard(lock);
                // Bounds the finished outputs held in memory. With 4 threads and writing at 0,
                // indexes 0 to 7 may start and index 8 waits. The index the writer needs always
                // lies inside this window, so the two sides cannot block each other.
                changed.wait(guard, [&] { return stop.load() || i < writing + 2 * threads; });
            }
            // The wait also ends on stop, in which case this index must not be computed any more.
            if (stop.load())
                return;
            // Computed without the lock; holding it here would make the workers run one after
            // another.
            PanoramaOutput output = panoramaOutput(start, card.panoramas[i], outDir);
            std::lock_guard<std::mutex> guard(lock);
            made[std::size_t(i)] = std::move(output);
            // Workers and the writer wait on the same condition variable, so waking just one
            // thread could pick one that has nothing to do yet.
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);

    for (int i = 0; i < total; ++i) {
        // Asked before each panorama with the number already done; false cancels before anything
        // of this one is written.
        if (progress && !progress(i, total)) {
            save.cancelled = true;
            break;
        }
        const CardPanorama &panorama = card.panoramas[i];
        PanoramaOutput output;
        {
            std::unique_lock<std::mutex> guard(lock);
            // Workers may finish out of order; waiting for this very slot keeps files, names and
            // callbacks in card order.
            changed.wait(guard, [&] { return made[std::size_t(i)].has_value(); });
            output = std::move(*made[std::size_t(i)]);
            // A moved-from optional still holds a value, so it is reset to free what is left of
            // the output.
            made[std::size_t(i)].reset();
            // Moves the window on: with 4 threads, taking panorama 0 lets index 8 start.
            writing = i + 1;
            changed.notify_all();
        }
        SavedPanorama saved;
        saved.number = i + 1;
        // The files really to be written, and thus the names to reserve. The .pto joins them only
        // when there is a project, so no empty .pto is left behind.
        QStringList written = {QStringLiteral(".xml"), QStringLiteral(".coverage.json")};
        if (!output.huginProject.isEmpty())
            written.insert(1, QStringLiteral(".pto"));
        else if (!output.huginProblem.isEmpty())
            saved.note = QStringLiteral("no Hugin project: ") + output.huginProblem;
        QString reserveError;
        saved.stem = freeStem(outDir, panorama.name, suffixes, &taken, written, &reserveError);
        saved.checked = output.checked;
        saved.notChecked = output.notChecked;
        saved.figures = output.figures;
        QVector<textfile::FileContent> files;
        files.append({outDir + QLatin1Char('/') + saved.stem + QStringLiteral(".xml"), output.xml});
        if (!output.huginProject.isEmpty())
            files.append(
                {outDir + QLatin1Char('/') + saved.stem + QStringLiteral(".pto"), output.huginProject});
        files.append(
            {outDir + QLatin1Char('/') + saved.stem + QStringLiteral(".coverage.json"), output.coverage});
        // If no stem was found, writeFiles is not called and the reservation's error is the one
        // reported.
        QString error = reserveError;
        if (!saved.stem.isEmpty() && textfile::writeFiles(files, &error)) {
            for (const textfile::FileContent &f : files)
                saved.files << QFileInfo(f.path).fileName();
        } else {
            // Takes back names that are still empty, so a failed panorama does not leave blank
            // files.
            if (!saved.stem.isEmpty())
                releaseStem(outDir, saved.stem, written);
            saved.error = error;
            if (save.error.isEmpty())
                save.error = error;
        }
        // Hugin's tools use every core themselves: one panorama is stitched at a time.
        bool stitchCancelled = false;
        // Stitched only when the panorama's own files were written, since the stitch takes its
        // name from their stem.
        if (stitch && saved.error.isEmpty()) {
            if (stitch->starting)
                stitch->starting(i + 1, total, saved.stem);
            saved.stitch = stitchImport(output.plan, panorama.folder,
                                        outDir + QLatin1Char('/') + saved.stem + QStringLiteral(".jpg"),
                                        stitch->request);
            if (saved.stitch->written)
                saved.files << QFileInfo(saved.stitch->jpeg).fileName()
                            << QFileInfo(saved.stitch->project).fileName();
            // Kept in a flag so that the panorama is still recorded and reported before the loop
            // ends.
            stitchCancelled = saved.stitch->cancelled;
        }
        save.panoramas.append(saved);
        if (perPanorama)
            perPanorama(panorama, saved);
        if (stitchCancelled) {
            save.cancelled = true;
            break;
        }
    }
    {
        // Set under the lock: a worker that has just tested the condition but is not yet asleep
        // would otherwise miss the wake-up and the join would hang.
        std::lock_guard<std::mutex> guard(lock);
        stop = true;
        changed.notify_all();
    }
    for (std::thread &t : workers)
        t.join();
    // The closing call reports completion only; its return value is not used, as nothing is left
    // to cancel.
    if (progress && !save.cancelled)
        progress(total, total);

    QString error;
    // With no reserve list, both summary names are created. No taken list is needed, as this stem
    // is chosen once per call.
    const QString stem = freeStem(outDir, QStringLiteral("panoramas"), summarySuffixes, nullptr, {}, &error);
    QVector<textfile::FileContent> summary = {
        {outDir + QLatin1Char('/') + stem + QStringLiteral(".csv"), cardSummaryCsv(card, save.panoramas)},
        {outDir + QLatin1Char('/') + stem + QStringLiteral(".json"),
         cardSummaryJson(card, save.panoramas, save.cancelled)}};
    if (!stem.isEmpty() && textfile::writeFiles(summary, &error)) {
        save.csvFile = stem + QStringLiteral(".csv");
        save.jsonFile = stem + QStringLiteral(".json");
    } else {
        if (!stem.isEmpty())
            releaseStem(outDir, stem, summarySuffixes);
        // An error from a panorama takes precedence; a summary failure shows here only when there
        // was none.
        if (save.error.isEmpty())
            save.error = error;
    }
    return save;
}

// One line per panorama, run, single and skipped file, all with the same 20 columns, or 21 when
// something was stitched. A new column must be added to the header and to each of the three row
// builders.
QByteArray cardSummaryCsv(const CardReading &card, const QVector<SavedPanorama> &saved) {
    QStringList lines;
    lines << QStringLiteral("kind,number,folder,first_file,last_file,first_time,last_time,span_s,latitude,"
                            "longitude,height_m,camera,pictures,without_angles,undated,covered_percent,"
                            "largest_gap_deg,files,note,coverage");
    // One stitched panorama is enough to add the column, and then every line needs the extra
    // field.
    const bool stitched = std::any_of(saved.cbegin(), saved.cend(),
                                      [](const SavedPanorama &s) { return s.stitch.has_value(); });
    if (stitched)
        lines.last() += QStringLiteral(",stitched");
    // What a panorama's line and a mapping run's or a burst's share: from the folder to the undated.
    const auto groupFields = [&](const CardPanorama &p) {
        QStringList f;
        f << cardRelative(card, p.folder) << p.firstFile() << p.lastFile() << p.firstTime << p.lastTime
          << numtext::integer(p.spanSeconds());
        // A missing position still takes three empty fields, or the columns after it would shift.
        if (p.position)
            f << degrees(p.position->latitude) << degrees(p.position->longitude)
              << twoPlaces(p.position->height);
        else
            f << QString() << QString() << QString();
        f << p.model << numtext::integer(p.images.size()) << numtext::integer(p.withoutAngles)
          << p.undated.join(QLatin1Char(' '));
        return f;
    };
    for (int i = 0; i < card.panoramas.size(); ++i) {
        const CardPanorama &p = card.panoramas[i];
        // value(i) gives a default entry when saving stopped before this panorama; the note below
        // then says "not written".
        const SavedPanorama s = saved.value(i);
        QStringList f;
        f << QStringLiteral("panorama") << numtext::integer(i + 1) << groupFields(p);
        if (s.checked)
            f << twoPlaces(s.figures.coveredPercent) << twoPlaces(s.figures.largestGapRadiusDeg);
        else
            f << QString() << QString();
        f << s.files.join(QLatin1Char(' '));
        QStringList notes;
        // The first that applies wins: not reached, failed, not checked. A Hugin note is added
        // after it.
        notes << (i >= saved.size()    ? QStringLiteral("not written")
                  : !s.error.isEmpty() ? s.error
                  : !s.checked         ? QStringLiteral("coverage not checked: ") + s.notChecked
                                       : QString());
        notes << s.note;
        // Drops empty notes, so that the join leaves no stray "; ".
        notes.removeAll(QString());
        f << notes.join(QStringLiteral("; "));
        f << (s.checked ? coverage::coverageText(s.figures) : QString());
        if (stitched)
            f << (s.stitch ? stitchSummary(*s.stitch) : QString());
        for (QString &field : f)
            field = csvField(field);
        lines << f.join(QLatin1Char(','));
    }
    for (const CardPanorama &p : card.runs) {
        QStringList f;
        // The run has no number, and the three empty fields stand for covered percent, largest gap
        // and files.
        f << groupKindText(p.kind) << QString() << groupFields(p) << QString() << QString() << QString()
          << runNote(p.kind) << QString();
        if (stitched)
            f << QString();
        for (QString &field : f)
            field = csvField(field);
        lines << f.join(QLatin1Char(','));
    }
    const auto fileLine = [&](const QString &kind, const CardFile &file) {
        const QFileInfo info(file.path);
        QStringList f;
        f << kind << QString() << cardRelative(card, info.path()) << info.fileName();
        // After the 4 fields above, 14 empty ones reach column 18, so the reason lands in column
        // 19, "note".
        for (int k = 0; k < 14; ++k)
            f << QString();
        f << file.reason << QString();
        if (stitched)
            f << QString();
        for (QString &field : f)
            field = csvField(field);
        lines << f.join(QLatin1Char(','));
    };
    for (const CardFile &file : card.singles)
        fileLine(QStringLiteral("single"), file);
    for (const CardFile &file : card.skipped)
        fileLine(QStringLiteral("skipped"), file);
    return textfile::plainFileBytes(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Holds the same content as the CSV, but values that do not apply are left out instead of being
// empty.
QByteArray cardSummaryJson(const CardReading &card, const QVector<SavedPanorama> &saved,
                           bool savingCancelled) {
    QJsonArray panoramas;
    // What a panorama and a mapping run or a burst share.
    const auto groupObject = [&card](const CardPanorama &p) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), p.name);
        o.insert(QStringLiteral("folder"), cardRelative(card, p.folder));
        o.insert(QStringLiteral("panorama_folder"), p.panoramaFolder);
        o.insert(QStringLiteral("first_file"), p.firstFile());
        o.insert(QStringLiteral("last_file"), p.lastFile());
        o.insert(QStringLiteral("first_time"), p.firstTime);
        o.insert(QStringLiteral("last_time"), p.lastTime);
        o.insert(QStringLiteral("span_s"), double(p.spanSeconds()));
        if (p.position) {
            o.insert(QStringLiteral("latitude"), numtext::round(p.position->latitude, 7));
            o.insert(QStringLiteral("longitude"), numtext::round(p.position->longitude, 7));
            o.insert(QStringLiteral("height_m"), numtext::round(p.position->height, 2));
        }
        o.insert(QStringLiteral("camera"), p.model);
        o.insert(QStringLiteral("pictures"), p.images.size());
        o.insert(QStringLiteral("without_angles"), p.withoutAngles);
        o.insert(QStringLiteral("undated"), QJsonArray::fromStringList(p.undated));
        return o;
    };
    // saved runs parallel to card.panoramas and may be shorter after a cancel, which is what the
    // else branch covers.
    for (int i = 0; i < card.panoramas.size(); ++i) {
        QJsonObject o = groupObject(card.panoramas[i]);
        o.insert(QStringLiteral("number"), i + 1);
        if (i < saved.size()) {
            const SavedPanorama &s = saved[i];
            // insert replaces the name set by groupObject, for instance with a numbered one;
            // without a stem the card's own name stays.
            if (!s.stem.isEmpty())
                o.insert(QStringLiteral("name"), s.stem); // the name its files were written under
            if (!s.note.isEmpty())
                o.insert(QStringLiteral("note"), s.note);
            o.insert(QStringLiteral("checked"), s.checked);
            if (s.checked) {
                o.insert(QStringLiteral("covered_percent"), numtext::round(s.figures.coveredPercent, 2));
                o.insert(QStringLiteral("largest_gap_deg"), numtext::round(s.figures.largestGapRadiusDeg, 2));
                o.insert(QStringLiteral("coverage"), coverage::coverageText(s.figures));
            } else {
                o.insert(QStringLiteral("reason"), s.notChecked);
            }
            o.insert(QStringLiteral("files"), QJsonArray::fromStringList(s.files));
            if (!s.error.isEmpty())
                o.insert(QStringLiteral("error"), s.error);
            if (s.stitch)
                o.insert(QStringLiteral("stitched"), stitchJson(*s.stitch));
        } else {
            o.insert(QStringLiteral("files"), QJsonArray());
            o.insert(QStringLiteral("error"), QStringLiteral("not written"));
        }
        panoramas.append(o);
    }
    QJsonArray runs;
    for (const CardPanorama &p : card.runs) {
        QJsonObject o = groupObject(p);
        o.insert(QStringLiteral("kind"), groupKindText(p.kind));
        o.insert(QStringLiteral("note"), runNote(p.kind));
        runs.append(o);
    }
    const auto files = [&](const QVector<CardFile> &list) {
        QJsonArray a;
        for (const CardFile &f : list)
            a.append(QJsonObject{{QStringLiteral("path"), cardRelative(card, f.path)},
                                 {QStringLiteral("reason"), f.reason}});
        return a;
    };
    QJsonObject root;
    root.insert(QStringLiteral("card"), card.root);
    root.insert(QStringLiteral("images_read"), card.imagesRead);
    // Two separate flags: the card may have been read in full and the saving cancelled, or the
    // other way round.
    root.insert(QStringLiteral("cancelled"), card.cancelled); // the reading
    root.insert(QStringLiteral("saving_cancelled"), savingCancelled);
    root.insert(QStringLiteral("panoramas"), panoramas);
    root.insert(QStringLiteral("runs"), runs);
    root.insert(QStringLiteral("singles"), files(card.singles));
    root.insert(QStringLiteral("skipped"), files(card.skipped));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
