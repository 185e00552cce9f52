#pragma once
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class Workspace;

// "Open Configuration": the projects under PROJECTS; on OK the choice is in Name_Conf.
class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    TFOpenConf(Workspace &workspace, QWidget *parent = nullptr);
    void Set_Lang();
    QString Name_Conf() const { return m_nameConf; }
    // Fills the list and pre-selects the active project (run on every show).
    void reload();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Workspace &m_workspace;
    QLabel *m_label;
    QListWidget *m_list;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QString m_nameConf;
};
