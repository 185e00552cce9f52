/*
 * A modal dialog that chooses the address a copied node takes when it joins a network, either its
 * primary or its secondary address. preset sets the radio choice and both boxes from the copied
 * node, and it keeps the list of the network's nodes. OK checks the text of the selected box with
 * MBusNetworkChecks, then checks that no other node in that list uses the same address of that
 * kind. Only when both checks pass does it store the two addresses and accept. Callers read
 * secondary(), primary() and secondaryAddress() after accept; before that, both addresses hold 1.
 */
#include "gui/mbus/TFNewIDNode.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/mbus/MBusNetworkChecks.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "gui/shell/Caption.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"

namespace L = LangIndex::NewIdNode;

TFNewIDNode::TFNewIDNode(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFNewIDNode"));
    setModal(true);
    resize(265, 195);
    auto *layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("L_Select"));
    layout->addWidget(m_text);
    auto *grid = new QGridLayout;
    // Both radio buttons have the same parent, so Qt keeps them auto-exclusive: checking one
    // clears the other.
    m_rbPrimary = new QRadioButton(this);
    m_rbPrimary->setObjectName(QStringLiteral("RB_ID_Primary"));
    m_ePrimary = new QLineEdit(this);
    m_ePrimary->setObjectName(QStringLiteral("E_ID_Primary"));
    m_rbSecondary = new QRadioButton(this);
    m_rbSecondary->setObjectName(QStringLiteral("RB_ID_Secondary"));
    m_eSecondary = new QLineEdit(this);
    m_eSecondary->setObjectName(QStringLiteral("E_ID_Secondary"));
    grid->addWidget(m_rbPrimary, 0, 0);
    grid->addWidget(m_ePrimary, 0, 1);
    grid->addWidget(m_rbSecondary, 1, 0);
    grid->addWidget(m_eSecondary, 1, 1);
    layout->addLayout(grid);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("Btn_OK"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    // Primary is the default choice until preset copies the kind of the copied node.
    m_rbPrimary->setChecked(true);
    connect(m_ok, &QPushButton::clicked, this, &TFNewIDNode::Btn_OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Set_Lang sets the text of every widget built above, so it must run after all of them exist.
    Set_Lang();
    LanguageRegistry::add(this);
}

void TFNewIDNode::Set_Lang()
{
    setWindowTitle(Lang::text(L::Caption));
    m_text->setText(Lang::text(L::SelectLabel));
    m_rbPrimary->setText(plainCaption(Lang::text(L::PrimaryId)));
    m_rbSecondary->setText(plainCaption(Lang::text(L::SecondaryId)));
    m_ok->setText(plainCaption(Lang::text(L::Ok)));
    m_cancel->setText(plainCaption(Lang::text(L::Cancel)));
}

void TFNewIDNode::preset(const TNodo &copied, const QList<TNodo> &nodes)
{
    m_nodes = nodes;
    // A Node_ID_Type of 0 means primary addressing. Any other value selects the secondary button.
    m_rbSecondary->setChecked(copied.Node_ID_Type != 0);
    m_rbPrimary->setChecked(copied.Node_ID_Type == 0);
    m_ePrimary->setText(QString::number(copied.Node_ID_Primary));
    m_eSecondary->setText(QString::number(copied.Node_ID_Secondary));
}

bool TFNewIDNode::secondary() const
{
    return m_rbSecondary->isChecked();
}

void TFNewIDNode::Btn_OKClick()
{
    const bool sec = secondary();
    qint32 address = 0;
    // The checker returns an empty string when the selected box holds a valid address of that
    // kind, and it writes the parsed value into address. Any message keeps the dialog open and
    // shows the error for that kind.
    if (!MBusNetworkChecks::checkAddress(sec, sec ? m_eSecondary->text() : m_ePrimary->text(), &address).isEmpty()) {
        MessageBox::error(this, Lang::text(sec ? L::MsgSecondaryId : L::MsgPrimaryId));
        return;
    }
    // Uniqueness is checked only for the chosen kind, and only against the nodes passed to preset.
    if (!MBusNetworkChecks::checkUnique(m_nodes, address, sec, true, -1).isEmpty()) {
        MessageBox::error(this, Lang::text(L::MsgIdUsed));
        return;
    }
    // The chosen kind takes the checked address. The other is read from its box without checks,
    // with 1 passed as the fallback, so both fields are set before accept.
    m_primary = sec ? IntegerRule::toInt32(m_ePrimary->text(), 1) : address;
    m_secondary = sec ? address : IntegerRule::toInt32(m_eSecondary->text(), 1);
    accept();
}
