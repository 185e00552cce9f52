/*
 * A modal window that talks to one device over UDP to read and write the enable state of each
 * poll, read per-poll error counts, read and set transparent mode, and send two single-slave and
 * single-poll enable commands. The button handlers build datagrams with the AdvancedFunctions
 * helpers and pass them to send, which records the expected answer kind and the datagram sent.
 * Answers arrive through readyRead, are filtered by sender, parsed against that record and written
 * into the grids or labels by apply. A programmatic show reloads the grids from the project and
 * rebinds the socket, and a programmatic hide closes it. A single-shot timer reports a read
 * request that got no answer.
 */
#include "gui/update/TFAdvanceFunctions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUdpSocket>
#include <QVBoxLayout>

#include "core/editors/ModbusMasterFiles.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"
#include "core/shell/Workspace.h"
#include "core/update/DeviceAddress.h"
#include "gui/shell/Buttons.h"
#include "gui/shell/Ipv4AddressEdit.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"
#include "gui/shell/Tabs.h"

namespace {

using namespace AdvancedFunctions;

// Column indices of the status grid; StatusN is the row-number column that grid fills.
enum StatusColumn { StatusN, StatusRead, StatusWrite, StatusDescription };
enum ErrorColumn { ErrorN, ErrorCount, ErrorDescription };

// The "Write Status" cells: a choice of "Enable" or "Disable".
class ChoiceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The two entries are texts 823 and 824 in that order; the rest of the window treats 824 as
    // "disabled" and 823 as "enabled".
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        box->addItems({Lang::text(823), Lang::text(824)});
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // findText gives -1 when the cell holds neither choice, for example a blank cell; qMax
        // then selects the first entry.
        box->setCurrentIndex(qMax(0, box->findText(index.data().toString())));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Stores the shown text rather than the index, because Btn_Write_StatusClick and
        // Btn_CopyClick compare cell texts with Lang::text(824) and Lang::text(823).
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }
};

// Builds a grid of Polls rows. Column 0 numbers the rows 1..Polls and every cell starts read-only,
// so callers must unlock any editable column afterwards.
QTableWidget *grid(QWidget *parent, const char *name, int columns)
{
    auto *t = new QTableWidget(Polls, columns, parent);
    t->setObjectName(QString::fromLatin1(name));
    t->verticalHeader()->hide();
    // Row height follows the font, plus 6 pixels, so rows stay tight whatever font is in use.
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setWordWrap(false);
    // Narrow number and status columns leave the room to the descriptions.
    t->setColumnWidth(0, 48);
    // Only the middle columns get 96 pixels; the last stretches. With 4 columns that is columns 1
    // and 2, and with 3 columns only column 1.
    for (int c = 1; c + 1 < columns; ++c)
        t->setColumnWidth(c, 96);
    for (int r = 0; r < Polls; ++r) {
        for (int c = 0; c < columns; ++c) {
            auto *item = new QTableWidgetItem(c == 0 ? QString::number(r + 1) : QString());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            t->setItem(r, c, item);
        }
    }
    return t;
}

// Two empty entries whose captions Set_Lang fills. The write handlers use only the index (0 or 1),
// so the order of the entries carries their meaning.
QComboBox *choice(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems({QString(), QString()});
    return c;
}

} // namespace

// The socket and timer are children of the dialog. The socket stays unbound until the window is
// shown.
TFAdvanceFunctions::TFAdvanceFunctions(Workspace &workspace, int converterType, QWidget *parent)
    : QDialog(parent)
    , m_workspace(workspace)
    , m_type(converterType)
    , m_socket(new QUdpSocket(this))
    , m_timeout(new QTimer(this))
{
    setObjectName(QStringLiteral("TFAdvanceFunctions"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_swCode = new QLabel(this);
    m_swCode->setObjectName(QStringLiteral("L_SW_Code"));
    QFont big = m_swCode->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_swCode->setFont(big);
    // An unknown converter type leaves the code label empty rather than reading a record.
    m_swCode->setText(VariantCatalogue::isValidType(m_type) ? VariantCatalogue::record(m_type).softwareCode : QString());
    m_swDesc = new QLabel(this);
    m_swDesc->setObjectName(QStringLiteral("L_SW_Desc"));
    m_ip = new Ipv4AddressEdit(this);
    m_ip->setObjectName(QStringLiteral("E_IP_Address"));
    top->addWidget(m_swCode);
    top->addSpacing(16);
    top->addWidget(m_swDesc, 1);
    top->addWidget(m_ip);
    layout->addLayout(top);

    m_tabs = Tabs::make(this, "PC_Functions");
    layout->addWidget(m_tabs, 1);

    auto *statusPage = new QWidget;
    statusPage->setObjectName(QStringLiteral("TS_Polls"));
    auto *statusLayout = new QVBoxLayout(statusPage);
    auto *statusButtons = new QHBoxLayout;
    m_readStatus = Buttons::make(statusPage, "Btn_Read_Status");
    m_writeStatus = Buttons::make(statusPage, "Btn_Write_Status");
    m_copy = Buttons::make(statusPage, "Btn_Copy");
    for (QPushButton *b : {m_readStatus, m_writeStatus, m_copy})
        statusButtons->addWidget(b);
    statusButtons->addStretch();
    statusLayout->addLayout(statusButtons);
    m_status = grid(statusPage, "ACG", 4);
    m_status->setItemDelegateForColumn(StatusWrite, new ChoiceDelegate(m_status));
    // Only the Write Status column becomes editable; its ChoiceDelegate limits input to the two
    // choices.
    for (int r = 0; r < Polls; ++r)
        m_status->item(r, StatusWrite)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    statusLayout->addWidget(m_status);
    // Tab captions are left empty here; Set_Lang fills them by index, so the four addTab calls
    // must keep this order.
    m_tabs->addTab(statusPage, QString());

    auto *errorPage = new QWidget;
    errorPage->setObjectName(QStringLiteral("TS_Errors"));
    auto *errorLayout = new QVBoxLayout(errorPage);
    m_readErrors = Buttons::make(errorPage, "Btn_Read_Errors");
    errorLayout->addWidget(m_readErrors, 0, Qt::AlignLeft);
    m_errors = grid(errorPage, "ACG2", 3);
    errorLayout->addWidget(m_errors);
    m_tabs->addTab(errorPage, QString());

    auto *transparentPage = new QWidget;
    transparentPage->setObjectName(QStringLiteral("TS_Transparent"));
    auto *tl = new QGridLayout(transparentPage);
    m_readTransparentCaption = new QLabel(transparentPage);
    m_readTransparent = Buttons::make(transparentPage, "Btn_Read_Status_Transparent_Mode");
    m_transparentLabel = new QLabel(QStringLiteral("--"), transparentPage);
    m_transparentLabel->setObjectName(QStringLiteral("L_Status_TransparenMode"));
    m_writeTransparentCaption = new QLabel(transparentPage);
    m_transparentChoice = choice(transparentPage, "CB_WS_TransparentMode");
    m_writeTransparent = Buttons::make(transparentPage, "Btn_Write_Status_Transparent_Mode");
    tl->addWidget(m_readTransparentCaption, 0, 0, 1, 3);
    tl->addWidget(m_readTransparent, 1, 0);
    tl->addWidget(m_transparentLabel, 1, 1);
    tl->addWidget(m_writeTransparentCaption, 2, 0, 1, 3);
    tl->addWidget(m_transparentChoice, 3, 0);
    tl->addWidget(m_writeTransparent, 3, 1);
    tl->setRowStretch(4, 1);
    tl->setColumnStretch(2, 1);
    m_tabs->addTab(transparentPage, QString());

    auto *otherPage = new QWidget;
    otherPage->setObjectName(QStringLiteral("TS_Other"));
    auto *ol = new QGridLayout(otherPage);
    m_b5Caption = new QLabel(otherPage);
    m_b5Slave = new QLineEdit(QStringLiteral("1"), otherPage);
    m_b5Slave->setObjectName(QStringLiteral("E_B5_IDSlave"));
    m_b5Choice = choice(otherPage, "CB_B5_EnableDisable");
    m_b5 = Buttons::make(otherPage, "Btn_B5_Write");
    m_b6Caption = new QLabel(otherPage);
    m_b6Poll = new QLineEdit(QStringLiteral("1"), otherPage);
    m_b6Poll->setObjectName(QStringLiteral("E_B6_NumPoll"));
    m_b6Choice = choice(otherPage, "CB_B6_EnableDisable");
    m_b6 = Buttons::make(otherPage, "Btn_B6_Write");
    ol->addWidget(m_b5Caption, 0, 0, 1, 4);
    ol->addWidget(m_b5Slave, 1, 0);
    ol->addWidget(m_b5Choice, 1, 1);
    ol->addWidget(m_b5, 1, 2);
    ol->addWidget(m_b6Caption, 2, 0, 1, 4);
    ol->addWidget(m_b6Poll, 3, 0);
    ol->addWidget(m_b6Choice, 3, 1);
    ol->addWidget(m_b6, 3, 2);
    ol->setRowStretch(4, 1);
    ol->setColumnStretch(3, 1);
    m_tabs->addTab(otherPage, QString());

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    m_exit = Buttons::make(this, "Btn_Exit");
    bottom->addWidget(m_exit);
    layout->addLayout(bottom);

    connect(m_readStatus, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Read_StatusClick);
    connect(m_writeStatus, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Write_StatusClick);
    connect(m_copy, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_CopyClick);
    connect(m_readErrors, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Read_ErrorsClick);
    connect(m_readTransparent, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Read_Status_Transparent_ModeClick);
    connect(m_writeTransparent, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Write_Status_Transparent_ModeClick);
    connect(m_b5, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_B5_WriteClick);
    connect(m_b6, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_B6_WriteClick);
    // Exit only accepts; the non-spontaneous hide that follows stops the timer and closes the
    // socket.
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_socket, &QUdpSocket::readyRead, this, &TFAdvanceFunctions::readAnswers);
    m_timeout->setSingleShot(true);
    m_timeout->setInterval(AnswerTimeoutMs);
    // Started by send only for read-type requests and stopped by apply on any recognised answer,
    // so this message means nothing usable came back within AnswerTimeoutMs.
    connect(m_timeout, &QTimer::timeout, this, [this] { MessageBox::error(this, noAnswerText()); });

    resize(635, 465);
    // Captions are applied once now, and registering makes later language changes re-apply them
    // through Set_Lang.
    Set_Lang();
    LanguageRegistry::add(this);
}

void TFAdvanceFunctions::Set_Lang()
{
    setWindowTitle(Lang::text(814));
    m_swDesc->setText(Lang::text(814));
    // Indices 0..3 follow the tab order: status, errors, transparent, other.
    const int tabs[] = {815, 825, 830, 837};
    for (int i = 0; i < 4; ++i)
        m_tabs->setTabText(i, Lang::text(tabs[i]));
    m_readStatus->setText(Lang::text(816));
    m_writeStatus->setText(Lang::text(817));
    m_copy->setText(Lang::text(818));
    m_status->setHorizontalHeaderLabels({Lang::text(819), Lang::text(820), Lang::text(821), Lang::text(822)});
    m_readErrors->setText(Lang::text(826));
    m_errors->setHorizontalHeaderLabels({Lang::text(827), Lang::text(828), Lang::text(829)});
    m_readTransparentCaption->setText(Lang::text(831));
    m_readTransparent->setText(Lang::text(832));
    m_writeTransparentCaption->setText(Lang::text(833));
    m_transparentChoice->setItemText(0, Lang::text(834));
    m_transparentChoice->setItemText(1, Lang::text(835));
    m_writeTransparent->setText(Lang::text(836));
    m_b5Caption->setText(Lang::text(838));
    m_b5Choice->setItemText(0, Lang::text(839));
    m_b5Choice->setItemText(1, Lang::text(840));
    m_b5->setText(Lang::text(841));
    m_b6Caption->setText(Lang::text(842));
    m_b6Choice->setItemText(0, Lang::text(843));
    m_b6Choice->setItemText(1, Lang::text(844));
    m_b6->setText(Lang::text(845));
    m_exit->setText(Lang::text(846));
}

bool TFAdvanceFunctions::bound() const
{
    // True only while the socket holds its local port, that is, between a successful bind in
    // FormShow and a close.
    return m_socket->state() == QAbstractSocket::BoundState;
}

void TFAdvanceFunctions::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, such as a restore after minimising;
    // only a programmatic show reloads, so restoring keeps the values already read.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFAdvanceFunctions::hideEvent(QHideEvent *event)
{
    // Likewise, minimising keeps the socket open; only a real hide releases the port.
    if (!event->spontaneous()) {
        m_timeout->stop();
        m_socket->close();
    }
    QDialog::hideEvent(event);
}

void TFAdvanceFunctions::FormShow()
{
    // Clears the expected answer kind and the timer first, so nothing from a previous opening is
    // still awaited.
    m_pending = Pending::None;
    m_timeout->stop();
    m_transparentLabel->setText(QStringLiteral("--"));
    m_ip->setText(defaultAddress(m_workspace.projectFile(QStringLiteral("ParGen.xml"))));
    const QStringList descriptions =
        AdvancedFunctions::descriptions(m_workspace.projectFile(ModbusMasterFiles::fileName()));
    for (int r = 0; r < Polls; ++r) {
        m_status->item(r, StatusRead)->setText(QString());
        // Each opening resets every Write cell to the first choice, text 823.
        m_status->item(r, StatusWrite)->setText(Lang::text(823));
        m_status->item(r, StatusDescription)->setText(descriptions.value(r));
        m_status->item(r, StatusDescription)->setToolTip(descriptions.value(r));
        m_errors->item(r, ErrorCount)->setText(QString());
        m_errors->item(r, ErrorDescription)->setText(descriptions.value(r));
    }
    // Closing before binding lets each opening bind afresh. On failure all sending buttons are
    // disabled, while Copy and Exit stay usable.
    m_socket->close();
    const bool ok = m_socket->bind(m_bind, Port);
    setSendEnabled(ok);
    if (!ok)
        MessageBox::error(this, bindFailedText(m_socket->errorString()));
}

void TFAdvanceFunctions::setSendEnabled(bool enabled)
{
    // Copy is left out because it only moves texts between columns and sends nothing.
    for (QPushButton *b : {m_readStatus, m_writeStatus, m_readErrors, m_readTransparent, m_writeTransparent, m_b5, m_b6})
        b->setEnabled(enabled);
}

void TFAdvanceFunctions::send(const QByteArray &datagram)
{
    // The typed address is checked on each send; an invalid one shows an error, sends nothing and
    // leaves the pending kind unchanged.
    const auto address = DeviceAddress::toIPv4(m_ip->text());
    if (!address) {
        MessageBox::error(this, invalidAddressText(m_ip->text()));
        return;
    }
    // A datagram that expects no answer keeps the previous pending kind, so a write sent between a
    // read and its answer does not stop that answer from being parsed.
    const Pending pending = pendingOf(datagram);
    if (pending != Pending::None)
        m_pending = pending;
    m_sent = datagram;
    // A short or failed write disables the sending buttons until the next opening binds again.
    if (m_socket->writeDatagram(datagram, QHostAddress(*address), Port) != datagram.size()) {
        setSendEnabled(false);
        MessageBox::error(this, m_socket->errorString());
        return;
    }
    // The timer runs only for requests whose answer is awaited; the other commands get no timeout
    // message.
    if (pending == Pending::Status || pending == Pending::Errors || pending == Pending::Transparent)
        m_timeout->start();
}

void TFAdvanceFunctions::readAnswers()
{
    // Parsed once per batch; when the address field is invalid, every datagram in the batch is
    // dropped.
    const auto device = DeviceAddress::toIPv4(m_ip->text());
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_socket->receiveDatagram();
        // Only the device typed, from its command port, is listened to.
        if (!device || d.senderPort() != Port || d.senderAddress().toIPv4Address() != *device)
            continue;
        // Each accepted datagram is parsed against the current pending kind and the last datagram
        // sent, which lets parse reject answers that do not match.
        apply(parse(m_pending, d.data(), m_sent));
    }
}

void TFAdvanceFunctions::apply(const Answer &a)
{
    switch (a.kind) {
    case Answer::Ignored:
        return;
    case Answer::Status:
        // Only as many rows as the answer carries are filled; rows beyond that keep their previous
        // text.
        for (int r = 0; r < a.disabled.size(); ++r)
            m_status->item(r, StatusRead)->setText(Lang::text(a.disabled.at(r) ? 824 : 823));
        break;
    case Answer::Errors:
        for (int r = 0; r < a.errors.size(); ++r)
            m_errors->item(r, ErrorCount)->setText(QString::number(a.errors.at(r)));
        break;
    case Answer::Transparent:
        m_transparentLabel->setText(transparentText(a.transparent));
        break;
    }
    // Any recognised answer ends the wait, whichever read is pending.
    m_timeout->stop();
}

void TFAdvanceFunctions::Btn_Read_StatusClick()
{
    send(readStatus());
}

void TFAdvanceFunctions::Btn_Write_StatusClick()
{
    QList<bool> disabled;
    // A row counts as disabled only when its text equals text 824; any other text, blank included,
    // counts as enabled.
    for (int r = 0; r < Polls; ++r)
        disabled << (m_status->item(r, StatusWrite)->text() == Lang::text(824));
    send(writeStatus(disabled));
}

void TFAdvanceFunctions::Btn_CopyClick()
{
    for (int r = 0; r < Polls; ++r) {
        const QString read = m_status->item(r, StatusRead)->text();
        // Rows without a read result (blank or another text) keep their Write value.
        if (read == Lang::text(823) || read == Lang::text(824))
            m_status->item(r, StatusWrite)->setText(read);
    }
}

void TFAdvanceFunctions::Btn_Read_ErrorsClick()
{
    send(readErrors());
}

void TFAdvanceFunctions::Btn_Read_Status_Transparent_ModeClick()
{
    // The label is cleared first, so a stale state is not shown while the answer is awaited.
    m_transparentLabel->setText(QStringLiteral("--"));
    send(readTransparent());
}

void TFAdvanceFunctions::Btn_Write_Status_Transparent_ModeClick()
{
    // Sends true when the first entry is chosen and false for the second.
    send(writeTransparent(m_transparentChoice->currentIndex() == 0));
}

void TFAdvanceFunctions::Btn_B5_WriteClick()
{
    // Unparsable text becomes -1, and slaveCommand returns no datagram for a value it rejects; the
    // error is then shown and nothing is sent. Choice index 1 passes true.
    const auto datagram = slaveCommand(IntegerRule::toInt32(m_b5Slave->text(), -1), m_b5Choice->currentIndex() == 1);
    if (!datagram) {
        MessageBox::error(this, Lang::text(853));
        return;
    }
    send(*datagram);
}

void TFAdvanceFunctions::Btn_B6_WriteClick()
{
    // Same pattern as the slave command: unparsable poll text becomes -1, a rejected value shows
    // error 854, and choice index 1 passes true.
    const auto datagram = pollCommand(IntegerRule::toInt32(m_b6Poll->text(), -1), m_b6Choice->currentIndex() == 1);
    if (!datagram) {
        MessageBox::error(this, Lang::text(854));
        return;
    }
    send(*datagram);
}
