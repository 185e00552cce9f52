/*
 * Builds a modal dialog of fixed geometry that shows a converter type's software code and the
 * GSDML file name in three parts: a fixed first part for the type, an editable user part and a
 * fixed last part from the date. Set_Lang fills every caption and then calls placeParts, which
 * moves the user and last parts right and widens the window when the current font needs more room;
 * only after that are the button captions fitted. OK checks the user part and, only if it passes,
 * stores the composed name for Name_File_XML and accepts; Cancel rejects and leaves the stored
 * name unchanged.
 */
#include "gui/descriptors/TFProfinetFileName.h"

#include <algorithm>

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/descriptors/GsdmlFileName.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"
#include "core/shell/Workspace.h"
#include "gui/shell/Caption.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"

namespace {

// Creates a plain-text label at a fixed place; the labels created here with x or width 0 get their
// real geometry in placeParts.
QLabel *makeLabel(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(x, y, w, h);
    return label;
}

} // namespace

TFProfinetFileName::TFProfinetFileName(Workspace &workspace, int type, QWidget *parent, const QDate &startDate)
    : QDialog(parent)
    , m_type(type)
    , m_date(startDate)
{
    Q_UNUSED(workspace);
    setObjectName(QStringLiteral("TFProfinetFileName"));
    setModal(true);

    m_swCode = makeLabel(this, "L_SW_Code", 8, 8, 200, 28);
    QFont big = m_swCode->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_swCode->setFont(big);
    // An invalid type shows no software code instead of reading a catalogue record.
    m_swCode->setText(VariantCatalogue::isValidType(type) ? VariantCatalogue::record(type).softwareCode : QString());
    m_swDesc = makeLabel(this, "L_SW_Desc", 220, 14, 310, 20);
    m_selectName = makeLabel(this, "L_Select_Name", 8, 56, 400, 20);
    m_fixPart1Caption = makeLabel(this, "L_FixPart_1", 8, 86, 160, 18);
    m_usedPartCaption = makeLabel(this, "L_UsedPart", 0, 86, 160, 18);
    m_fixPart2Caption = makeLabel(this, "L_FixPart_2", 0, 86, 90, 18);
    m_fix1 = makeLabel(this, "L_XML_Fix1", 8, 108, 0, 22);
    m_fix1->setText(GsdmlFileName::fixedFirstPart(type));
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("E_XML_User"));
    m_fix2 = makeLabel(this, "L_XML_Fix2", 0, 108, 0, 22);
    // m_date is kept so that onOk composes the name with the same date this label shows.
    m_fix2->setText(GsdmlFileName::fixedLastPart(m_date));

    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("Btn_OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("Btn_Cancel"));

    connect(m_ok, &QPushButton::clicked, this, &TFProfinetFileName::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
    // Set_Lang is public and re-runs placeParts, so calling it again with other texts also lays
    // the window out again.
    LanguageRegistry::add(this);
}

void TFProfinetFileName::placeParts()
{
    // The drawn layout: the user part at 179 and the last part at 447 in a 540-pixel window
    // (189, 457 and 550 for the longer first parts of types 25, 26 and 29). Where the font
    // needs more room for a fixed part or a caption, the parts move right and the window
    // grows, so that both fixed parts always show whole.
    const bool wide = VariantCatalogue::record(m_type).wideFileNameWindow;
    const int gap = 10;
    // The shift is how far the wider of the first part and its caption, plus 8 pixels of margin
    // and the gap, reaches past the drawn user position. Example: a 190-pixel first part at base
    // 179 gives 8 + 190 + 10 - 179 = 29, so the user part starts at 208 and the last part at 476.
    const int shift = std::max({0, 8 + m_fix1->sizeHint().width() + gap - (wide ? 189 : 179),
                                8 + m_fixPart1Caption->sizeHint().width() + gap - (wide ? 189 : 179)});
    const int userX = (wide ? 189 : 179) + shift;
    const int lastX = (wide ? 457 : 447) + shift;
    const int lastWidth = std::max(m_fix2->sizeHint().width(), m_fixPart2Caption->sizeHint().width());
    // The window keeps its drawn right margin after the shift, and grows further when the last
    // part or its caption is wider than the drawn space. Continuing the example with a 120-pixel
    // last part: max(540 + 29, 476 + 120 + 8) = 604.
    const int width = std::max((wide ? 550 : 540) + shift, lastX + lastWidth + 8);
    setFixedSize(width, 205);
    // The first part and its caption end one gap before the user part, so text that is too long is
    // cut there instead of overlapping it.
    m_fix1->resize(userX - gap - 8, m_fix1->height());
    m_fixPart1Caption->resize(userX - gap - 8, m_fixPart1Caption->height());
    m_usedPartCaption->setGeometry(userX, 86, lastX - userX - 8, 18);
    // The user field ends 8 pixels before the last part starts.
    m_user->setGeometry(userX, 106, lastX - userX - 8, 24);
    m_fixPart2Caption->setGeometry(lastX, 86, width - lastX - 4, 18);
    m_fix2->setGeometry(lastX, 108, width - lastX - 4, 22);
    m_swDesc->resize(width - m_swDesc->x() - 8, m_swDesc->height());
    // The buttons are placed from the right edge, so they follow the computed width.
    m_ok->setGeometry(width - 200, 160, 90, 30);
    m_cancel->setGeometry(width - 100, 160, 90, 30);
}

void TFProfinetFileName::Set_Lang()
{
    setWindowTitle(Lang::text(188));
    m_swDesc->setText(Lang::text(189));
    m_selectName->setText(Lang::text(190));
    m_fixPart1Caption->setText(Lang::text(191));
    m_usedPartCaption->setText(Lang::text(192));
    m_fixPart2Caption->setText(Lang::text(193));
    placeParts();
    // After placing: the buttons' width decides where their captions are cut.
    setFixedCaption(m_ok, Lang::text(194));
    setFixedCaption(m_cancel, Lang::text(195));
}

void TFProfinetFileName::onOk()
{
    const QString user = m_user->text();
    // A non-empty result is the refusal message; the dialog stays open with the text as typed so
    // that it can be corrected.
    const QString refused = GsdmlFileName::checkUserPart(user);
    if (!refused.isEmpty()) {
        MessageBox::error(this, refused);
        return;
    }
    m_nameFileXml = GsdmlFileName::compose(m_type, user, m_date);
    accept();
}
