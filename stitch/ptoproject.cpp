#include "stitch/ptoproject.h"

#include "base/numbertext.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

// A line's tokens: space-separated, a quoted file name n"..." kept whole.
QStringList tokens(const QString &line) {
    QStringList out;
    QString current;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(' ') && !quoted) {
            if (!current.isEmpty())
                out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        out << current;
    return out;
}

// The letters a token starts with: "y", "TrX", "Vm".
QString keyOf(const QString &token) {
    int n = 0;
    while (n < token.size() && token[n].isLetter())
        ++n;
    return token.left(n);
}

QString degrees(double value) {
    return numtext::real(value + 0.0);
}

} // namespace

bool PtoProject::parse(const QString &text, QString *error) {
    m_lines = text.split(QLatin1Char('\n'));
    m_imageLines.clear();
    m_images.clear();
    m_points.clear();
    QVector<QString> fovLinks; // "=N" where an image takes another's angle of view
    for (int l = 0; l < m_lines.size(); ++l) {
        const QString &line = m_lines[l];
        if (line.startsWith(QLatin1String("i "))) {
            PtoImage image;
            QString link;
            for (const QString &token : tokens(line.mid(2))) {
                const QString key = keyOf(token);
                const QString value = token.mid(key.size());
                if (key == QLatin1String("w"))
                    image.width = value.toInt();
                else if (key == QLatin1String("h"))
                    image.height = value.toInt();
                else if (key == QLatin1String("v") && value.startsWith(QLatin1Char('=')))
                    link = value;
                else if (key == QLatin1String("v"))
                    image.fov = value.toDouble();
                else if (key == QLatin1String("y"))
                    image.placement.yaw = value.toDouble();
                else if (key == QLatin1String("p"))
                    image.placement.pitch = value.toDouble();
                else if (key == QLatin1String("r"))
                    image.placement.roll = value.toDouble();
                else if (key == QLatin1String("n") && value.size() >= 2)
                    image.name = value.mid(1, value.size() - 2);
            }
            m_imageLines.append(l);
            m_images.append(image);
            fovLinks.append(link);
        } else if (line.startsWith(QLatin1String("c "))) {
            PtoControlPoint point;
            for (const QString &token : tokens(line.mid(2))) {
                const QString key = keyOf(token);
                const QString value = token.mid(key.size());
                if (key == QLatin1String("n"))
                    point.first = value.toInt();
                else if (key == QLatin1String("N"))
                    point.second = value.toInt();
                else if (key == QLatin1String("x"))
                    point.x1 = value.toDouble();
                else if (key == QLatin1String("y"))
                    point.y1 = value.toDouble();
                else if (key == QLatin1String("X"))
                    point.x2 = value.toDouble();
                else if (key == QLatin1String("Y"))
                    point.y2 = value.toDouble();
                else if (key == QLatin1String("t"))
                    point.type = value.toInt();
            }
            m_points.append(point);
        }
    }
    if (m_images.isEmpty()) {
        *error = QStringLiteral("the project holds no image");
        return false;
    }
    for (int i = 0; i < m_images.size(); ++i) {
        if (!fovLinks[i].isEmpty()) {
            const int other = fovLinks[i].mid(1).toInt();
            if (other < 0 || other >= m_images.size() || !fovLinks[other].isEmpty()) {
                *error = QStringLiteral("image %1 links its angle of view to no image").arg(i);
                return false;
            }
            m_images[i].fov = m_images[other].fov;
        }
        if (m_images[i].width <= 0 || m_images[i].height <= 0 || !(m_images[i].fov > 0)) {
            *error = QStringLiteral("image %1 has no size or angle of view").arg(i);
            return false;
        }
    }
    for (const PtoControlPoint &point : m_points)
        if (point.first < 0 || point.first >= m_images.size() || point.second < 0 ||
            point.second >= m_images.size()) {
            *error = QStringLiteral("a control point names an image the project does not hold");
            return false;
        }
    return true;
}

bool PtoProject::readFile(const QString &path, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    return parse(QString::fromUtf8(file.readAll()), error);
}

bool PtoProject::writeFile(const QString &path, QString *error) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text().toUtf8()) < 0 || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString PtoProject::text() const {
    return m_lines.join(QLatin1Char('\n'));
}

void PtoProject::setToken(int index, const QString &key, const QString &value) {
    QString &line = m_lines[m_imageLines[index]];
    QStringList parts = tokens(line.mid(2));
    bool found = false;
    for (QString &token : parts)
        if (keyOf(token) == key) {
            token = key + value;
            found = true;
        }
    if (!found)
        parts << key + value;
    line = QStringLiteral("i ") + parts.join(QLatin1Char(' '));
}

void PtoProject::setPlacement(int index, const stitch::Placement &placement) {
    setToken(index, QStringLiteral("y"), degrees(placement.yaw));
    setToken(index, QStringLiteral("p"), degrees(placement.pitch));
    setToken(index, QStringLiteral("r"), degrees(placement.roll));
    m_images[index].placement = placement;
}

void PtoProject::setFov(int index, double fov) {
    setToken(index, QStringLiteral("v"), degrees(fov));
    // Images linked to this one follow it.
    const QString link = QStringLiteral("=") + QString::number(index);
    for (int i = 0; i < m_images.size(); ++i)
        if (i == index || tokens(m_lines[m_imageLines[i]]).contains(QStringLiteral("v") + link))
            m_images[i].fov = fov;
}

void PtoProject::setName(int index, const QString &name) {
    setToken(index, QStringLiteral("n"), QLatin1Char('"') + name + QLatin1Char('"'));
    m_images[index].name = name;
}

void PtoProject::setOptimised(const QStringList &variables) {
    int at = -1;
    for (int l = m_lines.size() - 1; l >= 0; --l)
        if (m_lines[l] == QLatin1String("v") || m_lines[l].startsWith(QLatin1String("v "))) {
            m_lines.removeAt(l);
            at = l;
            for (int &imageLine : m_imageLines)
                if (imageLine > l)
                    --imageLine;
        }
    if (at < 0)
        at = m_imageLines.isEmpty() ? m_lines.size() : m_imageLines.last() + 1;
    QStringList lines;
    for (const QString &variable : variables)
        lines << QStringLiteral("v ") + variable;
    lines << QStringLiteral("v");
    for (int k = 0; k < lines.size(); ++k)
        m_lines.insert(at + k, lines[k]);
    for (int &imageLine : m_imageLines)
        if (imageLine >= at)
            imageLine += lines.size();
}

stitch::Vector3 pixelDirection(const PtoImage &image, const stitch::Rotation &rotation, double x, double y) {
    const double focal = image.width / 2.0 / std::tan(image.fov / 2 * pi / 180);
    const stitch::Vector3 own{x - image.width / 2.0, image.height / 2.0 - y, focal};
    return rotation * own;
}

double centrePixelsPerDegree(const PtoImage &image) {
    return image.width / 2.0 / std::tan(image.fov / 2 * pi / 180) * pi / 180;
}
