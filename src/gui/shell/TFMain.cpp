#include "gui/shell/TFMain.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "core/shell/LanguageTable.h"
#include "gui/shell/MessageBox.h"
#include "gui/shell/TFNew_Project.h"
#include "gui/shell/TFOpenConf.h"

TFMain::TFMain(int converterType, const QString &programFolder, QWidget *parent)
    : QWidget(parent)
    , m_type(converterType)
    , m_workspace(converterType, programFolder)
{
    setObjectName(QStringLiteral("TFMain"));
    m_workspace.startUp();
    const VariantRecord &record = VariantCatalogue::record(m_type);
    setWindowTitle(record.title());

    m_swCode = new QLabel(record.softwareCode, this);
    m_swCode->setObjectName(QStringLiteral("L_SW_Code"));
    QFont big = m_swCode->font();
    big.setPointSize(m_type == 2004 ? 18 : 24);
    big.setBold(true);
    m_swCode->setFont(big);
    m_swCode->setGeometry(10, 8, 400, 40);
    m_swDesc = new QLabel(record.description, this);
    m_swDesc->setObjectName(QStringLiteral("L_SW_Desc"));
    m_swDesc->setGeometry(10, 50, 400, 20);

    auto *box = new QFrame(this);
    box->setFrameShape(QFrame::StyledPanel);
    box->setGeometry(80, 72, 440, 36);
    m_nameConf = new QLabel(box);
    m_nameConf->setObjectName(QStringLiteral("L_Name_Conf"));
    m_nameConf->setGeometry(6, 2, 430, 16);
    m_nameConfL2 = new QLabel(box);
    m_nameConfL2->setObjectName(QStringLiteral("L_Name_Conf_L2"));
    m_nameConfL2->setGeometry(6, 18, 430, 16);

    layoutSteps();
    m_newProject = new TFNew_Project(m_workspace, this);
    m_openConf = new TFOpenConf(m_workspace, this);
    Set_Lang();
    showActiveConfiguration();
}

void TFMain::layoutSteps()
{
    const QList<QList<Step>> rows = VariantCatalogue::stepRows(m_type);
    for (const StepInfo &info : VariantCatalogue::allSteps()) {
        auto *button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(info.objectName));
        button->hide();
        m_buttons.insert(info.step, button);
        connect(button, &QPushButton::clicked, this, [this, step = info.step] { onStep(step); });
    }
    int updateTop = 112;
    for (int k = 0; k < rows.size(); ++k) {
        const int top = 112 + 44 * k;
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("L_Step_%1").arg(k + 1));
        label->setGeometry(10, top + 16 - 6, 64, 20);
        m_stepLabels.append(label);
        for (int b = 0; b < rows.at(k).size(); ++b) {
            QPushButton *button = m_buttons.value(rows.at(k).at(b));
            button->setGeometry(b == 0 ? 80 : 258, top, 170, 36);
            button->show();
            if (rows.at(k).at(b) == Step::UpdateDevice)
                updateTop = top;
        }
    }
    // Steps whose window is not part of this build stay visible but disabled.
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        if (it.key() != Step::New && it.key() != Step::Open) {
            it.value()->setEnabled(false);
            it.value()->setToolTip(QStringLiteral("This step is not available in this build yet."));
        }
    }
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(10, updateTop + 51, 674, 1);
    setFixedSize(694, updateTop + 152);
}

void TFMain::Set_Lang()
{
    for (const StepInfo &info : VariantCatalogue::allSteps()) {
        QPushButton *button = m_buttons.value(info.step);
        button->setText(info.captionIndex >= 0 ? Lang::text(info.captionIndex) : QString::fromLatin1(info.caption));
    }
    for (int k = 0; k < m_stepLabels.size(); ++k)
        m_stepLabels.at(k)->setText(k < 8 ? Lang::text(k + 1) : QStringLiteral("Step %1").arg(k + 1));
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

void TFMain::onStep(Step step)
{
    if (step == Step::New) {
        if (m_newProject->exec() == QDialog::Accepted)
            showActiveConfiguration();
        return;
    }
    if (step == Step::Open) {
        if (m_openConf->exec() == QDialog::Accepted) {
            m_workspace.openProject(m_openConf->Name_Conf());
            showActiveConfiguration();
        }
        return;
    }
    if (!m_workspace.hasProject()) {
        MessageBox::error(this, QStringLiteral("Error! Project not Valid"));
        return;
    }
}

void TFMain::closeEvent(QCloseEvent *event)
{
    QString error;
    if (!m_workspace.saveSettings(&error))
        MessageBox::error(this, error);
    event->accept();
}
