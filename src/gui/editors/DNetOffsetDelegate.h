#pragma once
#include <QStyledItemDelegate>

// The editor of the "Offset" column of the offset window: a pick list of "None" and the
// PROFINET byte offsets 0 .. size - 1, made only while a cell is edited. Typing completes an
// item; Tab or Enter on a text that is no item (a number past the area) is refused in place:
// the cell stays open and says which items it holds, and the cell keeps its value. A text from
// the file that is not in the list stays as it is unless a choice is made.
class DNetOffsetDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    DNetOffsetDelegate(int offsetColumn, QObject *parent = nullptr);

    void setAreaSize(int size) { m_size = size; }
    int areaSize() const { return m_size; }
    // "None", then "0" .. size - 1.
    QStringList items() const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *editor, QEvent *event) override;

private:
    int m_column;
    int m_size = 0;
};
