/*
 * A modal options dialog with up to four tabs. One chooses the language from paged flag tiles, one
 * holds the internet and update switches with a manual release check, one has a button for the
 * advanced functions, and one has two table-behaviour switches. The variant record of the
 * converter type decides which of the last three tabs are visible. Each show reloads the widgets
 * from the workspace settings and from the language folder. Edits stay in the widgets and in
 * m_languageInUse until OK writes them into the settings. A language picked on a tile is applied
 * at once through the installed switcher, and Cancel switches back to the language in use when the
 * dialog opened.
 */
#include "gui/shell/TFSoftOptions.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/shell/LanguageTable.h"
#include "core/shell/ReleaseCheck.h"
#include "core/shell/VariantCatalogue.h"
#include "core/shell/Workspace.h"
#include "gui/shell/Browser.h"
#include "gui/shell/Caption.h"
#include "gui/shell/ClickLabel.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"
#include "gui/shell/Tabs.h"

namespace {
// These values are the tab indices in the order the pages are added below, so the addTab calls and
// this enum must keep the same order.
enum PageIndex { LanguagePage, ConnectionPage, AdvancedPage, SoftwarePage };
// Flag pictures are scaled into this size with the aspect ratio kept, so a 96x48 bitmap is shown
// at 48x24.
const QSize kFlagSize(48, 32);
} // namespace

// The workspace is held by reference and is read on every show and written on OK, so it must
// outlive the dialog.
TFSoftOptions::TFSoftOptions(int converterType, Workspace &workspace, QWidget *parent)
    : QDialog(parent)
    , m_type(converterType)
    , m_workspace(workspace)
{
    setObjectName(QStringLiteral("TFSoftOptions"));
    setModal(true);
    m_pages = Tabs::make(this, "PageControl1");

    // Language page.
    auto *language = new QWidget;
    language->setObjectName(QStringLiteral("TS_Language"));
    m_selLang = new QLabel(language);
    m_selLang->setObjectName(QStringLiteral("L_Sel_Lang"));
    m_selLang->setTextFormat(Qt::PlainText);
    QFont bold = m_selLang->font();
    bold.setBold(true);
    m_selLang->setFont(bold);
    auto *tiles = new QGridLayout;
    tiles->setHorizontalSpacing(24);
    tiles->setVerticalSpacing(10);
    // The tiles are created once. showPage only changes their texts, pictures and visibility. Both
    // the flag and the name of a tile call chooseTile with the 1-based tile number.
    for (int i = 0; i < TilesPerPage; ++i) {
        auto *flag = new ClickLabel(language);
        flag->setObjectName(QStringLiteral("I_L%1").arg(i + 1));
        flag->setFixedSize(kFlagSize);
        flag->setAlignment(Qt::AlignCenter);
        auto *name = new ClickLabel(language);
        name->setObjectName(QStringLiteral("L_L%1").arg(i + 1));
        name->setMinimumWidth(140);
        connect(flag, &ClickLabel::clicked, this, [this, i] { chooseTile(i + 1); });
        connect(name, &ClickLabel::clicked, this, [this, i] { chooseTile(i + 1); });
        m_flags.append(flag);
        m_names.append(name);
        // Tiles 1 to 3 in the left column, 4 to 6 in the right one.
        const int row = i % 3;
        // For example, i = 4 gives row 1 and column 2, so the flag sits in grid column 2 and its
        // name in column 3.
        const int column = (i / 3) * 2;
        tiles->addWidget(flag, row, column);
        tiles->addWidget(name, row, column + 1);
    }
    // Only the name columns stretch, so extra width goes to the names while the flags keep their
    // fixed size.
    tiles->setColumnStretch(1, 1);
    tiles->setColumnStretch(3, 1);
    m_prev = new QPushButton(language);
    m_prev->setObjectName(QStringLiteral("Btn_Prev"));
    m_next = new QPushButton(language);
    m_next->setObjectName(QStringLiteral("Btn_Next"));
    m_pageLabel = new QLabel(language);
    m_pageLabel->setObjectName(QStringLiteral("L_Page_Lang"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    connect(m_prev, &QPushButton::clicked, this, [this] {
        if (m_page - 1 >= 1)
            showPage(m_page - 1);
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        // Clicks past the last page reported by pageCount do nothing.
        if (m_page + 1 <= pageCount())
            showPage(m_page + 1);
    });
    auto *paging = new QHBoxLayout;
    paging->addWidget(m_prev);
    paging->addStretch();
    paging->addWidget(m_pageLabel);
    paging->addStretch();
    paging->addWidget(m_next);
    auto *languageLayout = new QVBoxLayout(language);
    languageLayout->addWidget(m_selLang);
    languageLayout->addSpacing(8);
    languageLayout->addLayout(tiles);
    languageLayout->addStretch();
    languageLayout->addLayout(paging);

    // Connection options page.
    auto *connection = new QWidget;
    connection->setObjectName(QStringLiteral("TS_Connection"));
    m_enCon = new QCheckBox(connection);
    m_enCon->setObjectName(QStringLiteral("CB_En_Con"));
    m_update = new QCheckBox(connection);
    m_update->setObjectName(QStringLiteral("CB_Update"));
    m_checkUpdate = new QPushButton(connection);
    m_checkUpdate->setObjectName(QStringLiteral("Btn_Check_Update"));
    m_checkLink = new ClickLabel(connection, true);
    m_checkLink->setObjectName(QStringLiteral("LL_Check_Update"));
    connect(m_enCon, &QCheckBox::toggled, this, &TFSoftOptions::applyConnectionRules);
    connect(m_update, &QCheckBox::toggled, this, &TFSoftOptions::applyConnectionRules);
    connect(m_checkUpdate, &QPushButton::clicked, this, &TFSoftOptions::checkUpdate);
    // The link opens the download page only after a check found a newer release. Before that,
    // clicks on it are ignored.
    connect(m_checkLink, &ClickLabel::clicked, this, [this] {
        if (m_updateAvailable)
            Browser::open(ReleaseCheck::downloadPageUrl(m_type));
    });
    auto *connectionLayout = new QVBoxLayout(connection);
    connectionLayout->addWidget(m_enCon);
    connectionLayout->addWidget(m_update);
    connectionLayout->addSpacing(12);
    auto *checkRow = new QHBoxLayout;
    checkRow->addWidget(m_checkUpdate);
    checkRow->addStretch();
    connectionLayout->addLayout(checkRow);
    connectionLayout->addWidget(m_checkLink);
    connectionLayout->addStretch();

    // Advanced functions page.
    auto *advanced = new QWidget;
    advanced->setObjectName(QStringLiteral("TS_Advanced"));
    m_advanced = new QPushButton(advanced);
    m_advanced->setObjectName(QStringLiteral("Btn_Advance_Functions"));
    // The button stays disabled until setAdvancedFunctionsAction installs an action.
    m_advanced->setEnabled(false);
    m_advanced->setToolTip(QStringLiteral("This step is not available in this build yet."));
    connect(m_advanced, &QPushButton::clicked, this, [this] {
        if (m_advancedAction)
            m_advancedAction();
    });
    auto *advancedLayout = new QVBoxLayout(advanced);
    advancedLayout->addWidget(m_advanced, 0, Qt::AlignLeft);
    advancedLayout->addStretch();

    // Software settings page.
    auto *software = new QWidget;
    software->setObjectName(QStringLiteral("TS_Software"));
    m_jump = new QCheckBox(software);
    m_jump->setObjectName(QStringLiteral("CB_Soft_Set_Jump_Table"));
    m_autoSize = new QCheckBox(software);
    m_autoSize->setObjectName(QStringLiteral("CB_DoubleClick_Auto_Size"));
    auto *softwareLayout = new QVBoxLayout(software);
    softwareLayout->addWidget(m_jump);
    softwareLayout->addWidget(m_autoSize);
    softwareLayout->addStretch();

    m_pages->addTab(language, QString());
    m_pages->addTab(connection, QString());
    m_pages->addTab(advanced, QString());
    m_pages->addTab(software, QString());
    // Visibility is set by tab index after all four tabs exist. The connection tab is hidden for
    // an OEM record, and the other two follow their record flags.
    const VariantRecord &record = VariantCatalogue::record(m_type);
    m_pages->setTabVisible(ConnectionPage, !record.oem());
    m_pages->setTabVisible(AdvancedPage, record.advancedFunctions);
    m_pages->setTabVisible(SoftwarePage, record.softwareOptions);

    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("Btn_OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    connect(m_ok, &QPushButton::clicked, this, &TFSoftOptions::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    resize(520, 340);

    // reload runs before Set_Lang, so m_languageInUse and m_page are set when Set_Lang builds the
    // selected-language and page texts from them.
    reload();
    Set_Lang();
    LanguageRegistry::add(this);
}

void TFSoftOptions::setLanguageSwitcher(std::function<void(const QString &)> switcher)
{
    // When a switcher is set, chooseTile and reject call it with the language name instead of
    // re-texting only this dialog.
    m_switcher = std::move(switcher);
}

void TFSoftOptions::setAdvancedFunctionsAction(std::function<void()> action)
{
    m_advancedAction = std::move(action);
    // An empty function disables the button again, and the tooltip follows the same test.
    m_advanced->setEnabled(bool(m_advancedAction));
    m_advanced->setToolTip(m_advancedAction ? QString() : QStringLiteral("This step is not available in this build yet."));
}

void TFSoftOptions::Set_Lang()
{
    setWindowTitle(Lang::text(51));
    m_pages->setTabText(LanguagePage, plainCaption(Lang::text(53)));
    m_pages->setTabText(ConnectionPage, plainCaption(Lang::text(54)));
    m_pages->setTabText(AdvancedPage, plainCaption(Lang::text(855)));
    // The Software tab and its two switches use fixed English texts, so they do not change with
    // the language.
    m_pages->setTabText(SoftwarePage, QStringLiteral("Software Settings"));
    m_selLang->setText(Lang::text(55) + m_languageInUse);
    m_prev->setText(plainCaption(Lang::text(58)));
    m_next->setText(plainCaption(Lang::text(59)));
    m_enCon->setText(plainCaption(Lang::text(60)));
    m_update->setText(plainCaption(Lang::text(61)));
    m_checkUpdate->setText(plainCaption(Lang::text(62)));
    m_ok->setText(plainCaption(Lang::text(63)));
    m_cancel->setText(plainCaption(Lang::text(64)));
    m_advanced->setText(plainCaption(Lang::text(856)));
    m_jump->setText(QStringLiteral("Jump into next field in the tables by pressing the Enter Key"));
    m_autoSize->setText(QStringLiteral("Enable Auto Size of Table Columns by Double Click"));
    // The link text follows the last check result, so a language change keeps it consistent with
    // that result.
    m_checkLink->setText(Lang::text(m_updateAvailable ? 65 : 66));
    // For example, page 2 of 3 shows text 56, then "2", then text 57, then "3".
    m_pageLabel->setText(Lang::text(56) + QString::number(m_page) + Lang::text(57) + QString::number(pageCount()));
}

void TFSoftOptions::reload()
{
    m_languages.clear();
    // The pattern is matched case-sensitively, so "X.LNG" is not listed. Entries come sorted by
    // name.
    const QFileInfoList entries = QDir(m_workspace.languageFolder())
                                      .entryInfoList({QStringLiteral("*.lng")}, QDir::Files | QDir::CaseSensitive,
                                                     QDir::Name);
    for (const QFileInfo &entry : entries) {
        // A read-only file (no owner write permission) is left out.
        if (entry.permission(QFile::WriteOwner))
            m_languages.append(entry.fileName());
    }
    // The built-in English needs no file: it is always there to go back to.
    const QString english = LanguageTable::english() + QStringLiteral(".lng");
    // The contains test is case-sensitive and checks the whole file name, extension included.
    if (!m_languages.contains(english))
        m_languages.append(english);
    // Sorting after English is added puts it in its alphabetical place among the file languages.
    // The sort is case-sensitive by default.
    m_languages.sort();

    const Settings &s = m_workspace.settings();
    m_languageInUse = s.language;
    m_languageAtOpen = s.language;
    {
        // Both boxes are set with signals blocked, so the rules do not run on a half-set state;
        // they run once, right after.
        const QSignalBlocker b1(m_enCon), b2(m_update);
        m_enCon->setChecked(s.internetEnabled);
        m_update->setChecked(s.updateCheck);
    }
    applyConnectionRules();
    m_jump->setChecked(s.enterJumpsToNextField);
    m_autoSize->setChecked(s.doubleClickAutoSize);
    // A result from a previous opening is dropped, and the link stays hidden until a new check
    // runs.
    m_updateAvailable = false;
    m_checkLink->hide();
    m_pages->setCurrentIndex(LanguagePage);
    // Every opening starts on the language tab at page 1.
    showPage(1);
    m_selLang->setText(Lang::text(55) + m_languageInUse);
}

void TFSoftOptions::showPage(int page)
{
    m_page = page;
    const QString folder = m_workspace.languageFolder() + QLatin1Char('/');
    for (int i = 0; i < TilesPerPage; ++i) {
        // Entries are numbered from 0 across pages. For example, page 2 and tile index 1 give
        // entry TilesPerPage + 1.
        const int entry = TilesPerPage * (page - 1) + i;
        const bool used = entry < m_languages.size();
        m_flags.at(i)->setVisible(used);
        m_names.at(i)->setVisible(used);
        if (!used)
            continue;
        // Every entry ends in ".lng", the files by the filter and English by construction, so
        // chopping 4 characters leaves the language name: "Deutsch.lng" gives "Deutsch".
        const QString name = m_languages.at(entry).chopped(4);
        m_names.at(i)->setText(name);
        // The flag is the language's own bitmap in the language folder. DefaultFlag.bmp is used
        // when that bitmap does not load, and the tile stays blank when neither loads.
        QPixmap flag(folder + name + QStringLiteral(".bmp"));
        if (flag.isNull())
            flag = QPixmap(folder + QStringLiteral("DefaultFlag.bmp"));
        if (flag.isNull())
            m_flags.at(i)->clear();
        else
            m_flags.at(i)->setPixmap(flag.scaled(kFlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    const int count = pageCount();
    m_pageLabel->setText(Lang::text(56) + QString::number(page) + Lang::text(57) + QString::number(count));
    // On a single page both paging buttons are hidden.
    m_prev->setVisible(page > 1);
    m_next->setVisible(page < count);
}

void TFSoftOptions::chooseTile(int tile)
{
    // The tile number is 1-based. The guard ignores numbers out of range and the empty tiles on a
    // partly filled last page.
    const int entry = TilesPerPage * (m_page - 1) + tile - 1;
    if (tile < 1 || tile > TilesPerPage || entry >= m_languages.size())
        return;
    const QString chosen = m_languages.at(entry).chopped(4);
    const QString question = Lang::text(67) + m_languageInUse + Lang::text(68) + chosen + Lang::text(69);
    // Any answer but Yes leaves the language and the texts unchanged.
    if (MessageBox::ask(this, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) != QMessageBox::Yes)
        return;
    // The switch shows at once; the saved setting changes only with OK.
    m_languageInUse = chosen;
    // Without a switcher, only this dialog's own texts change.
    if (m_switcher)
        m_switcher(chosen);
    else
        Set_Lang();
    // The label is set again after either path, so it names the new language whatever the switcher
    // did.
    m_selLang->setText(Lang::text(55) + m_languageInUse);
}

void TFSoftOptions::checkUpdate()
{
    // The button stays disabled while Check_Version runs. The closing applyConnectionRules enables
    // it again according to the two switches.
    m_checkUpdate->setEnabled(false);
    m_updateAvailable = Check_Version(m_type);
    m_checkLink->setText(Lang::text(m_updateAvailable ? 65 : 66));
    m_checkLink->setCursor(m_updateAvailable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_checkLink->show();
    applyConnectionRules();
}

void TFSoftOptions::applyConnectionRules()
{
    // The update switch is usable only while the connection switch is on, and the check button
    // needs both. For example, connection on and update off enable the switch but disable the
    // button. A disabled switch keeps its check mark, and onOk saves it as shown.
    m_update->setEnabled(m_enCon->isChecked());
    m_checkUpdate->setEnabled(m_enCon->isChecked() && m_update->isChecked());
}

void TFSoftOptions::onOk()
{
    // The settings object is changed only here. Cancel, Escape and closing the window all leave it
    // as it was at open.
    Settings &s = m_workspace.settings();
    s.language = m_languageInUse;
    s.internetEnabled = m_enCon->isChecked();
    s.updateCheck = m_update->isChecked();
    s.enterJumpsToNextField = m_jump->isChecked();
    s.doubleClickAutoSize = m_autoSize->isChecked();
    accept();
}

void TFSoftOptions::reject()
{
    // Cancel takes back a language chosen while the window was open: the texts on screen
    // match the setting, which Cancel leaves as it was.
    if (m_languageInUse != m_languageAtOpen) {
        m_languageInUse = m_languageAtOpen;
        if (m_switcher)
            m_switcher(m_languageAtOpen);
        else
            Set_Lang();
    }
    // Because reject is overridden, the restore above also runs for Escape and for closing the
    // window, not only for the Cancel button.
    QDialog::reject();
}

void TFSoftOptions::showEvent(QShowEvent *event)
{
    // Reloading on every show discards unsaved edits from an earlier cancelled opening and picks
    // up new language files.
    reload();
    QDialog::showEvent(event);
}
