#pragma once
#include <QHash>
#include <QWidget>

#include "core/shell/VariantCatalogue.h"
#include "core/shell/Workspace.h"

class QLabel;
class QPushButton;
class TFNew_Project;
class TFOpenConf;

// The main window: identity of the converter, the active project and one button per step.
class TFMain : public QWidget {
    Q_OBJECT
public:
    TFMain(int converterType, const QString &programFolder, QWidget *parent = nullptr);

    Workspace &workspace() { return m_workspace; }
    void Set_Lang();
    void showActiveConfiguration();
    QPushButton *stepButton(Step step) const { return m_buttons.value(step); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void layoutSteps();
    void onStep(Step step);

    int m_type;
    Workspace m_workspace;
    QLabel *m_swCode;
    QLabel *m_swDesc;
    QLabel *m_nameConf;
    QLabel *m_nameConfL2;
    QHash<Step, QPushButton *> m_buttons;
    QList<QLabel *> m_stepLabels;
    TFNew_Project *m_newProject;
    TFOpenConf *m_openConf;
};
