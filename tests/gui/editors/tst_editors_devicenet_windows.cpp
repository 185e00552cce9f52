/*
 * Drives the DeviceNet network window (TFDNet) and the offset window (TFDefOffset) through their
 * slots, grids and byte models, then checks the texts recorded by the scripted MessageBox and the
 * XML files written into the project. init gives every test, and every data row, a new Workspace
 * and its own project name. The network tests fill the 64-row grid and press OK. The offset tests
 * first write DNETM_Net.xml with netFile, and sometimes ParGen.xml or DNETM_DefOff.xml, then let
 * the window read them through FormShow or show(). A few tests activate the window and type real
 * keys.
 */
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTimer>
#include <QToolTip>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/editors/DeviceNetFiles.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/Workspace.h"
#include "gui/editors/DNetByteModel.h"
#include "gui/editors/DNetOffsetDelegate.h"
#include "gui/editors/TFDNet.h"
#include "gui/editors/TFDefOffset.h"
#include "gui/shell/MessageBox.h"
#include "support/TestSupport.h"
#include "support/TypeKeys.h"
#include "support/WindowTestSupport.h"

using namespace WindowTestSupport;

namespace {

using Direction = DeviceNetChecks::Direction;

// Builds a DNET_Net document from rows written as "ID,NB_IN,NB_OUT[,Mnemonic]", with both reset
// flags N. Each row needs at least three fields, since at() reads them, while value(3) gives an
// empty mnemonic when the fourth is left out: "3,2,4" yields ID="3" NB_IN="2" NB_OUT="4"
// Mnemonic="".
QByteArray netFile(const QList<QByteArray> &rows)
{
    QByteArray out = "<DNET_Net>";
    for (const QByteArray &r : rows) {
        const QList<QByteArray> f = r.split(',');
        out += "<row ID=\"" + f.at(0) + "\" NB_IN=\"" + f.at(1) + "\" NB_OUT=\"" + f.at(2)
               + "\" Reset_DeviceNet=\"N\" Reset_PROFINET=\"N\" Mnemonic=\"" + f.value(3) + "\"/>";
    }
    return out + "</DNET_Net>";
}

// Edits one byte's Offset cell through the model of the given direction, so the window's checks
// and undo stack see the change. A failed QVERIFY returns from this helper only, and the calling
// test goes on with the failure recorded.
void setOffset(TFDefOffset &w, Direction d, int byte, const QString &text)
{
    DNetByteModel *m = w.byteModel(d);
    QVERIFY(m->setData(m->index(byte, DNetByteModel::OffsetColumn), text, Qt::EditRole));
}

} // namespace

class TestEditorsDeviceNetWindows : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<Workspace> m_ws;

    QString file(const QString &name) const { return m_ws->projectFile(name); }

private slots:
    // Scripted message boxes record their texts, and takeShown drops any left from the previous
    // test. The project name joins the test function with a hash of the data tag, or 0 without
    // one, so each test and each data row creates a project of its own name.
    void init()
    {
        MessageBox::setScripted(true);
        MessageBox::takeShown();
        m_ws = std::make_unique<Workspace>(1, m_home.path());
        m_ws->startUp();
        const QString name = QStringLiteral("P%1_%2")
                                 .arg(QTest::currentTestFunction())
                                 .arg(QTest::currentDataTag() ? qHash(QByteArray(QTest::currentDataTag())) : 0u);
        QCOMPARE(m_ws->createProject(name), Workspace::CreateResult::Created);
    }

    // Header indices run one ahead of cell indices: header 1 is ID while cell column 0 holds the
    // ID, and header 4 names the reset flag held in cell column 3.
    void networkWindow()
    {
        TFDNet w(*m_ws, 1);
        QCOMPARE(w.windowTitle(), QStringLiteral("DeviceNet Network"));
        QCOMPARE(w.findChild<QLabel *>("L_SW_Code")->text(), QStringLiteral("CFG5101"));
        EditorGrid *grid = w.findChild<EditorGrid *>("ASG");
        QVERIFY(grid);
        GridModel *model = grid->gridModel();
        QCOMPARE(model->rowCount(), 64);
        QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("ID"));
        QCOMPARE(model->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Reset on DeviceNet"));
        QCOMPARE(model->columns().at(3).kind, GridColumn::CheckBox);
        w.FormShow();
        QCOMPARE(model->cell(0, 3), QStringLiteral("N"));

        // A faulty row: the message, and nothing written.
        model->setCell(0, 0, "3");
        // Row 0 is valid and row 1 carries ID 64; messages count rows from 1, hence "row 2".
        model->setCell(0, 1, "4");
        model->setCell(0, 2, "2");
        model->setCell(1, 0, "64");
        model->setCell(1, 1, "0");
        model->setCell(1, 2, "0");
        w.Btn_OKClick();
        QCOMPARE(shownTexts(), QStringList{"Error in row 2!! ID must be 0 or 63"});
        QVERIFY(!QFile::exists(file("DNETM_Net.xml")));

        model->setCell(1, 0, "5");
        // Cell column 4 is the PROFINET reset flag, set to Y here and read back in the saved cells
        // below; NB_OUT 65536 then fails like the ID did.
        model->setCell(1, 4, "Y");
        model->setCell(1, 2, "65536");
        w.Btn_OKClick();
        QCOMPARE(shownTexts(), QStringList{"Error in row 2!! Number Byte OUT must be 0 or 65535"});
        model->setCell(1, 2, "1");
        w.Btn_OKClick();
        // With every used row valid, nothing is shown and the file is written with only the two
        // used rows, not all 64.
        QVERIFY(shownTexts().isEmpty());
        const DeviceNetFiles::NetRead r = DeviceNetFiles::readNet(file("DNETM_Net.xml"));
        QCOMPARE(r.rows.size(), 2);
        // Saved cells run ID, NB_IN, NB_OUT, DeviceNet reset, PROFINET reset, Mnemonic: the
        // untouched DeviceNet reset keeps its N.
        QCOMPARE(r.rows.at(1).cells(), QStringList({"5", "0", "1", "N", "Y", ""}));

        // Shown again, the window holds what was saved.
        w.FormShow();
        // FormShow reloads from the file; row 2 comes back empty because nothing past the saved
        // rows was written.
        QCOMPARE(model->cell(1, 4), QStringLiteral("Y"));
        QCOMPARE(model->cell(2, 0), QString());
    }

    // An ID of blanks keeps its row in use (and fails the check); rows after an empty ID are
    // dropped only when the user agrees.
    void rowsInUse()
    {
        TFDNet w(*m_ws, 1);
        w.FormShow();
        GridModel *model = w.findChild<EditorGrid *>("ASG")->gridModel();
        // Rows 0, 1 and 3 are filled and row 2 stays empty, so the fourth row lies after an empty
        // ID.
        for (int r : {0, 1, 3}) {
            model->setCell(r, 0, QString::number(r));
            model->setCell(r, 1, "1");
            model->setCell(r, 2, "1");
        }
        // A single blank counts as an ID, so row 1 stays in use and then fails the ID check.
        model->setCell(1, 0, " ");
        MessageBox::queueAnswer(QMessageBox::Yes);   // drop row 4 (the question's default keeps it)
        w.Btn_OKClick();
        QStringList shown = shownTexts();
        // The question comes first and then the error: Yes drops the fourth row, yet the check of
        // row 2 still stops the save.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.at(0).contains("Row 3 is empty"), qPrintable(shown.at(0)));
        QCOMPARE(shown.at(1), QStringLiteral("Error in row 2!! ID must be 0 or 63"));
        QVERIFY(!QFile::exists(file("DNETM_Net.xml")));

        model->setCell(1, 0, "1");
        // With the ID mended, answering No records one text and writes no file.
        MessageBox::queueAnswer(QMessageBox::No);
        w.Btn_OKClick();
        QCOMPARE(shownTexts().size(), 1);
        QVERIFY(!QFile::exists(file("DNETM_Net.xml")));
        MessageBox::queueAnswer(QMessageBox::Yes);
        w.Btn_OKClick();
        QCOMPARE(shownTexts().size(), 1);
        QCOMPARE(DeviceNetFiles::readNet(file("DNETM_Net.xml")).rows.size(), 2);
    }

    // A slave inserted in the middle moves the later slaves away from their offsets: saying so
    // when the offsets file exists; appending at the end says nothing.
    void insertWarnsWhenOffsetsExist()
    {
        TestSupport::writeFile(file("DNETM_Net.xml"), netFile({"1,1,1", "2,1,1"}));
        TFDNet w(*m_ws, 1);
        w.FormShow();
        GridModel *model = w.findChild<EditorGrid *>("ASG")->gridModel();
        model->setCell(2, 0, "3");
        model->setCell(2, 1, "0");
        model->setCell(2, 2, "0");
        w.Btn_OKClick();
        QVERIFY(shownTexts().isEmpty());

        // Once DNETM_DefOff.xml exists, even without nodes, a row inserted among the existing
        // slaves brings the warning.
        TestSupport::writeFile(file("DNETM_DefOff.xml"), "<Define_Offset/>");
        w.FormShow();
        w.findChild<EditorGrid *>("ASG")->selectCell(2, 0);
        w.Btn_InsRowClick();
        model->setCell(1, 0, "9");
        model->setCell(1, 1, "0");
        model->setCell(1, 2, "0");
        w.Btn_OKClick();
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 1);
        // The warning does not stop the save: the file is written with ID 9 second.
        QVERIFY2(shown.first().contains("follow the slaves by position"), qPrintable(shown.first()));
        QCOMPARE(DeviceNetFiles::readNet(file("DNETM_Net.xml")).rows.at(1).id, QStringLiteral("9"));
    }

    void offsetWindowLayout()
    {
        TestSupport::writeFile(file("DNETM_Net.xml"), netFile({"3,2,4,first", "5,0,3,second"}));
        TFDefOffset w(*m_ws, 1);
        w.FormShow();
        QCOMPARE(w.windowTitle(), QStringLiteral("Define DeviceNet Offset"));
        auto *list = w.findChild<QTableWidget *>("ACG_DN_Slaves");
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->item(1, 0)->text(), QStringLiteral("5"));
        QCOMPARE(list->item(1, 3)->text(), QStringLiteral("second"));
        QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("Num Byte IN"));
        auto *tabs = w.findChild<QTabWidget *>("PC_Bytes");
        QCOMPARE(tabs->tabText(0), QStringLiteral("Byte IN"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Byte OUT"));
        auto *in = w.findChild<QTableView *>("ACG_ByteIN");
        auto *out = w.findChild<QTableView *>("ACG_ByteOUT");
        // The first slave is shown on opening, with 2 input and 4 output bytes from its NB_IN and
        // NB_OUT; bytes are numbered from 0 and each offset starts as None.
        QCOMPARE(w.shownSlave(), 0);
        QCOMPARE(in->model()->rowCount(), 2);
        QCOMPARE(out->model()->rowCount(), 4);
        QCOMPARE(out->model()->index(3, 0).data().toString(), QStringLiteral("3"));
        QCOMPARE(out->model()->index(3, 1).data().toString(), QStringLiteral("None"));
        QCOMPARE(out->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Offset"));

        // Without ParGen.xml the pick list offers None and 0..1437.
        auto *delegate = qobject_cast<DNetOffsetDelegate *>(out->itemDelegate());
        QVERIFY(delegate);
        QStringList items = delegate->items();
        // None plus the 1438 offsets 0 to 1437 gives 1439 items, and the combo-box editor offers
        // the same list.
        QCOMPARE(items.size(), 1439);
        QCOMPARE(items.first(), QStringLiteral("None"));
        QCOMPARE(items.last(), QStringLiteral("1437"));
        QWidget *editor = delegate->createEditor(out->viewport(), {}, out->model()->index(0, 1));
        QCOMPARE(qobject_cast<QComboBox *>(editor)->count(), 1439);
        delete editor;

        TestSupport::writeFile(file("ParGen.xml"), "<Par_Gen><PROFINET_NB_IN>8</PROFINET_NB_IN></Par_Gen>");
        // FormShow rereads ParGen.xml: PROFINET_NB_IN 8 shrinks the input list to None and 0..7,
        // while the output list, with no PROFINET_NB_OUT given, keeps 1439 items.
        w.FormShow();
        items = qobject_cast<DNetOffsetDelegate *>(in->itemDelegate())->items();
        QCOMPARE(items, QStringList({"None", "0", "1", "2", "3", "4", "5", "6", "7"}));
        QCOMPARE(qobject_cast<DNetOffsetDelegate *>(out->itemDelegate())->items().size(), 1439);
    }

    // Edits survive switching slaves; OK refuses an overlap with the exact message, shows the
    // second byte and writes nothing; once mended, OK writes both slaves.
    void switchingSlavesAndOverlap()
    {
        TestSupport::writeFile(file("DNETM_Net.xml"), netFile({"3,2,4", "5,1,3"}));
        TFDefOffset w(*m_ws, 1);
        w.FormShow();
        // Output byte 2 of slave 0 (ID 3) and output byte 1 of slave 1 (ID 5) both take offset 10,
        // the one overlap here.
        setOffset(w, Direction::Out, 2, "10");
        setOffset(w, Direction::In, 0, "7");
        w.ACG_DN_SlavesClick(1);
        QCOMPARE(w.shownSlave(), 1);
        setOffset(w, Direction::Out, 1, "10");
        setOffset(w, Direction::In, 0, "7");    // inputs may share an offset
        w.ACG_DN_SlavesClick(0);
        QCOMPARE(w.byteModel(Direction::Out)->index(2, 1).data().toString(), QStringLiteral("10"));

        w.bitbtn1Click();
        QCOMPARE(shownTexts(), QStringList{"Error in ByteOUT! The same byte of EtherNet/IP is used in two bytes "
                                           "DeviceNet\n\r(First ID = 3 Byte = 2, Second ID = 5 Byte = 1)"});
        // On the overlap the window moves to the second slave, the Byte OUT tab and that slave's
        // byte 1, and writes no offsets file.
        QVERIFY(!QFile::exists(file("DNETM_DefOff.xml")));
        QCOMPARE(w.shownSlave(), 1);
        QCOMPARE(w.findChild<QTabWidget *>("PC_Bytes")->currentIndex(), 1);
        QCOMPARE(w.findChild<QTableView *>("ACG_ByteOUT")->currentIndex().row(), 1);

        // Both edits go to slave 1, still shown: its byte 1 is cleared and its byte 2 takes 11,
        // while slave 0 keeps 10.
        setOffset(w, Direction::Out, 1, "None");
        setOffset(w, Direction::Out, 2, "11");
        w.bitbtn1Click();
        QVERIFY(shownTexts().isEmpty());
        // The result is read back by laying the saved offsets over the slaves of the net file.
        QList<TSlave_DN> saved = DeviceNetFiles::slavesFromNet(DeviceNetFiles::readNet(file("DNETM_Net.xml")).rows);
        DeviceNetFiles::applyOffsets(saved, DeviceNetFiles::readOffsets(file("DNETM_DefOff.xml")).nodes);
        QCOMPARE(saved.at(0).SL_ByteIN, QStringList({"7", "None"}));
        QCOMPARE(saved.at(0).SL_ByteOUT, QStringList({"None", "None", "10", "None"}));
        QCOMPARE(saved.at(1).SL_ByteIN, QStringList({"7"}));
        QCOMPARE(saved.at(1).SL_ByteOUT, QStringList({"None", "None", "11"}));

        // Shown again, the window reads the file back.
        w.FormShow();
        w.ACG_DN_SlavesClick(1);
        QCOMPARE(w.byteModel(Direction::Out)->index(2, 1).data().toString(), QStringLiteral("11"));
    }

    // Typing into an Offset cell takes the list's items only: a number past the area is
    // refused in place (the cell stays open and says what it holds), never taken for the item
    // it begins with.
    void typedOffsetsAreItemsOnly_data()
    {
        // keys ends in Enter or Tab; cell is what the model holds afterwards; refused says whether
        // the combo editor is still open and focused.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("refused");
        QTest::newRow("40 past 31") << "40\n" << "None" << true;
        QTest::newRow("32 with Tab") << "32\t" << "None" << true;
        QTest::newRow("4") << "4\n" << "4" << false;
        QTest::newRow("30") << "30\n" << "30" << false;
        QTest::newRow("31 with Tab") << "31\t" << "31" << false;
        QTest::newRow("n completes None") << "7\nn\n" << "None" << false;
    }
    void typedOffsetsAreItemsOnly()
    {
        QFETCH(QString, keys);
        QFETCH(QString, cell);
        QFETCH(bool, refused);
        TestSupport::writeFile(file("DNETM_Net.xml"), netFile({"3,0,4"}));
        // PROFINET_NB_OUT 32 limits output items to None and 0..31, so 32 and 40 lie past the area
        // and 31 is the last item.
        TestSupport::writeFile(file("ParGen.xml"), "<Par_Gen><PROFINET_NB_OUT>32</PROFINET_NB_OUT></Par_Gen>");
        TFDefOffset w(*m_ws, 1);
        // Real key events need a visible, active window and the focus on the Byte OUT view at
        // output byte 1.
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.findChild<QTabWidget *>("PC_Bytes")->setCurrentIndex(1);
        auto *out = w.findChild<QTableView *>("ACG_ByteOUT");
        const QModelIndex index = out->model()->index(1, DNetByteModel::OffsetColumn);
        out->setCurrentIndex(index);
        out->setFocus();
        QVERIFY(TypeKeys::type(keys));
        QCOMPARE(index.data().toString(), cell);
        auto *editor = qobject_cast<QComboBox *>(QApplication::focusWidget());
        QCOMPARE(editor != nullptr, refused);
        if (refused) {
            QCOMPARE(editor->objectName(), QStringLiteral("CB_Offset"));
            // chopped(1) strips the closing Enter or Tab, so the editor must still hold exactly
            // the digits typed.
            QCOMPARE(editor->currentText(), keys.chopped(1));
            QVERIFY2(QToolTip::text().contains("None or 0 to 31"), qPrintable(QToolTip::text()));
            // Corrected in place, the value goes in.
            QVERIFY(TypeKeys::type("31\n"));
            QCOMPARE(index.data().toString(), QStringLiteral("31"));
            QVERIFY(!qobject_cast<QComboBox *>(QApplication::focusWidget()));
        }
        w.reject();
    }

    // After the overlap message (a real message box, closed with Enter) the offending cell is
    // current and the keyboard's: typing corrects it at once, also when OK had been clicked.
    void theOverlapMessageLeavesTheCellReadyForTyping()
    {
        TestSupport::writeFile(file("DNETM_Net.xml"), netFile({"3,0,4", "5,0,3"}));
        TestSupport::writeFile(file("ParGen.xml"), "<Par_Gen><PROFINET_NB_OUT>32</PROFINET_NB_OUT></Par_Gen>");
        TFDefOffset w(*m_ws, 1);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        setOffset(w, Direction::Out, 2, "10");
        w.ACG_DN_SlavesClick(1);
        setOffset(w, Direction::Out, 1, "10");
        w.ACG_DN_SlavesClick(0);

        // Unscripted, MessageBox opens a real modal box; the zero timer runs inside its event
        // loop, keeps its text and closes it with Return, so mouseClick can return.
        MessageBox::setScripted(false);
        QString message;
        QTimer::singleShot(0, this, [&message] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                message = box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        QTest::mouseClick(button(&w, "Btn_OK"), Qt::LeftButton);
        MessageBox::setScripted(true);
        QVERIFY2(message.startsWith("Error in ByteOUT! The same byte"), qPrintable(message));
        auto *out = w.findChild<QTableView *>("ACG_ByteOUT");
        // Focus may reach the view only after pending events run, so this waits for it.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(out));
        QCOMPARE(w.shownSlave(), 1);
        QCOMPARE(out->currentIndex().row(), 1);
        QVERIFY(TypeKeys::type("11\n"));
        QCOMPARE(w.byteModel(Direction::Out)->index(1, 1).data().toString(), QStringLiteral("11"));
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList());
        QVERIFY(QFile::exists(file("DNETM_DefOff.xml")));
    }

    void cancelWritesNothing()
    {
        TestSupport::writeFile(file("DNETM_Net.xml"), netFile({"3,2,0"}));
        TFDefOffset w(*m_ws, 1);
        w.show();
        setOffset(w, Direction::In, 1, "4");
        button(&w, "Btn_Cancel")->click();
        QVERIFY(!w.isVisible());
        QVERIFY(!QFile::exists(file("DNETM_DefOff.xml")));
        // Showing again starts from the files, so the cancelled edit is gone and byte 1 is back to
        // None.
        w.show();
        QCOMPARE(w.byteModel(Direction::In)->index(1, 1).data().toString(), QStringLiteral("None"));
        w.hide();
    }

    // An offset beyond the area (ParGen.xml changed after mapping) is shown as it stands and
    // refused by OK naming slave, direction and byte.
    void offsetBeyondArea()
    {
        TestSupport::writeFile(file("DNETM_Net.xml"), netFile({"3,2,0", "7,3,0"}));
        // Slave 1 (ID 7) maps input byte 1 to 1200 while PROFINET_NB_IN 1000 makes the area 0 to
        // 999.
        TestSupport::writeFile(file("DNETM_DefOff.xml"),
                               "<Define_Offset><Nodo_DNET><ByteIN/><ByteOUT/></Nodo_DNET><Nodo_DNET><ByteIN>"
                               "<row Offset=\"None\" Mnemonic=\"\"/><row Offset=\"1200\" Mnemonic=\"x\"/></ByteIN>"
                               "<ByteOUT/></Nodo_DNET></Define_Offset>");
        TestSupport::writeFile(file("ParGen.xml"), "<Par_Gen><PROFINET_NB_IN>1000</PROFINET_NB_IN></Par_Gen>");
        TFDefOffset w(*m_ws, 1);
        w.FormShow();
        w.ACG_DN_SlavesClick(1);
        QCOMPARE(w.byteModel(Direction::In)->index(1, 1).data().toString(), QStringLiteral("1200"));
        const QByteArray before = TestSupport::readFile(file("DNETM_DefOff.xml"));
        w.ACG_DN_SlavesClick(0);
        // OK is pressed while slave 0 is shown; the check still finds slave 1's byte, shows that
        // slave and leaves the file byte for byte as before.
        w.bitbtn1Click();
        QCOMPARE(shownTexts(), QStringList{"Error in ByteIN! The offset 1200 of byte 1 of the slave ID = 7 is outside "
                                           "the PROFINET array (0 to 999)."});
        QCOMPARE(w.shownSlave(), 1);
        QCOMPARE(TestSupport::readFile(file("DNETM_DefOff.xml")), before);
    }

    // Undo reaches edits of a slave no longer shown and shows it again.
    void undoAcrossSlaves()
    {
        TestSupport::writeFile(file("DNETM_Net.xml"), netFile({"1,3,0", "2,3,0"}));
        TFDefOffset w(*m_ws, 1);
        w.FormShow();
        // Two undoable edits on slave 0, the offset of input byte 2 and then the mnemonic of byte
        // 1; both stay on the undo stack after switching to slave 1.
        setOffset(w, Direction::In, 2, "5");
        DNetByteModel *in = w.byteModel(Direction::In);
        QVERIFY(in->setData(in->index(1, DNetByteModel::MnemonicColumn), "level", Qt::EditRole));
        w.ACG_DN_SlavesClick(1);
        QCOMPARE(in->index(2, 1).data().toString(), QStringLiteral("None"));
        // The first undo takes back the mnemonic and brings slave 0 back into view.
        w.undoStack()->undo();
        QCOMPARE(w.shownSlave(), 0);
        QCOMPARE(in->index(1, 2).data().toString(), QString());
        w.undoStack()->undo();
        QCOMPARE(in->index(2, 1).data().toString(), QStringLiteral("None"));
        w.undoStack()->redo();
        QCOMPARE(in->index(2, 1).data().toString(), QStringLiteral("5"));
        // The byte number column is not editable.
        QVERIFY(!(in->flags(in->index(0, 0)) & Qt::ItemIsEditable));
    }
};

QTEST_MAIN(TestEditorsDeviceNetWindows)
#include "tst_editors_devicenet_windows.moc"
