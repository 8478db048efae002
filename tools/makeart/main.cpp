// orbisk-makeart: draws every compiled-in image of the program (icons, aircraft pictures and the
// default background panorama) into the folder given as argument, or with --icons the desktop's
// icons of the program, or with --scaled only the smaller copies of the pictures already in the
// folder (drawScaledCopies). The output is deterministic, so running it again reproduces the files
// kept in resources/ and dist/.

#include "art.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImageWriter>
#include <QSvgGenerator>
#include <QTextStream>
#include <QVector>

#include <functional>

using namespace makeart;

namespace {

struct Artwork {
    const char *file;
    std::function<QImage()> draw;
};

bool save(const QImage &img, const QString &path) {
    QImageWriter writer(path);
    if (path.endsWith(QLatin1String(".jpg"))) {
        writer.setFormat("jpeg");
        writer.setQuality(88);
        writer.setOptimizedWrite(true);
    } else {
        writer.setFormat("png");
        writer.setQuality(0); // smallest file: zlib at its strongest
    }
    if (!writer.write(img)) {
        QTextStream(stderr) << path << ": " << writer.errorString() << '\n';
        return false;
    }
    return true;
}

// The desktop's icons of the program: its sign as a scalable SVG and as a 256-pixel PNG.
bool drawDesktopIcons(const QDir &out) {
    const int S = 256;
    QSvgGenerator svg;
    svg.setFileName(out.filePath(QStringLiteral("orbisk.svg")));
    svg.setSize(QSize(S, S));
    svg.setViewBox(QRect(0, 0, S, S));
    svg.setTitle(QStringLiteral("orbisk"));
    QPainter p;
    if (!p.begin(&svg)) {
        QTextStream(stderr) << svg.fileName() << ": cannot be written\n";
        return false;
    }
    p.setRenderHint(QPainter::Antialiasing);
    paintSphereSign(p, S);
    p.end();

    QImage png = canvas(S, S);
    beginPainting(p, png);
    paintSphereSign(p, S);
    p.end();
    return save(png, out.filePath(QStringLiteral("orbisk.png")));
}

// Copies of the pictures the window's first frame draws, made smaller as Qt's icon makes them
// smaller, at the sizes that frame draws them at a scale of 1: the toolbar's 25 pixels, the
// optimize button's 16, the selectors' 20 and the XML button's 72. The window's icons (shell/lazyicon) draw
// these instead of decoding the whole picture; they are in sized/WxH/, WxH being the copy's size.
bool drawScaledCopies(const QDir &out) {
    const struct {
        const char *file;
        int size;
    } copies[] = {
        {"simu.png", 25},     {"optimize.png", 25}, {"xml-file.png", 25}, {"js_file.png", 25},
        {"inkscape.png", 25}, {"csv-file.png", 25}, {"exif.png", 25},     {"E2C.png", 25},
        {"C2E.png", 25},      {"optimize.png", 16}, {"p3p.png", 20},      {"skarvel.png", 20},
        {"litchi.png", 25},   {"mav.png", 25},      {"xml2.png", 72},
    };
    bool ok = true;
    for (const auto &c : copies) {
        const QString file = QString::fromUtf8(c.file);
        const QPixmap scaled = QIcon(out.filePath(file)).pixmap(QSize(c.size, c.size));
        const QString folder = QStringLiteral("sized/%1x%2").arg(scaled.width()).arg(scaled.height());
        ok = out.mkpath(folder) && save(scaled.toImage(), out.filePath(folder + QLatin1Char('/') + file)) &&
             ok;
    }
    return ok;
}

} // namespace

int main(int argc, char **argv) {
    // Fonts need a GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool icons = args.size() == 3 && args.at(1) == QLatin1String("--icons");
    const bool scaled = args.size() == 3 && args.at(1) == QLatin1String("--scaled");
    if (args.size() != 2 && !icons && !scaled) {
        QTextStream(stderr) << "usage: orbisk-makeart <output folder>       (the compiled-in images)\n"
                               "       orbisk-makeart --icons <output folder>  (the desktop's icons)\n"
                               "       orbisk-makeart --scaled <folder>  (smaller copies of its pictures)\n";
        return 2;
    }
    const QDir out(args.last());
    if (!out.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "cannot create " << out.path() << '\n';
        return 1;
    }
    if (icons)
        return drawDesktopIcons(out) ? 0 : 1;
    if (scaled)
        return drawScaledCopies(out) ? 0 : 1;

    const QVector<Artwork> artworks = {
        {"xml2.png", sphereApp},
        {"p3p.png", phantom3},
        {"p4p.png", phantom4},
        {"i1.png", inspire1},
        {"i2.png", inspire2},
        {"mav.png", mavicPro},
        {"air.png", mavicAir},
        {"mavpro.png", mavic2Pro},
        {"mavzoom.png", mavic2Zoom},
        {"spark.png", spark},
        {"7R 2.png", handheldGimbal},
        {"MMI.png", mini},
        {"litchi.png", waypointApp},
        {"skarvel.png", birdApp},
        {"optimize.png", gear},
        {"simu.png", playButton},
        {"xml-file.png", [] { return documentGlyph(144, QStringLiteral("XML"), Orange, Qt::white); }},
        {"exif.png", taggedCamera},
        {"inkscape.png", penNib},
        {"csv-file.png", [] { return documentGlyph(156, QStringLiteral("CSV"), Green, Qt::white); }},
        {"js_file.png",
         [] { return documentGlyph(144, QStringLiteral("JS"), QColor(225, 150, 0), Outline); }},
        {"pano.jpg", panorama},
        {"droneblocks.png", codeBlocks},
        {"blocks.png", blockStack},
        {"logo.png", rotorApp},
        {"tolvane.png", starApp},
        {"E2C.png", equiToCube},
        {"C2E.png", cubeToEqui},
    };

    bool ok = true;
    for (const Artwork &a : artworks)
        ok = save(a.draw(), out.filePath(QString::fromUtf8(a.file))) && ok;
    return drawScaledCopies(out) && ok ? 0 : 1;
}
