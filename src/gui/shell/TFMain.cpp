/*
 * Builds the main window: a fixed-geometry step page inside a scroll area, with buttons for every
 * step. Steps are run through actions wired from outside, and unwired steps stay disabled with a
 * "not in this build" tip. Set_Lang fills the captions, and refreshStepStates keeps the enabled
 * states and tips current after wiring, language or SNMP changes. The window also runs the timed
 * update check, saves settings when options are accepted and on close, and keeps the project
 * display current after New and Open.
 */
#include "gui/shell/TFMain.h"

#include "gui/shell/FileDialogs.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/descriptors/EdsWriter.h"
#include "core/params/SnmpButtons.h"
#include "core/project/ProcessImage.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/ReleaseCheck.h"
#include "gui/shell/Browser.h"
#include "gui/shell/Caption.h"
#include "gui/shell/ClickLabel.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"
#include "gui/shell/ShellPictures.h"
#include "gui/shell/TFAbout.h"
#include "gui/shell/TFNew_Project.h"
#include "gui/shell/TFOpenConf.h"
#include "gui/shell/TFSoftOptions.h"

namespace {

// Step geometry: row k (1-based) at 112 + 44 (k - 1); buttons 170 x 36 at 80 and 258.
constexpr int FirstRowTop = 112;
// Row k (0-based here) starts at 112 + 44k, so the third row starts at 200. The second button's x
// of 258 leaves 8 pixels after the first (80 + 170 = 250).
constexpr int RowPitch = 44;
constexpr int ButtonWidth = 170;
constexpr int ButtonHeight = 36;
constexpr int ClientWidth = 694;
// The first update check runs 60 s after start; later checks run every 7,200,000 ms, that is two
// hours.
constexpr int FirstUpdateInterval = 60000;
constexpr int UpdateInterval = 7200000;

const QString kNotInBuild = QStringLiteral("This step is not available in this build yet.");

bool isSnmpStep(Step step)
{
    return step == Step::SnmpTrap || step == Step::SnmpMib;
}

// Only non-OEM types allow the update check.
bool updateCheckPossible(int type)
{
    // The other brands' types have no Connection Options page, so nothing could switch it off.
    return !VariantCatalogue::record(type).oem();
}

} // namespace

// The controls exist before anything writes to them. startUp runs before the timer switch reads
// the settings. The language table is built before Set_Lang reads from it, and the language
// actually in effect is written back to the settings.
TFMain::TFMain(int converterType, const QString &programFolder, QWidget *parent)
    : QWidget(parent)
    , m_type(converterType)
    , m_workspace(converterType, programFolder)
{
    setObjectName(QStringLiteral("TFMain"));
    layoutControls();

    m_workspace.startUp();
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer_Update"));
    m_timer->setInterval(FirstUpdateInterval);
    connect(m_timer, &QTimer::timeout, this, &TFMain::runUpdateCheck);
    applyUpdateTimerSwitch();

    const VariantRecord &record = VariantCatalogue::record(m_type);
    setWindowTitle(record.title());
    MessageBox::setTitle(record.title());
    m_swCode->setText(record.softwareCode);
    m_swDesc->setText(record.description);

    m_workspace.settings().language = buildLanguage(m_workspace.settings().language);
    Set_Lang();
    LanguageRegistry::add(this);

    m_newProject = new TFNew_Project(m_workspace, this);
    m_openConf = new TFOpenConf(m_workspace, this);
    m_about = new TFAbout(m_type, this);
    m_softOptions = new TFSoftOptions(m_type, m_workspace, this);
    // Builds the chosen language and re-applies it in every registered window, this one included.
    m_softOptions->setLanguageSwitcher([this](const QString &language) {
        buildLanguage(language);
        Change_Language();
    });
    refreshStepStates();
}

TFMain::~TFMain() = default;

void TFMain::layoutControls()
{
    // Has no parent until setWidget hands it to the scroll area in layoutSteps.
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("Steps_Page"));
    m_swCode = new QLabel(m_page);
    m_swCode->setObjectName(QStringLiteral("L_SW_Code"));
    QFont big = m_swCode->font();
    big.setPointSize(VariantCatalogue::record(m_type).codePointSize);
    big.setBold(true);
    m_swCode->setFont(big);
    m_swCode->setGeometry(10, 6, 440, 40);
    m_swDesc = new QLabel(m_page);
    m_swDesc->setObjectName(QStringLiteral("L_SW_Desc"));
    QFont desc = m_swDesc->font();
    desc.setBold(true);
    m_swDesc->setFont(desc);
    m_swDesc->setGeometry(12, 46, 440, 20);

    // Picture buttons, top right.
    auto picture = [this](const char *name, const QIcon &icon, int x) {
        auto *button = new QPushButton(m_page);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(icon);
        button->setIconSize(QSize(36, 36));
        button->setFlat(true);
        button->setGeometry(x, 8, 48, 48);
        return button;
    };
    // Placed from the right edge in 52-pixel steps: Info at x 528, Options at 580 and Close at
    // 632.
    m_info = picture("Btn_Info", ShellPictures::information(), ClientWidth - 10 - 3 * 52);
    m_opz = picture("Btn_Opz", ShellPictures::options(), ClientWidth - 10 - 2 * 52);
    m_close = picture("Btn_Close", ShellPictures::close(), ClientWidth - 10 - 52);
    connect(m_info, &QPushButton::clicked, this, [this] { m_about->exec(); });
    connect(m_opz, &QPushButton::clicked, this, &TFMain::onOptions);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    m_begin = new QLabel(m_page);
    m_begin->setObjectName(QStringLiteral("L_Begin"));
    m_begin->setGeometry(10, 80, 66, 20);
    auto *box = new QFrame(m_page);
    box->setObjectName(QStringLiteral("Panel_Conf"));
    box->setFrameShape(QFrame::StyledPanel);
    box->setFrameShadow(QFrame::Sunken);
    box->setGeometry(80, 70, 440, 38);
    m_nameConf = new QLabel(box);
    m_nameConf->setObjectName(QStringLiteral("L_Name_Conf"));
    m_nameConf->setTextFormat(Qt::PlainText);
    m_nameConf->setGeometry(8, 2, 424, 17);
    m_nameConfL2 = new QLabel(box);
    m_nameConfL2->setObjectName(QStringLiteral("L_Name_Conf_L2"));
    m_nameConfL2->setTextFormat(Qt::PlainText);
    QFont bold = m_nameConfL2->font();
    bold.setBold(true);
    m_nameConfL2->setFont(bold);
    m_nameConfL2->setGeometry(8, 19, 424, 17);

    m_scanDecode = new QPushButton(m_page);
    m_scanDecode->setObjectName(QStringLiteral("Btn_ScanDecode"));
    m_scanDecode->setGeometry(530, 71, 154, ButtonHeight);
    // Shown only for types whose record has a nonzero scan device code.
    m_scanDecode->setVisible(VariantCatalogue::record(m_type).scanDeviceCode != 0);
    connect(m_scanDecode, &QPushButton::clicked, this, &TFMain::onScanDecode);

    // Beside the step rows, left of the project box: the rows stay as they are.
    m_ioMap = new QPushButton(m_page);
    m_ioMap->setObjectName(QStringLiteral("Btn_IO_Map"));
    m_ioMap->setGeometry(4, 71, 72, ButtonHeight);
    m_ioMap->setVisible(ProcessImage::hasMap(m_type));
    // Stays disabled until setIoMapAction gives it an action; each click still checks for a
    // project first.
    m_ioMap->setEnabled(false);
    connect(m_ioMap, &QPushButton::clicked, this, [this] {
        if (!m_workspace.hasProject()) {
            MessageBox::error(this, QStringLiteral("Error! Project not Valid"));
            return;
        }
        if (m_ioMapAction)
            m_ioMapAction();
    });

    m_webLink = new ClickLabel(m_page, true);
    m_webLink->setObjectName(QStringLiteral("L_Tornav"));
    m_webLink->setText(ReleaseCheck::webAddressText());
    m_webLink->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(m_webLink, &ClickLabel::clicked, this,
            [this] { Browser::open(ReleaseCheck::productPageUrl(m_type)); });

    m_updateLink = new ClickLabel(m_page, true);
    m_updateLink->setObjectName(QStringLiteral("LL_Update"));
    m_updateLink->hide();
    connect(m_updateLink, &ClickLabel::clicked, this,
            [this] { Browser::open(ReleaseCheck::downloadPageUrl(m_type)); });

    layoutSteps();
}

// Every known step gets a hidden button, so m_buttons holds all steps. Only the steps in this
// type's rows are placed and shown. updateTop becomes the top of the row holding UpdateDevice, or
// stays at the first row if no row holds it. With UpdateDevice in the fifth row (top 288), the
// line lies at 339, the update link at 352, and the page is 440 pixels high.
void TFMain::layoutSteps()
{
    const QList<QList<Step>> rows = VariantCatalogue::stepRows(m_type);
    for (const StepInfo &info : VariantCatalogue::allSteps()) {
        auto *button = new QPushButton(m_page);
        button->setObjectName(QString::fromLatin1(info.objectName));
        button->hide();
        m_buttons.insert(info.step, button);
        connect(button, &QPushButton::clicked, this, [this, step = info.step] { onStep(step); });
    }
    int updateTop = FirstRowTop;
    for (int k = 0; k < rows.size(); ++k) {
        const int top = FirstRowTop + RowPitch * k;
        auto *label = new QLabel(m_page);
        label->setObjectName(QStringLiteral("L_Step_%1").arg(k + 1));
        label->setGeometry(10, top + 16 - 6, 66, 20);
        m_stepLabels.append(label);
        for (int b = 0; b < rows.at(k).size(); ++b) {
            QPushButton *button = m_buttons.value(rows.at(k).at(b));
            button->setGeometry(b == 0 ? 80 : 258, top, ButtonWidth, ButtonHeight);
            button->show();
            if (rows.at(k).at(b) == Step::UpdateDevice)
                updateTop = top;
        }
    }
    // The web link row is 1-based; 0 or less hides the link.
    const int linkRow = VariantCatalogue::webLinkRow(m_type);
    if (linkRow > 0)
        m_webLink->setGeometry(440, FirstRowTop + RowPitch * (linkRow - 1) + 8, 244, 20);
    m_webLink->setVisible(linkRow > 0);

    auto *line = new QFrame(m_page);
    line->setObjectName(QStringLiteral("Bevel_Line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(10, updateTop + 51, 674, 2);
    m_updateLink->setGeometry(10, updateTop + 64, 674, 20);
    m_page->setFixedSize(ClientWidth, updateTop + 152);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("Steps_Scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(m_page);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    fitToScreen();
}

// Without a screen, a 1366 by 768 area is assumed. When the page is taller than the room, a
// vertical scroll bar appears, so the width grows by the bar's extent, capped at the room; the
// same applies the other way round. Example: a 694 by 440 page with 1350 by 352 of room gives 694
// + bar by 352.
void TFMain::fitToScreen()
{
    const QSize page = m_page->size();
    QRect avail(0, 0, 1366, 768);
    if (const QScreen *s = screen())
        avail = s->availableGeometry();
    // Room for the title bar and the frame the window manager adds.
    QSize room(avail.width() - 16, avail.height() - 48);
    QSize size = page.boundedTo(room);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (page.height() > room.height())
        size.rwidth() = std::min(size.width() + bar, room.width());
    if (page.width() > room.width())
        size.rheight() = std::min(size.height() + bar, room.height());
    setFixedSize(size);
}

// An empty action unwires the step, which disables its button again.
void TFMain::setStepAction(Step step, std::function<void()> action)
{
    if (action)
        m_actions.insert(step, std::move(action));
    else
        m_actions.remove(step);
    refreshStepStates();
}

void TFMain::setScanDecodeAction(ScanDecodeAction action)
{
    m_scanDecodeAction = std::move(action);
    refreshStepStates();
}

void TFMain::setIoMapAction(std::function<void()> action)
{
    m_ioMapAction = std::move(action);
    m_ioMap->setEnabled(bool(m_ioMapAction));
}

void TFMain::setAdvancedFunctionsAction(std::function<void()> action)
{
    m_softOptions->setAdvancedFunctionsAction(std::move(action));
}

// A child QObject stands for the window in the registry. Its callback therefore keeps being called
// until the main window is destroyed.
void TFMain::registerLanguageWindow(const QString &name, std::function<void()> setLang)
{
    auto *handle = new QObject(this);
    handle->setObjectName(name);
    LanguageRegistry::add(handle, std::move(setLang));
}

// New and Open are always enabled and keep whatever tip they have. Every other step needs an
// action, and the SNMP steps also need m_snmpAllowed. Tips use the full caption kept by Set_Lang.
void TFMain::refreshStepStates()
{
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        const Step step = it.key();
        QPushButton *button = it.value();
        if (step == Step::New || step == Step::Open) {
            button->setEnabled(true);
            continue;
        }
        const bool wired = m_actions.contains(step);
        button->setEnabled(wired && (!isSnmpStep(step) || m_snmpAllowed));
        button->setToolTip(wired ? elidedTip(button, m_fullCaptions.value(step)) : kNotInBuild);
    }
    m_scanDecode->setEnabled(bool(m_scanDecodeAction));
    m_scanDecode->setToolTip(m_scanDecodeAction ? elidedTip(m_scanDecode, Lang::text(972)) : kNotInBuild);
}

// A step's caption comes from the language table when it has an index, and from its fixed text
// otherwise. The full captions are stored before refreshStepStates builds the tips from them.
void TFMain::Set_Lang()
{
    for (const StepInfo &info : VariantCatalogue::allSteps()) {
        QPushButton *button = m_buttons.value(info.step);
        const QString caption = info.captionIndex >= 0 ? Lang::text(info.captionIndex) : QString::fromLatin1(info.caption);
        m_fullCaptions.insert(info.step, caption);
        setElidedCaption(button, caption);
    }
    for (int k = 0; k < m_stepLabels.size(); ++k)
        m_stepLabels.at(k)->setText(k < 8 ? Lang::text(k + 1) : QStringLiteral("Step %1").arg(k + 1));
    m_begin->setText(Lang::text(0));
    m_info->setToolTip(Lang::text(12));
    m_opz->setToolTip(Lang::text(13));
    m_close->setToolTip(Lang::text(14));
    m_updateLink->setText(Lang::text(16));
    setElidedCaption(m_scanDecode, Lang::text(972));
    setFixedCaption(m_ioMap, Lang::text(LangIndex::IoMap::Caption));
    m_scanDecode->setToolTip(m_scanDecodeAction ? elidedTip(m_scanDecode, Lang::text(972)) : kNotInBuild);
    refreshStepStates();
    showActiveConfiguration();
}

void TFMain::showActiveConfiguration()
{
    if (m_workspace.hasProject()) {
        m_nameConf->setText(Lang::text(11));
        m_nameConfL2->setText(m_workspace.projectName());
    } else {
        m_nameConf->setText(Lang::text(9));
        m_nameConfL2->setText(Lang::text(10));
    }
}

// An error is shown, but the language in effect is still returned.
QString TFMain::buildLanguage(const QString &language)
{
    QString error;
    const QString inEffect = Lang::build(m_workspace.languageFolder(), language, &error);
    if (!error.isEmpty())
        MessageBox::error(this, error);
    return inEffect;
}

void TFMain::Change_Language()
{
    LanguageRegistry::Change_Language();
}

// On failure the error is shown and false is returned.
bool TFMain::Save_Setting()
{
    QString error;
    if (m_workspace.saveSettings(&error))
        return true;
    MessageBox::error(this, error);
    return false;
}

// Types the SNMP rule does not govern keep their current switch. Governed types read it from the
// project's ParGen.xml.
void TFMain::evaluateSnmpButtons()
{
    if (!SnmpButtons::isGoverned(m_type))
        return;
    m_snmpAllowed = SnmpButtons::enabled(m_type, m_workspace.projectFile(QStringLiteral("ParGen.xml")));
    refreshStepStates();
}

// A running timer is left as it is, so accepting the options does not restart its countdown.
void TFMain::applyUpdateTimerSwitch()
{
    const Settings &s = m_workspace.settings();
    const bool on = updateCheckPossible(m_type) && s.internetEnabled && s.updateCheck;
    if (on && !m_timer->isActive())
        m_timer->start();
    else if (!on)
        m_timer->stop();
}

void TFMain::runUpdateCheck()
{
    // Stopped first so no second tick can arrive during the check.
    m_timer->stop();
    const bool newer = Check_Version(m_type);
    m_updateLink->setText(Lang::text(16));
    m_updateLink->setVisible(newer);
    // After the first check the interval becomes two hours; the timer restarts only if the check
    // is still allowed.
    m_timer->setInterval(UpdateInterval);
    applyUpdateTimerSwitch();
}

// Returns empty when the dialog is cancelled.
QString TFMain::chooseEdsPath()
{
    // The name the file carries on its FileName line is the one suggested.
    return FileDialogs::saveFileName(this, m_workspace.projectFolder(), QStringLiteral("Electronic Data Sheet (*.eds)"),
                                     QStringLiteral("eds"), EdsWriter::fileName(m_type));
}

// New and Open run without a project. When their dialog is accepted, the project display and the
// SNMP switches are refreshed. Every other step needs an open project, and an unwired step does
// nothing.
void TFMain::onStep(Step step)
{
    if (step == Step::New) {
        if (m_newProject->exec() == QDialog::Accepted) {
            showActiveConfiguration();
            evaluateSnmpButtons();
        }
        return;
    }
    if (step == Step::Open) {
        if (m_openConf->exec() == QDialog::Accepted) {
            m_workspace.openProject(m_openConf->Name_Conf());
            showActiveConfiguration();
            evaluateSnmpButtons();
        }
        return;
    }
    if (!m_workspace.hasProject()) {
        MessageBox::error(this, QStringLiteral("Error! Project not Valid"));
        return;
    }
    const auto action = m_actions.value(step);
    if (!action)
        return;
    action();
    if (step == Step::SetCommunication)
        evaluateSnmpButtons();
}

// An existing M_Bus.xml is overwritten only after a Yes. The action receives the type's scan
// device code and that file's path.
void TFMain::onScanDecode()
{
    if (!m_workspace.hasProject()) {
        MessageBox::error(this, QStringLiteral("Error! Project not Valid"));
        return;
    }
    if (!m_scanDecodeAction)
        return;
    const QString mbus = m_workspace.projectFile(QStringLiteral("M_Bus.xml"));
    if (QFileInfo::exists(mbus) && MessageBox::ask(this, Lang::text(973)) != QMessageBox::Yes)
        return;
    m_scanDecodeAction(VariantCatalogue::record(m_type).scanDeviceCode, mbus);
}

void TFMain::onOptions()
{
    // Settings are saved and the timer switch re-applied only when the options are accepted.
    if (m_softOptions->exec() != QDialog::Accepted)
        return;
    Save_Setting();
    applyUpdateTimerSwitch();
}

void TFMain::showEvent(QShowEvent *event)
{
    // Refitted on every show because the window's screen, and with it the available room, may have
    // changed.
    fitToScreen();
    evaluateSnmpButtons();
    QWidget::showEvent(event);
}

void TFMain::closeEvent(QCloseEvent *event)
{
    // The window closes even when saving fails; Save_Setting has already shown the error.
    Save_Setting();
    event->accept();
}
