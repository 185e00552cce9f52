#pragma once
#include <QDialog>
#include <QList>
#include <optional>

#include "core/mbus/MBusNetwork.h"
#include "core/project/MBusProject.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QUndoStack;
class QWidget;
class TFNewIDNode;
class Workspace;

// "M-Bus Network": the meters of the M-Bus gateways and the values read from each, as a tree
// (root, one item per node, one per variable) beside a Nodes page and a Variables page that
// edit one node or variable at a time. The whole network is held in memory while the window is
// open; OK checks the bytes used against the data area and writes M_Bus.xml (and, with the
// automatic byte count, the data-area size into ParGen.xml). Every change can be undone
// (Ctrl+Z) and redone (Ctrl+Shift+Z) while the window is open. In the tree, Delete, Ctrl+C and
// Ctrl+V run the menu's commands on the item selected (Ctrl+V pastes what was copied last) and
// F2 renames a node or variable; each item shows its whole name as tooltip.
class TFMeter_Bus : public QDialog {
    Q_OBJECT
public:
    TFMeter_Bus(Workspace &workspace, int converterType, QWidget *parent = nullptr);

    // Reloads ParGen.xml and M_Bus.xml; runs each time the window is shown.
    void FormShow();
    void Set_Lang();

    const QList<TNodo> &nodes() const { return m_nodes; }
    const MBusSettings &settings() const { return m_settings; }
    int bytesUsed() const;
    bool changed() const { return m_changed; }
    QUndoStack *undoStack() const { return m_undo; }
    // The tree item of a node, or of one of its variables.
    QTreeWidgetItem *nodeItem(int node) const;
    QTreeWidgetItem *variableItem(int node, int variable) const;
    // The pop-up menu of the tree (its actions are named).
    QMenu *popupMenu() const { return m_menu; }
    TFNewIDNode *newIdDialog() const { return m_newId; }

    // Forgets what was copied (the copy otherwise lasts for the whole run).
    static void clearCopies();

public slots:
    void btn_Add_NodeClick();
    void btn_Add_VarClick();
    void DeleteItemsClick();
    void CopyVariableClick();
    void PasteVariableClick();
    void CopyNodeClick();
    void PasteNodeClick();
    void Btn_OKClick();
    void Btn_CancelClick();
    void Btn_ImportNetClick();
    void Btn_Export_MapClick();
    void Btn_SNMPClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildNodesPage();
    QWidget *buildVariablesPage();
    void rebuildTree();
    QString nodeText(const TNodo &node) const;
    void onSelection();
    int selectedNode() const;
    int selectedVariable() const;
    void showNode(const TNodo &node);
    void clearNodePage();
    void showVariable(const TVariabile &v);
    void resetVariablePage();
    void layoutVariables(int listType);
    void enableVariableBoxes();
    TNodo nodeFromPage() const;
    TVariabile variableFromPage(const TVariabile &base) const;
    void applyChange(const QList<TNodo> &after, int selectNode, int selectVariable);
    void restore(const QList<TNodo> &nodes);
    void select(int node, int variable);
    void updateBytes();
    void updatePasteEntries();
    // A new description for a node (variable -1) or a variable, as one undoable change.
    void renameItem(int node, int variable, const QString &description);

    Workspace &m_workspace;
    int m_type;
    MBusSettings m_settings;
    QList<TNodo> m_nodes;
    bool m_changed = false;
    QString m_unreadable;       // why M_Bus.xml could not be loaded: OK then writes nothing
    QUndoStack *m_undo;
    bool m_restoring = false;

    QLabel *m_swCode;
    QLabel *m_swDesc;
    QLabel *m_bytes;
    QTreeWidget *m_tree;
    QMenu *m_menu;
    QTabWidget *m_tabs;
    // Nodes page
    QCheckBox *CB_Enable_Node;
    QLineEdit *E_New_Node_Desc;
    QRadioButton *RB_ID_Primary;
    QLineEdit *E_New_Node_ID_Pri;
    QRadioButton *RB_ID_Secondary;
    QLineEdit *E_New_Node_ID_Sec;
    QCheckBox *CB_Node_State;
    QCheckBox *CB_Ident_Num;
    QComboBox *CB_Swap_IN;
    QCheckBox *CB_BCDtoINT_IN;
    QCheckBox *CB_SND_NKE;
    QCheckBox *CB_Reset_App;
    QComboBox *CB_Var_Type;
    QComboBox *CB_Cut_After;
    QPushButton *btn_Add_Node;
    // Variables page: each control with its label, in page order
    QGridLayout *m_varGrid = nullptr;
    QCheckBox *CB_Var_En;
    QLineEdit *E_New_Var_Desc;
    QComboBox *CB_Var_ToD;
    QLineEdit *E_VIF_ASCII;
    QComboBox *CB_Var_FF;
    QComboBox *CB_Var_Dim;
    QLineEdit *E_Length;
    QComboBox *CB_Var_Unit;
    QCheckBox *CB_Scale;
    QLineEdit *E_Sto_Num;
    QLineEdit *E_Tariff;
    QComboBox *CB_VIFE;
    QCheckBox *CB_BCDtoINT;
    QCheckBox *CB_SWAP;
    QCheckBox *CB_TP_MR;
    QCheckBox *CB_ForceInt32;
    QCheckBox *CB_Float;
    QComboBox *CB_PostOpe;
    QLineEdit *E_Position;
    QPushButton *btn_Add_Var;
    QList<QPair<QWidget *, QWidget *>> m_varRows;   // label (or nullptr), control
    // Buttons
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
    QPushButton *Btn_ImportNet;
    QPushButton *Btn_Export_Map;
    QPushButton *Btn_SNMP;
    TFNewIDNode *m_newId;
};
