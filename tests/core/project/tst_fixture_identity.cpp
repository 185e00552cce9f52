/*
 * Builds a list of named artifacts, each a closure that makes its bytes by calling the compiler,
 * the EDS or GSDML writer, or the update job builder for fixed device types. It runs them against
 * the full fixture project and against an empty folder. sameBytes hashes each artifact with
 * SHA-256 and compares it with the name and digest pairs read from digests.txt. A generator
 * failure becomes bytes that begin with "FAILED ", and the test rejects those before hashing.
 */
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "core/compiler/Compiler.h"
#include "core/descriptors/EdsWriter.h"
#include "core/descriptors/GsdmlSizes.h"
#include "core/descriptors/GsdmlWriter.h"
#include "core/shell/VariantCatalogue.h"
#include "core/update/UpdateJob.h"
#include "support/TestSupport.h"

// The files the converter and its tools read (bank files, the update job file, EDS and GSDML)
// pinned byte for byte for the fixtures of tests/data: any refactoring of the code paths that
// write them must leave every byte where it was. The pinned digests are in
// tests/data/identity/digests.txt; CORMANDER_WRITE_DIGESTS=FILE writes the current ones there
// instead of comparing, for the rare change that is meant to alter a file.
namespace {

QString fullProject()
{
    return TestSupport::dataDir() + QStringLiteral("/compiler/type8_full");
}

QString emptyProject()
{
    // Static, so every call returns the same folder for the whole run. Nothing here writes into
    // it, so it stays empty.
    static QTemporaryDir dir;
    return dir.path();
}

struct Artifact {
    QString name;
    // Deferred so that building the list costs nothing, and a test row runs only the generator it
    // names.
    std::function<QByteArray()> bytes;
};

QByteArray bankFiles(int type, const QString &project)
{
    const CompileResult r = Compiler::compile(type, project);
    // On failure the result is marked and any files are still appended. Each file is framed as
    // name, newline, byte count, newline, bytes, so moving a boundary between files also changes
    // the digest.
    QByteArray all = r.ok ? QByteArray() : "FAILED " + r.message.toUtf8();
    for (const BankImage &f : r.files)
        all += f.name.toUtf8() + '\n' + QByteArray::number(f.bytes.size()) + '\n' + f.bytes;
    return all;
}

QByteArray eds(int type, const QString &project)
{
    EdsWriter::Input input;
    const DescriptorResult r = EdsWriter::readProject(project, &input);
    if (!r.ok)
        return "FAILED " + r.message.toUtf8();
    // A fixed timestamp keeps the document independent of the clock.
    return EdsWriter::document(type, input, QDateTime(QDate(2026, 3, 4), QTime(13, 5, 0)));
}

QByteArray gsdml(int type, const QString &project)
{
    GsdmlSizes sizes;
    const DescriptorResult r = GsdmlSizes::gather(type, project, &sizes);
    if (!r.ok)
        return "FAILED " + r.message.toUtf8();
    return GsdmlWriter::document(type, sizes);
}

QByteArray jobFile(int type, int mapType)
{
    UpdateOptions all;
    // The chained assignment turns on all four options.
    all.firmware = all.readFirmware = all.project = all.readProject = true;
    const UpdateFolders folders{QStringLiteral("/opt/prog"), QStringLiteral("/opt/prog/PROJECTS/P1")};
    QByteArray out = UpdateJob::build(type, all, QStringLiteral("10.0.0.7"), folders, mapType).toXml();
    UpdateOptions projectOnly;
    projectOnly.project = true;
    out += UpdateJob::build(type, projectOnly, QStringLiteral("10.0.0.7"), folders, mapType).toXml();
    // commandLine gets no mapType, so this part is the same in both map variants of a type.
    out += UpdateJob::commandLine(type, all, QStringLiteral("10.0.0.7"), folders).join(QLatin1Char('|')).toUtf8();
    return out;
}

QList<Artifact> artifacts()
{
    QList<Artifact> list;
    for (int type : {8, 24}) {
        list.append({QStringLiteral("banks-%1-full").arg(type), [type] { return bankFiles(type, fullProject()); }});
        list.append({QStringLiteral("banks-%1-empty").arg(type), [type] { return bankFiles(type, emptyProject()); }});
    }
    for (int type : {8, 24, 33}) {
        list.append({QStringLiteral("eds-%1-full").arg(type), [type] { return eds(type, fullProject()); }});
        list.append({QStringLiteral("eds-%1-empty").arg(type), [type] { return eds(type, emptyProject()); }});
    }
    // Job files are made for every catalogue type with map types 0 and 1. GSDML is made only where
    // writesGsdml allows it, with the full project only for types 8 and 24.
    for (int type : VariantCatalogue::allTypes()) {
        if (GsdmlWriter::writesGsdml(type)) {
            list.append({QStringLiteral("gsdml-%1-empty").arg(type), [type] { return gsdml(type, emptyProject()); }});
            if (type == 8 || type == 24)
                list.append({QStringLiteral("gsdml-%1-full").arg(type), [type] { return gsdml(type, fullProject()); }});
        }
        for (int mapType : {0, 1})
            list.append({QStringLiteral("job-%1-map%2").arg(type).arg(mapType),
                         [type, mapType] { return jobFile(type, mapType); }});
    }
    return list;
}

QString digest(const QByteArray &bytes)
{
    // Lowercase hex, the same form that initTestCase writes and pinned reads.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QMap<QString, QString> pinned()
{
    QMap<QString, QString> map;
    const QByteArray text = TestSupport::readFile(TestSupport::dataDir() + QStringLiteral("/identity/digests.txt"));
    // Lines without exactly two space-separated fields, such as the empty last line, are skipped.
    // A repeated name keeps its later digest.
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            map.insert(QString::fromLatin1(parts.at(0)), QString::fromLatin1(parts.at(1)));
    }
    return map;
}

} // namespace

class TestFixtureIdentity : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString out = qEnvironmentVariable("CORMANDER_WRITE_DIGESTS");
        if (out.isEmpty())
            return;
        QByteArray text;
        // Writes the same "name digest" line format that pinned parses.
        for (const Artifact &a : artifacts())
            text += a.name.toLatin1() + ' ' + digest(a.bytes()).toLatin1() + '\n';
        QVERIFY(TestSupport::writeFile(out, text));
        // Skipping in initTestCase skips every test, so no comparison runs against the old file.
        QSKIP("digests written");
    }

    void sameBytes_data()
    {
        QTest::addColumn<QString>("name");
        for (const Artifact &a : artifacts())
            QTest::newRow(qPrintable(a.name)) << a.name;
    }

    void sameBytes()
    {
        QFETCH(QString, name);
        const QMap<QString, QString> digests = pinned();
        // A new artifact fails here until its digest is pinned.
        QVERIFY2(digests.contains(name), qPrintable(name + " has no pinned digest"));
        // The list is rebuilt, but only the closure whose name matches is run.
        for (const Artifact &a : artifacts()) {
            if (a.name == name) {
                const QByteArray bytes = a.bytes();
                // Checked before hashing, so a generator failure shows its own message instead of
                // a digest mismatch.
                QVERIFY2(!bytes.startsWith("FAILED"), bytes.constData());
                QCOMPARE(digest(bytes), digests.value(name));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestFixtureIdentity)
#include "tst_fixture_identity.moc"
