/*
 * Turns XML bytes into a tree of elements and answers lookups by local name among an element's
 * direct children. readXml() makes one pass over the tokens, keeping the path of open elements on
 * a stack whose last entry receives text and children. A failed read returns an error and no root,
 * never a partial tree.
 */
#include "mission/xmlelement.h"

#include "base/numbertext.h"

#include <QXmlStreamReader>

namespace mission::reading {

namespace {
// Far beyond any panorama mission (a few thousand elements) or a large mapping one, and a tree
// of a few hundred megabytes at most.
constexpr int maxDepth = 64;
constexpr int maxElements = 1000000;
} // namespace

const XmlElement *XmlElement::child(const char *local) const {
    for (const auto &c : children)
        if (c->name == QLatin1String(local))
            return c.get();
    return nullptr;
}

QString XmlElement::childText(const char *local, const QString &fallback) const {
    const XmlElement *c = child(local);
    // The fallback covers a missing child only; a child that is present but empty gives its empty
    // text.
    return c ? c->text : fallback;
}

QVector<const XmlElement *> XmlElement::all(const char *local) const {
    QVector<const XmlElement *> found;
    for (const auto &c : children)
        if (c->name == QLatin1String(local))
            found << c.get();
    return found;
}

XmlDocument readXml(const QByteArray &bytes) {
    XmlDocument doc;
    QXmlStreamReader r(bytes);
    QVector<XmlElement *> open;
    int elements = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // Checked before the element is added: with 64 open, a 65th level is refused, as is
            // element 1000001.
            if (open.size() >= maxDepth || ++elements > maxElements) {
                doc.error = QStringLiteral("line %1: the XML nests too deep or holds too many elements")
                                .arg(numtext::integer(r.lineNumber()));
                doc.root.reset();
                return doc;
            }
            auto e = std::make_shared<XmlElement>();
            e->ns = r.namespaceUri().toString();
            e->name = r.name().toString();
            if (open.isEmpty()) {
                doc.root = e;
            } else {
                open.last()->children.append(e);
            }
            // The stack holds plain pointers; the tree hanging from doc.root owns the elements and
            // keeps them alive.
            open.append(e.get());
        } else if (r.isCharacters() && !open.isEmpty()) {
            // Text can arrive in several pieces around child elements, so it is appended and
            // trimmed only at the end tag.
            open.last()->text += r.text();
        } else if (r.isEndElement() && !open.isEmpty()) {
            open.last()->text = open.last()->text.trimmed();
            open.removeLast();
        }
    }
    if (r.hasError()) {
        doc.error = QStringLiteral("malformed XML at line %1: %2")
                        .arg(numtext::integer(r.lineNumber()), r.errorString());
        doc.root.reset();
    } else if (!doc.root) {
        doc.error = QStringLiteral("no XML element");
    }
    return doc;
}

} // namespace mission::reading
