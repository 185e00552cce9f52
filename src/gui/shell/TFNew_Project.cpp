/*
 * A modal dialog that asks for a project name and passes it to the workspace's createProject. The
 * dialog accepts only when the result is Created; any other result shows the language text for
 * that result plus the naming rule, and the dialog stays open. Set_Lang takes its texts from the
 * language table once at construction, and again through LanguageRegistry whenever the language
 * changes. Each time the dialog is shown, the name box is emptied and focused.
 */
#include "gui/shell/TFNew_Project.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/Workspace.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"

// The workspace is held by reference, so it must outlive the dialog.
TFNew_Project::TFNew_Project(Workspace &workspace, QWidget *parent)
    : QDialog(parent)
    , m_workspace(workspace)
{
    setObjectName(QStringLiteral("TFNew_Project"));
    setModal(true);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("E_New_Proj"));
    m_name->setMinimumWidth(320);
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("Btn_OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("Btn_Cancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_name);
    layout->addLayout(buttons);

    // OK goes through onOk rather than straight to accept, so the dialog closes only after the
    // project was actually created.
    connect(m_ok, &QPushButton::clicked, this, &TFNew_Project::onOk);
    // Enter in the name box presses the default button OK: one attempt, one message.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
    // Registration comes after the first Set_Lang, so later language switches re-apply the same
    // texts on this window.
    LanguageRegistry::add(this);
}

void TFNew_Project::Set_Lang()
{
    setWindowTitle(Lang::text(LangIndex::NewProject::Caption));
    m_label->setText(Lang::text(LangIndex::NewProject::NameLabel));
    m_ok->setText(Lang::text(LangIndex::NewProject::Ok));
    m_cancel->setText(Lang::text(LangIndex::NewProject::Cancel));
}

void TFNew_Project::showEvent(QShowEvent *event)
{
    // Every opening starts with an empty box, even if a name was typed before an earlier Cancel.
    m_name->clear();
    m_name->setFocus();
    QDialog::showEvent(event);
}

void TFNew_Project::onOk()
{
    const Workspace::CreateResult result = m_workspace.createProject(m_name->text());
    // On failure the typed name stays in the box, so the user can correct it and press OK again.
    if (result != Workspace::CreateResult::Created) {
        // The language text, then the rule a name must follow.
        MessageBox::error(this, Lang::text(Workspace::messageIndex(result)) + QLatin1Char('\n')
                                    + Workspace::newProjectNameRule());
        return;
    }
    accept();
}
