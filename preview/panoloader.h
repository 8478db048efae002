#pragma once

#include <QImage>
#include <QString>

// The check of a picture chosen with "Load Pano image ...". Its size is read from the file's
// header before anything is decoded, so an oversized picture is refused without allocating its
// pixels. The window shows the warning in a message box and keeps its background unless the
// picture is accepted.
struct PanoLoadResult {
    enum class Status { Accepted, TooBig, NotTwoToOne, Unreadable };
    Status status = Status::Unreadable;
    QImage image;  // the decoded picture when accepted, null otherwise
    QString title; // message box title, empty when accepted
    QString text;  // message box text, empty when accepted

    bool accepted() const { return status == Status::Accepted; }
};

constexpr int kMaxPanoWidth = 7500;

PanoLoadResult loadPano(const QString &path);
