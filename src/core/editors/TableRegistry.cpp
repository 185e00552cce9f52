/*
 * Collects every family's table registrations into one list, looks them up by file name, and turns
 * a registration into the TableFileSpec that TableFile reads and writes with.
 */
#include "core/editors/TableRegistry.h"

#include "core/editors/CanopenFiles.h"
#include "core/editors/DeviceNetFiles.h"
#include "core/editors/DmxDefaultFile.h"
#include "core/editors/J1939Files.h"
#include "core/editors/ModbusMasterFiles.h"
#include "core/editors/ModbusTcpMasterFiles.h"

// Exact, case-sensitive match; the first column of that name wins.
int TableSectionRegistration::column(QLatin1StringView attribute) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name() == attribute)
            return i;
    }
    return -1;
}

TableFileSpec TableRegistration::spec() const
{
    TableFileSpec spec{name(), QString::fromLatin1(root), {}};
    for (const TableSectionRegistration &s : sections) {
        TableFile::Section section{QString::fromLatin1(s.element), {}, QString::fromLatin1(s.rowElement)};
        for (const TableColumn &c : s.columns)
            section.attributes.append({QString::fromLatin1(c.attribute), c.missing, QString::fromLatin1(c.def)});
        spec.sections.append(section);
    }
    return spec;
}

namespace TableRegistry {

const QList<const TableRegistration *> &all()
{
    // Built once, on the first call; the order of the families here is the order of all() and
    // decides which registration find returns when two share a name.
    static const QList<const TableRegistration *> list = [] {
        QList<const TableRegistration *> l;
        l += CanopenFiles::registrations();
        l += DeviceNetFiles::registrations();
        l += J1939Files::registrations();
        l += ModbusMasterFiles::registrations();
        l += DmxDefaultFile::registrations();
        l += ModbusTcpMasterFiles::registrations();
        return l;
    }();
    return list;
}

const TableRegistration *find(const QString &fileName)
{
    for (const TableRegistration *r : all()) {
        if (r->name().compare(fileName, Qt::CaseInsensitive) == 0)
            return r;
    }
    return nullptr;
}

QList<const TableRegistration *> forType(int type)
{
    QList<const TableRegistration *> list;
    // Catalogue names without a registration are left out; the rest keep the catalogue's order.
    for (const QString &file : VariantCatalogue::tableFiles(type)) {
        if (const TableRegistration *r = find(file))
            list.append(r);
    }
    return list;
}

} // namespace TableRegistry
