// libFuzzer target: the language files. Any bytes decode and overlay without reading outside
// them; the table keeps its 2100 entries, and no entry holds a control character but the tab.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/shell/LanguageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static LanguageTable table;
    table.resetToEnglish();
    const QString text = LanguageTable::decode(bytes);
    const int applied = table.overlay(text);
    if (applied < 0 || table.texts().size() != LanguageTable::Size)
        std::abort();
    for (const QString &entry : table.texts()) {
        for (QChar c : entry) {
            if (c != QLatin1Char('\t') && c.category() == QChar::Other_Control)
                std::abort();
        }
    }
    // Each line on its own reads as it does within the file.
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (const auto entry = LanguageTable::parseLine(line)) {
            if (entry->index < 0 || entry->index >= LanguageTable::Size)
                std::abort();
        }
    }
    return 0;
}
