/*
 * Builds the DMX default value editor: one grid of up to DmxDefaultFile::MaxChannels rows, with an
 * integer value column and a mnemonic column. Every row counts as in use, and new rows start from
 * DmxDefaultFile::openRow(). At each opening, prepare() sets the row count to the number of
 * channels the project's input area gives. check and swVersion hand the work to DmxDefaultFile.
 */
#include "gui/editors/TFDMXDefVal.h"

#include "core/editors/DmxDefaultFile.h"
#include "core/project/ProjectAreaSizes.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/Workspace.h"

namespace Txt = LangIndex::DmxDefault;

TFDMXDefVal::TFDMXDefVal(Workspace &workspace, int converterType, QWidget *parent)
    : TableEditorBase(workspace, converterType, parent)
{
    setObjectName(QStringLiteral("TFDMXDefVal"));
    // The row number column is the channel.
    EditorTable t{QString(), -1, QStringLiteral("ACG_DMX_Def_Val"), DmxDefaultFile::MaxChannels, Txt::HeaderChannel,
                  {}, DmxDefaultFile::openRow(), DmxDefaultFile::ValueColumn};
    t.columns = {GridColumn::integer(Txt::HeaderDefaultValue, 120), GridColumn::text(Txt::HeaderMnemonic, 300)};
    EditorCaptions c;
    c.title = Txt::Caption;
    c.description = Txt::Description;
    c.ok = Txt::Ok;
    c.cancel = Txt::Cancel;
    // Because every row counts as in use, check receives every channel row, not only the rows that
    // hold a value.
    setAllRowsInUse(true);
    setOpenRow(DmxDefaultFile::openRow());
    build(DmxDefaultFile::spec(), {t}, c, 560, 620);
}

void TFDMXDefVal::prepare()
{
    const QString folder = workspace().projectFolder();
    // Without a project folder the input size is AreaSizes::Default. DmxDefaultFile::channels
    // turns that size into the row count.
    const int nbIn = folder.isEmpty() ? AreaSizes::Default : ProjectAreaSizes::read(folder).in;
    setRowCount(0, DmxDefaultFile::channels(nbIn));
}

CheckFault TFDMXDefVal::check(const QList<GridRows::Rows> &rowsInUse) const
{
    return DmxDefaultFile::check(rowsInUse.value(0));
}

QString TFDMXDefVal::swVersion() const
{
    return DmxDefaultFile::swVersion(converterType());
}
