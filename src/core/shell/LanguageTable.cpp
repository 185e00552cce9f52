#include "core/shell/LanguageTable.h"

#include <QFile>

static void initLangResource()
{
    Q_INIT_RESOURCE(lang);
}

const QStringList &LanguageTable::builtInEnglish()
{
    static const QStringList english = [] {
        initLangResource();
        QFile file(QStringLiteral(":/lang/english.txt"));
        QStringList texts;
        if (file.open(QIODevice::ReadOnly)) {
            const QString all = QString::fromUtf8(file.readAll());
            texts = all.split(QLatin1Char('\n'));
        }
        // One line per entry; the file ends with a line break.
        while (texts.size() > Size)
            texts.removeLast();
        while (texts.size() < Size)
            texts.append(QStringLiteral(" "));
        return texts;
    }();
    return english;
}

LanguageTable::LanguageTable()
    : m_texts(builtInEnglish())
{
}

QString LanguageTable::text(int index) const
{
    if (index < 0 || index >= Size)
        return {};
    return m_texts.at(index);
}

void LanguageTable::setText(int index, const QString &text)
{
    if (index >= 0 && index < Size)
        m_texts[index] = text;
}

namespace Lang {

LanguageTable &active()
{
    static LanguageTable table;
    return table;
}

} // namespace Lang
