#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <memory>

namespace mission::reading {

// An XML document as a small tree, read with QXmlStreamReader: elements by namespace and local
// name with their text. Bounded in depth and element count, so that a hostile file costs little.
struct XmlElement {
    QString ns;
    QString name;
    QString text; // the element's own text, trimmed
    QVector<std::shared_ptr<XmlElement>> children;

    // The first child of that local name (in any namespace), or nullptr.
    const XmlElement *child(const char *local) const;
    // Its text, or `fallback` when there is no such child.
    QString childText(const char *local, const QString &fallback = QString()) const;
    // Every child of that local name.
    QVector<const XmlElement *> all(const char *local) const;
    // Visits this element and every one below it, depth first.
    template <typename F> void visit(F &&f) const {
        f(*this);
        for (const auto &c : children)
            c->visit(f);
    }
};

struct XmlDocument {
    std::shared_ptr<XmlElement> root;
    QString error; // why the bytes are no well-formed document (with the line), or empty
};

XmlDocument readXml(const QByteArray &bytes);

} // namespace mission::reading
