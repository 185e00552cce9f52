/*
 * Runs the Update Device window as two pages that share one area: an address page that tests the
 * typed IP address with an asynchronous echo test, and an options page whose four check boxes feed
 * the updater request. Each opening goes back to the address page and reloads the last stored
 * address from the workspace settings. Only a test that found the device sets m_eseguiPing and
 * keeps m_testedAddress. An edit, a new test or a failure clears both, and Next will not leave the
 * page without them. Next stores the tested address in the settings. Update passes it, with the
 * options and folders, to UpdaterLaunch, whose finished signal closes the busy box and reports the
 * outcome.
 */
#include "gui/update/TFBootTCP.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"
#include "core/shell/Workspace.h"
#include "core/update/DeviceAddress.h"
#include "core/update/PingTest.h"
#include "core/update/UpdaterLaunch.h"
#include "gui/shell/Caption.h"
#include "gui/shell/Ipv4AddressEdit.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"

namespace {

// The plain text format shows each translated caption exactly as written, never as rich text.
QLabel *label(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    return b;
}

// The boxes start checked and only the constructor creates them, so every option is on at first.
// Because showEvent leaves them alone, the user's choices carry over to later openings.
QCheckBox *checkBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *c = new QCheckBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(geometry);
    c->setChecked(true);
    return c;
}

} // namespace

TFBootTCP::TFBootTCP(Workspace &workspace, int type, QWidget *parent)
    : QDialog(parent)
    , m_workspace(workspace)
    , m_type(type)
    , m_ping(new PingTest(this))
    , m_launch(new UpdaterLaunch(this))
{
    setObjectName(QStringLiteral("TFBootTCP"));
    setModal(true);
    setFixedSize(350, 233);
    // The catalogue record gives the title band its code text and that text's point size.
    const VariantRecord &record = VariantCatalogue::record(type);

    m_title = new QFrame(this);
    m_title->setObjectName(QStringLiteral("P_Title"));
    m_title->setGeometry(0, 0, 350, 56);
    m_title->setFrameShape(QFrame::StyledPanel);
    m_swCode = label(m_title, "L_SW_Code", QRect(8, 2, 334, 34));
    m_swCode->setText(record.softwareCode);
    QFont codeFont = m_swCode->font();
    codeFont.setPointSize(record.codePointSize);
    codeFont.setBold(true);
    m_swCode->setFont(codeFont);
    m_swDesc = label(m_title, "L_SW_Desc", QRect(8, 36, 334, 18));

    // Address page.
    m_ipLabel = label(this, "L_IP_Address", QRect(10, 64, 330, 20));
    // The edit is built with names for its four octet boxes, and the loop below names its three
    // dot separators, so every child has an object name.
    m_ip = new Ipv4AddressEdit(this, {QStringLiteral("E_IP1"), QStringLiteral("E_IP2"), QStringLiteral("E_IP3"),
                                      QStringLiteral("E_IP4")});
    m_ip->setObjectName(QStringLiteral("E_IP"));
    const char *dotNames[3] = {"Label2", "Label3", "Label4"};
    for (int i = 0; i < 3; ++i)
        m_ip->dot(i)->setObjectName(QLatin1String(dotNames[i]));
    m_ip->setText(QStringLiteral("0.0.0.0"));
    m_ip->move(10, 88);
    m_ip->resize(m_ip->sizeHint());
    connect(m_ip, &Ipv4AddressEdit::edited, this, &TFBootTCP::onAddressEdited);
    m_pingLabel = label(this, "L_Ping", QRect(10, 120, 200, 20));
    m_pingButton = button(this, "Btn_Ping", QRect(10, 144, 90, 26));
    // Word wrap and a 40-pixel height let a long system message from onPingFinished run to two
    // lines.
    m_pingResult = label(this, "LPing", QRect(110, 144, 230, 40));
    m_pingResult->setWordWrap(true);

    // Options page.
    m_options = label(this, "L_Options", QRect(10, 64, 330, 20));
    // The options page uses the same area as the address page, starting at y 64, so
    // showAddressPage must hide one set whenever it shows the other.
    m_firmware = checkBox(this, "CB_Firmware", QRect(10, 88, 320, 20));
    m_readFirmware = checkBox(this, "CB_Read_Firm", QRect(30, 108, 300, 20));
    m_project = checkBox(this, "CB_Conf", QRect(10, 130, 320, 20));
    m_readProject = checkBox(this, "CB_Read_Conf", QRect(30, 150, 300, 20));

    m_cancel = button(this, "Btn_Cancel", QRect(10, 198, 100, 28));
    m_next = button(this, "Btn_Next", QRect(240, 198, 100, 28));
    // Update overlaps Next at the bottom right (x 150 to 340 against 240 to 340), so only one of
    // them may be visible at a time.
    m_update = button(this, "Btn_Update", QRect(150, 198, 190, 28));

    connect(m_pingButton, &QPushButton::clicked, this, &TFBootTCP::onPing);
    // PingTest's result travels as an int and is cast back in onPingFinished.
    connect(m_ping, &PingTest::finished, this, [this](PingTest::Result r) { onPingFinished(int(r)); });
    connect(m_next, &QPushButton::clicked, this, &TFBootTCP::onNext);
    connect(m_update, &QPushButton::clicked, this, &TFBootTCP::onUpdate);
    connect(m_launch, &UpdaterLaunch::finished, this, &TFBootTCP::onUpdateFinished);
    // Cancel rejects the dialog from either page. It is in neither page list, so it is always
    // visible.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The texts are set before the first show, and showAddressPage(true) then leaves only the
    // address page visible.
    Set_Lang();
    LanguageRegistry::add(this);
    showAddressPage(true);
}

TFBootTCP::~TFBootTCP() = default;

void TFBootTCP::Set_Lang()
{
    setWindowTitle(Lang::text(70));
    m_swDesc->setText(Lang::text(70));
    QString model = VariantCatalogue::record(m_type).hardwareCode;
    // The other brands' converters are named by their model.
    if (VariantCatalogue::record(m_type).oem())
        model = VariantCatalogue::record(m_type).softwareCode;
    // The caption is text 71 followed directly by the model, with no separator added here.
    m_ipLabel->setText(Lang::text(71) + model);
    m_pingLabel->setText(Lang::text(72));
    setFixedCaption(m_pingButton, Lang::text(73));
    setFixedCaption(m_cancel, Lang::text(74));
    setFixedCaption(m_next, Lang::text(75));
    m_options->setText(Lang::text(76));
    m_firmware->setText(Lang::text(77));
    m_readFirmware->setText(Lang::text(78));
    m_project->setText(Lang::text(79));
    m_readProject->setText(Lang::text(80));
    setFixedCaption(m_update, Lang::text(81));
}

void TFBootTCP::showAddressPage(bool addressPage)
{
    // Six widgets belong to each page. The title band and Cancel are in neither list and never
    // change visibility.
    for (QWidget *w : std::initializer_list<QWidget *>{m_ipLabel, m_ip, m_pingLabel, m_pingButton, m_pingResult, m_next})
        w->setVisible(addressPage);
    for (QWidget *w : std::initializer_list<QWidget *>{m_options, m_firmware, m_readFirmware, m_project, m_readProject,
                                                       m_update})
        w->setVisible(!addressPage);
}

void TFBootTCP::showEvent(QShowEvent *event)
{
    // Every opening starts on the address page with the address used last.
    m_ping->cancel();
    showAddressPage(true);
    m_pingResult->clear();
    m_pingButton->setEnabled(true);
    // The previous opening's result is dropped, so Next needs a fresh successful test every time.
    m_eseguiPing = false;
    m_testedAddress.clear();
    QStringList octets;
    const QString last = m_workspace.settings().ipAddress;
    if (!last.isEmpty() && DeviceAddress::Valid_IP(last, &octets))
        m_ip->setText(octets.join(QLatin1Char('.')));
    // Focus goes to the first octet box so typing starts there.
    m_ip->box(0)->setFocus();
    QDialog::showEvent(event);
}

void TFBootTCP::hideEvent(QHideEvent *event)
{
    // A test still running when the window closes is abandoned.
    m_ping->cancel();
    // The button is enabled again here as well as on show, so a test abandoned mid-run cannot
    // leave it disabled.
    m_pingButton->setEnabled(true);
    QDialog::hideEvent(event);
}

QString TFBootTCP::joinedAddress() const
{
    // The edit's text joins its four boxes. onPing reads it at the moment of the click.
    return m_ip->text();
}

void TFBootTCP::onPing()
{
    // A click while a test runs is ignored; no second test is started.
    if (m_ping->isRunning())
        return;
    m_eseguiPing = false;
    // The address is recorded before the result arrives, so on success Next stores exactly the
    // address that was tested.
    m_testedAddress = joinedAddress();
    m_pingResult->clear();
    // The button stays disabled until onPingFinished, onAddressEdited, showEvent or hideEvent
    // enables it again.
    m_pingButton->setEnabled(false);
    m_ping->start(m_testedAddress);
}

void TFBootTCP::onPingFinished(int result)
{
    m_pingButton->setEnabled(true);
    const auto r = static_cast<PingTest::Result>(result);
    // Only Found counts. Every other result, errors included, leaves Next refusing.
    m_eseguiPing = r == PingTest::Result::Found;
    // When the system allows no ICMP echo at all, say so instead of blaming the address.
    const QString text = r == PingTest::Result::Error && m_ping->socketUnavailable() ? m_ping->errorString()
                                                                                     : PingTest::resultText(r);
    m_pingResult->setText(text);
    m_pingResult->setStyleSheet(m_eseguiPing ? QStringLiteral("color: green;") : QStringLiteral("color: red;"));
    // Clearing the address on failure means no earlier success survives a failed retest.
    if (!m_eseguiPing)
        m_testedAddress.clear();
}

void TFBootTCP::onAddressEdited()
{
    // The address stored and used is always the one that answered.
    m_ping->cancel();
    m_pingButton->setEnabled(true);
    // Any edit invalidates the result, even one that restores the tested text, so Next requires a
    // new test.
    m_eseguiPing = false;
    m_testedAddress.clear();
    m_pingResult->clear();
}

void TFBootTCP::onNext()
{
    // Without a successful test, message 85 is shown and the address page stays.
    if (!m_eseguiPing) {
        MessageBox::error(this, Lang::text(85));
        return;
    }
    showAddressPage(false);
    // The settings only ever receive an address that answered, and showEvent reloads it at the
    // next opening.
    m_workspace.settings().ipAddress = m_testedAddress;
    m_update->setFocus();
}

void TFBootTCP::onUpdate()
{
    UpdateRequest request;
    request.type = m_type;
    request.options.firmware = m_firmware->isChecked();
    request.options.readFirmware = m_readFirmware->isChecked();
    request.options.project = m_project->isChecked();
    request.options.readProject = m_readProject->isChecked();
    // The updater gets the tested address, not the edit's current text. Editing has already
    // cleared it, so the two cannot differ here.
    request.address = m_testedAddress;
    request.folders.program = m_workspace.programFolder();
    request.folders.project = m_workspace.projectFolder();
    // If the launch fails to start, its result message is shown, the Update button stays enabled
    // and no busy box opens.
    if (!m_launch->start(request)) {
        MessageBox::error(this, m_launch->result().message);
        return;
    }
    // The wait runs from the event loop behind a modal box; nothing waits in a nested loop.
    m_update->setEnabled(false);
    // The busy box is created on first use and reused on later updates.
    if (!m_progress) {
        m_progress = new QProgressDialog(this);
        m_progress->setObjectName(QStringLiteral("Update_Progress"));
        // With no cancel button and a range of 0 to 0, the box shows a busy indicator the user
        // cannot dismiss.
        m_progress->setCancelButton(nullptr);
        m_progress->setRange(0, 0);
        m_progress->setMinimumDuration(0);
        // Auto close and auto reset are off, so the box stays open until onUpdateFinished hides
        // it.
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setWindowModality(Qt::WindowModal);
    }
    m_progress->setWindowTitle(Lang::text(70));
    m_progress->setLabelText(QStringLiteral("Waiting for the updater to end..."));
    // open() returns at once, and the finished signal is handled later from the event loop.
    m_progress->open();
}

void TFBootTCP::onUpdateFinished()
{
    // The null check covers a finished signal that arrives before any busy box was created.
    if (m_progress)
        m_progress->hide();
    m_update->setEnabled(true);
    // Every outcome is told, success included: otherwise the user cannot tell a finished
    // update from one that never ran.
    const UpdaterLaunch::Result r = m_launch->result();
    // The result's success flag chooses between the fixed success text and the result's own
    // message.
    if (r.success())
        MessageBox::information(this, UpdaterLaunch::successText());
    else
        MessageBox::error(this, r.message);
}
