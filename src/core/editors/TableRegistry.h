#pragma once
#include <QList>
#include <QString>

#include "core/editors/TableRegistration.h"

// Every table file registration, one list. A family adds its registrations to the list in
// TableRegistry.cpp (one line) and declares them beside its file models.
namespace TableRegistry {

const QList<const TableRegistration *> &all();
// The registration of a file name (letter case ignored), nullptr when none.
const TableRegistration *find(const QString &fileName);
// The registrations of the type's table files, in the catalogue's order.
QList<const TableRegistration *> forType(int type);

} // namespace TableRegistry
