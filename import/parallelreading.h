#pragma once

#include "import/folderimport.h"

#include <functional>

// Reading many images on every core while the results keep the order of a single thread.

// How many threads read images: ORBISK_THREADS when it is a whole number above 0, else
// QThread::idealThreadCount().
int readingThreads();

// The entries 0 .. total-1 made by `read` in index order. `progress` is called on the calling
// thread with 0, 1, ... total - 1 (each once the entries before it are made) and total at the
// end; returning false at k stops the reading, sets `cancelled` and keeps the first k entries.
// With one thread the entries are made in order on the calling thread, each after its progress
// call; with more, worker threads make them (a few beyond a stop are made and dropped). `read` must be safe
// to call from several threads at once when `threads` is above 1; 0 threads means readingThreads().
QVector<FolderImage> readInOrder(int total, const std::function<FolderImage(int index)> &read,
                                 const ImportProgress &progress = {}, bool *cancelled = nullptr,
                                 int threads = 0);
