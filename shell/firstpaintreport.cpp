#include "shell/firstpaintreport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

void FirstPaintReport::installIfAsked(QWidget *window) {
    if (qEnvironmentVariableIsSet(variable))
        window->installEventFilter(new FirstPaintReport(window));
}

bool FirstPaintReport::eventFilter(QObject *, QEvent *event) {
    if (event->type() == QEvent::Paint && !m_seen) {
        m_seen = true;
        // The children paint after the window in the same pass: the stamp waits until the whole
        // frame is done and control is back in the event loop.
        QTimer::singleShot(0, this, [] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-paint-ns %lld\n",
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }
    return false;
}
