#include "core/shell/LanguageTable.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <optional>
#include <utility>

#include "core/shell/InputFile.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/ProjectXml.h"
#include "core/shell/Workspace.h"

static void initLangResource()
{
    Q_INIT_RESOURCE(lang);
}

namespace {

const QChar Pilcrow(0x00B6);

// Code points of the bytes 0x80..0x9F in Windows-1252; the five bytes the code page leaves
// undefined keep their own value, as the system's own conversion does.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(Cp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

// Blanks are the space and the control characters below it (tabs, carriage returns, NULs).
QStringView trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// Control characters other than the tab would reach the windows and the terminal raw.
void dropControls(QString &text)
{
    text.removeIf([](QChar c) { return c != QLatin1Char('\t') && c.category() == QChar::Other_Control; });
}

} // namespace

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

void LanguageTable::resetToEnglish()
{
    m_texts = builtInEnglish();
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

namespace {

// Where the value of a well-formed entry line sits in the line.
struct Span {
    int index = -1;
    qsizetype start = 0;
    qsizetype length = 0;
};

std::optional<Span> parseSpan(QStringView rawLine)
{
    const QStringView line = trimmedBlanks(rawLine);
    if (!line.startsWith(QLatin1String("STR")))
        return std::nullopt;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return std::nullopt;
    // The index runs from the fourth character up to the second character before "=";
    // the character right before "=" is taken to be the blank of " = " and dropped.
    const qsizetype indexLength = equals - 1 - 3;
    if (indexLength <= 0)
        return std::nullopt;
    const std::optional<qint32> index = IntegerRule::toInt32(trimmedBlanks(line.mid(3, indexLength)).toString());
    if (!index || *index < 0 || *index >= LanguageTable::Size)
        return std::nullopt;

    QStringView value = trimmedBlanks(line.mid(equals + 1));
    if (value.isEmpty())
        return std::nullopt;
    // "/#/" starts a remark. A value that is empty once the remark is cut off leaves the
    // entry as it was, like an empty value.
    const qsizetype remark = value.indexOf(QLatin1String("/#/"));
    if (remark >= 0) {
        value = trimmedBlanks(value.left(remark));
        if (value.isEmpty())
            return std::nullopt;
    }
    // Pilcrows enclose a text whose leading and trailing blanks must stay.
    if (value.startsWith(Pilcrow)) {
        value = value.mid(1);
        const qsizetype close = value.indexOf(Pilcrow);
        if (close >= 0)
            value.truncate(close);
    }
    return Span{*index, value.isEmpty() ? 0 : value.data() - rawLine.data(), value.size()};
}

// The encoding a language file's first bytes announce: UTF-8 or UTF-16 after a byte-order
// mark (`skip` its length), Windows-1252 (no decoder) otherwise.
struct Encoding {
    std::optional<QStringDecoder::Encoding> decoder;
    qsizetype skip = 0;
};

Encoding encodingOf(QByteArrayView head)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        return {QStringDecoder::Utf8, 3};
    if (head.startsWith("\xFF\xFE"))
        return {QStringDecoder::Utf16LE, 2};
    if (head.startsWith("\xFE\xFF"))
        return {QStringDecoder::Utf16BE, 2};
    return {};
}

// A language file decoded and applied block by block: each line is applied as soon as it is
// complete, so that besides the texts no more than the longest line is held.
class LineFeed {
public:
    explicit LineFeed(QStringList &texts)
        : m_texts(texts)
    {
    }

    void block(QByteArrayView bytes)
    {
        if (!m_decided) {
            // The byte-order mark decides the encoding: wait for its three bytes.
            m_head.append(bytes);
            if (m_head.size() < 3)
                return;
            decide();
            bytes = QByteArrayView();
        }
        feed(bytes);
    }

    void finish()
    {
        if (!m_decided)
            decide();
        if (!m_pending.isEmpty())
            applyPending();
    }

private:
    void decide()
    {
        m_decided = true;
        const QByteArray head = std::exchange(m_head, QByteArray());
        const Encoding e = encodingOf(head);
        if (e.decoder)
            m_decoder.emplace(*e.decoder);
        feed(QByteArrayView(head).sliced(e.skip));
    }

    void feed(QByteArrayView bytes)
    {
        if (bytes.isEmpty())
            return;
        const QString text = m_decoder ? QString((*m_decoder)(bytes)) : fromWindows1252(bytes);
        const QStringView view(text);
        qsizetype start = 0;
        for (qsizetype i = 0; i < view.size(); ++i) {
            if (view.at(i) != QLatin1Char('\n') && view.at(i) != QLatin1Char('\r'))
                continue;
            if (m_pending.isEmpty()) {
                apply(view.sliced(start, i - start));
            } else {
                m_pending.append(view.sliced(start, i - start));
                applyPending();
            }
            start = i + 1;
        }
        m_pending.append(view.sliced(start));
    }

    void apply(QStringView line)
    {
        if (const std::optional<Span> span = parseSpan(line)) {
            QString text = line.sliced(span->start, span->length).toString();
            dropControls(text);
            m_texts[span->index] = std::move(text);
        }
    }

    // A line that came in several blocks becomes its own value in place, never copied.
    void applyPending()
    {
        QString line = std::exchange(m_pending, QString());
        if (const std::optional<Span> span = parseSpan(line)) {
            line.truncate(span->start + span->length);
            line.remove(0, span->start);
            dropControls(line);
            m_texts[span->index] = std::move(line);
        }
    }

    QStringList &m_texts;
    bool m_decided = false;
    QByteArray m_head;
    std::optional<QStringDecoder> m_decoder;
    QString m_pending;
};

} // namespace

std::optional<LanguageTable::Entry> LanguageTable::parseLine(QStringView line)
{
    const std::optional<Span> span = parseSpan(line);
    if (!span)
        return std::nullopt;
    QString text = line.sliced(span->start, span->length).toString();
    dropControls(text);
    return Entry{span->index, text};
}

QString LanguageTable::decode(const QByteArray &bytes)
{
    const Encoding e = encodingOf(bytes);
    const QByteArrayView text = QByteArrayView(bytes).sliced(e.skip);
    if (!e.decoder)
        return fromWindows1252(text);
    QStringDecoder decoder(*e.decoder);
    return decoder.decode(text);
}

int LanguageTable::overlay(QStringView fileText)
{
    int applied = 0;
    qsizetype start = 0;
    const qsizetype length = fileText.size();
    while (start <= length) {
        qsizetype end = start;
        while (end < length && fileText.at(end) != QLatin1Char('\n') && fileText.at(end) != QLatin1Char('\r'))
            ++end;
        if (end > start) {
            if (const std::optional<Entry> entry = parseLine(fileText.sliced(start, end - start))) {
                m_texts[entry->index] = entry->text;
                ++applied;
            }
        }
        start = end + 1;
    }
    return applied;
}

bool LanguageTable::overlayFile(const QString &path, QString *error)
{
    // The lines go to a copy of the texts, which replaces them once the whole file is read.
    QStringList texts = m_texts;
    LineFeed feed(texts);
    const InputFile::Result file = InputFile::readBlocks(path, InputFile::MaxLanguageBytes,
                                                         {[](qint64) {}, [&](QByteArrayView b) { feed.block(b); }});
    if (!file.ok()) {
        if (error)
            *error = file.status == InputFile::Result::Missing ? QStringLiteral("the file does not exist") : file.error;
        return false;
    }
    feed.finish();
    m_texts = std::move(texts);
    return true;
}

QString LanguageTable::languageFile(const QString &languageFolder, const QString &language)
{
    // The name comes from the settings file; it must not lead out of the language folder.
    if (languageFolder.isEmpty() || language.isEmpty() || !Workspace::isPlainFolderName(language))
        return {};
    return ProjectXml::existingPath(languageFolder + QLatin1Char('/') + language + QStringLiteral(".lng"));
}

QString LanguageTable::build(const QString &languageFolder, const QString &language, QString *error)
{
    resetToEnglish();
    QString why;
    const QString file = languageFile(languageFolder, language);
    const QString used = file.isEmpty() ? languageFile(languageFolder, english()) : file;
    if (!used.isEmpty() && !overlayFile(used, &why)) {
        // A file that cannot be read leaves the built-in English texts in place.
        resetToEnglish();
        if (error)
            *error = QStringLiteral("The language file %1 cannot be read: %2").arg(QDir::toNativeSeparators(used), why);
    }
    return file.isEmpty() ? english() : language;
}

namespace Lang {

LanguageTable &active()
{
    static LanguageTable table;
    return table;
}

} // namespace Lang
