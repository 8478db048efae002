#include "render/panoloader.h"

#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

// "Load Pano image ..." on the largest picture taken, a 7500x3750 progressive JPEG of noise (large
// compressed data, so the check that all its scans are there has the most to walk), and on the
// same file cut in half, which is refused before any decoding. Run by hand:
// bench_panoloader [-iterations N]
class BenchPanoLoader : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void largestProgressiveJpeg();
    void cutOffLargestProgressiveJpeg();

  private:
    QTemporaryDir m_dir;
    QString m_whole;
    QString m_cut;
};

void BenchPanoLoader::initTestCase() {
    QVERIFY(m_dir.isValid());
    QImage noise(kMaxPanoWidth, kMaxPanoWidth / 2, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < noise.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            line[x] = seed >> 8;
        }
    }
    m_whole = m_dir.filePath(QStringLiteral("whole.jpg"));
    QImageWriter writer(m_whole, "jpeg");
    writer.setProgressiveScanWrite(true);
    QVERIFY(writer.write(noise));

    QFile whole(m_whole);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    qInfo("whole file: %lld bytes", qint64(bytes.size()));
    m_cut = m_dir.filePath(QStringLiteral("cut.jpg"));
    QFile cut(m_cut);
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 2));
}

void BenchPanoLoader::largestProgressiveJpeg() {
    QBENCHMARK {
        QVERIFY(loadPano(m_whole).accepted());
    }
}

void BenchPanoLoader::cutOffLargestProgressiveJpeg() {
    QBENCHMARK {
        QCOMPARE(loadPano(m_cut).status, PanoLoadResult::Status::Unreadable);
    }
}

QTEST_GUILESS_MAIN(BenchPanoLoader)
#include "bench_panoloader.moc"
