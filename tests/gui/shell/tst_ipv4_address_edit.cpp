#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "gui/shell/Ipv4AddressEdit.h"
#include "support/TypeKeys.h"

// The one address entry of every window, driven from the keyboard as a user types.
class TestIpv4AddressEdit : public QObject {
    Q_OBJECT

    // An address entry in a window of its own, next to another box, with the keyboard in
    // octet box `start` (its text selected as after Tab).
    struct Form {
        QWidget window;
        Ipv4AddressEdit *address;
        QLineEdit *after;
        bool active = false;
        explicit Form(const QString &text, int start = 0)
        {
            auto *layout = new QVBoxLayout(&window);
            address = new Ipv4AddressEdit(&window, {"A1", "A2", "A3", "A4"});
            after = new QLineEdit(&window);
            layout->addWidget(address);
            layout->addWidget(after);
            address->setText(text);
            window.show();
            QApplication::setActiveWindow(&window);
            active = QTest::qWaitForWindowActive(&window);
            address->box(start)->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
        }
        QStringList octets() const { return address->octets(); }
    };

private slots:
    // "." and a digit past three digits move on; the dots are never entered.
    void typingMovesOn_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("octets");
        QTest::newRow("dots") << "127.0.0.71" << QStringList{"127", "0", "0", "71"};
        QTest::newRow("full octets") << "192168002205" << QStringList{"192", "168", "002", "205"};
        QTest::newRow("mixed") << "10.1234.5" << QStringList{"10", "123", "4", "5"};
        QTest::newRow("dot after the last octet") << "1.2.3.4." << QStringList{"1", "2", "3", "4"};
    }
    void typingMovesOn()
    {
        QFETCH(QString, keys);
        QFETCH(QStringList, octets);
        Form f("192.168.2.205");
        QVERIFY(f.active);
        QSignalSpy edited(f.address, &Ipv4AddressEdit::edited);
        QVERIFY(TypeKeys::type(keys));
        QCOMPARE(f.octets(), octets);
        QCOMPARE(f.address->text(), octets.join('.'));
        QVERIFY(!edited.isEmpty());
    }

    void dotAfterTheLastOctetIsReported()
    {
        Form f("1.2.3.4", 3);
        QVERIFY(f.active);
        QSignalSpy spy(f.address, &Ipv4AddressEdit::dotAfterLast);
        QVERIFY(TypeKeys::type("9."));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(f.octets(), (QStringList{"1", "2", "3", "9"}));
    }

    // Backspace at the start of a box goes back and then deletes there; Left and Right cross
    // the boxes at their edges.
    void backspaceMovesBack()
    {
        Form f("10.20.30.40", 2);
        QVERIFY(f.active);
        QLineEdit *third = f.address->box(2);
        third->setCursorPosition(0);
        QTest::keyClick(third, Qt::Key_Backspace);
        QCOMPARE(QApplication::focusWidget(), f.address->box(1));
        QCOMPARE(f.address->box(1)->cursorPosition(), 2);
        QVERIFY(!f.address->box(1)->hasSelectedText());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(f.octets(), (QStringList{"10", "2", "30", "40"}));
        // In the middle of a box Backspace stays an ordinary deletion.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(f.octets(), (QStringList{"10", "", "30", "40"}));
        QCOMPARE(QApplication::focusWidget(), f.address->box(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(QApplication::focusWidget(), f.address->box(0));
        // The first box has nothing before it.
        f.address->box(0)->setCursorPosition(0);
        QTest::keyClick(f.address->box(0), Qt::Key_Backspace);
        QCOMPARE(QApplication::focusWidget(), f.address->box(0));
        QCOMPARE(f.octets(), (QStringList{"10", "", "30", "40"}));

        QTest::keyClick(f.address->box(0), Qt::Key_End);
        QTest::keyClick(f.address->box(0), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), f.address->box(1));
        QTest::keyClick(f.address->box(1), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), f.address->box(2));
        QCOMPARE(f.address->box(2)->cursorPosition(), 0);
        QTest::keyClick(f.address->box(2), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), f.address->box(1));
    }

    // Ctrl+V of a whole dotted address in any box fills all four; other text with dots is not
    // pasted (nothing cut short); a number pastes into its box.
    void pasteOfADottedAddress_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("box");
        QTest::addColumn<QStringList>("octets");
        QTest::newRow("into the first box") << "10.0.0.71" << 0 << QStringList{"10", "0", "0", "71"};
        QTest::newRow("into the third box, blanks around") << " 172.16.254.3\n" << 2 << QStringList{"172", "16", "254", "3"};
        QTest::newRow("three octets only") << "10.0.0" << 1 << QStringList{"192", "168", "2", "205"};
        QTest::newRow("octet past 255") << "10.0.0.256" << 0 << QStringList{"192", "168", "2", "205"};
        QTest::newRow("five parts") << "1.2.3.4.5" << 0 << QStringList{"192", "168", "2", "205"};
        QTest::newRow("a number") << "17" << 1 << QStringList{"192", "17", "2", "205"};
    }
    void pasteOfADottedAddress()
    {
        QFETCH(QString, clipboard);
        QFETCH(int, box);
        QFETCH(QStringList, octets);
        Form f("192.168.2.205", box);
        QVERIFY(f.active);
        f.address->box(box)->selectAll();
        QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(f.address->box(box), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.octets(), octets);
    }

    // The Paste of a box's context menu takes the same way as Ctrl+V.
    void contextMenuPaste()
    {
        Form f("192.168.2.205", 1);
        QVERIFY(f.active);
        QApplication::clipboard()->setText("10.20.30.40");
        QLineEdit *box = f.address->box(1);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, box->rect().center(), box->mapToGlobal(box->rect().center()));
        QCoreApplication::sendEvent(box, &event);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QAction *paste = menu->findChild<QAction *>("edit-paste");
        QVERIFY(paste);
        paste->trigger();
        menu->close();
        QCOMPARE(f.octets(), (QStringList{"10", "20", "30", "40"}));
    }

    // A box taking the keyboard has its text selected: typing replaces the octet.
    void focusSelectsTheOctet()
    {
        Form f("192.168.2.205");
        QVERIFY(f.active);
        QTest::keyClick(f.address->box(0), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.address->box(1));
        QCoreApplication::processEvents();
        QVERIFY(TypeKeys::type("9"));
        QCOMPARE(f.octets(), (QStringList{"192", "9", "2", "205"}));
        QTest::mouseClick(f.address->box(3), Qt::LeftButton, {}, QPoint(2, f.address->box(3)->height() / 2));
        QCoreApplication::processEvents();
        QVERIFY(TypeKeys::type("7"));
        QCOMPARE(f.octets(), (QStringList{"192", "9", "2", "7"}));
    }

    // A text from a file is shown as it stands, never cut to three characters.
    void setTextKeepsEveryPart()
    {
        Ipv4AddressEdit e;
        e.setText("1234.5.6.7.8");
        QCOMPARE(e.octets(), (QStringList{"1234", "5", "6", "7.8"}));
        e.setText("1.2");
        QCOMPARE(e.octets(), (QStringList{"1", "2", "", ""}));
    }
};

QTEST_MAIN(TestIpv4AddressEdit)
#include "tst_ipv4_address_edit.moc"
