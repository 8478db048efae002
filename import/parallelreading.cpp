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
    int count = 0; // entries made, under `lock`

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
            ++count;
            grown.notify_one();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(std::size_t(threads));
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);

    bool stopped = false;
    int shown = -1;
    for (;;) {
        int now = 0;
        {
            std::unique_lock<std::mutex> guard(lock);
            grown.wait(guard, [&] { return count != shown; });
            now = count;
        }
        if (now == total)
            break;
        if (progress && !progress(now, total)) {
            stopped = true;
            stop.store(true);
            break;
        }
        shown = now;
    }
    for (std::thread &t : workers)
        t.join();
    if (stopped) {
        const int firstMissing = int(std::find(made.begin(), made.end(), 0) - made.begin());
        out.resize(firstMissing);
        if (cancelled)
            *cancelled = true;
    } else if (progress) {
        progress(total, total);
    }
    return out;
}
