/*
 * Presents the input or output bytes of one DeviceNet slave as a table of three columns (byte
 * number, offset, mnemonic) over a slave list held by pointer. The direction given at construction
 * decides which pair of lists and which byte count every accessor uses. Edits go through setCell,
 * which cleans the text, skips unchanged values and then either pushes a ByteCommand onto m_undo
 * or applies the value directly. applyCell is the only place that writes the lists, and it
 * notifies views only for the slave being shown.
 */
#include "gui/editors/DNetByteModel.h"

#include <QUndoStack>

#include "core/editors/TableFile.h"

namespace {

// The first redo runs inside QUndoStack::push and only applies the cell; later undos and redos
// also emit undoApplied, so listeners learn which slave and byte changed.
class ByteCommand : public QUndoCommand {
public:
    ByteCommand(DNetByteModel *model, int slave, int byte, int column, QString before, QString after)
        : m_model(model), m_slave(slave), m_byte(byte), m_column(column), m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    void undo() override { apply(m_before); }
    void redo() override { apply(m_after); }

private:
    void apply(const QString &text)
    {
        m_model->applyCell(m_slave, m_byte, m_column, text);
        if (m_done)
            emit m_model->undoApplied(m_slave, m_byte);
        m_done = true;
    }
    DNetByteModel *m_model;
    int m_slave, m_byte, m_column;
    QString m_before, m_after;
    bool m_done = false;
};

} // namespace

DNetByteModel::DNetByteModel(QList<TSlave_DN> *slaves, DeviceNetChecks::Direction direction, QObject *parent)
    : QAbstractTableModel(parent)
    , m_slaves(slaves)
    , m_direction(direction)
{
}

void DNetByteModel::setHeaders(const QStringList &headers)
{
    m_headers = headers;
    // The header change is announced for all three columns.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void DNetByteModel::showSlave(int slave)
{
    beginResetModel();
    // A slave outside the list gives -1 and an empty table; the reset is needed because the row
    // count changes.
    m_slave = slave >= 0 && slave < m_slaves->size() ? slave : -1;
    endResetModel();
}

QStringList &DNetByteModel::offsets(TSlave_DN &s) const
{
    return m_direction == DeviceNetChecks::Direction::In ? s.SL_ByteIN : s.SL_ByteOUT;
}

QStringList &DNetByteModel::mnemonics(TSlave_DN &s) const
{
    return m_direction == DeviceNetChecks::Direction::In ? s.SL_ByteIN_M : s.SL_ByteOUT_M;
}

const QStringList &DNetByteModel::offsets(const TSlave_DN &s) const
{
    return m_direction == DeviceNetChecks::Direction::In ? s.SL_ByteIN : s.SL_ByteOUT;
}

const QStringList &DNetByteModel::mnemonics(const TSlave_DN &s) const
{
    return m_direction == DeviceNetChecks::Direction::In ? s.SL_ByteIN_M : s.SL_ByteOUT_M;
}

int DNetByteModel::bytes(const TSlave_DN &s) const
{
    return m_direction == DeviceNetChecks::Direction::In ? s.ByteIN : s.ByteOUT;
}

QString DNetByteModel::offset(int slave, int byte) const
{
    if (slave < 0 || slave >= m_slaves->size())
        return {};
    // A byte past the end of its list reads as DeviceNetFiles::none() for the offset and as empty
    // for the mnemonic.
    return offsets(m_slaves->at(slave)).value(byte, DeviceNetFiles::none());
}

QString DNetByteModel::mnemonic(int slave, int byte) const
{
    if (slave < 0 || slave >= m_slaves->size())
        return {};
    return mnemonics(m_slaves->at(slave)).value(byte);
}

void DNetByteModel::setCell(int slave, int byte, int column, const QString &text)
{
    // Bytes beyond the slave's byte count are ignored.
    if (slave < 0 || slave >= m_slaves->size() || byte < 0 || byte >= bytes(m_slaves->at(slave)))
        return;
    const QString clean = TableFile::cleanCell(text);
    // The comparison uses the same defaults as data(), so writing none() to an offset that has no
    // entry yet records nothing.
    const QString before = column == OffsetColumn ? offset(slave, byte) : mnemonic(slave, byte);
    if (before == clean)
        return;
    if (m_undo)
        m_undo->push(new ByteCommand(this, slave, byte, column, before, clean));
    else
        applyCell(slave, byte, column, clean);
}

void DNetByteModel::applyCell(int slave, int byte, int column, const QString &text)
{
    if (slave < 0 || slave >= m_slaves->size())
        return;
    TSlave_DN &s = (*m_slaves)[slave];
    // The two lists of a direction grow together up to the byte written.
    QStringList &o = offsets(s);
    QStringList &m = mnemonics(s);
    // Example: with two entries and byte 4 written, the offsets grow to five entries filled with
    // none(), and the mnemonics grow to five empty entries.
    while (o.size() <= byte)
        o.append(DeviceNetFiles::none());
    while (m.size() < o.size())
        m.append(QString());
    (column == OffsetColumn ? o : m)[byte] = text;
    // Changes to other slaves, as from undoing a step of another slave, update the lists without
    // signalling the view.
    if (slave == m_slave) {
        const QModelIndex i = index(byte, column);
        emit dataChanged(i, i);
    }
}

int DNetByteModel::rowCount(const QModelIndex &parent) const
{
    // The row count is the slave's byte count, not the length of its lists, which can be shorter.
    return parent.isValid() || m_slave < 0 ? 0 : bytes(m_slaves->at(m_slave));
}

int DNetByteModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant DNetByteModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || m_slave < 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    switch (index.column()) {
    case ByteColumn:
        // Byte numbers are shown 0-based.
        return QString::number(index.row());
    case OffsetColumn:
        return offset(m_slave, index.row());
    default:
        return mnemonic(m_slave, index.row());
    }
}

bool DNetByteModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The byte number column cannot be edited; flags() marks it the same way.
    if (!index.isValid() || role != Qt::EditRole || index.column() == ByteColumn)
        return false;
    setCell(m_slave, index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags DNetByteModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() != ByteColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant DNetByteModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
