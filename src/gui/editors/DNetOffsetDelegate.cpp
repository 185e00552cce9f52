/*
 * Builds and guards the pick-list editor for one column; cells in other columns fall through to
 * the default delegate. createEditor fills an editable box with "None" and 0 .. m_size - 1, and
 * setEditorData loads the cell text and stores it as the "cellText" property. eventFilter compares
 * the typed text against that property and refuses commit keys on a changed text that offsetItem
 * rejects. setModelData writes only a changed text that offsetItem accepts. The list and both
 * checks read m_size, so the area size set before editing decides what counts as an item.
 */
#include "gui/editors/DNetOffsetDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

#include "core/editors/DeviceNetChecks.h"
#include "core/editors/DeviceNetFiles.h"

DNetOffsetDelegate::DNetOffsetDelegate(int offsetColumn, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_column(offsetColumn)
{
}

QStringList DNetOffsetDelegate::items() const
{
    QStringList list;
    // A negative size is treated as zero, giving just "None"; a size of 3 reserves 4 entries:
    // None, 0, 1, 2.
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
    // Typed text completes an item ("n" gives "None"); the list itself never grows.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items());
    box->setMaxVisibleItems(20);
    return box;
}

void DNetOffsetDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        const QString text = index.data(Qt::EditRole).toString();
        // findText gives -1 for a file value outside the list, so no item is current, yet
        // setEditText still shows that text.
        box->setCurrentIndex(box->findText(text));
        box->setEditText(text);
        // Kept so eventFilter can tell whether the user changed the text since the editor opened.
        box->setProperty("cellText", text);
        // Typing replaces the value, whichever way the cell was opened.
        box->lineEdit()->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void DNetOffsetDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // A text that is no item never reaches the cell; an unchanged text from the file stays.
        const QString before = index.data(Qt::EditRole).toString();
        // Leaving early keeps a file value that offsetItem would refuse.
        if (box->currentText() == before)
            return;
        // The value offsetItem returns is written, not the raw typed text.
        if (const auto item = DeviceNetChecks::offsetItem(box->currentText(), m_size))
            model->setData(index, *item, Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool DNetOffsetDelegate::eventFilter(QObject *editor, QEvent *event)
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool commits = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter;
        const bool changed = box->currentText() != box->property("cellText").toString();
        // Skipped while the drop-down list is shown.
        if (commits && changed && !box->view()->isVisible()
            && !DeviceNetChecks::offsetItem(box->currentText(), m_size)) {
            QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())),
                               DeviceNetChecks::offsetRefused(box->currentText(), m_size), box);
            box->lineEdit()->selectAll();
            // Consuming the key stops the base filter from committing and closing the editor.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}
