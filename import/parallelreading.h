#pragma once

#include "import/folderimport.h"

#include <functional>

// Reading many images on every core while the results keep the order of a single thread.

// How many threads read images: ORBISK_THREADS when it is a whole number above 0, else
// QThread::idealThreadCount().
int readingThreads();

// The entries 0 .. total-1 made by `read` in index order. With one thread they are made in order
// on the calling thread and `progress` is called before each with the entries made so far. With
// more, worker threads make them and the calling thread alone calls `progress` each time the
// count of entries made grows. `progress` returning false stops the reading: then only the first
// entries up to the first one not made come back, and `cancelled` is set. `read` must be safe to
// call from several threads at once when `threads` is above 1; 0 threads means readingThreads().
QVector<FolderImage> readInOrder(int total, const std::function<FolderImage(int index)> &read,
                                 const ImportProgress &progress = {}, bool *cancelled = nullptr,
                                 int threads = 0);
