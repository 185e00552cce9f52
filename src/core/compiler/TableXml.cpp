/*
 * Parses a table-style XML file into a flat shape: the root's children as elements, each with its
 * attribute record and the records of its own children, with deeper levels ignored. Attribute
 * names and values are kept as offset/length spans into one shared text, and each record points at
 * a contiguous run of the shared pool. read() first tries a byte scanner that accepts only a plain
 * ASCII subset and spans the input bytes directly. Anything outside that subset goes to
 * QXmlStreamReader, which copies names and values into the text. Both paths fill the same shape,
 * so find() behaves the same on either.
 */
#include "core/compiler/TableXml.h"

#include <QXmlStreamReader>
#include <string_view>

const TableXmlAttribute *TableXmlShape::find(const TableXmlRecord &record, QStringView attribute) const
{
    // Linear search over the record's run of the pool; the first match wins, and a missing
    // attribute gives nullptr.
    for (qsizetype i = record.first; i < record.first + record.count; ++i) {
        const TableXmlAttribute &a = pool.at(i);
        if (name(a) == attribute)
            return &a;
    }
    return nullptr;
}

namespace TableXml {

namespace {

TableXmlRecord keep(TableXmlShape &shape, const QXmlStreamAttributes &attributes)
{
    // The record's run starts at the pool's current end, so the attributes of one element stay
    // contiguous.
    TableXmlRecord record{shape.pool.size(), attributes.size()};
    for (const QXmlStreamAttribute &a : attributes) {
        TableXmlAttribute span;
        span.nameAt = shape.text.size();
        span.nameLength = a.qualifiedName().size();
        // Name and value are appended back to back: a="12" adds "a12", with name span (n, 1) and
        // value span (n + 1, 2).
        shape.text += a.qualifiedName();
        span.valueAt = shape.text.size();
        span.valueLength = a.value().size();
        shape.text += a.value();
        shape.pool.append(span);
    }
    return record;
}

} // namespace

TableXmlShape parse(const QByteArray &bytes)
{
    TableXmlShape shape;
    QXmlStreamReader xml(bytes);
    int depth = 0;
    bool rootSeen = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            // Depth 1 is the root, 2 its children and 3 their children; deeper elements only move
            // the depth counter.
            if (depth == 1)
                rootSeen = true;
            else if (depth == 2)
                shape.elements.append({xml.name().toString(), keep(shape, xml.attributes()), {}});
            else if (depth == 3)
                shape.elements.last().children.append(keep(shape, xml.attributes()));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) {
        shape.error = QStringLiteral("line %1, column %2: %3")
                          .arg(xml.lineNumber())
                          .arg(xml.columnNumber())
                          .arg(xml.errorString());
        // On a reader error, all partial results are dropped, so a failed shape has no elements.
        shape.elements.clear();
        shape.pool.clear();
        shape.text.clear();
    } else if (!rootSeen) {
        // When the reader flags no error but saw no root, the shape still fails, with its own
        // message.
        shape.error = QStringLiteral("the document has no root element");
    } else {
        shape.ok = true;
    }
    return shape;
}

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The scanner gives up (returns false) at the first thing outside the plain subset.
class Scanner {
public:
    explicit Scanner(const QByteArray &bytes)
        : m_begin(bytes.constData())
        , m_p(bytes.constData())
        , m_end(bytes.constData() + bytes.size())
    {
    }

    // Reads leading comments and white space, then tags and text until the root closes, then the
    // trailing ones; the whole input must be used. The open stack holds element names as views
    // into the input bytes.
    bool run(TableXmlShape &shape)
    {
        if (!skipMisc() || m_p == m_end)
            return false;
        std::vector<std::string_view> open;
        // The loop body runs at least once, so the root's start tag is read before the empty stack
        // is tested.
        do {
            if (m_p == m_end)
                return false;
            if (*m_p != '<') {
                if (!text())
                    return false;
                continue;
            }
            if (startsWith("<!--")) {
                if (!comment())
                    return false;
            } else if (startsWith("</")) {
                m_p += 2;
                std::string_view n;
                if (!name(n))
                    return false;
                skipSpace();
                // The end tag must match the innermost open name exactly; white space is allowed
                // before '>'.
                if (open.empty() || m_p == m_end || *m_p != '>' || n != open.back())
                    return false;
                ++m_p;
                open.pop_back();
            } else if (!startTag(open, shape)) {
                return false;
            }
        } while (!open.empty());
        if (!skipMisc() || m_p != m_end)
            return false;
        shape.ok = true;
        return true;
    }

private:
    bool startsWith(std::string_view s) const
    {
        return size_t(m_end - m_p) >= s.size() && std::string_view(m_p, s.size()) == s;
    }

    void skipSpace()
    {
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
    }

    // White space and comments outside the root element.
    bool skipMisc()
    {
        for (;;) {
            skipSpace();
            if (!startsWith("<!--"))
                return true;
            if (!comment())
                return false;
        }
    }

    bool comment()
    {
        m_p += 4;
        // Searches from just after "<!--" for the first "--", which must close the comment, so
        // "<!-- a -- b -->" fails.
        for (const char *q = m_p; q + 1 < m_end; ++q) {
            if (q[0] == '-' && q[1] == '-') {
                if (q + 2 >= m_end || q[2] != '>')
                    return false; // "--" inside a comment
                m_p = q + 3;
                return true;
            }
        }
        return false;
    }

    bool name(std::string_view &out)
    {
        const char *start = m_p;
        if (m_p == m_end || !isNameStart(*m_p))
            return false;
        // ':' is not a name character, so a prefixed name stops at the colon and is refused.
        while (m_p < m_end && isNameChar(*m_p))
            ++m_p;
        out = std::string_view(start, size_t(m_p - start));
        // Namespace declarations and prefixes are for the full parse.
        return !out.starts_with("xmlns") && (m_p == m_end || *m_p != ':');
    }

    // Character data between tags: references and "]]>" are left to the full parse.
    bool text()
    {
        while (m_p < m_end && *m_p != '<') {
            if (*m_p == '&' || *m_p == ']')
                return false;
            ++m_p;
        }
        return true;
    }

    bool startTag(std::vector<std::string_view> &open, TableXmlShape &shape)
    {
        ++m_p;
        std::string_view element;
        if (!name(element))
            return false;
        // Spans are byte offsets: in ASCII text they are the offsets of the characters.
        TableXmlRecord record{shape.pool.size(), 0};
        for (;;) {
            // An attribute must follow white space, so <a x="1"y="2"> fails at y.
            const bool spaced = m_p < m_end && isSpace(*m_p);
            skipSpace();
            if (m_p == m_end)
                return false;
            // Stops before consuming '>' or "/>", so the code after the loop can tell the two
            // apart.
            if (*m_p == '>' || startsWith("/>"))
                break;
            std::string_view attribute;
            if (!spaced || !name(attribute))
                return false;
            // The duplicate check covers only this element's earlier attributes, comparing input
            // bytes through their spans.
            for (qsizetype i = record.first; i < shape.pool.size(); ++i) {
                const TableXmlAttribute &a = shape.pool.at(i);
                if (std::string_view(m_begin + a.nameAt, size_t(a.nameLength)) == attribute)
                    return false;
            }
            skipSpace();
            if (m_p == m_end || *m_p != '=')
                return false;
            ++m_p;
            skipSpace();
            if (m_p == m_end || (*m_p != '"' && *m_p != '\''))
                return false;
            // The value ends at the same kind of quote it opened with, so the other kind may
            // appear inside it.
            const char quote = *m_p++;
            const char *start = m_p;
            while (m_p < m_end && *m_p != quote) {
                // References, "<" and the white space that attribute values normalise.
                if (*m_p == '&' || *m_p == '<' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')
                    return false;
                ++m_p;
            }
            if (m_p == m_end)
                return false;
            // Spans are byte offsets into the input; quickScan later sets text to the same bytes,
            // so they line up.
            shape.pool.append({attribute.data() - m_begin, qsizetype(attribute.size()), start - m_begin, m_p - start});
            ++record.count;
            ++m_p;
        }
        // Depth counts this element: open holds only its ancestors, so the root is depth 1.
        const size_t depth = open.size() + 1;
        if (depth == 2)
            shape.elements.append({QString::fromLatin1(element.data(), qsizetype(element.size())), record, {}});
        else if (depth == 3)
            shape.elements.last().children.append(record);
        // A self-closing tag is never pushed, so it needs no end tag; after a self-closing root
        // such as <t/>, open is empty and run() leaves its loop.
        if (*m_p == '>') {
            ++m_p;
            open.push_back(element);
        } else {
            m_p += 2;
            if (depth == 1) // an empty root
                open.clear();
        }
        return true;
    }

    const char *m_begin;
    const char *m_p;
    const char *m_end;
};

} // namespace

std::optional<TableXmlShape> quickScan(const QByteArray &bytes)
{
    // Plain ASCII text only: encodings, byte-order marks and control characters are for the
    // full parse.
    for (char c : bytes) {
        const uchar u = uchar(c);
        // Rejects DEL, bytes above ASCII and control characters other than tab, newline and
        // carriage return.
        if (u >= 0x7F || (u < 0x20 && !isSpace(c)))
            return std::nullopt;
    }
    TableXmlShape shape;
    if (!Scanner(bytes).run(shape))
        return std::nullopt;
    // Latin-1 on pure ASCII maps each byte to one character, so the byte-offset spans index text
    // directly.
    shape.text = QString::fromLatin1(bytes);
    return shape;
}

TableXmlShape read(const QByteArray &bytes)
{
    // A shape from the fast path always has ok set; any rejection, even of well-formed input,
    // falls back to the full parse.
    if (auto shape = quickScan(bytes))
        return *shape;
    return parse(bytes);
}

} // namespace TableXml
