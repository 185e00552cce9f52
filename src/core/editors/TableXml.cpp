/*
 * Reads a table document into a flat TableXmlShape: the root's children become elements with their
 * own attributes, and their children become records. With Depth::Groups those children also open
 * groups that take the next level's records. Each attribute is a pair of name and value spans into
 * one byte buffer. read() first tries quickScan, a scanner that accepts only a plain ASCII subset
 * and keeps the file bytes as the buffer, and otherwise runs the QXmlStreamReader parse, which
 * stores UTF-8 copies. readFile and readDocument add the size limit and the status, and find and
 * string serve the readers afterwards.
 */
#include "core/editors/TableXml.h"

#include <QXmlStreamReader>
#include <cstring>
#include <string_view>

#include "core/shell/InputFile.h"
#include "core/shell/ProjectXml.h"

// The view's bytes are compared as they are, with no position hint.
const TableXmlAttribute *TableXmlShape::find(const TableXmlRecord &record, QLatin1StringView attribute) const
{
    return find(record, QByteArrayView(attribute.data(), attribute.size()));
}

const TableXmlAttribute *TableXmlShape::find(const TableXmlRecord &record, QByteArrayView attribute,
                                             qsizetype hint) const
{
    const qsizetype n = attribute.size();
    const char *base = text.constData();
    // Names match by length and bytes, so the look-up is exact and case-sensitive.
    auto matches = [&](const TableXmlAttribute &a) {
        return a.nameLength == n && std::memcmp(base + a.nameAt, attribute.data(), size_t(n)) == 0;
    };
    // A well-formed element has no two attributes of one name, so the hint cannot hide an
    // earlier match.
    if (hint >= 0 && hint < record.count && matches(pool.at(record.first + hint)))
        return &pool.at(record.first + hint);
    // The scan in attribute order also retries the hinted position; the result is nullptr when the
    // record has no attribute of that name.
    for (qsizetype i = record.first; i < record.first + record.count; ++i) {
        if (matches(pool.at(i)))
            return &pool.at(i);
    }
    return nullptr;
}

QString TableXmlShape::string(const TableXmlAttribute &a) const
{
    // Values that UTF-8 could not carry back are kept aside, keyed by pool index; only the full
    // parse fills that list, and it is searched only when not empty.
    if (!verbatim.isEmpty()) {
        const qsizetype index = &a - pool.constData();
        for (const auto &[at, value] : verbatim) {
            if (at == index)
                return value;
        }
    }
    return QString::fromUtf8(value(a));
}

namespace TableXml {

namespace {

TableXmlRecord keep(TableXmlShape &shape, const QXmlStreamAttributes &attributes)
{
    // The record names a run of consecutive pool entries: it starts at the pool's current size and
    // counts the attributes about to be appended.
    TableXmlRecord record{shape.pool.size(), attributes.size()};
    for (const QXmlStreamAttribute &a : attributes) {
        TableXmlAttribute span;
        const QByteArray name = a.qualifiedName().toUtf8();
        const QByteArray value = a.value().toUtf8();
        // UTF-8 turns a lone surrogate into '?', and reading UTF-8 back drops a leading U+FEFF.
        if (!a.value().isValidUtf16() || a.value().startsWith(QChar(0xFEFF)))
            shape.verbatim.append({shape.pool.size(), a.value().toString()});
        // Name bytes, then value bytes, are appended to the shared text, and the span keeps their
        // offsets and lengths.
        span.nameAt = qint32(shape.text.size());
        span.nameLength = qint32(name.size());
        shape.text += name;
        span.valueAt = qint32(shape.text.size());
        span.valueLength = qint32(value.size());
        shape.text += value;
        shape.pool.append(span);
    }
    return record;
}

} // namespace

TableXmlShape parse(const QByteArray &bytes, Depth depth)
{
    TableXmlShape shape;
    QXmlStreamReader xml(bytes);
    // level counts open elements: 1 is the root, which stores nothing, 2 an element, 3 a record,
    // and 4 a grouped row only with Depth::Groups; deeper elements are skipped.
    int level = 0;
    bool rootSeen = false;
    const bool groups = depth == Depth::Groups;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++level;
            // Past the depth limit the read is stopped with the project's depth message, which the
            // error branch below reports.
            if (level > InputFile::MaxXmlDepth) {
                xml.raiseError(ProjectXml::depthMessage());
            } else if (level == 1) {
                rootSeen = true;
            } else if (level == 2) {
                shape.elements.append({xml.name().toString(), keep(shape, xml.attributes()), {}, {}});
            } else if (level == 3) {
                // last() is valid here because a level-3 start always follows the start of its
                // level-2 parent.
                shape.elements.last().children.append(keep(shape, xml.attributes()));
                if (groups)
                    shape.elements.last().groups.append({xml.name().toString(), {}});
            } else if (level == 4 && groups) {
                shape.elements.last().groups.last().rows.append(keep(shape, xml.attributes()));
            }
            break;
        case QXmlStreamReader::EndElement:
            --level;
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
        // A failed parse drops everything gathered, so callers see an empty shape with ok false
        // and the position and reason in error.
        shape.elements.clear();
        shape.pool.clear();
        shape.text.clear();
        shape.verbatim.clear();
    } else if (!rootSeen) {
        shape.error = QStringLiteral("the document has no root element");
    } else {
        shape.ok = true;
    }
    return shape;
}

namespace {

// Character classes of the quick scan, one bit each.
enum : quint8 {
    // Bytes of 0x80 and above count too, so any UTF-8 beyond ASCII sends the file to the full
    // parse; the four blanks lose this bit below.
    Bad = 0x01,        // outside plain ASCII text: control characters, DEL, bytes >= 0x80
    Space = 0x02,
    NameStart = 0x04,
    NameChar = 0x08,
    ValueStop = 0x10,  // ends or spoils an attribute value: quotes, '&', '<', tab, CR, LF
    TextStop = 0x20,   // ends or spoils character data: '<', '&', ']'
};

struct Classes {
    quint8 c[256] = {};
    constexpr Classes()
    {
        for (int i = 0; i < 256; ++i) {
            if (i < 0x20 || i >= 0x7F)
                c[i] |= Bad;
            // Names are limited to ASCII: letters and '_' may start one, and digits, '-' and '.'
            // may follow; ':' is none of them.
            if ((i >= 'A' && i <= 'Z') || (i >= 'a' && i <= 'z') || i == '_')
                c[i] |= NameStart | NameChar;
            if ((i >= '0' && i <= '9') || i == '-' || i == '.')
                c[i] |= NameChar;
        }
        for (int i : {' ', '\t', '\n', '\r'}) {
            c[i] |= Space;
            c[i] &= quint8(~Bad);
        }
        // Both quote characters stop a value, so a value holding the other quote, as in a="it's",
        // is left to the full parse.
        for (int i : {'"', '\'', '&', '<', '\t', '\n', '\r'})
            c[i] |= ValueStop;
        for (int i : {'<', '&', ']'})
            c[i] |= TextStop;
    }
};
// The table is built at compile time; is() and quickScan index it by the unsigned byte.
constexpr Classes kClasses;

inline bool is(char ch, quint8 mask)
{
    return kClasses.c[uchar(ch)] & mask;
}

// The scanner gives up (returns false) at the first thing outside the plain subset.
class Scanner {
public:
    Scanner(const QByteArray &bytes, Depth depth)
        : m_groups(depth == Depth::Groups)
        , m_begin(bytes.constData())
        , m_p(bytes.constData())
        , m_end(bytes.constData() + bytes.size())
    {
    }

    bool run(TableXmlShape &shape)
    {
        // Only blanks and comments may precede the root; empty or blank input is refused.
        if (!skipMisc() || m_p == m_end)
            return false;
        // open holds the names of the elements not yet closed, as views into the bytes; the loop
        // ends when the root closes.
        std::vector<std::string_view> open;
        do {
            if (m_p == m_end)
                return false;
            if (*m_p != '<') {
                if (open.empty() || !text())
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
                // An end tag must name the innermost open element, so <a><b></a> is refused.
                if (open.empty() || m_p == m_end || *m_p != '>' || n != open.back())
                    return false;
                ++m_p;
                open.pop_back();
            } else if (open.size() >= size_t(InputFile::MaxXmlDepth) || !startTag(open, shape)) {
                return false;
            }
        } while (!open.empty());
        // After the root closes, only blanks and comments may follow up to the end.
        if (!skipMisc() || m_p != m_end)
            return false;
        shape.ok = true;
        return true;
    }

private:
    bool startsWith(std::string_view s) const
    {
        return size_t(m_end - m_p) >= s.size() && std::memcmp(m_p, s.data(), s.size()) == 0;
    }

    void skipSpace()
    {
        while (m_p < m_end && is(*m_p, Space))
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
        // The first "--" must close the comment, so "<!-- a -- b -->" is refused.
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
        if (m_p == m_end || !is(*m_p, NameStart))
            return false;
        while (m_p < m_end && is(*m_p, NameChar))
            ++m_p;
        out = std::string_view(start, size_t(m_p - start));
        // Namespace declarations and prefixes are for the full parse.
        return !out.starts_with("xmlns") && (m_p == m_end || *m_p != ':');
    }

    // Character data between tags: references and "]]>" are left to the full parse.
    bool text()
    {
        while (m_p < m_end && !is(*m_p, TextStop))
            ++m_p;
        // Stopping at '&' or ']' refuses the scan; the end of input is accepted here but fails the
        // next loop test in run.
        return m_p == m_end || *m_p == '<';
    }

    bool startTag(std::vector<std::string_view> &open, TableXmlShape &shape)
    {
        ++m_p;
        std::string_view element;
        if (!name(element))
            return false;
        // Spans are byte offsets into the file, which becomes the shape's buffer.
        TableXmlRecord record{shape.pool.size(), 0};
        for (;;) {
            // An attribute must follow a blank, so <row a="1"b="2"/> is refused.
            const bool spaced = m_p < m_end && is(*m_p, Space);
            skipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == '>' || startsWith("/>"))
                break;
            std::string_view attribute;
            if (!spaced || !name(attribute))
                return false;
            // A duplicate name within this tag stops the scan, leaving it to the full parse.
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
            const char quote = *m_p++;
            const char *start = m_p;
            // References, "<" and the white space that attribute values normalise stop the scan.
            while (m_p < m_end && !is(*m_p, ValueStop))
                ++m_p;
            // The value must close with the quote it opened with; the span excludes both quotes.
            if (m_p == m_end || *m_p != quote)
                return false;
            shape.pool.append({qint32(attribute.data() - m_begin), qint32(attribute.size()), qint32(start - m_begin),
                               qint32(m_p - start)});
            ++record.count;
            ++m_p;
        }
        // The levels match the full parse; elements at depth 1 or deeper than the stored levels
        // keep their attributes in the pool, but no record refers to them.
        const size_t depth = open.size() + 1;
        if (depth == 2) {
            shape.elements.append({QString::fromLatin1(element.data(), qsizetype(element.size())), record, {}, {}});
        } else if (depth == 3) {
            shape.elements.last().children.append(record);
            if (m_groups)
                shape.elements.last().groups.append({QString::fromLatin1(element.data(), qsizetype(element.size())), {}});
        } else if (depth == 4 && m_groups) {
            shape.elements.last().groups.last().rows.append(record);
        }
        // A self-closing tag opens nothing, so <root/> alone completes the document.
        if (*m_p == '>') {
            ++m_p;
            open.push_back(element);
        } else {
            m_p += 2;
        }
        return true;
    }

    const bool m_groups;
    const char *m_begin;
    const char *m_p;
    const char *m_end;
};

} // namespace

std::optional<TableXmlShape> quickScan(const QByteArray &bytes, Depth depth)
{
    // Plain ASCII text only: encodings, byte-order marks and control characters are for the
    // full parse.
    // Spans are 32-bit offsets; a table file of a gigabyte is no plain file.
    if (bytes.size() >= (1 << 30))
        return std::nullopt;
    // The class bits of every byte are ORed, so one pass tells whether any byte is Bad.
    quint8 bad = 0;
    for (char c : bytes)
        bad |= kClasses.c[uchar(c)];
    if (bad & Bad)
        return std::nullopt;
    TableXmlShape shape;
    // An attribute takes at least four bytes of text ( a=""), so for files of the usual size
    // this saves the copies of a growing pool; the pages are touched only as it fills.
    shape.pool.reserve(qMin(bytes.size() / 4, qsizetype(1) << 20));
    if (!Scanner(bytes, depth).run(shape))
        return std::nullopt;
    // The spans were measured against these bytes, so the file itself becomes the buffer.
    shape.text = bytes;
    return shape;
}

TableXmlShape read(const QByteArray &bytes, Depth depth)
{
    // Input the scanner declines, valid or not, goes to the full parse, which alone gives an error
    // message.
    if (auto shape = quickScan(bytes, depth))
        return std::move(*shape);
    return parse(bytes, depth);
}

File readFile(const QString &path, Depth depth)
{
    File result;
    const QString actual = ProjectXml::existingPath(path);
    // A path that does not exist leaves the default File, as does an InputFile Missing result.
    if (actual.isEmpty())
        return result;
    const InputFile::Result file = InputFile::read(actual, InputFile::MaxXmlBytes);
    if (file.status == InputFile::Result::Missing)
        return result;
    if (!file.ok()) {
        result.status = Status::Unreadable;
        result.error = file.error;
        return result;
    }
    // The tables are read whole on every compile and every load of an editor, and a full set
    // of them is a few hundred kilobytes, so no document tree is built.
    return readDocument(file.bytes, depth);
}

File readDocument(const QByteArray &bytes, Depth depth)
{
    File result;
    if (bytes.size() > InputFile::MaxXmlBytes) {
        result.status = Status::Unreadable;
        result.error = InputFile::tooLargeMessage(InputFile::MaxXmlBytes);
        return result;
    }
    result.shape = read(bytes, depth);
    // ok on the shape decides between Ok and Unreadable, and error carries the parse message.
    result.status = result.shape.ok ? Status::Ok : Status::Unreadable;
    result.error = result.shape.error;
    return result;
}

} // namespace TableXml
