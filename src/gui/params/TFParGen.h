#pragma once
#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

#include "core/params/ParGenForm.h"

class QFormLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class Workspace;

// "Set Communication": the general parameters of the active project. The controls are made
// from the form model of the converter type and carry its control names; every edit goes to
// the model, after which visibility, enabled state, limits and values are taken back from it.
// OK runs the data checks and writes ParGen.xml; Cancel writes nothing.
class TFParGen : public QDialog {
    Q_OBJECT
public:
    TFParGen(Workspace &workspace, int converterType, QWidget *parent = nullptr);

    void Set_Lang();
    int converterType() const { return m_form.type(); }

    // The group boxes: the first, and the second when the type has one.
    QGroupBox *firstGroup() const;
    QGroupBox *secondGroup() const;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class RowStyle {
        Label,   // caption label, then the controls
        Check,   // the first control is a check box carrying the caption, then the others
        Span,    // one check box across the row
        Radio,   // the working-mode radio pair
    };
    struct RowDef {
        int caption;
        QStringList controls;
        RowStyle style = RowStyle::Label;
    };
    struct Row {
        RowDef def;
        QWidget *lead = nullptr;    // label or check box holding the caption
        QFormLayout *layout = nullptr;
        int index = 0;              // row of that layout
    };
    struct Group {
        QGroupBox *box = nullptr;
        QWidget *body = nullptr;
        QToolButton *collapse = nullptr;
        QToolButton *expand = nullptr;
        bool expanded = true;
        int caption = 0;
    };

    static QList<RowDef> rowTable();
    int captionOf(const RowDef &row) const;
    void buildGroup(int group, QWidget *parentForTabs, QList<QWidget *> &tabOrder);
    QWidget *makeControl(const QString &name, QWidget *parent);
    void connectControl(const QString &name, QWidget *w);

    void loadFromProject();
    // Values, visibility, enabled state and limits from the model.
    void syncFromModel();
    void Move_GroupBoxs();
    void setExpanded(int group, bool expanded);

    void onEdited(const QString &name, const QString &text);
    void onAutoCalc(bool on);
    void onSingleSlave(bool on);
    void Btn_OK_Click();

    Workspace &m_workspace;
    ParGenForm m_form;
    QHash<QString, QWidget *> m_controls;
    QList<Row> m_rows;
    QList<Group> m_groups;
    QLabel *m_title = nullptr;
    QLabel *m_softwareCode = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    // The existing ParGen.xml could not be read: its reason, so that OK asks before replacing it.
    QString m_unreadable;
    bool m_syncing = false;
};
