#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class Workspace;

// "Create New Configuration": one name box; OK creates the project folder and its bin folder.
class TFNew_Project : public QDialog {
    Q_OBJECT
public:
    TFNew_Project(Workspace &workspace, QWidget *parent = nullptr);
    void Set_Lang();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onOk();

    Workspace &m_workspace;
    QLabel *m_label;
    QLineEdit *m_name;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
