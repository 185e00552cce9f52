// libFuzzer target: the reader of the table files. The quick scan must take any bytes without
// reading outside them, and whatever it accepts, Qt's full parse must read the same way; the
// editors' rows built on the result must come out for any document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/editors/TableFile.h"
#include "core/editors/TableXml.h"

namespace {

bool sameRecord(const TableXmlShape &a, const TableXmlRecord &ra, const TableXmlShape &b, const TableXmlRecord &rb)
{
    if (ra.count != rb.count)
        return false;
    for (qsizetype i = 0; i < ra.count; ++i) {
        const TableXmlAttribute &x = a.pool.at(ra.first + i);
        const TableXmlAttribute &y = b.pool.at(rb.first + i);
        if (a.name(x) != b.name(y) || a.value(x) != b.value(y) || a.string(x) != b.string(y))
            return false;
    }
    return true;
}

bool sameShape(const TableXmlShape &a, const TableXmlShape &b)
{
    if (a.ok != b.ok || a.elements.size() != b.elements.size())
        return false;
    for (qsizetype e = 0; e < a.elements.size(); ++e) {
        const TableXmlElement &x = a.elements.at(e);
        const TableXmlElement &y = b.elements.at(e);
        if (x.name != y.name || !sameRecord(a, x.attributes, b, y.attributes) || x.children.size() != y.children.size())
            return false;
        for (qsizetype c = 0; c < x.children.size(); ++c) {
            if (!sameRecord(a, x.children.at(c), b, y.children.at(c)))
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536)
        return 0;
    // A copy of exactly the input's size, so that AddressSanitizer sees a read past its end.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<TableXmlShape> quick = TableXml::quickScan(bytes);
    const TableXmlShape full = TableXml::parse(bytes);
    if (quick && (!full.ok || !sameShape(*quick, full)))
        std::abort();

    using TableFile::Missing;
    static const QList<TableFile::Section> sections{
        {QStringLiteral("S"), {{QStringLiteral("A"), Missing::Required}, {QStringLiteral("b"), Missing::Empty}}},
        {QStringLiteral("row"), {{QStringLiteral("A"), Missing::No}}},
        {QString(), {{QStringLiteral("A"), Missing::Empty}, {QStringLiteral("a"), Missing::Required}}},
    };
    const TableFile::ReadResult r = TableFile::fromXml(bytes, sections);
    if (r.ok() != full.ok || (r.ok() && r.sections.size() != sections.size()))
        std::abort();
    return 0;
}
