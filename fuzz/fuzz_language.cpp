// libFuzzer target: the language files. Any bytes decode and overlay without reading outside
// them; the table keeps its 2100 entries, and no entry holds a control character but the tab.
// The same bytes read from a file, block by block, give the same texts as decoded at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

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
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz_language_%1.lng").arg(QCoreApplication::applicationPid());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    static LanguageTable fromFile;
    fromFile.resetToEnglish();
    if (!fromFile.overlayFile(path) || fromFile.texts() != table.texts())
        std::abort();
    // Each line on its own reads as it does within the file.
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (const auto entry = LanguageTable::parseLine(line)) {
            if (entry->index < 0 || entry->index >= LanguageTable::Size)
                std::abort();
        }
    }
    return 0;
}
