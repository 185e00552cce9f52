#pragma once
#include <QWidget>

#include "core/project/ProcessImage.h"

// One area of the process image as a grid of 16 bytes per line: each byte in use in the
// colour of its row (its name as the tooltip), a collision in red, a free byte plain. The
// grid paints itself cell by cell, so a 1440-byte area redraws in one pass.
class ProcessImageGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int Columns = 16;
    static constexpr int CellWidth = 30;
    static constexpr int CellHeight = 18;
    static constexpr int LabelWidth = 44;

    ProcessImageGrid(const ProcessImage *image, const QString &key, QWidget *parent = nullptr);

    QString key() const { return m_key; }
    // The colour a byte is painted in.
    QColor byteColour(int byte) const;
    // The centre of a byte's cell.
    QPoint cellCentre(int byte) const;
    int byteAt(const QPoint &pos) const;
    // The entry a byte belongs to (-1 free) and the tooltip it shows: its row's name.
    int entryOf(int byte) const { return byte >= 0 && byte < m_owner.size() ? m_owner.at(byte) : -1; }
    QString toolTipOf(int byte) const;
    void refresh();

signals:
    void byteClicked(int byte);
    void byteActivated(int byte);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int areaSize() const;

    const ProcessImage *m_image;
    QString m_key;
    QList<int> m_owner;     // the entry of each byte, -1 free
    QList<bool> m_collides;
};
