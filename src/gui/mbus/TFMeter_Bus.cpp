/*
 * Implements a modal editor for an M-Bus network: a list of nodes, each with its own variables,
 * shown as a two-level tree beside a Nodes tab and a Variables tab. Every edit builds a whole new
 * node list and passes it to applyChange(), which pushes a before/after NetworkChange, rebuilds
 * the tree and selects the affected item. Tree items store only the kind and the node and variable
 * indexes, so each change to m_nodes must be followed by rebuildTree(). FormShow() rereads the
 * project settings and the network file on every show. OK checks the byte total against the limit
 * that applies, writes the network file and, when auto-count is on, the data area size.
 */
#include "gui/mbus/TFMeter_Bus.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include "core/mbus/MBusNetworkChecks.h"
#include "core/mbus/MBusNetworkFile.h"
#include "core/mbus/MBusTables.h"
#include "core/project/ExportTarget.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"
#include "core/shell/Workspace.h"
#include "gui/mbus/TFNewIDNode.h"
#include "gui/mbus/TFSNMP_Trap_Access_MBus.h"
#include "gui/shell/Buttons.h"
#include "gui/shell/Caption.h"
#include "gui/shell/FileDialogs.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"
#include "gui/shell/Tabs.h"

namespace L = LangIndex::MBusNetwork;

namespace {

// The roles hold indexes into m_nodes, not copies of the data; the root stores -1 as its node.
enum ItemRole { KindRole = Qt::UserRole, NodeRole, VariableRole };
enum ItemKind { RootItem, NodeItem, VariableItem };

// What Copy Variable / Copy Node took; it lasts for the whole run.
std::optional<TVariabile> &copiedVariable()
{
    // A function-local static shared by every TFMeter_Bus window. A copy therefore survives
    // closing and reopening the editor, and the paste entries stay enabled.
    static std::optional<TVariabile> v;
    return v;
}
std::optional<TNodo> &copiedNode()
{
    static std::optional<TNodo> n;
    return n;
}
// Which of the two was copied last: Ctrl+V pastes that one.
bool &variableCopiedLast()
{
    // Starts false, so Ctrl+V pastes a node when only a node was ever copied.
    static bool v = false;
    return v;
}

// F2 on a node or variable edits its description in place; the new text goes back through
// the window as one undoable change, not into the tree.
class RenameDelegate : public QStyledItemDelegate {
public:
    using Current = std::function<QString(const QModelIndex &)>;
    using Rename = std::function<void(const QModelIndex &, const QString &)>;
    // current supplies the text the editor starts with; rename receives the text when editing
    // ends.
    RenameDelegate(Current current, Rename rename, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_current(std::move(current))
        , m_rename(std::move(rename))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("E_Rename"));
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *edit = static_cast<QLineEdit *>(editor);
        edit->setText(m_current(index));
        // The whole text is selected, so typing replaces the old description.
        edit->selectAll();
    }
    // The model is left alone: the rename callback turns the text into an undoable network change,
    // and the rebuilt tree then shows it.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        m_rename(index, static_cast<QLineEdit *>(editor)->text());
    }

private:
    Current m_current;
    Rename m_rename;
};

// The fields a copy takes: Post_Operation, Conv_Float and the SNMP settings keep their defaults.
TVariabile copyOf(const TVariabile &v)
{
    TVariabile c;
    c.Enable = v.Enable;
    c.Description = v.Description;
    c.Type_Of_Data = v.Type_Of_Data;
    c.Function_Field = v.Function_Field;
    c.Dimension = v.Dimension;
    c.Unita = v.Unita;
    c.Scale = v.Scale;
    c.Storage_Number = v.Storage_Number;
    c.Tariff = v.Tariff;
    c.VIFE = v.VIFE;
    c.BCDtoINT = v.BCDtoINT;
    c.SWAP = v.SWAP;
    c.Length = v.Length;
    c.VIF_ASCII = v.VIF_ASCII;
    c.TP_Mod_Regs = v.TP_Mod_Regs;
    c.ForceInteger32 = v.ForceInteger32;
    c.Position = v.Position;
    return c;
}

// Fields not assigned here, such as the NS_ and IN_ values that btn_Add_NodeClick carries over,
// keep their TNodo defaults. Each variable goes through the variable copyOf, so it loses the same
// fields.
TNodo copyOf(const TNodo &n)
{
    TNodo c;
    c.Enable = n.Enable;
    c.Description = n.Description;
    c.Node_ID_Primary = n.Node_ID_Primary;
    c.Node_ID_Secondary = n.Node_ID_Secondary;
    c.Send_SNK = n.Send_SNK;
    c.Reset_App = n.Reset_App;
    c.Node_State = n.Node_State;
    c.Ident_Num = n.Ident_Num;
    c.BCDtoINT_IN = n.BCDtoINT_IN;
    c.Swap_Ident = n.Swap_Ident;
    c.Node_ID_Type = n.Node_ID_Type;
    c.Var_List_Type = n.Var_List_Type;
    c.Cut_After = n.Cut_After;
    for (const TVariabile &v : n.Var_List)
        c.Var_List.append(copyOf(v));
    return c;
}

// One step of the network's history: the whole node list before and after.
class NetworkChange : public QUndoCommand {
public:
    // Holds two full snapshots. apply is expected to replace the window's list and refresh the
    // view.
    NetworkChange(QList<TNodo> before, QList<TNodo> after, std::function<void(const QList<TNodo> &)> apply)
        : m_before(std::move(before))
        , m_after(std::move(after))
        , m_apply(std::move(apply))
    {
    }
    void undo() override { m_apply(m_before); }
    void redo() override
    {
        // QUndoStack::push() calls redo() at once. By then applyChange() has already set m_nodes
        // and the tree, so the first call is skipped; later redos apply the after list.
        if (m_first) {
            m_first = false;   // the window already shows the change
            return;
        }
        m_apply(m_after);
    }

private:
    QList<TNodo> m_before;
    QList<TNodo> m_after;
    std::function<void(const QList<TNodo> &)> m_apply;
    bool m_first = true;
};

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &text)
{
    auto *c = new QCheckBox(plainCaption(text), parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// The list opens as wide as its longest entry.
void wideList(QComboBox *box)
{
    // sizeHintForColumn(0) is the width of the widest entry; 24 pixels are added to it.
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 24);
}

// Turns a check box into the 0/1 value that the quint8 fields store.
quint8 bit(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

} // namespace

TFMeter_Bus::TFMeter_Bus(Workspace &workspace, int converterType, QWidget *parent)
    : QDialog(parent)
    , m_workspace(workspace)
    , m_type(converterType)
    , m_undo(new QUndoStack(this))
{
    setObjectName(QStringLiteral("TFMeter_Bus"));
    setModal(true);
    resize(780, 650);
    // A first guess from the catalogue: Set_Lang() runs below and reads m_settings through
    // onSelection() and layoutVariables() before FormShow() loads the real settings.
    m_settings.snmpAgent = VariantCatalogue::isValidType(m_type) && VariantCatalogue::record(m_type).snmpAgent;

    auto *layout = new QVBoxLayout(this);
    auto *title = new QHBoxLayout;
    m_swCode = new QLabel(this);
    m_swCode->setObjectName(QStringLiteral("L_SW_Code"));
    QFont big = m_swCode->font();
    // The software code is six points larger than the default font, in bold.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_swCode->setFont(big);
    m_swCode->setText(VariantCatalogue::isValidType(m_type) ? VariantCatalogue::record(m_type).softwareCode : QString());
    m_swDesc = new QLabel(this);
    m_swDesc->setObjectName(QStringLiteral("L_SW_Desc"));
    m_bytes = new QLabel(this);
    m_bytes->setObjectName(QStringLiteral("L_MBus_NumByte"));
    title->addWidget(m_swCode);
    title->addWidget(m_swDesc, 1);
    title->addWidget(m_bytes);
    layout->addLayout(title);

    auto *middle = new QHBoxLayout;
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TW"));
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // F2 renames the node or variable selected (the items that allow it are editable).
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_tree->setItemDelegate(new RenameDelegate(
        [this](const QModelIndex &index) {
            // The root has node -1 and gets an empty text. Only variable items have a meaningful
            // variable index.
            const int n = index.data(NodeRole).toInt();
            const int v = index.data(KindRole).toInt() == VariableItem ? index.data(VariableRole).toInt() : -1;
            if (n < 0 || n >= m_nodes.size())
                return QString();
            // value() gives a default variable, and an empty description, when the index is out of
            // range.
            return v < 0 ? m_nodes.at(n).Description : m_nodes.at(n).Var_List.value(v).Description;
        },
        [this](const QModelIndex &index, const QString &text) {
            const int n = index.data(NodeRole).toInt();
            const int v = index.data(KindRole).toInt() == VariableItem ? index.data(VariableRole).toInt() : -1;
            // The tree is rebuilt by the change: that happens after the editor has closed.
            QMetaObject::invokeMethod(this, [this, n, v, text] { renameItem(n, v, text); }, Qt::QueuedConnection);
        },
        m_tree));
    // The filter turns Delete, Copy and Paste keys on the tree into the menu's commands.
    m_tree->installEventFilter(this);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setMinimumWidth(330);
    middle->addWidget(m_tree, 1);
    m_tabs = Tabs::make(this, "PageControl");
    m_tabs->addTab(buildNodesPage(), QString());
    m_tabs->addTab(buildVariablesPage(), QString());
    middle->addWidget(m_tabs, 1);
    layout->addLayout(middle, 1);

    auto *buttons = new QHBoxLayout;
    auto button = [this, buttons](const char *name) { return Buttons::make(this, name, buttons); };
    Btn_ImportNet = button("Btn_ImportNet");
    Btn_Export_Map = button("Btn_Export_Map");
    Btn_SNMP = button("Btn_SNMP");
    buttons->addStretch();
    Btn_OK = button("Btn_OK");
    Btn_Cancel = button("Btn_Cancel");
    layout->addLayout(buttons);
    // Hidden until FormShow() knows the SNMP and map settings.
    Btn_SNMP->setVisible(false);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PM_CopyPaste"));
    // The order in which the actions are added matters: Set_Lang() labels them by position 0–4,
    // and updatePasteEntries() uses positions 1 and 3 for the two paste entries.
    auto action = [this](const char *name, void (TFMeter_Bus::*slot)()) {
        QAction *a = m_menu->addAction(QString());
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    action("CopyVariable", &TFMeter_Bus::CopyVariableClick);
    action("PasteVariable", &TFMeter_Bus::PasteVariableClick);
    action("CopyNode", &TFMeter_Bus::CopyNodeClick);
    action("PasteNode", &TFMeter_Bus::PasteNodeClick);
    action("DeleteItems", &TFMeter_Bus::DeleteItemsClick);
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(m_tree->viewport()->mapToGlobal(at)); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &TFMeter_Bus::onSelection);

    connect(Btn_OK, &QPushButton::clicked, this, &TFMeter_Bus::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFMeter_Bus::Btn_CancelClick);
    connect(Btn_ImportNet, &QPushButton::clicked, this, &TFMeter_Bus::Btn_ImportNetClick);
    connect(Btn_Export_Map, &QPushButton::clicked, this, &TFMeter_Bus::Btn_Export_MapClick);
    connect(Btn_SNMP, &QPushButton::clicked, this, &TFMeter_Bus::Btn_SNMPClick);
    // These two buttons come from buildNodesPage() and buildVariablesPage(), which ran above, so
    // they exist by now.
    connect(btn_Add_Node, &QPushButton::clicked, this, &TFMeter_Bus::btn_Add_NodeClick);
    connect(btn_Add_Var, &QPushButton::clicked, this, &TFMeter_Bus::btn_Add_VarClick);

    // These shortcuts live in the window, so they work whichever child has the keyboard. Redo here
    // is Ctrl+Shift+Z only.
    auto *undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    connect(undo, &QShortcut::activated, m_undo, &QUndoStack::undo);
    auto *redo = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this);
    connect(redo, &QShortcut::activated, m_undo, &QUndoStack::redo);

    // A single node-ID dialog, reused for every Paste Node.
    m_newId = new TFNewIDNode(this);
    // Needs every widget, tab and menu action, because it fills them and calls onSelection() and
    // updateBytes().
    Set_Lang();
    LanguageRegistry::add(this);
}

QWidget *TFMeter_Bus::buildNodesPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("AdvTabSheet1"));
    auto *form = new QFormLayout(page);
    CB_Enable_Node = check(page, "CB_Enable_Node", QStringLiteral("Enable Node"));
    E_New_Node_Desc = edit(page, "E_New_Node_Desc");
    RB_ID_Primary = new QRadioButton(QStringLiteral("ID Primary"), page);
    RB_ID_Primary->setObjectName(QStringLiteral("RB_ID_Primary"));
    E_New_Node_ID_Pri = edit(page, "E_New_Node_ID_Pri");
    RB_ID_Secondary = new QRadioButton(QStringLiteral("ID Secondary"), page);
    RB_ID_Secondary->setObjectName(QStringLiteral("RB_ID_Secondary"));
    E_New_Node_ID_Sec = edit(page, "E_New_Node_ID_Sec");
    CB_Node_State = check(page, "CB_Node_State", QStringLiteral("Node State"));
    CB_Ident_Num = check(page, "CB_Ident_Num", QStringLiteral("Identification Number"));
    // The two entries get their texts in Set_Lang(); the index is stored directly as Swap_Ident.
    CB_Swap_IN = combo(page, "CB_Swap_IN", {QString(), QString()});
    CB_BCDtoINT_IN = check(page, "CB_BCDtoINT_IN", QStringLiteral("BCD to INT"));
    CB_SND_NKE = check(page, "CB_SND_NKE", QStringLiteral("Send SND_NKE"));
    CB_Reset_App = check(page, "CB_Reset_App", QStringLiteral("Reset Application"));
    CB_Var_Type = combo(page, "CB_Var_Type", {QString(), QString()});
    // Filled in FormShow() with the values 1 to 250.
    CB_Cut_After = combo(page, "CB_Cut_After", {});
    btn_Add_Node = Buttons::make(page, "btn_Add_Node");
    form->addRow(CB_Enable_Node);
    form->addRow(QStringLiteral("Description"), E_New_Node_Desc);
    form->addRow(RB_ID_Primary, E_New_Node_ID_Pri);
    form->addRow(RB_ID_Secondary, E_New_Node_ID_Sec);
    form->addRow(CB_Node_State);
    form->addRow(CB_Ident_Num);
    form->addRow(QStringLiteral("Swap Identification"), CB_Swap_IN);
    form->addRow(CB_BCDtoINT_IN);
    form->addRow(CB_SND_NKE);
    form->addRow(CB_Reset_App);
    form->addRow(QStringLiteral("Variable List"), CB_Var_Type);
    form->addRow(QStringLiteral("Cut After"), CB_Cut_After);
    form->addRow(btn_Add_Node);
    // New nodes default to a primary ID.
    RB_ID_Primary->setChecked(true);
    return page;
}

QWidget *TFMeter_Bus::buildVariablesPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("AdvTabSheet2"));
    auto *form = new QFormLayout(page);
    form->setVerticalSpacing(3);
    CB_Var_En = check(page, "CB_Var_En", QStringLiteral("Enable"));
    E_New_Var_Desc = edit(page, "E_New_Var_Desc");
    CB_Var_ToD = combo(page, "CB_Var_ToD", MBusTables::typeOfDataList());
    wideList(CB_Var_ToD);
    E_VIF_ASCII = edit(page, "E_VIF_ASCII");
    E_VIF_ASCII->setMaxLength(255);
    CB_Var_FF = combo(page, "CB_Var_FF", MBusTables::functionFieldList());
    CB_Var_Dim = combo(page, "CB_Var_Dim", MBusTables::dimensionList());
    E_Length = edit(page, "E_Length");
    QStringList units;
    // Units 0 to 10; the index stored in Unita equals the number shown.
    for (int i = 0; i <= 10; ++i)
        units << QString::number(i);
    CB_Var_Unit = combo(page, "CB_Var_Unit", units);
    CB_Scale = check(page, "CB_Scale", QStringLiteral("Scale"));
    E_Sto_Num = edit(page, "E_Sto_Num");
    E_Tariff = edit(page, "E_Tariff");
    CB_VIFE = combo(page, "CB_VIFE", MBusTables::vifeList());
    wideList(CB_VIFE);
    CB_BCDtoINT = check(page, "CB_BCDtoINT", QStringLiteral("BCD to INT"));
    CB_SWAP = check(page, "CB_SWAP", QStringLiteral("SWAP"));
    CB_TP_MR = check(page, "CB_TP_MR", QString());
    CB_ForceInt32 = check(page, "CB_ForceInt32", QStringLiteral("Force Integer 32"));
    CB_Float = check(page, "CB_Float", QStringLiteral("Convert to Float"));
    CB_PostOpe = combo(page, "CB_PostOpe", MBusTables::postOperationList());
    E_Position = edit(page, "E_Position");
    btn_Add_Var = Buttons::make(page, "btn_Add_Var");
    // A null label makes a row without a label; the check box or button carries its own text.
    const QList<QPair<const char *, QWidget *>> rows{
        {nullptr, CB_Var_En}, {"Description", E_New_Var_Desc}, {"Type of Data", CB_Var_ToD},
        {"VIF ASCII", E_VIF_ASCII}, {"Function Field", CB_Var_FF}, {"Dimension", CB_Var_Dim},
        {"Length", E_Length}, {"Unit", CB_Var_Unit}, {nullptr, CB_Scale}, {"Storage Number", E_Sto_Num},
        {"Tariff", E_Tariff}, {"VIFE", CB_VIFE}, {nullptr, CB_BCDtoINT}, {nullptr, CB_SWAP}, {nullptr, CB_TP_MR},
        {nullptr, CB_ForceInt32}, {nullptr, CB_Float}, {"Post Operation", CB_PostOpe}, {"Position", E_Position},
        {nullptr, btn_Add_Var}};
    for (const auto &r : rows) {
        if (r.first)
            form->addRow(QLatin1String(r.first), r.second);
        else
            form->addRow(r.second);
    }
    // A change of type of data or dimension re-enables the boxes that depend on them.
    connect(CB_Var_ToD, &QComboBox::currentIndexChanged, this, &TFMeter_Bus::enableVariableBoxes);
    connect(CB_Var_Dim, &QComboBox::currentIndexChanged, this, &TFMeter_Bus::enableVariableBoxes);
    return page;
}

void TFMeter_Bus::Set_Lang()
{
    setWindowTitle(Lang::text(L::Caption));
    // The description comes from the catalogue, not the language table, and is empty for an
    // invalid type.
    m_swDesc->setText(VariantCatalogue::isValidType(m_type) ? VariantCatalogue::record(m_type).description : QString());
    m_tabs->setTabText(0, plainCaption(Lang::text(L::TabNodes)));
    m_tabs->setTabText(1, plainCaption(Lang::text(L::TabVariables)));
    CB_Swap_IN->setItemText(0, Lang::text(L::SwapNone));
    CB_Swap_IN->setItemText(1, Lang::text(L::SwapType1));
    CB_Var_Type->setItemText(0, Lang::text(L::ListByType));
    CB_Var_Type->setItemText(1, Lang::text(L::ListByPosition));
    CB_TP_MR->setText(plainCaption(Lang::text(L::SixBytesTimePoint)));
    Btn_ImportNet->setText(plainCaption(Lang::text(L::ImportNetwork)));
    Btn_Export_Map->setText(plainCaption(Lang::text(L::ExportAddMap)));
    Btn_SNMP->setText(plainCaption(Lang::text(L::SnmpAccess)));
    Btn_OK->setText(QStringLiteral("OK"));
    Btn_Cancel->setText(QStringLiteral("Cancel"));
    const QList<QAction *> actions = m_menu->actions();
    const int texts[] = {L::CopyVariable, L::PasteVariable, L::CopyNode, L::PasteNode, L::DeleteItems};
    // Bounded by both the action count and the five texts, which follow the menu's order.
    for (int i = 0; i < actions.size() && i < 5; ++i)
        actions.at(i)->setText(plainCaption(Lang::text(texts[i])));
    if (QTreeWidgetItem *root = m_tree->topLevelItem(0))
        root->setText(0, Lang::text(L::TreeRoot));
    // Refreshes the Add/Modify captions of the two buttons in the new language.
    onSelection();
    updateBytes();
}

void TFMeter_Bus::showEvent(QShowEvent *event)
{
    // FormShow() runs on every show event and rereads the file before the base handler runs.
    FormShow();
    QDialog::showEvent(event);
}

void TFMeter_Bus::FormShow()
{
    const QString folder = m_workspace.projectFolder();
    // The real settings replace the constructor's guess; they set the byte limits, the SNMP button
    // and the variable rows.
    m_settings = MBusProject::settings(m_type, folder);
    Btn_SNMP->setVisible(m_settings.snmpAgent && m_settings.mapType == 0);
    CB_Cut_After->clear();
    // Item i shows i + 1, and a node's Cut_After is the index: a stored 9 shows "10".
    for (int i = 1; i <= 250; ++i)
        CB_Cut_After->addItem(QString::number(i));
    CB_Cut_After->setCurrentIndex(0);
    m_nodes.clear();
    m_unreadable.clear();
    // Success replaces the list, and a missing file leaves it empty. Any other failure keeps the
    // error, so OK refuses to save over that file.
    const MBusNetworkFile::ReadResult r = MBusNetworkFile::read(MBusProject::networkPath(folder), m_settings.snmpAgent);
    if (r.ok()) {
        m_nodes = r.nodes;
    } else if (!r.missing()) {
        m_unreadable = r.error;
        MessageBox::error(this, r.error);
    }
    // The freshly loaded list is the start of the history; no earlier state can be undone.
    m_undo->clear();
    rebuildTree();
    m_tree->clearSelection();
    // With no current item the pages show the empty state and the layout "by type".
    m_tree->setCurrentItem(nullptr);
    onSelection();
    layoutVariables(0);
    updatePasteEntries();
    updateBytes();
    // Only a change after loading asks before closing.
    m_changed = false;
}

QString TFMeter_Bus::nodeText(const TNodo &node) const
{
    // Example: a node with Node_ID_Type 0, primary 5 and description "Pump" shows "ID 5 - Pump".
    // Type 1 shows the secondary address instead.
    return QStringLiteral("ID ") + QString::number(node.Node_ID_Type == 1 ? node.Node_ID_Secondary : node.Node_ID_Primary)
           + QStringLiteral(" - ") + node.Description;
}

void TFMeter_Bus::rebuildTree()
{
    // Blocks itemSelectionChanged while the items are being replaced, so onSelection() never reads
    // indexes from a half-built tree.
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    auto *root = new QTreeWidgetItem(m_tree, {Lang::text(L::TreeRoot)});
    root->setData(0, KindRole, RootItem);
    root->setData(0, NodeRole, -1);
    for (int n = 0; n < m_nodes.size(); ++n) {
        const TNodo &node = m_nodes.at(n);
        auto *item = new QTreeWidgetItem(root, {nodeText(node)});
        item->setData(0, KindRole, NodeItem);
        item->setData(0, NodeRole, n);
        // The whole name, also when the tree is too narrow for it.
        item->setToolTip(0, item->text(0));
        // Each node and variable item gets the editable flag for F2.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        for (int v = 0; v < node.Var_List.size(); ++v) {
            auto *child = new QTreeWidgetItem(item, {QStringLiteral("VAR - ") + node.Var_List.at(v).Description});
            child->setData(0, KindRole, VariableItem);
            child->setData(0, NodeRole, n);
            child->setData(0, VariableRole, v);
            child->setToolTip(0, child->text(0));
            child->setFlags(child->flags() | Qt::ItemIsEditable);
        }
        item->setExpanded(true);
    }
    root->setExpanded(true);
}

QTreeWidgetItem *TFMeter_Bus::nodeItem(int node) const
{
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    // Children of the root are created in node order, so child n is node n.
    return root && node >= 0 && node < root->childCount() ? root->child(node) : nullptr;
}

QTreeWidgetItem *TFMeter_Bus::variableItem(int node, int variable) const
{
    QTreeWidgetItem *n = nodeItem(node);
    return n && variable >= 0 && variable < n->childCount() ? n->child(variable) : nullptr;
}

int TFMeter_Bus::selectedNode() const
{
    const QList<QTreeWidgetItem *> items = m_tree->selectedItems();
    // Uses the first selected item. The root or an empty selection gives -1; a variable reports
    // its node.
    if (items.isEmpty() || items.first()->data(0, KindRole).toInt() == RootItem)
        return -1;
    return items.first()->data(0, NodeRole).toInt();
}

int TFMeter_Bus::selectedVariable() const
{
    const QList<QTreeWidgetItem *> items = m_tree->selectedItems();
    if (items.isEmpty() || items.first()->data(0, KindRole).toInt() != VariableItem)
        return -1;
    return items.first()->data(0, VariableRole).toInt();
}

void TFMeter_Bus::select(int node, int variable)
{
    // Variable -1 picks the node itself. A node of -1 finds no item, so the selection stays empty.
    QTreeWidgetItem *item = variable >= 0 ? variableItem(node, variable) : nodeItem(node);
    m_tree->clearSelection();
    if (item) {
        item->parent()->setExpanded(true);
        m_tree->setCurrentItem(item);
        item->setSelected(true);
    }
    // Runs whether or not an item was found, so the pages and buttons always match the selection.
    onSelection();
}

void TFMeter_Bus::onSelection()
{
    const int n = selectedNode();
    const int v = selectedVariable();
    // A node is selected: the variable page returns to defaults, the Add Node button turns into
    // Modify Node, and the Nodes tab comes forward.
    if (n >= 0 && n < m_nodes.size() && v < 0) {
        const TNodo &node = m_nodes.at(n);
        showNode(node);
        btn_Add_Node->setText(plainCaption(Lang::text(L::ModifyNode)));
        btn_Add_Var->setText(plainCaption(Lang::text(L::AddVariable)));
        resetVariablePage();
        layoutVariables(node.Var_List_Type);
        m_tabs->setCurrentIndex(0);
    } else if (n >= 0 && n < m_nodes.size() && v < m_nodes.at(n).Var_List.size()) {
        const TNodo &node = m_nodes.at(n);
        showNode(node);
        showVariable(node.Var_List.at(v));
        btn_Add_Node->setText(plainCaption(Lang::text(L::AddNode)));
        btn_Add_Var->setText(plainCaption(Lang::text(L::ModifyVariable)));
        layoutVariables(node.Var_List_Type);
        m_tabs->setCurrentIndex(1);
    } else {
        // Nothing or the root is selected. Both buttons add, and clearNodePage() resets only the
        // check boxes.
        btn_Add_Node->setText(plainCaption(Lang::text(L::AddNode)));
        btn_Add_Var->setText(plainCaption(Lang::text(L::AddVariable)));
        clearNodePage();
        layoutVariables(0);
    }
}

void TFMeter_Bus::showNode(const TNodo &node)
{
    CB_Enable_Node->setChecked(node.Enable);
    E_New_Node_Desc->setText(node.Description);
    RB_ID_Secondary->setChecked(node.Node_ID_Type == 1);
    RB_ID_Primary->setChecked(node.Node_ID_Type != 1);
    E_New_Node_ID_Pri->setText(QString::number(node.Node_ID_Primary));
    E_New_Node_ID_Sec->setText(QString::number(node.Node_ID_Secondary));
    CB_Node_State->setChecked(node.Node_State == 1);
    CB_Ident_Num->setChecked(node.Ident_Num == 1);
    CB_Swap_IN->setCurrentIndex(node.Swap_Ident == 1 ? 1 : 0);
    CB_BCDtoINT_IN->setChecked(node.BCDtoINT_IN == 1);
    CB_SND_NKE->setChecked(node.Send_SNK == 1);
    CB_Reset_App->setChecked(node.Reset_App == 1);
    CB_Var_Type->setCurrentIndex(node.Var_List_Type == 1 ? 1 : 0);
    // Bounded to the 250 entries filled in FormShow().
    CB_Cut_After->setCurrentIndex(qBound(0, int(node.Cut_After), 249));
}

void TFMeter_Bus::clearNodePage()
{
    // Text fields and lists keep what they showed last; only the check boxes are reset, and Enable
    // is turned on.
    for (QCheckBox *b : {CB_Node_State, CB_Ident_Num, CB_BCDtoINT_IN, CB_SND_NKE, CB_Reset_App})
        b->setChecked(false);
    CB_Enable_Node->setChecked(true);
}

void TFMeter_Bus::showVariable(const TVariabile &v)
{
    CB_Var_En->setChecked(v.Enable);
    E_New_Var_Desc->setText(v.Description);
    // The list indexes equal the stored values, and variableFromPage() reads them back the same
    // way.
    CB_Var_ToD->setCurrentIndex(v.Type_Of_Data);
    E_VIF_ASCII->setText(v.VIF_ASCII);
    CB_Var_FF->setCurrentIndex(v.Function_Field);
    CB_Var_Dim->setCurrentIndex(v.Dimension);
    E_Length->setText(QString::number(v.Length));
    CB_Var_Unit->setCurrentIndex(v.Unita);
    CB_Scale->setChecked(v.Scale);
    E_Sto_Num->setText(QString::number(v.Storage_Number));
    E_Tariff->setText(QString::number(v.Tariff));
    CB_VIFE->setCurrentIndex(v.VIFE);
    CB_BCDtoINT->setChecked(v.BCDtoINT == 1);
    CB_SWAP->setChecked(v.SWAP == 1);
    CB_TP_MR->setChecked(v.TP_Mod_Regs == 1);
    CB_ForceInt32->setChecked(v.ForceInteger32 == 1);
    CB_Float->setChecked(v.Conv_Float == 1);
    CB_PostOpe->setCurrentIndex(v.Post_Operation);
    E_Position->setText(QString::number(v.Position));
    // Called directly because setCurrentIndex() with an unchanged index emits no signal.
    enableVariableBoxes();
}

void TFMeter_Bus::resetVariablePage()
{
    showVariable(TVariabile());
}

void TFMeter_Bus::enableVariableBoxes()
{
    // VIF ASCII can be typed only for the ASCII type of data.
    E_VIF_ASCII->setEnabled(CB_Var_ToD->currentIndex() == MBusTables::TodAscii);
    // Length can be typed only for dimension index 7; btn_Add_VarClick checks Length under the
    // same condition.
    E_Length->setEnabled(CB_Var_Dim->currentIndex() == 7);
}

void TFMeter_Bus::layoutVariables(int listType)
{
    // Page 1 is the form built in buildVariablesPage(). setRowVisible() hides each row's label
    // along with its field.
    auto *form = static_cast<QFormLayout *>(m_tabs->widget(1)->layout());
    const bool byType = listType == 0;
    const bool map1 = m_settings.mapType == 1;
    const bool snmp = m_settings.snmpAgent;
    // Example: list by position (1) with map type 1 shows Dimension, Length, Scale, BCD, SWAP, the
    // time-point box, Force Integer 32 and Position. Rows not listed here are always visible.
    const QList<QPair<QWidget *, bool>> shown{
        {CB_Var_ToD, byType},
        {E_VIF_ASCII, byType},
        {CB_Var_FF, byType},
        {CB_Var_Dim, true},
        {E_Length, true},
        {CB_Var_Unit, byType},
        {CB_Scale, byType ? !snmp : map1},
        {E_Sto_Num, byType},
        {E_Tariff, byType},
        {CB_VIFE, byType},
        {CB_BCDtoINT, map1},
        {CB_SWAP, map1},
        {CB_TP_MR, map1},
        {CB_ForceInt32, map1},
        {CB_Float, byType && snmp && map1},
        {E_Position, !byType},
    };
    for (const auto &s : shown)
        form->setRowVisible(s.first, s.second);
}

TNodo TFMeter_Bus::nodeFromPage() const
{
    // Var_List and the SNMP fields stay at their defaults; btn_Add_NodeClick copies them from the
    // old node when modifying.
    TNodo n;
    n.Enable = CB_Enable_Node->isChecked();
    n.Description = E_New_Node_Desc->text();
    n.Node_ID_Type = RB_ID_Secondary->isChecked() ? 1 : 0;
    n.Node_ID_Primary = IntegerRule::toInt32(E_New_Node_ID_Pri->text(), 1);
    n.Node_ID_Secondary = IntegerRule::toInt32(E_New_Node_ID_Sec->text(), 1);
    n.Node_State = bit(CB_Node_State);
    n.Ident_Num = bit(CB_Ident_Num);
    n.Swap_Ident = CB_Swap_IN->currentIndex();
    n.BCDtoINT_IN = bit(CB_BCDtoINT_IN);
    n.Send_SNK = bit(CB_SND_NKE);
    n.Reset_App = bit(CB_Reset_App);
    n.Var_List_Type = quint8(CB_Var_Type->currentIndex());
    // qMax keeps an empty list's -1 from wrapping round in the quint8.
    n.Cut_After = quint8(qMax(0, CB_Cut_After->currentIndex()));
    return n;
}

TVariabile TFMeter_Bus::variableFromPage(const TVariabile &base) const
{
    // Starts from base, so fields the page does not show, such as the SNMP settings, survive a
    // modify.
    TVariabile v = base;
    v.Enable = CB_Var_En->isChecked();
    v.Description = E_New_Var_Desc->text();
    v.Type_Of_Data = CB_Var_ToD->currentIndex();
    v.VIF_ASCII = E_VIF_ASCII->text();
    v.Function_Field = CB_Var_FF->currentIndex();
    v.Dimension = CB_Var_Dim->currentIndex();
    v.Length = IntegerRule::toInt32(E_Length->text(), 0);
    v.Unita = CB_Var_Unit->currentIndex();
    v.Scale = CB_Scale->isChecked();
    // Read as 64-bit and then cast, so values above the signed 32-bit range can still be stored.
    v.Storage_Number = quint32(IntegerRule::toInt64(E_Sto_Num->text(), 0));
    v.Tariff = IntegerRule::toInt32(E_Tariff->text(), 0);
    v.VIFE = quint8(CB_VIFE->currentIndex());
    v.BCDtoINT = bit(CB_BCDtoINT);
    v.SWAP = bit(CB_SWAP);
    v.TP_Mod_Regs = bit(CB_TP_MR);
    v.ForceInteger32 = bit(CB_ForceInt32);
    v.Conv_Float = bit(CB_Float);
    v.Post_Operation = quint8(CB_PostOpe->currentIndex());
    // Narrowed to quint8.
    v.Position = quint8(IntegerRule::toInt32(E_Position->text(), 1));
    return v;
}

void TFMeter_Bus::restore(const QList<TNodo> &nodes)
{
    // Used by undo and redo. m_changed becomes true even when undoing back to the loaded state,
    // and the rebuilt tree has no selection.
    m_nodes = nodes;
    m_changed = true;
    rebuildTree();
    onSelection();
    updateBytes();
}

void TFMeter_Bus::applyChange(const QList<TNodo> &after, int selectNode, int selectVariable)
{
    // Pushed before m_nodes changes, so the command takes the old list as before. Its first redo
    // is skipped, and the lines below apply the change instead.
    m_undo->push(new NetworkChange(m_nodes, after, [this](const QList<TNodo> &nodes) { restore(nodes); }));
    m_nodes = after;
    m_changed = true;
    rebuildTree();
    select(selectNode, selectVariable);
    updateBytes();
}

void TFMeter_Bus::btn_Add_NodeClick()
{
    const bool secondary = RB_ID_Secondary->isChecked();
    qint32 address = 0;
    // Only the address field of the chosen ID kind is checked.
    const QString range =
        MBusNetworkChecks::checkAddress(secondary, secondary ? E_New_Node_ID_Sec->text() : E_New_Node_ID_Pri->text(), &address);
    if (!range.isEmpty()) {
        MessageBox::error(this, range);
        return;
    }
    const int n = selectedNode();
    // Modify only with a node item selected. With a variable selected the button says Add Node,
    // and a new node is appended.
    const bool modify = n >= 0 && selectedVariable() < 0;
    // When modifying, the node's own address is left out of the uniqueness test.
    const QString used = MBusNetworkChecks::checkUnique(m_nodes, address, secondary, false, modify ? n : -1);
    if (!used.isEmpty()) {
        MessageBox::error(this, used);
        return;
    }
    QList<TNodo> after = m_nodes;
    TNodo node = nodeFromPage();
    // A modify keeps the old node's variables and every NS_ and IN_ SNMP field; only the page's
    // fields change.
    if (modify) {
        const TNodo &old = m_nodes.at(n);
        node.Var_List = old.Var_List;
        node.NS_CommName = old.NS_CommName;
        node.NS_OnChange = old.NS_OnChange;
        node.NS_OnTimer = old.NS_OnTimer;
        node.NS_Timer = old.NS_Timer;
        node.NS_Desc = old.NS_Desc;
        node.NS_IP_Add = old.NS_IP_Add;
        node.NS_Mnemonic = old.NS_Mnemonic;
        node.IN_CommName = old.IN_CommName;
        node.IN_OnChange = old.IN_OnChange;
        node.IN_OnTimer = old.IN_OnTimer;
        node.IN_Timer = old.IN_Timer;
        node.IN_Desc = old.IN_Desc;
        node.IN_IP_Add = old.IN_IP_Add;
        node.IN_Mnemonic = old.IN_Mnemonic;
        after[n] = node;
        applyChange(after, n, -1);
    } else {
        after.append(node);
        // The new node is appended at the end and selected.
        applyChange(after, int(after.size()) - 1, -1);
    }
}

void TFMeter_Bus::btn_Add_VarClick()
{
    const int n = selectedNode();
    // Needs a node: either a selected node or the node of a selected variable.
    if (n < 0 || n >= m_nodes.size())
        return;
    MBusNetworkChecks::VariableTexts t;
    t.storageNumber = E_Sto_Num->text();
    t.tariff = E_Tariff->text();
    // Length is checked only for dimension index 7, the same condition under which it can be
    // typed.
    t.variableLength = CB_Var_Dim->currentIndex() == 7;
    t.length = E_Length->text();
    t.position = E_Position->text();
    const QString fault = MBusNetworkChecks::checkVariable(t);
    if (!fault.isEmpty()) {
        MessageBox::error(this, fault);
        return;
    }
    QList<TNodo> after = m_nodes;
    const int v = selectedVariable();
    if (v >= 0) {
        // The variable is modified in place from its old values, and the selection stays on it.
        after[n].Var_List[v] = variableFromPage(m_nodes.at(n).Var_List.at(v));
        applyChange(after, n, v);
    } else {
        // A new variable starts from defaults, is appended to the node and selected.
        after[n].Var_List.append(variableFromPage(TVariabile()));
        applyChange(after, n, int(after.at(n).Var_List.size()) - 1);
    }
}

void TFMeter_Bus::DeleteItemsClick()
{
    const int n = selectedNode();
    const int v = selectedVariable();
    QList<TNodo> after = m_nodes;
    // No node selected, whether the root or nothing at all, asks to delete the whole network.
    if (n < 0) {
        if (MessageBox::ask(this, Lang::text(L::AskDeleteAll)) != QMessageBox::Yes)
            return;
        after.clear();
        applyChange(after, -1, -1);
    } else if (v < 0) {
        if (MessageBox::ask(this, Lang::text(L::AskDeleteNode)) != QMessageBox::Yes)
            return;
        after.removeAt(n);
        // After a node is deleted nothing is selected, because the indexes behind it have shifted.
        applyChange(after, -1, -1);
    } else {
        if (MessageBox::ask(this, Lang::text(L::AskDeleteVariable)) != QMessageBox::Yes)
            return;
        after[n].Var_List.removeAt(v);
        // After a variable is deleted its node stays selected.
        applyChange(after, n, -1);
    }
}

void TFMeter_Bus::CopyVariableClick()
{
    const int n = selectedNode();
    if (n < 0) {
        MessageBox::error(this, Lang::text(L::MsgSelectVariableFromNode));
        return;
    }
    const int v = selectedVariable();
    if (v < 0) {
        MessageBox::error(this, Lang::text(L::MsgSelectVariable));
        return;
    }
    // The stored copy lacks the fields that copyOf leaves out.
    copiedVariable() = copyOf(m_nodes.at(n).Var_List.at(v));
    variableCopiedLast() = true;
    updatePasteEntries();
}

void TFMeter_Bus::PasteVariableClick()
{
    if (!copiedVariable()) {
        MessageBox::error(this, Lang::text(L::MsgCopyVariableFirst));
        return;
    }
    const int n = selectedNode();
    if (n < 0) {
        MessageBox::error(this, Lang::text(L::MsgSelectNodeForPaste));
        return;
    }
    QList<TNodo> after = m_nodes;
    // The copy stays stored, so the same variable can be pasted again into other nodes.
    after[n].Var_List.append(*copiedVariable());
    applyChange(after, n, int(after.at(n).Var_List.size()) - 1);
}

void TFMeter_Bus::CopyNodeClick()
{
    const int n = selectedNode();
    if (n < 0) {
        MessageBox::error(this, Lang::text(L::MsgSelectNode));
        return;
    }
    copiedNode() = copyOf(m_nodes.at(n));
    variableCopiedLast() = false;
    updatePasteEntries();
}

void TFMeter_Bus::PasteNodeClick()
{
    // Without a copied node this does nothing and shows no message.
    if (!copiedNode())
        return;
    m_newId->preset(*copiedNode(), m_nodes);
    // A cancelled ID dialog leaves the network unchanged.
    if (m_newId->exec() != QDialog::Accepted)
        return;
    // Each paste makes a fresh copy; the ID type and both addresses come from the dialog.
    TNodo node = copyOf(*copiedNode());
    node.Node_ID_Type = m_newId->secondary() ? 1 : 0;
    node.Node_ID_Primary = m_newId->primary();
    node.Node_ID_Secondary = m_newId->secondaryAddress();
    QList<TNodo> after = m_nodes;
    after.append(node);
    applyChange(after, int(after.size()) - 1, -1);
}

void TFMeter_Bus::clearCopies()
{
    copiedVariable().reset();
    copiedNode().reset();
    variableCopiedLast() = false;
}

void TFMeter_Bus::renameItem(int node, int variable, const QString &description)
{
    // The indexes are checked again because this runs queued, after the editor has closed. A
    // variable of -1 means the node.
    if (node < 0 || node >= m_nodes.size() || variable >= m_nodes.at(node).Var_List.size())
        return;
    QList<TNodo> after = m_nodes;
    QString &target = variable < 0 ? after[node].Description : after[node].Var_List[variable].Description;
    // An unchanged description adds no undo step.
    if (target == description)
        return;
    target = description;
    applyChange(after, node, variable);
}

bool TFMeter_Bus::eventFilter(QObject *watched, QEvent *event)
{
    // The keys of the tree run the commands of its menu, by the same rules.
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Delete)) {
            DeleteItemsClick();
            return true;
        }
        if (key->matches(QKeySequence::Copy)) {
            // A selected variable copies that variable; otherwise a node is copied, and
            // CopyNodeClick reports when none is selected.
            if (selectedVariable() >= 0)
                CopyVariableClick();
            else
                CopyNodeClick();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            // Example: a node copied and then a variable pastes the variable. With nothing copied,
            // PasteVariableClick shows the "copy first" message.
            if (variableCopiedLast() || !copiedNode())
                PasteVariableClick();
            else
                PasteNodeClick();
            return true;
        }
    }
    // Every other event takes the default path.
    return QDialog::eventFilter(watched, event);
}

void TFMeter_Bus::updatePasteEntries()
{
    const QList<QAction *> actions = m_menu->actions();
    // Positions 1 and 3 are the paste entries, in the order the constructor added them.
    actions.at(1)->setEnabled(copiedVariable().has_value());
    actions.at(3)->setEnabled(copiedNode().has_value());
}

int TFMeter_Bus::bytesUsed() const
{
    return MBusProject::bytesUsed(m_nodes, m_settings);
}

void TFMeter_Bus::updateBytes()
{
    m_bytes->setText(Lang::text(L::BytesUsed) + QString::number(bytesUsed()));
}

void TFMeter_Bus::Btn_OKClick()
{
    // Nothing can be saved over a network file that could not be read; importing a network reloads
    // it.
    if (!m_unreadable.isEmpty()) {
        MessageBox::error(this, m_unreadable);
        return;
    }
    const int bytes = bytesUsed();
    // Example: without SNMP, and with a working mode other than 0 or auto-count on, 1439 bytes
    // pass and 1440 fail. The SNMP agent limit is 1024.
    if (m_settings.snmpAgent) {
        if (bytes > 1024) {
            MessageBox::error(this, Lang::text(L::MsgBytesOver) + QStringLiteral("1024"));
            return;
        }
    } else if (m_settings.workingMode != 0 || m_settings.autoCount) {
        if (bytes > 1439) {
            MessageBox::error(this, Lang::text(L::MsgBytesOver1440));
            return;
        }
    } else if (m_settings.byteLimit < bytes) {
        // Only a warning: saving goes on once it is acknowledged.
        MessageBox::ask(this,
                        Lang::text(L::WarnBytesOverSet) + QStringLiteral(" (") + QString::number(m_settings.byteLimit)
                            + QStringLiteral(")"),
                        QMessageBox::Ok, QMessageBox::Warning);
    }
    const QString folder = m_workspace.projectFolder();
    QString error;
    if (!MBusNetworkFile::write(MBusProject::networkPath(folder), m_nodes, m_settings.snmpAgent, &error)) {
        MessageBox::error(this, QStringLiteral("%1: %2").arg(MBusNetworkFile::fileName(), error));
        return;
    }
    // With auto-count the data area size is set to the byte total. If this fails, the network file
    // has already been written but the window stays open.
    if (!m_settings.snmpAgent && m_settings.autoCount && !MBusProject::setDataAreaSize(folder, bytes, &error)) {
        MessageBox::error(this, QStringLiteral("ParGen.xml: %1").arg(error));
        return;
    }
    m_changed = false;
    accept();
}

void TFMeter_Bus::Btn_CancelClick()
{
    reject();
}

void TFMeter_Bus::reject()
{
    // Cancel, Escape and the close button all end here; the question is asked only after a change.
    if (m_changed && MessageBox::ask(this, Lang::text(L::AskExitWithoutSaving)) != QMessageBox::Yes)
        return;
    QDialog::reject();
}

void TFMeter_Bus::Btn_ImportNetClick()
{
    const QString folder = m_workspace.projectFolder();
    const QString chosen = FileDialogs::openFileName(this, folder, QStringLiteral("XML File (*.xml)"));
    if (chosen.isEmpty())
        return;
    // The overwrite question is asked only when a network file already exists.
    if (QFileInfo::exists(MBusProject::networkPath(folder))
        && MessageBox::ask(this, Lang::text(L::AskOverwriteNetwork)) != QMessageBox::Yes)
        return;
    QString error;
    if (!MBusProject::importNetwork(folder, chosen, m_settings.snmpAgent, &error)) {
        MessageBox::error(this, error);
        return;
    }
    // FormShow() reloads the imported network, clears the undo history and resets m_changed.
    FormShow();
}

void TFMeter_Bus::Btn_Export_MapClick()
{
    const QString folder = m_workspace.projectFolder();
    const QString chosen =
        FileDialogs::saveFileName(this, folder, QStringLiteral("comma-separated value (*.csv)"), QString());
    if (chosen.isEmpty())
        return;
    // The file written is named by addressMapName() from the chosen name, and any error names that
    // file.
    const QString path = MBusProject::addressMapName(chosen);
    QString error;
    if (!ExportTarget::write(folder, path, MBusProject::addressMap(m_nodes, m_settings), &error))
        MessageBox::error(this, QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), error));
}

void TFMeter_Bus::Btn_SNMPClick()
{
    // A window on the stack that edits a copy of the nodes. Accepting writes the copy back, and
    // applyChange() makes that one undo step while keeping the selection.
    TFSNMP_Trap_Access_MBus window(this);
    window.setEnterJumps(m_workspace.settings().enterJumpsToNextField);
    window.fill(m_nodes);
    if (window.exec() != QDialog::Accepted)
        return;
    QList<TNodo> after = m_nodes;
    window.writeBack(after);
    applyChange(after, selectedNode(), selectedVariable());
}
