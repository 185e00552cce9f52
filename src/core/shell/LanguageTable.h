#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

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
    void resetToEnglish();

    // One line of a language file: "STR" + index + " = " + text.
    struct Entry {
        int index = -1;
        QString text;
    };
    // The entry a line sets, or nothing when the line is not a well-formed entry.
    // Control characters other than the tab are dropped from the text.
    static std::optional<Entry> parseLine(QStringView line);

    // The text of a language file: UTF-8 or UTF-16 when it starts with a byte-order mark,
    // Windows-1252 otherwise.
    static QString decode(const QByteArray &bytes);

    // Applies every well-formed line in file order (later lines win); returns how many
    // lines were applied.
    int overlay(QStringView fileText);
    // Reads and overlays a file; false (with the reason) when it cannot be read: a file that
    // is not a regular file or is larger than the cap of language files is not read.
    bool overlayFile(const QString &path, QString *error = nullptr);

    // Start-up and language choice: the English set overlaid by `language`.lng from the
    // language folder, else by English.lng. Returns the language in effect: `language`
    // when its file exists, else "English" (the caller stores it as the setting). A file that
    // exists but cannot be read leaves the English set, with the message in `error`.
    QString build(const QString &languageFolder, const QString &language, QString *error = nullptr);

    // The path of `language`.lng in the folder, empty when the name is not a plain file
    // name or no such file exists.
    static QString languageFile(const QString &languageFolder, const QString &language);

    static QString english() { return QStringLiteral("English"); }

private:
    QStringList m_texts;
};

// The one table shared by every window and message of the running program.
namespace Lang {
LanguageTable &active();
inline QString text(int index) { return active().text(index); }
// Rebuilds the shared table; returns the language in effect (see LanguageTable::build).
inline QString build(const QString &languageFolder, const QString &language, QString *error = nullptr)
{
    return active().build(languageFolder, language, error);
}
} // namespace Lang
