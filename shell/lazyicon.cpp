#include "shell/lazyicon.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QIconEnginePlugin>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QtPlugin>

#include <memory>

namespace lazyicon {
namespace {

int decoded = 0;
// While set, QIcon gets Qt's own engine for every file: the lazy icon makes its real icon so.
bool makingRealIcon = false;

// The program's images sit right under the resource root; Qt's own are in folders below it.
bool isOwnImage(const QString &file) {
    return file.startsWith(QLatin1String(":/")) && file.indexOf(QLatin1Char('/'), 2) < 0;
}

// Qt's icon of `file`, decoded once however many icons show the file.
std::shared_ptr<QIcon> realIcon(const QString &file) {
    if (file.isEmpty())
        return std::make_shared<QIcon>();
    static QHash<QString, std::weak_ptr<QIcon>> made;
    std::weak_ptr<QIcon> &slot = made[file];
    if (std::shared_ptr<QIcon> icon = slot.lock())
        return icon;
    makingRealIcon = true;
    auto icon = std::make_shared<QIcon>(file);
    makingRealIcon = false;
    ++decoded;
    slot = icon;
    return icon;
}

// A PNG file's size from its first chunk, which the format puts right after the signature;
// invalid when the file does not begin so. Asking an image reader would first ask every image
// format plugin whether it knows the file.
QSize pngHeaderSize(const QString &file) {
    static const char signature[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    constexpr int signatureLength = 16;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(signatureLength + 8);
    if (head.size() < signatureLength + 8 ||
        !head.startsWith(QByteArray::fromRawData(signature, signatureLength)))
        return {};
    auto bigEndian = [&](int at) {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | quint8(head[at + i]);
        return v;
    };
    const quint32 width = bigEndian(signatureLength), height = bigEndian(signatureLength + 4);
    // The format allows up to 2^31 - 1 each way; zero is not allowed.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        return {};
    return QSize(int(width), int(height));
}

// The picture's size read from the file's header, invalid when Qt could not read the file.
QSize headerSize(const QString &file) {
    static QHash<QString, QSize> known;
    auto at = known.find(file);
    if (at == known.end()) {
        QSize size =
            file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? pngHeaderSize(file) : QSize();
        if (!size.isValid()) {
            QImageReader reader(file);
            size = reader.canRead() ? reader.size() : QSize();
        }
        at = known.insert(file, size);
    }
    return *at;
}

bool hasCopy(const QString &copy) {
    static QHash<QString, bool> known;
    auto at = known.find(copy);
    if (at == known.end())
        at = known.insert(copy, QFile::exists(copy));
    return *at;
}

// One image file: the real icon is made when a pixmap, a size or the sizes are first asked for.
// The real icon is shared between copies and never changed in place: an added file or pixmap
// goes to a copy of it.
class LazyIconEngine : public QIconEngine {
  public:
    LazyIconEngine() = default;

    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        if (!m_real && m_file.isEmpty() && !size.isValid() && mode == QIcon::Normal && state == QIcon::Off) {
            m_file = fileName;
            return;
        }
        QIcon &icon = ownIcon();
        makingRealIcon = true;
        icon.addFile(fileName, size, mode, state);
        makingRealIcon = false;
    }

    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override {
        ownIcon().addPixmap(pixmap, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        if (!m_changed) {
            const QPixmap ready = scaledBeforehand(size, mode);
            if (!ready.isNull())
                return ready;
        }
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        return real().pixmap(size, 1.0, mode, state);
#else
        return real().pixmap(size, mode, state);
#endif
    }

    // Layouts ask for the size of icons that are not drawn yet: Qt's icon of one picture answers
    // with the picture's size, made to fit inside `size`.
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        if (m_real)
            return m_real->actualSize(size, mode, state);
        QSize actual = m_file.isEmpty() ? QSize() : headerSize(m_file);
        if (!actual.isValid())
            return real().actualSize(size, mode, state);
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    // As Qt's pixmap icon paints: a pixmap of the rectangle's size in device pixels.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        const qreal ratio =
            painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, real().pixmap(rect.size(), ratio, mode, state));
#else
        const qreal ratio =
            qApp->testAttribute(Qt::AA_UseHighDpiPixmaps) ? painter->device()->devicePixelRatioF() : qreal(1);
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
#endif
    }

    QIconEngine *clone() const override {
        return new LazyIconEngine(*this);
    }
    QString key() const override {
        return QStringLiteral("LazyIconEngine");
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return real().availableSizes(mode, state);
    }
    bool isNull() override {
        return nullNow();
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return real().pixmap(size / scale, scale, mode, state);
    }
#else
    void virtual_hook(int id, void *data) override {
        switch (id) {
        case QIconEngine::AvailableSizesHook: {
            auto &arg = *static_cast<QIconEngine::AvailableSizesArgument *>(data);
            arg.sizes = real().availableSizes(arg.mode, arg.state);
            break;
        }
        case QIconEngine::IsNullHook:
            *static_cast<bool *>(data) = nullNow();
            break;
        default: // the icon's name (none) and scaled pixmaps (plain pixmaps) as QIconEngine does
            QIconEngine::virtual_hook(id, data);
        }
    }
#endif

  private:
    LazyIconEngine(const LazyIconEngine &) = default;

    const QIcon &real() {
        if (!m_real)
            m_real = realIcon(m_file);
        return *m_real;
    }

    QIcon &ownIcon() {
        m_real = std::make_shared<QIcon>(real());
        m_changed = true;
        return *m_real;
    }

    // The pixmap from the copy of the picture that orbisk-makeart made smaller beforehand, the way
    // Qt's icon makes it smaller, for the sizes the first frame draws (resources/sized/), and in
    // another mode than Normal derived from it as Qt's icon derives it. Null when there is no copy
    // of that size.
    QPixmap scaledBeforehand(const QSize &size, QIcon::Mode mode) {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return {};
        const QSize actual = actualSize(size, mode, QIcon::Off);
        if (actual.isEmpty())
            return {};
        const QString copy =
            QStringLiteral(":/sized/%1x%2/").arg(actual.width()).arg(actual.height()) + m_file.mid(2);
        if (!hasCopy(copy))
            return {};
        const QString key = QStringLiteral("lazyicon %1 %2 %3")
                                .arg(copy)
                                .arg(int(mode))
                                .arg(QGuiApplication::palette().cacheKey());
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap))
            return pixmap;
        pixmap = QPixmap(copy);
        if (mode != QIcon::Normal) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
            if (!generated.isNull())
                pixmap = generated;
        }
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }

    // A selector asks every item whether it has an icon: that must not decode them all.
    bool nullNow() const {
        return m_real ? m_real->isNull() : m_file.isEmpty() || !headerSize(m_file).isValid();
    }

    QString m_file;
    std::shared_ptr<QIcon> m_real;
    bool m_changed = false; // a file or pixmap was added: the copies made beforehand do not apply
};

class LazyIconPlugin : public QIconEnginePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QIconEngineFactoryInterface_iid FILE "lazyicon.json")
  public:
    QIconEngine *create(const QString &file) override {
        // No engine: QIcon takes its own.
        if (makingRealIcon || !isOwnImage(file))
            return nullptr;
        return new LazyIconEngine;
    }
};

} // namespace
} // namespace lazyicon

const QStaticPlugin qt_static_plugin_LazyIconPlugin();

namespace lazyicon {

void install() {
    static bool installed = false;
    if (!installed)
        qRegisterStaticPluginFunction(qt_static_plugin_LazyIconPlugin());
    installed = true;
}

int decodedCount() {
    return decoded;
}

} // namespace lazyicon

#include "lazyicon.moc"
