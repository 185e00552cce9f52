#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The language table: 2100 texts addressed by index, built from the built-in English set
// (src/core/lang/english.txt, one line per entry) and overlaid by a language file.
class LanguageTable {
public:
    static constexpr int Size = 2100;

    LanguageTable();  // the built-in English set

    QString text(int index) const;  // empty for an index outside 0..2099
    void setText(int index, const QString &text);
    const QStringList &texts() const { return m_texts; }

    static const QStringList &builtInEnglish();

private:
    QStringList m_texts;
};

// The one table shared by every window and message of the running program.
namespace Lang {
LanguageTable &active();
inline QString text(int index) { return active().text(index); }
} // namespace Lang
