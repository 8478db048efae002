#include "import/djixmp.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <cstring>
#include <utility>

namespace {

const QLatin1String rdfNs("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const QLatin1String metaNs("adobe:ns:meta/");
const QLatin1String xmlNs("http://www.w3.org/XML/1998/namespace");
const QLatin1String djiNs("http://www.dji.com/drone-dji/1.0/");
// xmpNote:HasExtendedXMP points to more of the packet in other segments, which exiv2 leaves out;
// where it shows, the packet is not the simple case this reader takes.
const QLatin1String noteNs("http://ns.adobe.com/xmp/note/");
const QLatin1String djiPrefix(metakey::djiSet);

// The most one JPEG segment holds; a longer packet is no DJI camera's and is left to exiv2.
constexpr qint64 packetLimit = 65535;
// Arrays of structures of arrays nest this deep at most in what cameras and editors write.
constexpr int depthLimit = 12;
// Cameras declare about ten namespaces; the toolkit refuses a packet with a thousand.
constexpr int namespaceLimit = 100;

// exiv2 registers a namespace URI that ends in neither '/' nor '#' with a '/' added: two URIs
// that differ only so are one namespace to it.
QString exiv2Uri(const QString &uri) {
    if (uri.endsWith(QLatin1Char('/')) || uri.endsWith(QLatin1Char('#')))
        return uri;
    return uri + QLatin1Char('/');
}

// A value exiv2 gives back as it stands: printable ASCII, not empty, no space at either end.
// Whitespace and other characters may be normalised by one XML parser and not the other.
bool plainValue(const QString &value) {
    if (value.isEmpty() || value.front() == QLatin1Char(' ') || value.back() == QLatin1Char(' '))
        return false;
    for (const QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// The name of the import's DJI property called `name`, or nullptr. (QStringRef in Qt 5,
// QStringView in Qt 6.)
template <class Text> const char *djiProperty(const Text &name) {
    for (const char *property : metakey::djiProperties)
        if (name == QLatin1String(property))
            return property;
    return nullptr;
}

// One walk over the packet. Every function returns false as soon as the packet leaves the shapes
// it knows; the reading then stops and the packet goes to exiv2.
class PacketReader {
  public:
    explicit PacketReader(const QByteArray &packet) : m_xml(packet) {}
    std::optional<MetadataMap> read();

  private:
    using Fields = QSet<QString>; // namespace URI and name of the properties or fields met
    bool next();
    bool nextTag();
    bool namespacesAgree();
    bool root();
    bool rdf();
    bool description();
    bool property(Fields &fields, int depth, bool topLevel);
    bool value(int depth, QString *simple, std::optional<QString> *lang);
    bool container(int depth);
    bool fieldElements(Fields &fields, int depth);
    static bool addField(Fields &fields, const QString &ns, const QString &name);
    void take(const char *property, const QString &text);

    QXmlStreamReader m_xml;
    QHash<QString, QString> m_uriOfPrefix;
    QHash<QString, QString> m_prefixOfUri;           // by exiv2Uri
    std::optional<std::pair<bool, QString>> m_about; // the first rdf:Description's: has one, which
    Fields m_topLevel;
    int m_namespaces = 0;
    MetadataMap m_values;
};

// The next token; false on an XML error or namespace declarations this reader is unsure of.
bool PacketReader::next() {
    m_xml.readNext();
    if (m_xml.hasError())
        return false;
    return m_xml.tokenType() != QXmlStreamReader::StartElement || namespacesAgree();
}

// The next start or end of an element past whitespace; false at anything else (text, comments,
// processing instructions inside the RDF, CDATA).
bool PacketReader::nextTag() {
    for (;;) {
        if (!next())
            return false;
        switch (m_xml.tokenType()) {
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::Characters:
            if (m_xml.isWhitespace() && !m_xml.isCDATA())
                continue;
            return false;
        default:
            return false;
        }
    }
}

// The XMP toolkit names a namespace after the prefix it is first declared with and makes up
// "drone-dji_1_" for a second URI declared as "drone-dji", so the key of a DJI property depends
// on every declaration in the packet. Only packets that bind each prefix and each URI once, the
// DJI namespace to "drone-dji" and nothing else to a prefix of that name, are read here.
bool PacketReader::namespacesAgree() {
    const QXmlStreamNamespaceDeclarations declarations = m_xml.namespaceDeclarations();
    m_namespaces += declarations.size();
    if (m_namespaces > namespaceLimit)
        return false;
    for (const QXmlStreamNamespaceDeclaration &d : declarations) {
        const QString prefix = d.prefix().toString();
        const QString uri = d.namespaceUri().toString();
        if (prefix.isEmpty() || uri.isEmpty())
            return false; // a default namespace: the toolkit would make a prefix up
        const QString registered = exiv2Uri(uri);
        const bool dji = prefix == djiPrefix && uri == djiNs;
        if (!dji && (prefix.startsWith(djiPrefix) || registered == djiNs))
            return false;
        const auto uriOfPrefix = m_uriOfPrefix.constFind(prefix);
        if (uriOfPrefix != m_uriOfPrefix.constEnd() && *uriOfPrefix != uri)
            return false;
        const auto prefixOfUri = m_prefixOfUri.constFind(registered);
        if (prefixOfUri != m_prefixOfUri.constEnd() && *prefixOfUri != prefix)
            return false;
        m_uriOfPrefix.insert(prefix, uri);
        m_prefixOfUri.insert(registered, prefix);
    }
    return true;
}

std::optional<MetadataMap> PacketReader::read() {
    if (!next() || m_xml.tokenType() != QXmlStreamReader::StartDocument)
        return std::nullopt;
    const auto encoding = m_xml.documentEncoding();
    if (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Before and after the root only whitespace and the packet's xpacket instructions.
    bool rootRead = false;
    for (;;) {
        if (!next())
            return std::nullopt;
        switch (m_xml.tokenType()) {
        case QXmlStreamReader::Characters:
            if (!m_xml.isWhitespace() || m_xml.isCDATA())
                return std::nullopt;
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (m_xml.processingInstructionTarget() != QLatin1String("xpacket"))
                return std::nullopt;
            break;
        case QXmlStreamReader::StartElement:
            if (rootRead || !root())
                return std::nullopt;
            rootRead = true;
            break;
        case QXmlStreamReader::EndDocument:
            if (!rootRead)
                return std::nullopt;
            return m_values;
        default: // a DTD, comments, entity references
            return std::nullopt;
        }
    }
}

// x:xmpmeta holding rdf:RDF, or rdf:RDF alone.
bool PacketReader::root() {
    if (m_xml.namespaceUri() == metaNs && m_xml.name() == QLatin1String("xmpmeta")) {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        for (const QXmlStreamAttribute &a : attributes)
            if (a.namespaceUri() != metaNs || a.name() != QLatin1String("xmptk"))
                return false;
        if (!nextTag() || m_xml.tokenType() != QXmlStreamReader::StartElement)
            return false;
        if (m_xml.namespaceUri() != rdfNs || m_xml.name() != QLatin1String("RDF") || !rdf())
            return false;
        return nextTag() && m_xml.tokenType() == QXmlStreamReader::EndElement;
    }
    return m_xml.namespaceUri() == rdfNs && m_xml.name() == QLatin1String("RDF") && rdf();
}

// rdf:RDF: rdf:Description elements only.
bool PacketReader::rdf() {
    if (!m_xml.attributes().isEmpty())
        return false;
    for (;;) {
        if (!nextTag())
            return false;
        if (m_xml.tokenType() == QXmlStreamReader::EndElement)
            return true;
        if (m_xml.namespaceUri() != rdfNs || m_xml.name() != QLatin1String("Description") || !description())
            return false;
    }
}

// A top-level rdf:Description: simple properties as attributes, any property as child elements.
bool PacketReader::description() {
    std::pair<bool, QString> about(false, QString());
    const QXmlStreamAttributes attributes = m_xml.attributes();
    for (const QXmlStreamAttribute &a : attributes) {
        const auto ns = a.namespaceUri();
        if (ns == rdfNs) {
            if (a.name() != QLatin1String("about"))
                return false;
            about = {true, a.value().toString()};
        } else if (ns.isEmpty() || ns == xmlNs || ns == noteNs) {
            return false;
        } else {
            if (!addField(m_topLevel, ns.toString(), a.name().toString()))
                return false;
            if (ns == djiNs) {
                if (const char *property = djiProperty(a.name())) {
                    const QString text = a.value().toString();
                    if (!plainValue(text))
                        return false;
                    take(property, text);
                }
            }
        }
    }
    // The toolkit refuses descriptions of different subjects in one packet.
    if (!m_about)
        m_about = about;
    else if (*m_about != about)
        return false;
    for (;;) {
        if (!nextTag())
            return false;
        if (m_xml.tokenType() == QXmlStreamReader::EndElement)
            return true;
        if (!property(m_topLevel, 1, true))
            return false;
    }
}

// A property element (or a structure's field), at its start tag.
bool PacketReader::property(Fields &fields, int depth, bool topLevel) {
    if (depth > depthLimit)
        return false;
    const auto ns = m_xml.namespaceUri();
    if (ns.isEmpty() || ns == rdfNs || ns == xmlNs || ns == noteNs)
        return false;
    if (!addField(fields, ns.toString(), m_xml.name().toString()))
        return false;
    const char *property = topLevel && ns == djiNs ? djiProperty(m_xml.name()) : nullptr;
    if (!property)
        return value(depth, nullptr, nullptr);
    QString text;
    if (!value(depth, &text, nullptr) || !plainValue(text))
        return false;
    take(property, text);
    return true;
}

// The content of a property element or array item, at its start tag: text, one array, one
// structure (rdf:Description, rdf:parseType="Resource" or fields as attributes of an empty
// element). `simple`, where given, must be text and gets it; `lang`, where given (array items),
// may get an xml:lang.
bool PacketReader::value(int depth, QString *simple, std::optional<QString> *lang) {
    bool resource = false;
    bool hasLang = false;
    Fields fields;
    const QXmlStreamAttributes attributes = m_xml.attributes();
    for (const QXmlStreamAttribute &a : attributes) {
        const auto ns = a.namespaceUri();
        if (lang && ns == xmlNs && a.name() == QLatin1String("lang")) {
            hasLang = true;
            *lang = a.value().toString();
        } else if (ns == rdfNs && a.name() == QLatin1String("parseType") &&
                   a.value() == QLatin1String("Resource")) {
            resource = true;
        } else if (ns.isEmpty() || ns == rdfNs || ns == xmlNs || ns == noteNs) {
            return false;
        } else if (!addField(fields, ns.toString(), a.name().toString())) {
            return false;
        }
    }
    if (resource) {
        if (simple || hasLang || !fields.isEmpty())
            return false;
        return fieldElements(fields, depth);
    }
    if (!fields.isEmpty()) {
        // A structure written as attributes of an empty element.
        if (simple || hasLang || !next())
            return false;
        return m_xml.tokenType() == QXmlStreamReader::EndElement;
    }
    bool blank = true;
    for (;;) {
        if (!next())
            return false;
        switch (m_xml.tokenType()) {
        case QXmlStreamReader::Characters:
            if (m_xml.isCDATA())
                return false;
            blank = blank && m_xml.isWhitespace();
            if (simple)
                simple->append(m_xml.text());
            break;
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::StartElement: {
            if (!blank || simple || hasLang || depth + 1 > depthLimit)
                return false;
            const auto ns = m_xml.namespaceUri();
            const auto name = m_xml.name();
            if (ns != rdfNs)
                return false;
            if (name == QLatin1String("Seq") || name == QLatin1String("Bag") ||
                name == QLatin1String("Alt")) {
                if (!container(depth + 1))
                    return false;
            } else if (name == QLatin1String("Description")) {
                const QXmlStreamAttributes nested = m_xml.attributes();
                for (const QXmlStreamAttribute &a : nested) {
                    const auto attributeNs = a.namespaceUri();
                    if (attributeNs.isEmpty() || attributeNs == rdfNs || attributeNs == xmlNs ||
                        attributeNs == noteNs ||
                        !addField(fields, attributeNs.toString(), a.name().toString()))
                        return false;
                }
                if (!fieldElements(fields, depth + 1))
                    return false;
            } else {
                return false;
            }
            return nextTag() && m_xml.tokenType() == QXmlStreamReader::EndElement;
        }
        default:
            return false;
        }
    }
}

// rdf:Seq, rdf:Bag or rdf:Alt at its start tag: rdf:li items, all with a language (an Alt's
// alternatives) or none.
bool PacketReader::container(int depth) {
    const bool alt = m_xml.name() == QLatin1String("Alt");
    if (!m_xml.attributes().isEmpty())
        return false;
    int plainItems = 0;
    QSet<QString> languages;
    for (;;) {
        if (!nextTag())
            return false;
        if (m_xml.tokenType() == QXmlStreamReader::EndElement)
            return plainItems == 0 || languages.isEmpty();
        if (m_xml.namespaceUri() != rdfNs || m_xml.name() != QLatin1String("li"))
            return false;
        std::optional<QString> lang;
        if (!value(depth + 1, nullptr, &lang))
            return false;
        if (!lang) {
            ++plainItems;
        } else if (!alt || lang->isEmpty() || languages.contains(*lang)) {
            return false;
        } else {
            languages.insert(*lang);
        }
    }
}

// A structure's fields as child elements, up to its end tag.
bool PacketReader::fieldElements(Fields &fields, int depth) {
    for (;;) {
        if (!nextTag())
            return false;
        if (m_xml.tokenType() == QXmlStreamReader::EndElement)
            return true;
        if (!property(fields, depth + 1, false))
            return false;
    }
}

// False when the property or field was met before: the toolkit refuses such a packet.
bool PacketReader::addField(Fields &fields, const QString &ns, const QString &name) {
    const QString key = ns + QLatin1Char(' ') + name;
    if (fields.contains(key))
        return false;
    fields.insert(key);
    return true;
}

void PacketReader::take(const char *property, const QString &text) {
    m_values.insert(metakey::djiKey(metakey::djiSet, property), text);
}

} // namespace

std::optional<MetadataMap> readDjiXmp(const char *packet, qint64 size) {
    if (!packet || size <= 0 || size > packetLimit)
        return std::nullopt;
    // UTF-16 and UTF-32 packets, which the toolkit reads, have NULs; so do broken ones.
    if (std::memchr(packet, 0, std::size_t(size)))
        return std::nullopt;
    return PacketReader(QByteArray::fromRawData(packet, int(size))).read();
}
