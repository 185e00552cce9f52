#include "gui/editors/DNetOffsetDelegate.h"

#include <QComboBox>

#include "core/editors/DeviceNetFiles.h"

DNetOffsetDelegate::DNetOffsetDelegate(int offsetColumn, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_column(offsetColumn)
{
}

QStringList DNetOffsetDelegate::items() const
{
    QStringList list;
    list.reserve(qMax(m_size, 0) + 1);
    list.append(DeviceNetFiles::none());
    for (int i = 0; i < m_size; ++i)
        list.append(QString::number(i));
    return list;
}

QWidget *DNetOffsetDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    if (index.column() != m_column)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("CB_Offset"));
    box->addItems(items());
    box->setMaxVisibleItems(20);
    return box;
}

void DNetOffsetDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void DNetOffsetDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        if (box->currentIndex() >= 0)
            model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
