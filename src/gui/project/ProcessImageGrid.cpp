/*
 * Draws one area of a process image as a grid of Columns bytes per line, coloured from two
 * per-byte tables that refresh() builds from the image's entries and collisions. refresh() must
 * run again whenever the image changes; it resizes the widget and schedules a repaint. Painting,
 * tooltips and mouse clicks all convert between pixels and byte indices through the same
 * LabelWidth, CellWidth and CellHeight geometry. The grid keeps a pointer to the image, so the
 * image must outlive it.
 */
#include "gui/project/ProcessImageGrid.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

ProcessImageGrid::ProcessImageGrid(const ProcessImage *image, const QString &key, QWidget *parent)
    : QWidget(parent)
    , m_image(image)
    , m_key(key)
{
    setObjectName(QStringLiteral("Grid_") + key);
    // Building the tables here gives the widget its fixed size before the first paint.
    refresh();
}

int ProcessImageGrid::areaSize() const
{
    const ImageArea *a = m_image->area(m_key);
    // A missing area counts as 0 bytes, and a negative size is clamped to 0, so the tables are
    // never given a negative length.
    return a ? qMax(a->size, 0) : 0;
}

void ProcessImageGrid::refresh()
{
    // Bytes past the area's end that rows reach are shown too.
    int size = areaSize();
    // Example: with an area size of 10 and an entry of this key ending at byte 13, size becomes
    // 14, and bytes 10..13 are drawn crossed out.
    for (const ImageEntry &e : m_image->entries) {
        if (e.key == m_key)
            size = qMax(size, e.last() + 1);
    }
    m_owner = QList<int>(size, -1);
    m_collides = QList<bool>(size, false);
    for (int i = 0; i < m_image->entries.size(); ++i) {
        const ImageEntry &e = m_image->entries.at(i);
        if (e.key != m_key)
            continue;
        for (int b : e.bytes) {
            // When several entries claim a byte, the first in list order keeps it. Negative or
            // out-of-range indices are skipped.
            if (b >= 0 && b < size && m_owner[b] < 0)
                m_owner[b] = i;
        }
    }
    for (const ImageOverlap &c : m_image->collisions) {
        if (c.key == m_key && c.byte >= 0 && c.byte < size)
            m_collides[c.byte] = true;
    }
    const int lines = (size + Columns - 1) / Columns;
    // At least one line is kept, so an empty area still has height. The +1 leaves room for the
    // last cell's border; the width is 44 + 16*30 + 1 = 525.
    setFixedSize(LabelWidth + Columns * CellWidth + 1, qMax(lines, 1) * CellHeight + 1);
    update();
}

QColor ProcessImageGrid::byteColour(int byte) const
{
    if (byte < 0 || byte >= m_owner.size())
        return palette().color(QPalette::Base);
    // Collision is tested before ownership, so red overrides an entry's colour.
    if (m_collides.at(byte))
        return QColor(Qt::red);
    const int entry = m_owner.at(byte);
    if (entry < 0)
        return palette().color(QPalette::Base);
    // Neighbouring rows take hues far apart; never the red of a collision.
    const int hue = 40 + (entry * 67) % 280;
    // Example: entry 0 gets hue 40, entry 1 gets 107, and entry 5 gets 40 + 335 % 280 = 95. Hues
    // stay within 40..319.
    return QColor::fromHsv(hue, 90, 235);
}

QPoint ProcessImageGrid::cellCentre(int byte) const
{
    return {LabelWidth + (byte % Columns) * CellWidth + CellWidth / 2, (byte / Columns) * CellHeight + CellHeight / 2};
}

int ProcessImageGrid::byteAt(const QPoint &pos) const
{
    if (pos.x() < LabelWidth || pos.y() < 0)
        return -1;
    const int column = (pos.x() - LabelWidth) / CellWidth;
    if (column >= Columns)
        return -1;
    const int byte = (pos.y() / CellHeight) * Columns + column;
    return byte < m_owner.size() ? byte : -1;
}

void ProcessImageGrid::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect dirty = event->rect();
    const QColor line = palette().color(QPalette::Mid);
    const QColor text = palette().color(QPalette::Text);
    for (int byte = 0; byte < m_owner.size(); ++byte) {
        const QRect cell(LabelWidth + (byte % Columns) * CellWidth, (byte / Columns) * CellHeight, CellWidth, CellHeight);
        // Each line's first byte draws the offset label. This is tested before the cell's dirty
        // check, so a label can repaint on its own.
        if (byte % Columns == 0) {
            const QRect label(0, cell.top(), LabelWidth - 4, CellHeight);
            if (label.intersects(dirty)) {
                p.setPen(text);
                p.drawText(label, Qt::AlignRight | Qt::AlignVCenter, QString::number(byte));
            }
        }
        if (!cell.intersects(dirty))
            continue;
        p.fillRect(cell, byteColour(byte));
        p.setPen(line);
        p.drawRect(cell);
        // Bytes past the area's size, which only an entry reaches, are crossed diagonally.
        if (byte >= areaSize()) {
            p.setPen(text);
            p.drawLine(cell.topLeft(), cell.bottomRight());
        }
    }
}

QString ProcessImageGrid::toolTipOf(int byte) const
{
    const int entry = entryOf(byte);
    return entry >= 0 ? m_image->entries.at(entry).name : QString();
}

bool ProcessImageGrid::event(QEvent *event)
{
    // The tooltip event is consumed here. A free byte or the label column yields an empty text,
    // which hides any tooltip still showing.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipOf(byteAt(help->pos()));
        if (!tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void ProcessImageGrid::mousePressEvent(QMouseEvent *event)
{
    // Qt delivers a press before a double-click, so byteClicked fires before byteActivated.
    const int byte = byteAt(event->position().toPoint());
    if (byte >= 0)
        emit byteClicked(byte);
}

void ProcessImageGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int byte = byteAt(event->position().toPoint());
    if (byte >= 0)
        emit byteActivated(byte);
}
