/*
 * Drives the M-Bus network editor window (TFMeter_Bus) and its SNMP trap list dialog with Qt Test,
 * through named child controls, popup menu actions and the window's undo stack. Each test calls
 * open() to build a fresh Workspace in one shared temporary home, create a new project and write
 * ParGen.xml and M_Bus.xml, and then constructs the window on that project. Message boxes and file
 * dialogs are scripted: answers and paths are queued before the step that asks for them, and the
 * texts shown are drained with shownTexts() and compared with Lang texts. The static copy buffer
 * is cleared before every test, so only copyAndPaste sees a copy, and there it must outlive the
 * window that made it.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>

#include "core/mbus/MBusNetworkFile.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/Workspace.h"
#include "gui/mbus/TFMeter_Bus.h"
#include "gui/mbus/TFNewIDNode.h"
#include "gui/mbus/TFSNMP_Trap_Access_MBus.h"
#include "gui/shell/FileDialogs.h"
#include "gui/shell/MessageBox.h"
#include "support/TestSupport.h"
#include "support/WindowTestSupport.h"

namespace {

// Returns only the texts of the recorded message boxes. The tests rely on each call yielding just
// the messages shown since the previous take, which is why a bare call is used to discard a
// confirmation before the next check.
QStringList shownTexts()
{
    QStringList out;
    for (const auto &s : MessageBox::takeShown())
        out << s.text;
    return out;
}

// Looks up a descendant by object name. When the name is missing it warns and returns null, so the
// warning names the control before any later use of the null result.
template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

// Menu actions are found among the popup menu's children by object name. Unlike child(), a missing
// action gives no warning, only null.
QAction *action(TFMeter_Bus &w, const char *name)
{
    return w.popupMenu()->findChild<QAction *>(QString::fromLatin1(name));
}

// Two nodes. The first is primary ID 5 "hall" with Node_State 1 and one Dim 2 variable. The second
// is secondary (Node_ID_Type 1) ID 12345678 "roof" with Ident_Num 1, Cut_After 4 and one Type 8,
// Dim 0 variable. The export map test traces its layout: Node State 1 byte at 0, energy 4 at 1,
// Identification Number 4 at 5, flow 1 at 9, which is the 10 bytes reported on opening.
const QByteArray kNetwork =
    "<M-Bus_Network>"
    "<Nodo Enable_Node=\"1\" ID_Primary=\"5\" ID_Secondary=\"1\" Descrizione=\"hall\" Node_State=\"1\" Cut_After=\"0\">"
    "<Variabile Enable=\"1\" Desc=\"energy\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/>"
    "</Nodo>"
    "<Nodo Enable_Node=\"1\" ID_Primary=\"1\" ID_Secondary=\"12345678\" Node_ID_Type=\"1\" Descrizione=\"roof\" Ident_Num=\"1\" Cut_After=\"4\">"
    "<Variabile Enable=\"1\" Desc=\"flow\" Type=\"8\" Fun_Field=\"0\" Dim=\"0\"/>"
    "</Nodo>"
    "</M-Bus_Network>\n";

} // namespace

// The temporary home lives as long as the test object, so every project any test creates shares
// it, while each open() replaces the workspace.
class TestMBusEditorWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Reassigned by each open(), which destroys the previous test's workspace.
    std::unique_ptr<Workspace> m_ws;
    // Only ever incremented, so the project names P1, P2 and so on never collide inside the shared
    // home.
    int m_count = 0;

    // Returns the new project's folder, or an empty string when the project cannot be created,
    // which callers check with QVERIFY. A null parGen means no ParGen.xml at all; a non-null one
    // is wrapped in Par_Gen tags. A null network leaves whatever M_Bus.xml project creation
    // produced.
    QString open(int type, const QByteArray &parGen, const QByteArray &network)
    {
        MessageBox::setScripted(true);
        FileDialogs::setScripted(true);
        // Discards messages left over from an earlier test so the first shownTexts() of this one
        // sees only its own.
        MessageBox::takeShown();
        m_ws = std::make_unique<Workspace>(type, m_home.path());
        m_ws->startUp();
        const QString name = QStringLiteral("P%1").arg(++m_count);
        if (m_ws->createProject(name) != Workspace::CreateResult::Created)
            return {};
        const QString folder = m_ws->projectFolder();
        // Removed unconditionally so a ParGen.xml written during project creation cannot leak into
        // a test that wants none.
        QFile::remove(folder + "/ParGen.xml");
        if (!parGen.isNull())
            TestSupport::writeFile(folder + "/ParGen.xml", "<Par_Gen>" + parGen + "</Par_Gen>\n");
        if (!network.isNull())
            TestSupport::writeFile(folder + "/M_Bus.xml", network);
        return folder;
    }

    // Both ID fields are filled whichever radio button is checked, so the window has to take the
    // field that matches the chosen kind.
    void setNodePage(TFMeter_Bus &w, bool secondary, const QString &primary, const QString &second)
    {
        child<QRadioButton>(&w, secondary ? "RB_ID_Secondary" : "RB_ID_Primary")->setChecked(true);
        child<QLineEdit>(&w, "E_New_Node_ID_Pri")->setText(primary);
        child<QLineEdit>(&w, "E_New_Node_ID_Sec")->setText(second);
    }

private slots:
    // Runs before every test slot; without it a copy from an earlier test would enable the paste
    // actions.
    void init() { TFMeter_Bus::clearCopies(); }

    // With type 21 the SNMP button shows only when ParGen.xml has no SNMP_MAP; a "variable" map
    // hides it. The byte count is 10 in every row because the network is the same.
    void opening_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<bool>("snmpButton");
        QTest::addColumn<QString>("bytes");
        QTest::newRow("10") << 10 << QByteArray() << false << "Bytes Used : 10";
        QTest::newRow("21 fixed map") << 21 << QByteArray() << true << "Bytes Used : 10";
        QTest::newRow("21 variable map") << 21 << QByteArray("<SNMP_MAP> variable</SNMP_MAP>") << false << "Bytes Used : 10";
    }
    void opening()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, parGen);
        QFETCH(bool, snmpButton);
        QFETCH(QString, bytes);
        // Turns the fetched array into a true null whenever it is empty, since open() skips
        // writing ParGen.xml only for a null array.
        QVERIFY(!open(type, parGen.isEmpty() ? QByteArray() : parGen, kNetwork).isEmpty());
        TFMeter_Bus w(*m_ws, type);
        w.show();
        auto *tree = child<QTreeWidget>(&w, "TW");
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("M-Bus Network"));
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        QCOMPARE(w.nodeItem(0)->text(0), QString("ID 5 - hall"));
        QCOMPARE(w.nodeItem(1)->text(0), QString("ID 12345678 - roof"));
        QCOMPARE(w.variableItem(1, 0)->text(0), QString("VAR - flow"));
        QVERIFY(tree->selectedItems().isEmpty());
        QCOMPARE(child<QPushButton>(&w, "Btn_SNMP")->isVisible(), snmpButton);
        QCOMPARE(child<QLabel>(&w, "L_MBus_NumByte")->text(), bytes);
        // The Cut_After combo always offers 250 entries.
        QCOMPARE(child<QComboBox>(&w, "CB_Cut_After")->count(), 250);
        QCOMPARE(child<QPushButton>(&w, "btn_Add_Node")->text(), QString("ADD NODE"));

        // Cut_After "0" shows "1"; a node brings the Nodes page to the front.
        w.nodeItem(0)->setSelected(true);
        QCOMPARE(child<QComboBox>(&w, "CB_Cut_After")->currentText(), QString("1"));
        QCOMPARE(child<QPushButton>(&w, "btn_Add_Node")->text(), QString("MODIFY NODE"));
        QCOMPARE(child<QTabWidget>(&w, "PageControl")->currentIndex(), 0);
        tree->clearSelection();
        w.variableItem(1, 0)->setSelected(true);
        // The roof node's Cut_After 4 shows as "5", the same one-step shift that turns hall's 0
        // into "1".
        QCOMPARE(child<QComboBox>(&w, "CB_Cut_After")->currentText(), QString("5"));
        QVERIFY(child<QRadioButton>(&w, "RB_ID_Secondary")->isChecked());
        QCOMPARE(child<QPushButton>(&w, "btn_Add_Var")->text(), QString("MODIFY VARIABLE"));
        // The variable's Type 8 selects combo index 8.
        QCOMPARE(child<QComboBox>(&w, "CB_Var_ToD")->currentIndex(), 8);
        QCOMPARE(child<QTabWidget>(&w, "PageControl")->currentIndex(), 1);
        // Selecting items and filling the pages from them must not count as an edit.
        QVERIFY(!w.changed());
    }

    // A message of -1 marks a row that must succeed. A primary of 256 and a non-numeric primary
    // both give 765, and a nine-digit secondary gives 766. When adding a node, secondary 5 is
    // refused with 767 against the existing primary 5, while the paste dialog in copyAndPaste
    // accepts a secondary 5.
    void nodeMessages_data()
    {
        QTest::addColumn<bool>("secondary");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("message");
        QTest::newRow("primary 256") << false << "256" << "1" << 765;
        QTest::newRow("primary not a number") << false << "x" << "1" << 765;
        QTest::newRow("secondary too large") << true << "1" << "100000000" << 766;
        QTest::newRow("secondary 5 against primary 5") << true << "9" << "5" << 767;
        QTest::newRow("secondary used") << true << "9" << "12345678" << 767;
        QTest::newRow("fresh primary") << false << "6" << "1" << -1;
    }
    // Nothing is selected, so btn_Add_Node appends a node. A refusal shows exactly one message,
    // leaves both nodes and does not mark the window changed.
    void nodeMessages()
    {
        QFETCH(bool, secondary);
        QFETCH(QString, primary);
        QFETCH(QString, second);
        QFETCH(int, message);
        QVERIFY(!open(10, QByteArray(), kNetwork).isEmpty());
        TFMeter_Bus w(*m_ws, 10);
        w.show();
        setNodePage(w, secondary, primary, second);
        child<QLineEdit>(&w, "E_New_Node_Desc")->setText("new");
        child<QPushButton>(&w, "btn_Add_Node")->click();
        if (message < 0) {
            QVERIFY(shownTexts().isEmpty());
            QCOMPARE(w.nodes().size(), 3);
            QCOMPARE(w.nodeItem(2)->text(0), QString("ID 6 - new"));
            QVERIFY(w.changed());
        } else {
            QCOMPARE(shownTexts(), QStringList{Lang::text(message)});
            QCOMPARE(w.nodes().size(), 2);
            QVERIFY(!w.changed());
        }
    }

    // With node 0 selected the button modifies that node in place: the node count stays 2 and its
    // variable list survives.
    void modifyNodeKeepsVariablesAndSkipsItself()
    {
        QVERIFY(!open(10, QByteArray(), kNetwork).isEmpty());
        TFMeter_Bus w(*m_ws, 10);
        w.show();
        w.nodeItem(0)->setSelected(true);
        child<QLineEdit>(&w, "E_New_Node_Desc")->setText("lobby");
        child<QCheckBox>(&w, "CB_Ident_Num")->setChecked(true);
        child<QPushButton>(&w, "btn_Add_Node")->click();
        QVERIFY(shownTexts().isEmpty());
        QCOMPARE(w.nodes().size(), 2);
        QCOMPARE(w.nodes().first().Description, QString("lobby"));
        QCOMPARE(w.nodes().first().Var_List.size(), 1);
        QCOMPARE(w.nodeItem(0)->text(0), QString("ID 5 - lobby"));
        // Checking Ident_Num adds 4 bytes (10 to 14), matching the 4-byte Identification Number
        // entry in the export map.
        QCOMPARE(child<QLabel>(&w, "L_MBus_NumByte")->text(), QString("Bytes Used : 14"));

        // Undo and redo walk the history.
        w.undoStack()->undo();
        QCOMPARE(w.nodes().first().Description, QString("hall"));
        QCOMPARE(child<QLabel>(&w, "L_MBus_NumByte")->text(), QString("Bytes Used : 10"));
        w.undoStack()->redo();
        QCOMPARE(w.nodes().first().Description, QString("lobby"));
    }

    // 4294967295 is the largest 32-bit unsigned value; one more is refused with 768. A tariff of
    // 1048576 (2^20) gives 769. A length of 192 is refused with 770 at dimension index 7 but
    // ignored at index 1, and position 0 gives 771.
    void variableMessages_data()
    {
        QTest::addColumn<QStringList>("texts");   // storage, tariff, dimension index, length, position
        QTest::addColumn<int>("message");
        QTest::newRow("storage number 4294967295 accepted") << QStringList{"4294967295", "0", "0", "0", "1"} << -1;
        QTest::newRow("storage number beyond") << QStringList{"4294967296", "0", "0", "0", "1"} << 768;
        QTest::newRow("tariff beyond") << QStringList{"0", "1048576", "0", "0", "1"} << 769;
        QTest::newRow("length beyond") << QStringList{"0", "0", "7", "192", "1"} << 770;
        QTest::newRow("length ignored for a fixed size") << QStringList{"0", "0", "1", "192", "1"} << -1;
        QTest::newRow("position 0") << QStringList{"0", "0", "0", "0", "0"} << 771;
    }
    // Node 0 is selected, so btn_Add_Var appends to its list. A refusal shows one message and adds
    // nothing; success is saved with OK and read back from disk.
    void variableMessages()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, message);
        const QString folder = open(10, QByteArray(), kNetwork);
        TFMeter_Bus w(*m_ws, 10);
        w.show();
        w.nodeItem(0)->setSelected(true);
        child<QLineEdit>(&w, "E_New_Var_Desc")->setText("added");
        child<QLineEdit>(&w, "E_Sto_Num")->setText(texts.at(0));
        child<QLineEdit>(&w, "E_Tariff")->setText(texts.at(1));
        child<QComboBox>(&w, "CB_Var_Dim")->setCurrentIndex(texts.at(2).toInt());
        child<QLineEdit>(&w, "E_Length")->setText(texts.at(3));
        child<QLineEdit>(&w, "E_Position")->setText(texts.at(4));
        child<QPushButton>(&w, "btn_Add_Var")->click();
        if (message >= 0) {
            QCOMPARE(shownTexts(), QStringList{Lang::text(message)});
            QCOMPARE(w.nodes().first().Var_List.size(), 1);
            return;
        }
        QVERIFY(shownTexts().isEmpty());
        QCOMPARE(w.nodes().first().Var_List.size(), 2);
        QCOMPARE(w.variableItem(0, 1)->text(0), QString("VAR - added"));
        // Saved in decimal and read back unchanged.
        child<QPushButton>(&w, "Btn_OK")->click();
        QVERIFY(!w.isVisible());
        const MBusNetworkFile::ReadResult back = MBusNetworkFile::read(folder + "/M_Bus.xml", false);
        QCOMPARE(back.nodes.first().Var_List.at(1).Storage_Number, quint32(texts.at(0).toUInt()));
        // The raw file must hold the storage number as a decimal StoNumber attribute, not only
        // give it back through the reader.
        QVERIFY(TestSupport::readFile(folder + "/M_Bus.xml").contains("StoNumber=\"" + texts.at(0).toLatin1() + "\""));
    }

    // Type 21 with a VARIABLE SNMP map. isVisibleTo is used because a control counts as shown on
    // its tab even when another tab is in front.
    void variablePageLayout()
    {
        QVERIFY(!open(21, QByteArray("<SNMP_MAP>VARIABLE</SNMP_MAP>"), kNetwork).isEmpty());
        TFMeter_Bus w(*m_ws, 21);
        w.show();
        w.nodeItem(0)->setSelected(true);
        auto visible = [&w](const char *name) { return child<QWidget>(&w, name)->isVisibleTo(&w); };
        w.findChild<QTabWidget *>("PageControl")->setCurrentIndex(1);
        QVERIFY(visible("CB_Var_ToD") && visible("E_Sto_Num") && visible("CB_Float") && visible("CB_ForceInt32"));
        QVERIFY(!visible("CB_Scale") && !visible("E_Position"));
        // The ASCII VIF field stays disabled until data type index 21 is chosen, and then accepts
        // up to 255 characters.
        QVERIFY(!child<QLineEdit>(&w, "E_VIF_ASCII")->isEnabled());
        child<QComboBox>(&w, "CB_Var_ToD")->setCurrentIndex(21);
        QVERIFY(child<QLineEdit>(&w, "E_VIF_ASCII")->isEnabled());
        QCOMPARE(child<QLineEdit>(&w, "E_VIF_ASCII")->maxLength(), 255);
        // By Position: dimension, length, position; storage number and VIFE hidden.
        child<QComboBox>(&w, "CB_Var_Type")->setCurrentIndex(1);
        // Node 0 is still selected, so this click stores the By Position type on that node. The
        // variables page is then brought forward again, because selecting a node puts page 0 in
        // front.
        child<QPushButton>(&w, "btn_Add_Node")->click();
        w.findChild<QTabWidget *>("PageControl")->setCurrentIndex(1);
        QVERIFY(visible("E_Position") && visible("CB_Var_Dim") && visible("CB_Scale"));
        QVERIFY(!visible("CB_Var_ToD") && !visible("E_Sto_Num") && !visible("CB_VIFE") && !visible("CB_Float"));
    }

    // Every delete asks once, and only Yes removes anything. The texts differ by target: 774 for a
    // variable, 773 for a node, and 772 for the last step, which leaves no node. After a variable
    // goes, its node is selected. An empty network still reports 1 byte used.
    void deleteItemsAsksEachTime()
    {
        QVERIFY(!open(10, QByteArray(), kNetwork).isEmpty());
        TFMeter_Bus w(*m_ws, 10);
        w.show();
        w.variableItem(0, 0)->setSelected(true);
        MessageBox::queueAnswer(QMessageBox::No);
        action(w, "DeleteItems")->trigger();
        QCOMPARE(shownTexts(), QStringList{Lang::text(774)});
        QCOMPARE(w.nodes().first().Var_List.size(), 1);
        MessageBox::queueAnswer(QMessageBox::Yes);
        action(w, "DeleteItems")->trigger();
        QCOMPARE(shownTexts(), QStringList{Lang::text(774)});
        QCOMPARE(w.nodes().first().Var_List.size(), 0);
        QVERIFY(w.nodeItem(0)->isSelected());
        MessageBox::queueAnswer(QMessageBox::Yes);
        action(w, "DeleteItems")->trigger();
        QCOMPARE(shownTexts(), QStringList{Lang::text(773)});
        QCOMPARE(w.nodes().size(), 1);
        MessageBox::queueAnswer(QMessageBox::Yes);
        action(w, "DeleteItems")->trigger();
        QCOMPARE(shownTexts(), QStringList{Lang::text(772)});
        QVERIFY(w.nodes().isEmpty());
        QCOMPARE(child<QLabel>(&w, "L_MBus_NumByte")->text(), QString("Bytes Used : 1"));
    }

    // Without a copy both paste actions are disabled, so PasteVariableClick is called directly to
    // reach its 777 message. Copying with nothing selected gives 775 (variable) or 779 (node), and
    // copying a variable with a node selected gives 776.
    void copyAndPaste()
    {
        QVERIFY(!open(10, QByteArray(), kNetwork).isEmpty());
        {
            TFMeter_Bus w(*m_ws, 10);
            w.show();
            QVERIFY(!action(w, "PasteVariable")->isEnabled() && !action(w, "PasteNode")->isEnabled());
            action(w, "CopyVariable")->trigger();
            QCOMPARE(shownTexts(), QStringList{Lang::text(775)});
            w.PasteVariableClick();   // the menu entry is disabled without a copy
            QCOMPARE(shownTexts(), QStringList{Lang::text(777)});
            action(w, "CopyNode")->trigger();
            QCOMPARE(shownTexts(), QStringList{Lang::text(779)});
            w.nodeItem(0)->setSelected(true);
            action(w, "CopyVariable")->trigger();
            QCOMPARE(shownTexts(), QStringList{Lang::text(776)});
            w.nodeItem(0)->setSelected(false);
            w.variableItem(0, 0)->setSelected(true);
            action(w, "CopyVariable")->trigger();
            action(w, "CopyNode")->trigger();
            QVERIFY(shownTexts().isEmpty());
            QVERIFY(action(w, "PasteVariable")->isEnabled() && action(w, "PasteNode")->isEnabled());
            // Closing this first window must not drop the copies, which the second window then
            // pastes.
            w.reject();
        }
        // The copy survives closing and reopening.
        TFMeter_Bus w(*m_ws, 10);
        w.show();
        QVERIFY(action(w, "PasteVariable")->isEnabled());
        action(w, "PasteVariable")->trigger();
        // Pasting a variable with nothing selected gives 778.
        QCOMPARE(shownTexts(), QStringList{Lang::text(778)});
        w.nodeItem(1)->setSelected(true);
        action(w, "PasteVariable")->trigger();
        QCOMPARE(w.nodes().at(1).Var_List.size(), 2);
        QCOMPARE(w.nodes().at(1).Var_List.at(1).Description, QString("energy"));

        // Paste Node: primary 5 and secondary 5 do not conflict there; the same kind does.
        bool sawUsed = false;
        // The paste waits in the ID dialog, so the zero-delay timer runs inside that dialog's
        // event loop and drives it from there.
        QTimer::singleShot(0, this, [&] {
            TFNewIDNode *d = w.newIdDialog();
            QVERIFY(d->isVisible());
            QVERIFY(child<QRadioButton>(d, "RB_ID_Primary")->isChecked());
            QCOMPARE(child<QLineEdit>(d, "E_ID_Primary")->text(), QString("5"));
            child<QPushButton>(d, "Btn_OK")->click();   // primary 5 is taken by a primary node
            // QVERIFY inside the lambda could only leave the lambda, so the flag carries this
            // check out to the test.
            sawUsed = shownTexts() == QStringList{Lang::text(808)};
            child<QRadioButton>(d, "RB_ID_Secondary")->setChecked(true);
            child<QLineEdit>(d, "E_ID_Secondary")->setText("5");
            child<QPushButton>(d, "Btn_OK")->click();
        });
        action(w, "PasteNode")->trigger();
        QVERIFY(sawUsed);
        QCOMPARE(w.nodes().size(), 3);
        QCOMPARE(w.nodeItem(2)->text(0), QString("ID 5 - hall"));
        // The pasted node keeps its description and its variable but takes secondary type 1 from
        // the dialog.
        QCOMPARE(w.nodes().at(2).Node_ID_Type, quint8(1));
        QCOMPARE(w.nodes().at(2).Var_List.size(), 1);
    }

    // The tree's keys run the menu's commands by the same rules; F2 renames in place; every
    // item shows its whole name as tooltip.
    void treeKeys()
    {
        QVERIFY(!open(10, QByteArray(), kNetwork).isEmpty());
        TFMeter_Bus w(*m_ws, 10);
        w.show();
        auto *tree = child<QTreeWidget>(&w, "TW");
        // Sets both the current item and the selection to one item, so a key handler sees the same
        // item whichever of the two it reads.
        auto pick = [tree](QTreeWidgetItem *item) {
            tree->clearSelection();
            tree->setCurrentItem(item);
            item->setSelected(true);
        };

        // Ctrl+C on a variable, Ctrl+V on another node: the variable is appended there.
        pick(w.variableItem(0, 0));
        QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(shownTexts().isEmpty());
        pick(w.nodeItem(1));
        QTest::keyClick(tree, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.nodes().at(1).Var_List.size(), 2);
        QCOMPARE(w.nodes().at(1).Var_List.at(1).Description, QString("energy"));
        // The pasted variable ends up selected.
        QVERIFY(w.variableItem(1, 1)->isSelected());

        // On the root Ctrl+C says what the menu says; Ctrl+C on a node copies the node, and
        // Ctrl+V then pastes a node (asking its address, as the menu does).
        pick(tree->topLevelItem(0));
        QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(shownTexts(), QStringList{Lang::text(779)});
        pick(w.nodeItem(0));
        QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
        // Same timer technique as in copyAndPaste: the paste waits in the ID dialog, which here
        // takes primary 9.
        QTimer::singleShot(0, this, [&w] {
            TFNewIDNode *d = w.newIdDialog();
            child<QRadioButton>(d, "RB_ID_Primary")->setChecked(true);
            child<QLineEdit>(d, "E_ID_Primary")->setText("9");
            child<QPushButton>(d, "Btn_OK")->click();
        });
        QTest::keyClick(tree, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.nodes().size(), 3);
        QCOMPARE(w.nodeItem(2)->text(0), QString("ID 9 - hall"));

        // Delete asks as the menu does: No keeps the node, Yes removes it.
        pick(w.nodeItem(2));
        MessageBox::queueAnswer(QMessageBox::No);
        QTest::keyClick(tree, Qt::Key_Delete);
        QCOMPARE(shownTexts(), QStringList{Lang::text(773)});
        QCOMPARE(w.nodes().size(), 3);
        MessageBox::queueAnswer(QMessageBox::Yes);
        QTest::keyClick(tree, Qt::Key_Delete);
        QCOMPARE(w.nodes().size(), 2);

        // F2 edits the variable's description alone; Enter stores it as one undoable change.
        pick(w.variableItem(1, 1));
        // F2 opens an inline editor named E_Rename holding the bare description, without the "VAR
        // - " prefix.
        QTest::keyClick(tree, Qt::Key_F2);
        auto *editor = tree->findChild<QLineEdit *>("E_Rename");
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("energy"));
        QTest::keyClicks(editor, "heat energy of the east wing supply line");
        QTest::keyClick(editor, Qt::Key_Return);
        // QTRY_COMPARE keeps processing events until the edit has been committed to the node list.
        QTRY_COMPARE(w.nodes().at(1).Var_List.at(1).Description, QString("heat energy of the east wing supply line"));
        QCOMPARE(w.variableItem(1, 1)->text(0), QString("VAR - heat energy of the east wing supply line"));
        QCOMPARE(w.variableItem(1, 1)->toolTip(0), w.variableItem(1, 1)->text(0));
        QCOMPARE(w.nodeItem(1)->toolTip(0), QString("ID 12345678 - roof"));
        // Renaming changes only the description; the pasted copy keeps its source's data type.
        QCOMPARE(w.nodes().at(1).Var_List.at(1).Type_Of_Data, w.nodes().at(0).Var_List.at(0).Type_Of_Data);
        // A node's name the same way; the root has none.
        pick(w.nodeItem(0));
        QTest::keyClick(tree, Qt::Key_F2);
        editor = tree->findChild<QLineEdit *>("E_Rename");
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("hall"));
        QTest::keyClicks(editor, "cellar");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(w.nodeItem(0)->text(0), QString("ID 5 - cellar"));
        // The root item never gets the editable flag.
        QVERIFY(!(tree->topLevelItem(0)->flags() & Qt::ItemIsEditable));
        // Each rename is its own undo step, undone in reverse order: first the node, then the
        // variable.
        w.undoStack()->undo();
        QCOMPARE(w.nodes().at(0).Description, QString("hall"));
        w.undoStack()->undo();
        QCOMPARE(w.nodes().at(1).Var_List.at(1).Description, QString("energy"));
        // The network is still changed, so reject() asks for confirmation as in
        // cancelAsksAfterAChange; Yes lets it close.
        MessageBox::queueAnswer(QMessageBox::Yes);
        w.reject();
    }

    // The font is enlarged by half before showing, and the window is exposed before
    // WindowTestSupport::hiddenTabs is asked about PageControl, which must report no tab.
    void everyTabShows()
    {
        QVERIFY(!open(10, QByteArray(), kNetwork).isEmpty());
        TFMeter_Bus w(*m_ws, 10);
        QFont font = w.font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        w.setFont(font);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(WindowTestSupport::hiddenTabs(child<QTabWidget>(&w, "PageControl")), QStringList());
    }

    // Each generated value has Dim 3 (8 bytes), so 180 values make 1440, which is refused with 781
    // while auto calculation is on or Working_mode is 1. The 179-value rows add one last value to
    // reach 1439 and save. Under type 21, 129 values make 1032, past the 1024 that 128 values
    // would fill, giving 780 with "1024" appended. An empty nbOut skips the PROFINET_NB_OUT check.
    void okChecksTheBytes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<int>("values");      // 8-byte values in one node
        QTest::addColumn<int>("extra");       // then one value of this dimension index (-1: none)
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("nbOut");   // PROFINET_NB_OUT afterwards
        const QByteArray autoOn = "<PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE><PROFINET_NB_OUT>7</PROFINET_NB_OUT>";
        QTest::newRow("auto count 1439 saves") << 10 << autoOn << 179 << 5 << QString() << true << "1438";
        // Both 1439 rows save, yet PROFINET_NB_OUT is rewritten to 1438 in one and 1435 in the
        // other, so it follows the extra value's dimension and not only the count.
        QTest::newRow("auto count 1439 with status") << 10 << autoOn << 179 << 4 << QString() << true << "1435";
        QTest::newRow("auto count 1440 refused") << 10 << autoOn << 180 << -1 << Lang::text(781) << false << "7";
        QTest::newRow("working mode 1 refused beyond 1439") << 10 << QByteArray("<Working_mode>1</Working_mode>") << 180
                                                            << -1 << Lang::text(781) << false << "";
        // A configured NB_OUT of 100 that the network exceeds shows 782 with "(100)" but still
        // saves and keeps 100.
        QTest::newRow("limit 100 warns and saves")
            << 10 << QByteArray("<PROFINET_NB_OUT>100</PROFINET_NB_OUT>") << 18 << 6 << (Lang::text(782) + " (100)") << true << "100";
        QTest::newRow("SNMP agent beyond 1024") << 21 << QByteArray("<SNMP_MAP>VARIABLE</SNMP_MAP>") << 129 << -1
                                                << (Lang::text(780) + "1024") << false << "";
    }
    // All generated variables sit in one attribute-less node, with an optional last value of
    // another dimension.
    void okChecksTheBytes()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, parGen);
        QFETCH(int, values);
        QFETCH(int, extra);
        QFETCH(QString, message);
        QFETCH(bool, saved);
        QFETCH(QString, nbOut);
        QByteArray network = "<M-Bus_Network><Nodo>";
        for (int i = 0; i < values; ++i)
            network += "<Variabile Enable=\"1\" Type=\"0\" Fun_Field=\"0\" Dim=\"3\"/>";
        if (extra >= 0)
            network += "<Variabile Enable=\"1\" Type=\"0\" Fun_Field=\"0\" Dim=\"" + QByteArray::number(extra) + "\"/>";
        network += "</Nodo></M-Bus_Network>";
        const QString folder = open(type, parGen, network);
        TFMeter_Bus w(*m_ws, type);
        w.show();
        // The network file is deleted after loading, so its existence after OK shows whether OK
        // saved. A refused OK also leaves the window open.
        QFile::remove(folder + "/M_Bus.xml");
        child<QPushButton>(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(QFile::exists(folder + "/M_Bus.xml"), saved);
        QCOMPARE(w.isVisible(), !saved);
        const QByteArray pg = TestSupport::readFile(folder + "/ParGen.xml");
        if (!nbOut.isEmpty())
            QVERIFY2(pg.contains("<PROFINET_NB_OUT>" + nbOut.toLatin1() + "</PROFINET_NB_OUT>"), pg.constData());
    }

    // An unchanged network closes on Cancel without asking. After an edit, Cancel asks with 783:
    // No keeps the window open, and Yes closes it and discards the edit, leaving the file exactly
    // as written.
    void cancelAsksAfterAChange()
    {
        QVERIFY(!open(10, QByteArray(), kNetwork).isEmpty());
        TFMeter_Bus w(*m_ws, 10);
        w.show();
        child<QPushButton>(&w, "Btn_Cancel")->click();
        QVERIFY(shownTexts().isEmpty());
        QVERIFY(!w.isVisible());
        w.show();
        w.nodeItem(0)->setSelected(true);
        MessageBox::queueAnswer(QMessageBox::Yes);
        action(w, "DeleteItems")->trigger();
        // Drops the delete confirmation so the next check sees only the Cancel prompt.
        shownTexts();
        MessageBox::queueAnswer(QMessageBox::No);
        child<QPushButton>(&w, "Btn_Cancel")->click();
        QCOMPARE(shownTexts(), QStringList{Lang::text(783)});
        QVERIFY(w.isVisible());
        MessageBox::queueAnswer(QMessageBox::Yes);
        child<QPushButton>(&w, "Btn_Cancel")->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(TestSupport::readFile(m_ws->projectFolder() + "/M_Bus.xml"), kNetwork);
    }

    // The variable lacks Dim. Loading reports the file, the 1-based node and variable positions
    // and the missing attribute; OK reports the same reason again and leaves the file byte for
    // byte as it was.
    void unreadableNetworkIsNotOverwritten()
    {
        const QByteArray broken = "<M-Bus_Network><Nodo><Variabile Type=\"0\" Fun_Field=\"0\"/></Nodo></M-Bus_Network>";
        const QString folder = open(10, QByteArray(), broken);
        TFMeter_Bus w(*m_ws, 10);
        w.show();
        const QString why = "M_Bus.xml, node 1, variable 1: the attribute \"Dim\" is missing.";
        QCOMPARE(shownTexts(), QStringList{why});
        child<QPushButton>(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{why});
        QCOMPARE(TestSupport::readFile(folder + "/M_Bus.xml"), broken);
    }

    // The queued path answers the file dialog and the queued answer answers the confirmation. A
    // ParGen-shaped file shows 784 and a second message and changes nothing. A valid network
    // answered No changes nothing. Answered Yes, it replaces the nodes, and the previous file is
    // kept as M_Bus.xml.bak.
    void importNetwork()
    {
        const QString folder = open(10, QByteArray(), kNetwork);
        TFMeter_Bus w(*m_ws, 10);
        w.show();
        const QString other = m_home.filePath("other.xml");
        TestSupport::writeFile(other, "<Par_Gen><PROFINET_IP1>1</PROFINET_IP1></Par_Gen>");
        FileDialogs::queueSavePath(other);
        MessageBox::queueAnswer(QMessageBox::Yes);
        child<QPushButton>(&w, "Btn_ImportNet")->click();
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.first(), Lang::text(784));
        QCOMPARE(TestSupport::readFile(folder + "/M_Bus.xml"), kNetwork);
        QCOMPARE(w.nodes().size(), 2);

        TestSupport::writeFile(other, "<M-Bus_Network><Nodo ID_Primary=\"77\"/></M-Bus_Network>");
        FileDialogs::queueSavePath(other);
        MessageBox::queueAnswer(QMessageBox::No);
        child<QPushButton>(&w, "Btn_ImportNet")->click();
        QCOMPARE(shownTexts(), QStringList{Lang::text(784)});
        QCOMPARE(w.nodes().size(), 2);
        FileDialogs::queueSavePath(other);
        MessageBox::queueAnswer(QMessageBox::Yes);
        child<QPushButton>(&w, "Btn_ImportNet")->click();
        shownTexts();
        QCOMPARE(w.nodes().size(), 1);
        // The imported node has no Descrizione, so its label ends after the dash.
        QCOMPARE(w.nodeItem(0)->text(0), QString("ID 77 - "));
        QCOMPARE(TestSupport::readFile(folder + "/M_Bus.xml.bak"), kNetwork);
    }

    // The chosen path has no extension and ".csv" is added. Rows are semicolon-separated and end
    // in CRLF, and each node's Node State or Identification Number entry comes before its
    // variables, with positions running on: 0+1=1, 1+4=5, 5+4=9.
    void exportAddMap()
    {
        const QString folder = open(10, QByteArray(), kNetwork);
        TFMeter_Bus w(*m_ws, 10);
        w.show();
        FileDialogs::queueSavePath(folder + "/map");
        child<QPushButton>(&w, "Btn_Export_Map")->click();
        QVERIFY(shownTexts().isEmpty());
        QCOMPARE(TestSupport::readFile(folder + "/map.csv"),
                 QByteArray("ID Node; Node Description; Variable Description; Position; Length;\r\n"
                            "5; hall; Node State; 0; 1;\r\n"
                            "5; hall; energy; 1; 4;\r\n"
                            "12345678; roof; Identification Number; 5; 4;\r\n"
                            "12345678; roof; flow; 9; 1;\r\n"));
    }

    // fill() yields four rows from two nodes: hall's Node State row, energy, a row for roof and
    // flow, with columns 1, 2 and 7 hidden. Column 11 starts as the node description plus the
    // entry name, as in "hallNodeState".
    void snmpTrapListWindow()
    {
        QVERIFY(!open(21, QByteArray(), kNetwork).isEmpty());
        TFMeter_Bus w(*m_ws, 21);
        w.show();
        TFSNMP_Trap_Access_MBus traps(&w);
        traps.fill(w.nodes());
        QTableWidget *t = traps.table();
        QCOMPARE(t->objectName(), QString("ACG_SNMP_Read"));
        QCOMPARE(t->rowCount(), 4);
        QCOMPARE(t->item(0, 3)->text(), QString("ID Pri : 5 - hall"));
        QCOMPARE(t->item(0, 4)->text(), QString("Node State"));
        QCOMPARE(t->item(0, 10)->text(), QString("3"));
        QCOMPARE(t->item(0, 11)->text(), QString("hallNodeState"));
        QCOMPARE(t->item(2, 3)->text(), QString("ID Sec : 12345678 - roof"));
        QCOMPARE(t->item(2, 10)->text(), QString("8"));
        QCOMPARE(t->item(3, 10)->text(), QString("20"));
        QCOMPARE(t->item(3, 6)->text(), QString("String"));
        QVERIFY(t->isColumnHidden(1) && t->isColumnHidden(2) && t->isColumnHidden(7));
        traps.show();
        // Every row first gets a valid address, so each case below fails only on the cell it
        // changes.
        for (int r = 0; r < 4; ++r)
            t->item(r, 12)->setText("192.168.1.125");

        // An error shows 1926, the 1-based row number ("2" for row 1) and the text for that
        // column's rule; each case restores the cell before the next.
        struct Case { int column; QString text; int message; };
        const QList<Case> cases{{5, "pub-lic", 1927}, {8, "Y", 1928}, {11, "Bad", 1929}, {12, "10.0.0", 1930}};
        for (const Case &c : cases) {
            const QString before = t->item(1, c.column)->text();
            t->item(1, c.column)->setText(c.text);
            child<QPushButton>(&traps, "Btn_OK")->click();
            QCOMPARE(shownTexts(), QStringList{Lang::text(1926) + "2" + Lang::text(c.message)});
            t->item(1, c.column)->setText(before);
        }
        // A name already used by row 0 is refused with 1931.
        t->item(3, 11)->setText("hallNodeState");
        child<QPushButton>(&traps, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{Lang::text(1931)});
        t->item(3, 11)->setText("flowrate");
        t->item(3, 5)->setText("public");
        // "Y" in column 8 is refused for row 1 but accepted here, where column 9 holds 2500.
        t->item(3, 8)->setText("Y");
        t->item(3, 9)->setText("2500");
        t->item(3, 12)->setText("10.0.0.9");
        child<QPushButton>(&traps, "Btn_OK")->click();
        QVERIFY(shownTexts().isEmpty());
        QCOMPARE(traps.result(), int(QDialog::Accepted));
        QList<TNodo> nodes = w.nodes();
        // writeBack works on a copy of the window's nodes: row 3 feeds node 1's first variable,
        // and row 0's name becomes node 0's NS_Desc.
        traps.writeBack(nodes);
        const TVariabile &v = nodes.at(1).Var_List.at(0);
        QCOMPARE(v.Var_Desc, QString("flowrate"));
        QCOMPARE(v.Var_CommName, QString("public"));
        QVERIFY(v.Var_OnTimer);
        QCOMPARE(v.Var_Timer, 2500u);
        QCOMPARE(nodes.at(0).NS_Desc, QString("hallNodeState"));

        // Rows naming no existing node or variable are ignored.
        MBusTrapList::Row stray;
        stray.nodeId = 9;
        stray.variableId = 0;
        MBusTrapList::Row strayVariable;
        strayVariable.nodeId = 0;
        strayVariable.variableId = 5;
        strayVariable.description = "x";
        const QList<TNodo> before = nodes;
        MBusTrapList::writeBack({stray, strayVariable}, nodes);
        QCOMPARE(MBusNetworkFile::toXml(nodes, true), MBusNetworkFile::toXml(before, true));
    }

    // With the Enter preference, Enter moves to the next visible field, past the hidden
    // identifier and On Change columns, from the last column to the next row and from the last
    // row to the first; in an open cell it commits and moves on. Without it, Enter stays.
    void trapListEnterJumps()
    {
        QVERIFY(!open(21, QByteArray(), kNetwork).isEmpty());
        TFMeter_Bus w(*m_ws, 21);
        w.show();
        TFSNMP_Trap_Access_MBus traps(&w);
        traps.fill(w.nodes());
        traps.show();
        QTableWidget *t = traps.table();
        QCOMPARE(t->rowCount(), 4);
        const int last = t->columnCount() - 1;
        auto enterAt = [&](int row, int column) {
            t->setCurrentCell(row, column);
            QTest::keyClick(t, Qt::Key_Return);
            return QPair<int, int>(t->currentRow(), t->currentColumn());
        };
        // Without the preference Enter leaves the current cell where it is.
        QCOMPARE(enterAt(0, 3), (QPair<int, int>(0, 3)));
        traps.setEnterJumps(true);
        QCOMPARE(enterAt(0, 3), (QPair<int, int>(0, 4)));
        QCOMPARE(enterAt(0, 6), (QPair<int, int>(0, 8)));       // past the hidden On Change
        QCOMPARE(enterAt(1, last), (QPair<int, int>(2, 3)));    // past the hidden identifiers
        QCOMPARE(enterAt(3, last), (QPair<int, int>(0, 3)));    // from the last row to the first
        // Column 0 is not a stop, so Enter leaves it unmoved even with the preference.
        QCOMPARE(enterAt(2, 0), (QPair<int, int>(2, 0)));       // the number column stays
        t->setCurrentCell(1, 5);
        t->editItem(t->item(1, 5));
        auto *editor = t->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, "pub");
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(t->item(1, 5)->text(), QString("pub"));
        // Enter in an open editor commits "pub" and then moves right, as Enter does on a closed
        // cell.
        QCOMPARE((QPair<int, int>(t->currentRow(), t->currentColumn())), (QPair<int, int>(1, 6)));
    }

    // Runs only when CORMANDER_SCREENSHOT_DIR is set and is skipped otherwise. Each 50 ms wait
    // lets the window lay out and paint before grab(). It saves the By Type layout, the By
    // Position layout after modifying node 1, and the trap list.
    void screenshots()
    {
        const QString pictures = qEnvironmentVariable("CORMANDER_SCREENSHOT_DIR");
        if (pictures.isEmpty())
            QSKIP("CORMANDER_SCREENSHOT_DIR is not set");
        QVERIFY(!open(21, QByteArray(), kNetwork).isEmpty());
        TFMeter_Bus w(*m_ws, 21);
        w.show();
        w.variableItem(0, 0)->setSelected(true);
        QTest::qWait(50);
        w.grab().save(pictures + "/mbus_editor_by_type.png");
        child<QTreeWidget>(&w, "TW")->clearSelection();
        w.nodeItem(1)->setSelected(true);
        child<QComboBox>(&w, "CB_Var_Type")->setCurrentIndex(1);
        child<QPushButton>(&w, "btn_Add_Node")->click();
        child<QTabWidget>(&w, "PageControl")->setCurrentIndex(1);
        QTest::qWait(50);
        w.grab().save(pictures + "/mbus_editor_by_position.png");
        TFSNMP_Trap_Access_MBus traps(&w);
        traps.fill(w.nodes());
        traps.show();
        QTest::qWait(50);
        traps.grab().save(pictures + "/mbus_trap_list.png");
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestMBusEditorWindow)
#include "tst_mbus_editor_window.moc"
