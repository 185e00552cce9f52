#pragma once
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "core/editors/TableXml.h"

// How the compiler reads a table file (through TableXml, the reader the editors share, with
// the compile's own rules on top): the file is opened only if it exists; the section
// element is found by name under the root and each of its child elements is one record, in
// document order; attributes are read by name. A yes/no attribute is yes only when it is
// exactly "Y". A missing file is an empty table.
class CompileTable {
public:
    // One row of a table file, with what a message about it needs to name. Attribute names
    // are plain ASCII literals.
    class Row {
    public:
        Row(std::shared_ptr<const TableXmlShape> shape, const TableXmlRecord &record, const QString &where,
            int number);

        bool has(QLatin1StringView attribute) const;
        // Names the row in a message: "file, section S, row N".
        QString where() const;
        // The attribute by the shared integer rule, nullopt when missing or not converting.
        std::optional<qint32> optInt(QLatin1StringView attribute) const;
        // The value, or `def` when missing or not converting.
        qint32 intOr(QLatin1StringView attribute, qint32 def) const;
        // A required attribute: false and `error` naming file, section, row and attribute
        // when it is missing or not an integer.
        bool required(QLatin1StringView attribute, qint32 &value, QString *error) const;
        // The 64-bit rule for 32-bit unsigned fields; the caller keeps the low 32 bits.
        bool required64(QLatin1StringView attribute, qint64 &value, QString *error) const;
        bool yes(QLatin1StringView attribute) const;
        // The value as the file holds it; empty when missing.
        QString text(QLatin1StringView attribute) const;

    private:
        bool fail(QLatin1StringView attribute, QString *error) const;
        const TableXmlAttribute *find(QLatin1StringView attribute) const;

        std::shared_ptr<const TableXmlShape> m_shape;
        TableXmlRecord m_record;
        QString m_where;
        int m_number;
    };

    // `fileName` is the project file's name; the file is looked up in `projectFolder`.
    static CompileTable read(const QString &projectFolder, const QString &fileName);

    bool exists() const { return m_status != TableXml::Status::Missing; }
    bool unreadable() const { return m_status == TableXml::Status::Unreadable; }
    // "The file X cannot be read: why" for an existing file that does not parse.
    QString error() const;

    // The records of the section element `section` under the root (none when missing).
    QList<Row> section(const QString &section) const;
    // Every child element of the root, for the files that keep their rows there.
    QList<Row> rootRows() const;

private:
    TableXml::Status m_status = TableXml::Status::Missing;
    QString m_fileName;
    QString m_error;
    std::shared_ptr<const TableXmlShape> m_shape;
};
