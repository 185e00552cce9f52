/*
 * Builds the About dialog for one converter type from its catalogue record: a logo chosen by
 * brand, the product's name and codes, a web link and OK. Every part is created. Only the parts
 * matching the record are shown, and the texts come from the record or are fixed strings.
 */
#include "gui/shell/TFAbout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/shell/ReleaseCheck.h"
#include "core/shell/VariantCatalogue.h"
#include "gui/shell/Browser.h"
#include "gui/shell/ClickLabel.h"
#include "gui/shell/ShellPictures.h"

TFAbout::TFAbout(int converterType, QWidget *parent)
    : QDialog(parent)
    , m_type(converterType)
{
    setObjectName(QStringLiteral("TFAbout"));
    setWindowTitle(QStringLiteral("About..."));
    setModal(true);
    const VariantRecord &record = VariantCatalogue::record(m_type);
    const bool oem = record.oem();

    // Shared by the maker's logo and the web link; both open the product page for this type.
    auto openProductPage = [this] { Browser::open(ReleaseCheck::productPageUrl(m_type)); };
    auto *logo = new ClickLabel(this);
    logo->setObjectName(QStringLiteral("Image2"));
    logo->setPixmap(ShellPictures::makerLogo());
    // The maker's logo and the web link appear only for non-OEM types. Each OEM logo appears only
    // for its own brand, so a record matching neither shows no logo.
    logo->setVisible(!oem);
    connect(logo, &ClickLabel::clicked, this, openProductPage);
    auto *ov = new QLabel(this);
    ov->setObjectName(QStringLiteral("I_OV"));
    ov->setPixmap(ShellPictures::oemLogo(QStringLiteral("Orvenal"), QColor(0x2e, 0x7d, 0x32)));
    ov->setVisible(record.brandId == Brand::Orvenal);
    auto *tvx = new QLabel(this);
    tvx->setObjectName(QStringLiteral("I_TVX"));
    tvx->setPixmap(ShellPictures::oemLogo(QStringLiteral("Telvaro Automation"), QColor(0x6a, 0x1b, 0x9a)));
    tvx->setVisible(record.brandId == Brand::Telvaro);

    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        // Record texts are shown literally, never taken as markup.
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    QLabel *title = label("Label1", QStringLiteral("Software Cormander "));
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);
    QLabel *desc = label("Label2", record.description);
    QFont bold = desc->font();
    bold.setBold(true);
    desc->setFont(bold);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->addWidget(label("Label6", QStringLiteral("Software Code : ")), 0, 0);
    grid->addWidget(label("Label9", record.softwareCode), 0, 1);
    grid->addWidget(label("Label3", QStringLiteral("Version :")), 1, 0);
    grid->addWidget(label("Label10", record.firmwareVersion), 1, 1);
    grid->addWidget(label("Label8", QStringLiteral("Document Code :")), 2, 0);
    grid->addWidget(label("Label12", record.documentCode), 2, 1);
    // The value column takes any spare width.
    grid->setColumnStretch(1, 1);

    auto *web = new ClickLabel(this, true);
    web->setObjectName(QStringLiteral("Label4"));
    web->setText(ReleaseCheck::webAddressText());
    web->setVisible(!oem);
    connect(web, &ClickLabel::clicked, this, openProductPage);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Btn_OK"));
    // Enter presses OK.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addWidget(ov, 0, Qt::AlignHCenter);
    layout->addWidget(tvx, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(title);
    layout->addWidget(desc);
    layout->addSpacing(6);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addWidget(web);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}
