/*
 * Checks what each button of the Advanced functions window sends and how the answers fill its
 * tables and labels. init gives every slot a fresh AdvancedFunctionsSim bound at the device
 * address and a type-4 Workspace with a project named after the slot. It also writes two project
 * files: ParGen.xml, holding the device address as four octet elements, and ModbusM_SetAccess.xml,
 * holding one enabled read row. Each slot makes a window and calls setBindAddress before show so
 * its socket binds to the local address. It then clicks buttons and waits with the QTRY macros for
 * the sim's record or the window's cells. cleanup drops the sim.
 */
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include "core/shell/Workspace.h"
#include "gui/shell/Ipv4AddressEdit.h"
#include "gui/shell/MessageBox.h"
#include "gui/update/TFAdvanceFunctions.h"
#include "support/AdvancedFunctionsSim.h"
#include "support/TestSupport.h"
#include "support/WindowTestSupport.h"

// The Advanced functions window against a simulated converter over real UDP on loopback: the
// program on .1 of a random 127.x.y.0/24, the device on .2, both on port 5000.
using namespace WindowTestSupport;

namespace {

// Dotted-decimal text of an address, used to split octets for ParGen.xml and to compare with the
// address box.
QString ipText(const QHostAddress &a)
{
    return a.toString();
}

} // namespace

class TestUpdateAdvancedWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<Workspace> m_ws;
    QHostAddress m_local, m_device;
    // Reset in cleanup, so each sim is released before init makes the next one.
    std::unique_ptr<AdvancedFunctionsSim> m_sim;

    QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(QString::fromLatin1(name)); }
    QTableWidget *table(QWidget *w, const char *name) { return w->findChild<QTableWidget *>(QString::fromLatin1(name)); }

private slots:
    void init()
    {
        MessageBox::setScripted(true);
        MessageBox::takeShown();
        std::tie(m_local, m_device) = AdvancedFunctionsSim::loopbackPair();
        m_sim = std::make_unique<AdvancedFunctionsSim>(m_device);
        // begin must succeed, or the slot fails before any window is built.
        QVERIFY(m_sim->begin());
        m_ws = std::make_unique<Workspace>(4, m_home.path());
        m_ws->startUp();
        // The project name carries the slot's name because m_home lives for the whole test object,
        // so a repeated name would not return Created.
        const QString name = QStringLiteral("P_%1").arg(QTest::currentTestFunction());
        QCOMPARE(m_ws->createProject(name), Workspace::CreateResult::Created);
        const QStringList octets = ipText(m_device).split('.');
        QByteArray parGen = "<Par_Gen>";
        for (int i = 0; i < 4; ++i)
            parGen += QStringLiteral("<PROFINET_IP%1>%2</PROFINET_IP%1>").arg(i + 1).arg(octets.at(i)).toUtf8();
        TestSupport::writeFile(m_ws->projectFile("ParGen.xml"), parGen + "</Par_Gen>");
        // One enabled Modbus read row; its fields become the description text checked in
        // pollStatus.
        TestSupport::writeFile(m_ws->projectFile("ModbusM_SetAccess.xml"),
                               R"(<EtherNetIP_to_Modbus><Modbus_Read><row Enable="Y" Slave_ID="1" Type="Holding Register" Address="0" NPoint="10" PollTime="1" MaxError="0" Position="0" Bit="" Mnemonic="M1"/></Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>)");
    }

    void cleanup()
    {
        m_sim.reset();
    }

    // Show: the address from the project, the descriptions; the reads and writes of the status.
    void pollStatus()
    {
        TFAdvanceFunctions w(*m_ws, 4);
        w.setBindAddress(m_local);
        w.show();
        // bound() turns true once show opens the UDP socket and false again after accept, as the
        // end of the slot checks.
        QVERIFY(w.bound());
        QCOMPARE(w.findChild<Ipv4AddressEdit *>("E_IP_Address")->text(), ipText(m_device));
        QTableWidget *acg = table(&w, "ACG");
        // ACG has 1024 rows. Row 0, column 3 holds the description built from the one read row,
        // and the same text appears in ACG2 column 2.
        QCOMPARE(acg->rowCount(), 1024);
        QCOMPARE(acg->item(0, 3)->text(), QString("Read; Slave ID = 1; Type = Holding Register; Address = 0; NPoint = 10; Mnemonic = M1; "));
        QCOMPARE(table(&w, "ACG2")->item(0, 2)->text(), acg->item(0, 3)->text());
        QCOMPARE(acg->item(5, 2)->text(), QString("Enable"));

        // A one-byte status answer. The checks below show rows 0 and 2 as Disable, row 1 as
        // Enable, and row 8 left empty, so rows are filled only as far as the answer reaches.
        m_sim->setStatus(QByteArray("\x05", 1));
        button(&w, "Btn_Read_Status")->click();
        // QTRY_COMPARE spins the event loop until the answer has been received and applied.
        QTRY_COMPARE(acg->item(0, 1)->text(), QString("Disable"));
        QCOMPARE(acg->item(1, 1)->text(), QString("Enable"));
        QCOMPARE(acg->item(2, 1)->text(), QString("Disable"));
        QCOMPARE(acg->item(8, 1)->text(), QString());
        QCOMPARE(w.lastCommand(), AdvancedFunctions::Pending::Status);
        // The sim saw exactly one datagram: the read request, sent from the bound local address to
        // port 5000.
        const auto got = m_sim->received();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.first().bytes, QByteArray("\xB0"));
        QCOMPARE(got.first().from, m_local);
        QCOMPARE(got.first().port, quint16(5000));

        // Copy Status, then poll 4 disabled by hand: B1 carries polls 1, 3 and 4.
        button(&w, "Btn_Copy")->click();
        // Copy Status moved the read states into column 2; row 9 had no read state and keeps
        // Enable.
        QCOMPARE(acg->item(2, 2)->text(), QString("Disable"));
        QCOMPARE(acg->item(9, 2)->text(), QString("Enable"));
        acg->item(3, 2)->setText("Disable");
        button(&w, "Btn_Write_Status")->click();
        QTRY_COMPARE(m_sim->received().size(), 2);
        const QByteArray b1 = m_sim->received().at(1).bytes;
        QCOMPARE(b1.size(), 130);
        QCOMPARE(quint8(b1.at(0)), quint8(0xB1));
        QCOMPARE(quint8(b1.at(1)), quint8(0x0D));
        QCOMPARE(b1.mid(2), QByteArray(128, '\0'));
        // A write leaves the pending read: a repeated B0 answer applies again.
        QCOMPARE(w.lastCommand(), AdvancedFunctions::Pending::Status);

        // A spoofed answer from another address, or from the device's address on another
        // port, changes nothing.
        QUdpSocket other;
        // Local plus 2 is the .3 address of the same /24, a sender that is neither the device nor
        // the program.
        QVERIFY(other.bind(QHostAddress(m_local.toIPv4Address() + 2), 5000));
        other.writeDatagram(QByteArray("\xB0\xFF", 2), m_local, 5000);
        QUdpSocket otherPort;
        // Bound to the device's address on a port the system picks, so only the port differs from
        // the real device.
        QVERIFY(otherPort.bind(m_device, 0));
        otherPort.writeDatagram(QByteArray("\xB0\xFF", 2), m_local, 5000);
        // A fixed wait, since no change is expected and no QTRY can wait for nothing; row 1 still
        // shows the state from the real answer.
        QTest::qWait(200);
        QCOMPARE(acg->item(1, 1)->text(), QString("Enable"));

        // A picture of the window is saved only when the environment variable names a folder.
        const QString pictures = qEnvironmentVariable("CORMANDER_SCREENSHOT_DIR");
        if (!pictures.isEmpty())
            w.grab().save(pictures + QStringLiteral("/advanced_functions.png"));
        // Accepting the window closes its socket, which bound() confirms.
        w.accept();
        QVERIFY(!w.bound());
    }

    // At its default size the window shows its four tabs whole, also with a larger font.
    void everyTabShows()
    {
        // Each scale builds a new window and applies the enlarged font before show, so the first
        // layout already uses it.
        for (const qreal scale : {1.0, 1.5}) {
            TFAdvanceFunctions w(*m_ws, 4);
            w.setBindAddress(m_local);
            QFont font = w.font();
            font.setPointSizeF(font.pointSizeF() * scale);
            w.setFont(font);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            auto *tabs = w.findChild<QTabWidget *>("PC_Functions");
            QCOMPARE(tabs->count(), 4);
            QCOMPARE(WindowTestSupport::hiddenTabs(tabs), QStringList());
        }
    }

    void errorsAndTransparent()
    {
        TFAdvanceFunctions w(*m_ws, 4);
        w.setBindAddress(m_local);
        w.show();
        // 70000 is above 65535, so the counter is shown without being cut to 16 bits. Row 1 is
        // awaited first so the whole answer has been applied, and row 2 stays empty.
        m_sim->setErrors({7, 70000});
        button(&w, "Btn_Read_Errors")->click();
        QTableWidget *acg2 = table(&w, "ACG2");
        QTRY_COMPARE(acg2->item(1, 1)->text(), QString("70000"));
        QCOMPARE(acg2->item(0, 1)->text(), QString("7"));
        QCOMPARE(acg2->item(2, 1)->text(), QString());

        auto *label = w.findChild<QLabel *>("L_Status_TransparenMode");
        // The label shows -- until a transparent-mode read answer arrives.
        QCOMPARE(label->text(), QString("--"));
        // Index 0 turns transparent mode on and index 1 turns it off, as the sim's state after
        // each write shows.
        w.findChild<QComboBox *>("CB_WS_TransparentMode")->setCurrentIndex(0);
        button(&w, "Btn_Write_Status_Transparent_Mode")->click();
        QTRY_VERIFY(m_sim->transparent());
        button(&w, "Btn_Read_Status_Transparent_Mode")->click();
        QTRY_COMPARE(label->text(), QString("Transparent Mode Enable"));
        w.findChild<QComboBox *>("CB_WS_TransparentMode")->setCurrentIndex(1);
        button(&w, "Btn_Write_Status_Transparent_Mode")->click();
        QTRY_VERIFY(!m_sim->transparent());
        button(&w, "Btn_Read_Status_Transparent_Mode")->click();
        QTRY_COMPARE(label->text(), QString("Transparent Mode Disable"));
        // No box was shown during any of these exchanges.
        QCOMPARE(shownTexts(), QStringList());
    }

    // B5 and B6: refused numbers send nothing; B6 255 is sent as typed.
    void commands()
    {
        TFAdvanceFunctions w(*m_ws, 4);
        w.setBindAddress(m_local);
        w.show();
        auto *slave = w.findChild<QLineEdit *>("E_B5_IDSlave");
        QCOMPARE(slave->text(), QString("1"));
        // 0 and 248 lie outside 1 to 247, and x is no number. Each gives the one message and sends
        // nothing, as the count of two datagrams further down confirms.
        for (const char *bad : {"0", "248", "x"}) {
            slave->setText(bad);
            button(&w, "Btn_B5_Write")->click();
            QCOMPARE(shownTexts(), QStringList{"Error !! Command B5 - Slave ID must be between 1 and 247"});
        }
        slave->setText("247");
        w.findChild<QComboBox *>("CB_B5_EnableDisable")->setCurrentIndex(1);
        // Sent as B5 F7 01: 247 is 0xF7, and the combo box's index 1 appears as 01.
        button(&w, "Btn_B5_Write")->click();
        auto *poll = w.findChild<QLineEdit *>("E_B6_NumPoll");
        // 256 is one past the allowed B6 range.
        poll->setText("256");
        button(&w, "Btn_B6_Write")->click();
        QCOMPARE(shownTexts(), QStringList{"Error !! Command B6 - Number Poll must be between 0 and 255"});
        poll->setText("255");
        button(&w, "Btn_B6_Write")->click();
        QTRY_COMPARE(m_sim->received().size(), 2);
        QCOMPARE(m_sim->received().at(0).bytes, QByteArray("\xB5\xF7\x01", 3));
        QCOMPARE(m_sim->received().at(1).bytes, QByteArray("\xB6\xFF\x00", 3));
        // lastCommand follows the last send, B6, as Poll.
        QCOMPARE(w.lastCommand(), AdvancedFunctions::Pending::Poll);
        // An address that is not IPv4 is refused before sending.
        w.findChild<Ipv4AddressEdit *>("E_IP_Address")->setText("300.1.1.1");
        button(&w, "Btn_Read_Status")->click();
        QCOMPARE(shownTexts(), QStringList{"Error! The device address \"300.1.1.1\" is not an IPv4 address."});
        // The short wait gives any wrongly sent datagram time to arrive before the count is
        // checked.
        QTest::qWait(50);
        QCOMPARE(m_sim->received().size(), 2);
    }

    void timeOut()
    {
        TFAdvanceFunctions w(*m_ws, 4);
        w.setBindAddress(m_local);
        w.show();
        // A silent sim never answers, so the window must report the timeout itself.
        m_sim->setSilent(true);
        button(&w, "Btn_Read_Errors")->click();
        // No message has appeared after 1.5 seconds; the 2-second QTRY after it then accepts the
        // message whenever it comes.
        QTest::qWait(1500);
        QCOMPARE(shownTexts(), QStringList());
        // The shown boxes are taken as they come (each look empties the record).
        QStringList shown;
        // The comma expression adds each poll's texts to shown before testing it, so a message
        // taken on one poll is not lost on the next.
        QTRY_VERIFY_WITH_TIMEOUT((shown += shownTexts(), !shown.isEmpty()), 2000);
        QCOMPARE(shown, QStringList{"No answer from device"});
    }

    // Port 5000 already taken: the message, and nothing can be sent.
    void bindFails()
    {
        QUdpSocket taken;
        // The port is taken on the local address before the window tries to bind it.
        QVERIFY(taken.bind(m_local, 5000));
        TFAdvanceFunctions w(*m_ws, 4);
        w.setBindAddress(m_local);
        w.show();
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith("Error! The UDP port 5000 cannot be used"), qPrintable(shown.first()));
        // The sending buttons are disabled while Exit stays usable.
        QVERIFY(!button(&w, "Btn_Read_Status")->isEnabled());
        QVERIFY(!button(&w, "Btn_B6_Write")->isEnabled());
        QVERIFY(button(&w, "Btn_Exit")->isEnabled());
    }
};

QTEST_MAIN(TestUpdateAdvancedWindow)
#include "tst_update_advanced_window.moc"
