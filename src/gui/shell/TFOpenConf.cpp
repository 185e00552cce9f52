/*
 * A modal dialog that lists the workspace's projects and records the highlighted one. A caller
 * reads the choice with Name_Conf after the dialog is accepted. Every show runs reload, which
 * refills the list and pre-selects the active project, or the first project when the active one is
 * not listed. The list's current-text signal keeps m_nameConf in step with the highlighted row. OK
 * or a double-click accepts, and Cancel rejects. Set_Lang sets the texts and runs again through
 * LanguageRegistry on a language change.
 */
#include "gui/shell/TFOpenConf.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/Workspace.h"
#include "gui/shell/LanguageRegistry.h"

// The workspace is held by reference, so it must outlive the dialog.
TFOpenConf::TFOpenConf(Workspace &workspace, QWidget *parent)
    : QDialog(parent)
    , m_workspace(workspace)
{
    setObjectName(QStringLiteral("TFOpenConf"));
    setModal(true);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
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
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    // This tracks every change of the current row, by mouse or keyboard, so Name_Conf holds
    // whatever is highlighted at the moment of acceptance.
    connect(m_list, &QListWidget::currentTextChanged, this, [this](const QString &text) { m_nameConf = text; });
    // The clicks of a double-click have already made the item current, so m_nameConf names it when
    // accept runs.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
    LanguageRegistry::add(this);
}

void TFOpenConf::Set_Lang()
{
    setWindowTitle(Lang::text(LangIndex::OpenConf::Caption));
    m_label->setText(Lang::text(LangIndex::OpenConf::ListLabel));
    m_ok->setText(Lang::text(LangIndex::OpenConf::Ok));
    m_cancel->setText(Lang::text(LangIndex::OpenConf::Cancel));
}

void TFOpenConf::reload()
{
    m_list->clear();
    // The name is cleared before filling, so with no projects at all the dialog answers an empty
    // name rather than one left from an earlier show.
    m_nameConf.clear();
    m_list->addItems(m_workspace.listProjects());
    // The active project is the tail of the project folder after the projects folder.
    QString active;
    // For example, a projects folder "C:/P" and a project folder "C:/P/Line1" give "Line1". A
    // project folder outside the projects folder leaves active empty.
    const QString prefix = m_workspace.projectsFolder() + QLatin1Char('/');
    if (m_workspace.projectFolder().startsWith(prefix))
        active = m_workspace.projectFolder().mid(prefix.size());
    int row = -1;
    for (int i = 0; i < m_list->count(); ++i) {
        // The comparison ignores case, so an active "line1" selects the listed "Line1".
        if (m_list->item(i)->text().compare(active, Qt::CaseInsensitive) == 0) {
            row = i;
            break;
        }
    }
    // With an empty list, row stays -1 and nothing is selected.
    if (row < 0 && m_list->count() > 0)
        row = 0;
    if (row >= 0) {
        m_list->setCurrentRow(row);
        // The name is set directly as well, so m_nameConf does not depend on the signal firing for
        // this row.
        m_nameConf = m_list->item(row)->text();
    }
}

void TFOpenConf::showEvent(QShowEvent *event)
{
    // The list is rebuilt before the base show, so the user never sees the list from a previous
    // opening.
    reload();
    QDialog::showEvent(event);
}
