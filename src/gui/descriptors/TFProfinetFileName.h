#pragma once
#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class Workspace;

// "PROFINET XML File Name": composes the name of the GSDML file from the fixed first part of
// the converter type, the user part and the date the window was created.
class TFProfinetFileName : public QDialog {
    Q_OBJECT
public:
    // `startDate`: the date of the last part; the program's start date (the window is created
    // once at start), so a program left running over midnight keeps it.
    TFProfinetFileName(Workspace &workspace, int type, QWidget *parent = nullptr,
                       const QDate &startDate = QDate::currentDate());

    void Set_Lang();
    // The composed file name (no folder), set by OK.
    QString Name_File_XML() const { return m_nameFileXml; }

private:
    void onOk();
    // Places the name parts and sizes the window for the texts it shows.
    void placeParts();

    int m_type;
    QDate m_date;
    QString m_nameFileXml;
    QLabel *m_swCode;
    QLabel *m_swDesc;
    QLabel *m_selectName;
    QLabel *m_fixPart1Caption;
    QLabel *m_usedPartCaption;
    QLabel *m_fixPart2Caption;
    QLabel *m_fix1;
    QLineEdit *m_user;
    QLabel *m_fix2;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
