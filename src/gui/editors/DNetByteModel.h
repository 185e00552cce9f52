#pragma once
#include <QAbstractTableModel>
#include <QList>

#include "core/editors/DeviceNetChecks.h"
#include "core/editors/DeviceNetFiles.h"

class QUndoStack;

// The bytes of one direction of the shown DeviceNet slave, for the offset window: "Byte"
// (0-based, read-only), "Offset" and "Mnemonic". The cells live in the window's slave records,
// so switching slaves keeps every edit; each edit is one undoable step. A slave may have 65535
// bytes: rows are served from the records, nothing is built per row.
class DNetByteModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ByteColumn, OffsetColumn, MnemonicColumn };

    DNetByteModel(QList<TSlave_DN> *slaves, DeviceNetChecks::Direction direction, QObject *parent = nullptr);

    DeviceNetChecks::Direction direction() const { return m_direction; }
    void setUndoStack(QUndoStack *stack) { m_undo = stack; }
    // The header captions, in column order.
    void setHeaders(const QStringList &headers);

    // Shows the slave record `slave` (-1: none); the records themselves may have been replaced.
    void showSlave(int slave);
    int shownSlave() const { return m_slave; }

    // The texts of a byte of a slave ("None" and empty beyond what the record lists).
    QString offset(int slave, int byte) const;
    QString mnemonic(int slave, int byte) const;
    // Sets a cell as one undoable step (nothing when the text is unchanged).
    void setCell(int slave, int byte, int column, const QString &text);
    // Applied by the undo commands.
    void applyCell(int slave, int byte, int column, const QString &text);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // An undo or redo changed a byte of `slave` (the window shows that slave and this tab).
    void undoApplied(int slave, int byte);

private:
    QStringList &offsets(TSlave_DN &s) const;
    QStringList &mnemonics(TSlave_DN &s) const;
    const QStringList &offsets(const TSlave_DN &s) const;
    const QStringList &mnemonics(const TSlave_DN &s) const;
    int bytes(const TSlave_DN &s) const;

    QList<TSlave_DN> *m_slaves;
    DeviceNetChecks::Direction m_direction;
    QUndoStack *m_undo = nullptr;
    QStringList m_headers;
    int m_slave = -1;
};
