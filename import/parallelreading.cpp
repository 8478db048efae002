/*
 * Makes a list of entries by index, either on the calling thread or on worker threads that draw
 * the next index from a shared counter. Workers store each result in its own slot and, under one
 * mutex, advance the count of entries finished without a hole; the calling thread waits on that
 * count and reports progress from it. A refused progress call raises a stop flag, and once the
 * workers are joined the list is cut to the entries before the refused index.
 */
#include "import/parallelreading.h"

#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

int readingThreads() {
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("ORBISK_THREADS", &ok);
    if (ok && wanted > 0)
        return wanted;
    return qMax(1, QThread::idealThreadCount());
}

QVector<FolderImage> readInOrder(int total, const std::function<FolderImage(int index)> &read,
                                 const ImportProgress &progress, bool *cancelled, int threads) {
    if (cancelled)
        *cancelled = false;
    if (threads <= 0)
        threads = readingThreads();
    // A total of 0 gives 0 threads here and so takes the single-threaded path.
    threads = qMin(threads, total);
    QVector<FolderImage> out;
    if (threads <= 1) {
        out.reserve(total);
        for (int i = 0; i < total; ++i) {
            if (progress && !progress(i, total)) {
                if (cancelled)
                    *cancelled = true;
                return out;
            }
            out.append(read(i));
        }
        if (progress)
            progress(total, total);
        return out;
    }

    out.resize(total);
    std::vector<char> made(std::size_t(total), 0);
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable grown;
    int prefix = 0; // entries made from the first on without a hole, under `lock`

    const auto work = [&] {
        for (;;) {
            if (stop.load())
                return;
            const int i = next.fetch_add(1);
            if (i >= total)
                return;
            FolderImage image = read(i);
            std::lock_guard<std::mutex> guard(lock);
            out[i] = std::move(image);
            made[std::size_t(i)] = 1;
            const int before = prefix;
            // With entries 0 and 2 made the count stays at 1; making entry 1 then moves it
            // straight to 3.
            while (prefix < total && made[std::size_t(prefix)])
                ++prefix;
            if (prefix != before)
                grown.notify_one();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(std::size_t(threads));
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);

    // `progress` sees the same calls as on one thread: 0, 1, ... total - 1 entries made, each once
    // the entries before it are; stopped at k, the first k entries come back, as on one thread.
    int kept = -1;
    int shown = -1;
    while (kept < 0) {
        int now = 0;
        {
            std::unique_lock<std::mutex> guard(lock);
            // As `shown` starts at -1, the first wait passes at once and progress hears 0 before
            // any entry is made.
            grown.wait(guard, [&] { return prefix > shown || prefix == total; });
            now = prefix;
        }
        for (int k = shown + 1; k <= qMin(now, total - 1) && kept < 0; ++k) {
            if (progress && !progress(k, total)) {
                kept = k;
                stop.store(true);
            }
            shown = k;
        }
        if (now == total)
            break;
    }
    // The workers hold this function's locals by reference, so they must end before it returns; a
    // read under way is finished first.
    for (std::thread &t : workers)
        t.join();
    if (kept >= 0) {
        out.resize(kept);
        if (cancelled)
            *cancelled = true;
    } else if (progress) {
        progress(total, total);
    }
    return out;
}
