#pragma once
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include "core/editors/AreaSizes.h"
#include "core/editors/TableFile.h"
#include "core/editors/TablePlacement.h"
#include "core/shell/VariantCatalogue.h"

// One table file of a project, declared once: its name, root and sections, the attributes of
// a row in file order with the kind of cell each holds, the header text and hint of each
// column, the row limit, SW_VERSION, the file's check and the step whose window edits it.
// The editor windows, the project checks, the compile's readers and the counters all read
// the registration; which types have the file is the catalogue's (VariantCatalogue::tableFiles).

// What a cell holds, as the window edits it and the compile reads it.
enum class ColumnKind {
    Integer,    // a number by the shared integer rule, typed
    Choice,     // a number picked from a list
    Check,      // "Y" ticked, anything else not
    Text,       // free text (a mnemonic)
};

struct TableColumn {
    const char *attribute;                  // the row element's attribute, plain ASCII
    ColumnKind kind = ColumnKind::Integer;
    TableFile::Missing missing = TableFile::Missing::Required;
    int header = -1;                        // language entry of the column header; -1: none
    int hint = -1;                          // language entry of the column's hint; -1: none
    const char *def = nullptr;              // the text of Missing::Default and DefaultIfEmpty

    QLatin1StringView name() const { return QLatin1StringView(attribute); }
};

struct TableSectionRegistration {
    const char *element = "";               // child of the root; "": the rows sit under the root
    QList<TableColumn> columns;             // in file order
    int rowLimit = 0;                       // rows the window holds
    int header = -1;                        // language entry naming the table (its tab)
    const char *rowElement = "row";         // the name a row is written with

    // The position of the attribute among the columns, -1 when the section has none.
    int column(QLatin1StringView attribute) const;
};

// What a file's check is given besides the file: the converter type and the project-wide
// values the project layer reads for it.
struct TableCheckInput {
    int type = 0;
    QString path;           // the table file (it may be missing)
    AreaSizes sizes;
    // The Modbus master's areas: `in` the read requests', `out` the write requests'.
    AreaSizes modbusAreas{512, 512};
    // The ParGen.xml keys the two pairs of sizes are read from (the placements name them).
    AreaKeys sizeKeys;
    AreaKeys modbusKeys;
    int snmpMapType = 1;    // 0: fixed map, 1: dynamic map (the trap lists)
};

// The first message of the file's check, empty when it passes (a missing file passes).
using TableCheck = QString (*)(const TableCheckInput &input);

struct TableRegistration {
    const char *fileName;
    const char *root;
    QList<TableSectionRegistration> sections;
    QString (*swVersion)(int type) = nullptr;
    TableCheck check = nullptr;             // nullptr: the file has no check of its own
    Step step = Step::New;                  // the main-window step whose window edits the file
    // The PROFINET area sizes the check takes when ParGen.xml or its element is missing.
    int areaSizeDefault = AreaSizes::Default;
    // The project check covers the file also on a type that does not show its step (after
    // the files of the steps shown).
    bool checkedWithoutStep = false;
    // Where the file's rows put their data in the PROFINET areas; nullptr: nowhere.
    TablePlacement placement = nullptr;

    QString name() const { return QString::fromLatin1(fileName); }
    // The file's shape for TableFile (read, write, round trip).
    TableFileSpec spec() const;
};
