#pragma once
#include <QDialog>
#include <QList>

#include "core/editors/DeviceNetChecks.h"
#include "core/editors/DeviceNetFiles.h"

class DNetByteModel;
class DNetOffsetDelegate;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QUndoStack;
class Workspace;

// "Define DeviceNet Offset": places every input and output byte of every DeviceNet slave at a
// byte of the PROFINET process image. The slaves come from DNETM_Net.xml (read-only list); the
// bytes of the chosen slave are shown on the tabs "Byte IN" and "Byte OUT". Edits of every slave
// are kept while the window is open and can be undone; OK checks and saves DNETM_DefOff.xml,
// Cancel drops them.
class TFDefOffset : public QDialog {
    Q_OBJECT
public:
    TFDefOffset(Workspace &workspace, int converterType, QWidget *parent = nullptr);
    ~TFDefOffset() override;

    // Rebuilds the slaves from the network file, fills them from the offsets file, reads the
    // area sizes and shows the first slave. Runs each time the window is shown.
    void FormShow();
    void Set_Lang();
    // Shows slave `row` of the list (the edits of the slave shown are already kept).
    void ACG_DN_SlavesClick(int row);
    // The offsets check; on a fault shows its message, the slave, tab and byte, and returns false.
    bool Check_Data();

    const QList<TSlave_DN> &slaves() const { return m_slaves; }
    int shownSlave() const;
    QUndoStack *undoStack() const { return m_undo; }
    DNetByteModel *byteModel(DeviceNetChecks::Direction direction) const;

public slots:
    void bitbtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillSlaveList(const QList<DNetNetRow> &rows);
    void showByte(int slave, DeviceNetChecks::Direction direction, int byte);

    Workspace &m_workspace;
    int m_type;
    QList<TSlave_DN> m_slaves;
    int m_sizeIn = DeviceNetChecks::DefaultAreaSize;
    int m_sizeOut = DeviceNetChecks::DefaultAreaSize;

    QLabel *m_swCode;
    QLabel *m_description;
    QLabel *m_selectSlave;
    QLabel *m_selectPosition;
    QLabel *m_hint;
    QTableWidget *m_slaveList;
    QTabWidget *m_tabs;
    QTableView *m_views[2];
    DNetByteModel *m_models[2];
    DNetOffsetDelegate *m_delegates[2];
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QUndoStack *m_undo;
};
