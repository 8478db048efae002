#pragma once

#include <functional>

class QWidget;

// Runs `work` once, from the event loop, after `window` has painted its first frame: for what
// that frame does not show, so that the window appears without waiting for it.
void afterFirstFrame(QWidget *window, std::function<void()> work);
