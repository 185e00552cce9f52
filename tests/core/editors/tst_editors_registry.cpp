#include <QTemporaryDir>
#include <QTest>

#include "core/editors/TableFile.h"
#include "core/editors/TableRegistry.h"
#include "core/shell/LanguageTable.h"
#include "support/TestSupport.h"

// Every table registration, walked: the file round-trips through its shape, each column is an
// attribute of the file in order with a header text, the file belongs to the types that list
// it and to a step they show, and its check reports what it must.
namespace {

// A cell a column of the kind accepts as typed.
QString sampleCell(const TableColumn &c, int row)
{
    switch (c.kind) {
    case ColumnKind::Check: return row % 2 ? QStringLiteral("Y") : QStringLiteral("N");
    case ColumnKind::Text: return QStringLiteral("m&<\"%1").arg(row);
    case ColumnKind::Choice:
    case ColumnKind::Integer: return QString::number(row + 1);
    }
    return {};
}

QList<int> typesWith(const TableRegistration &r)
{
    QList<int> types;
    for (int t : VariantCatalogue::allTypes()) {
        if (TableRegistry::forType(t).contains(&r))
            types.append(t);
    }
    return types;
}

} // namespace

class TestEditorsRegistry : public QObject {
    Q_OBJECT

private slots:
    void walk_data()
    {
        QTest::addColumn<QString>("file");
        for (const TableRegistration *r : TableRegistry::all())
            QTest::newRow(r->fileName) << r->name();
    }

    void walk()
    {
        QFETCH(QString, file);
        const TableRegistration *r = TableRegistry::find(file.toLower());
        QVERIFY(r);
        QCOMPARE(r->name(), file);
        const QList<int> types = typesWith(*r);
        QVERIFY2(!types.isEmpty(), "no converter type has the file");

        // Columns are the file's attributes, in order, each with a header text.
        const TableFileSpec spec = r->spec();
        QCOMPARE(spec.sections.size(), r->sections.size());
        for (int s = 0; s < r->sections.size(); ++s) {
            const TableSectionRegistration &section = r->sections.at(s);
            QVERIFY(section.rowLimit > 0);
            QCOMPARE(spec.sections.at(s).attributes.size(), section.columns.size());
            for (int c = 0; c < section.columns.size(); ++c) {
                const TableColumn &column = section.columns.at(c);
                QCOMPARE(spec.sections.at(s).attributes.at(c).name, QString::fromLatin1(column.attribute));
                QCOMPARE(section.column(column.name()), c);
                QVERIFY2(column.header >= 0 && !Lang::text(column.header).isEmpty(), column.attribute);
            }
        }

        // The step that edits the file is shown by a type that has it.
        bool stepShown = false;
        for (int t : types)
            stepShown = stepShown || VariantCatalogue::hasStep(t, r->step);
        QVERIFY(stepShown);

        // Round trip of a few rows per section, SW_VERSION after the root.
        QTemporaryDir dir;
        const QString path = dir.filePath(r->name());
        QList<TableFile::Rows> rows;
        for (const TableSectionRegistration &section : r->sections) {
            TableFile::Rows sectionRows;
            for (int i = 0; i < 3; ++i) {
                TableFile::Row row;
                for (const TableColumn &c : section.columns)
                    row.append(sampleCell(c, i));
                sectionRows.append(row);
            }
            rows.append(sectionRows);
        }
        const QString version = r->swVersion(types.first());
        QVERIFY(TableFile::write(path, spec.root, spec.sections, rows, version));
        QVERIFY(TestSupport::readFile(path).contains("<!--SW_VERSION = " + version.toLatin1() + "-->"));
        const TableFile::ReadResult back = TableFile::read(path, spec.sections);
        QVERIFY(back.ok());
        QVERIFY(back.complete());
        QCOMPARE(back.sections, rows);

        // The check: a missing file passes, one that cannot be parsed is named.
        if (r->check) {
            TableCheckInput input;
            input.type = types.first();
            input.path = dir.filePath(QStringLiteral("missing/") + r->name());
            QCOMPARE(r->check(input), QString());
            input.path = path;
            QVERIFY(TestSupport::writeFile(path, "<" + spec.root.toLatin1() + "><row"));
            const QString message = r->check(input);
            QVERIFY2(message.contains(r->name()), qPrintable(message));
        }
    }

    // The types' file lists and the registrations agree on the registered files.
    void everyRegisteredFileIsListed()
    {
        for (int t : VariantCatalogue::allTypes()) {
            for (const TableRegistration *r : TableRegistry::forType(t))
                QVERIFY(VariantCatalogue::tableFiles(t).contains(r->name()));
        }
    }
};

QTEST_GUILESS_MAIN(TestEditorsRegistry)
#include "tst_editors_registry.moc"
