#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/compiler/Compiler.h"
#include "core/descriptors/EdsWriter.h"
#include "core/editors/CanopenFiles.h"
#include "core/params/ParGenFile.h"
#include "core/params/ParGenForm.h"
#include "core/project/ProjectChecks.h"
#include "core/shell/IntegerRule.h"

namespace {

// A value that every check accepts, for each attribute of the CANopen tables; every address a
// row can use is in use (four bytes, eight bytes), so that each one is read.
QString goodValue(const QString &attribute)
{
    if (attribute.startsWith(QLatin1String("Address_B")))
        return QString::number(attribute.mid(9).toInt() - 1);
    static const QHash<QString, QString> values{
        {"Index", "0x2000"},   {"SubIndex", "1"},    {"NByte", "4"},       {"Device_ID", "1"},
        {"Poll_Time", "100"},  {"COB-ID", "0x201"},  {"Dimension", "8"},   {"TimeOut", "0"},
        {"Send_Time", "0"},    {"NodeID", "1"},      {"GuardTime", "100"}, {"LifeTimeFactor", "2"},
        {"NumSync", "5"},      {"EnableSync", "Y"},  {"ADD_ID", "N"},      {"On_Change", "N"},
        {"Mnemonic", "m"}};
    return values.value(attribute);
}

struct Table {
    const char *name;
    const TableFileSpec &(*spec)();
    QStringList edsReads;      // the attributes the EDS writer describes
};

const Table kTables[] = {
    {"SDO server", &CanopenFiles::sdoServerSpec, {"Index", "SubIndex", "NByte"}},
    {"SDO client", &CanopenFiles::sdoClientSpec, {}},
    {"PDO", &CanopenFiles::pdoSpec, {"COB-ID", "Dimension"}},
    {"node guarding", &CanopenFiles::nodeGuardSpec, {}},
};

// A row every reader accepts; `unique` keeps the server objects of the EDS apart.
TableFile::Row goodRow(const TableFile::Section &section, int unique)
{
    TableFile::Row row;
    for (const TableFile::Attribute &a : section.attributes)
        row.append(a.name == QLatin1String("SubIndex") ? QString::number(unique) : goodValue(a.name));
    return row;
}

// A project with the general parameters of a new project and the given table files.
bool newProject(const QString &folder)
{
    ParGenForm form(8);
    form.loadDefaults();
    return QDir().mkpath(folder + "/bin") && ParGenFile::save(form, folder);
}

} // namespace

// Whatever the compile or a description writer would refuse, or turn into a value nobody
// typed, the project check refuses first: a walk over every number a CANopen table requires
// (and every row's key), each left empty or given a text.
class TestChecksGate : public QObject {
    Q_OBJECT
private slots:
    void badCellStopsEveryReader_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("value");
        for (int t = 0; t < int(std::size(kTables)); ++t) {
            const TableFileSpec &spec = kTables[t].spec();
            for (int s = 0; s < spec.sections.size(); ++s) {
                const QList<TableFile::Attribute> &attributes = spec.sections.at(s).attributes;
                for (int a = 0; a < attributes.size(); ++a) {
                    const QString name = attributes.at(a).name;
                    const bool key = a == 0;
                    if (!key && attributes.at(a).missing != TableFile::Missing::Required)
                        continue;
                    if (!IntegerRule::toInt64(goodValue(name)))
                        continue;  // text and check-box cells
                    for (const char *value : {"", "n/a"}) {
                        QTest::addRow("%s %s %s \"%s\"", kTables[t].name, qPrintable(spec.sections.at(s).element),
                                      qPrintable(name), value)
                            << t << s << name << QString::fromLatin1(value);
                    }
                }
            }
        }
    }

    void badCellStopsEveryReader()
    {
        QFETCH(int, table);
        QFETCH(int, section);
        QFETCH(QString, attribute);
        QFETCH(QString, value);
        const TableFileSpec &spec = kTables[table].spec();
        QTemporaryDir dir;
        const QString folder = dir.path();
        QVERIFY(newProject(folder));

        // One good row in every section, then another with the one cell spoilt.
        QList<TableFile::Rows> rows;
        for (int s = 0; s < spec.sections.size(); ++s) {
            const TableFile::Section &sec = spec.sections.at(s);
            TableFile::Rows sectionRows{goodRow(sec, 10 * s + 1)};
            if (s == section) {
                TableFile::Row bad = goodRow(sec, 10 * s + 2);
                for (int a = 0; a < sec.attributes.size(); ++a) {
                    if (sec.attributes.at(a).name == attribute)
                        bad[a] = value;
                }
                sectionRows.append(bad);
            }
            rows.append(sectionRows);
        }
        const QString path = folder + '/' + spec.fileName;
        QVERIFY(TableFile::write(path, spec.root, spec.sections, rows, "1.512"));
        const ProjectCheckResult checked = ProjectChecks::run(8, folder);
        QVERIFY(!checked.ok);
        QCOMPARE(checked.file, spec.fileName);
        QVERIFY2(checked.message.contains("2"), qPrintable(checked.message));

        const CompileResult compiled = Compiler::compile(8, folder);
        QVERIFY2(!compiled.ok, qPrintable(spec.fileName));
        QVERIFY(compiled.files.isEmpty());

        const QString eds = folder + "/out.eds";
        const DescriptorResult described = EdsWriter::write(8, folder, eds, QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
        const bool edsReads = kTables[table].edsReads.contains(attribute);
        QCOMPARE(described.ok, !edsReads);
        QCOMPARE(QFileInfo::exists(eds), !edsReads);
        QCOMPARE(QDir(folder + "/bin").entryList(QDir::Files), QStringList());
    }

    // The same files without the spoilt row pass every reader.
    void goodRowsPass()
    {
        QTemporaryDir dir;
        const QString folder = dir.path();
        QVERIFY(newProject(folder));
        for (const Table &t : kTables) {
            const TableFileSpec &spec = t.spec();
            QList<TableFile::Rows> rows;
            for (int s = 0; s < spec.sections.size(); ++s)
                rows.append({goodRow(spec.sections.at(s), 10 * s + 1), goodRow(spec.sections.at(s), 10 * s + 2)});
            QVERIFY(TableFile::write(folder + '/' + spec.fileName, spec.root, spec.sections, rows, "1.512"));
        }
        const ProjectCheckResult checked = ProjectChecks::run(8, folder);
        QVERIFY2(checked.ok, qPrintable(checked.message));
        const CompileResult compiled = Compiler::compile(8, folder);
        QVERIFY2(compiled.ok, qPrintable(compiled.message));
        const DescriptorResult described = EdsWriter::write(8, folder, folder + "/out.eds", QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
        QVERIFY2(described.ok, qPrintable(described.message));
    }
};

QTEST_GUILESS_MAIN(TestChecksGate)
#include "tst_checks_gate.moc"
