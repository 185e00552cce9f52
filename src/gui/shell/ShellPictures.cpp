/*
 * Paints every picture with QPainter into a transparent pixmap. The three round icons share
 * disc(), which draws a shaded circle and then calls a callback that adds the white mark on top.
 * Both logos are 240 by 64 pixels.
 */
#include "gui/shell/ShellPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

namespace {

constexpr int Side = 64;  // drawn large, shown at 32 or 40 logical pixels

// Filled transparent because a new QPixmap's contents are undefined.
QPixmap canvas(int w, int h)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The gradient's light centre sits up and to the left, at (22.4, 19.2), with a radius of 44.8. The
// circle is inset 3 pixels, so its 2-pixel rim stays inside the 64-pixel square.
QIcon disc(const QColor &fill, const std::function<void(QPainter &)> &mark)
{
    QPixmap pixmap = canvas(Side, Side);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(Side * 0.35, Side * 0.3), Side * 0.7);
    g.setColorAt(0, fill.lighter(150));
    g.setColorAt(1, fill);
    p.setBrush(g);
    p.setPen(QPen(fill.darker(140), 2));
    p.drawEllipse(QRectF(3, 3, Side - 6, Side - 6));
    mark(p);
    return QIcon(pixmap);
}

} // namespace

namespace ShellPictures {

QIcon information()
{
    // An "i": a dot and a bar, both 9 pixels wide and centred on x = 32.5.
    return disc(QColor(0x1f, 0x6f, 0xc5), [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(28, 13, 9, 9));
        p.drawRoundedRect(QRectF(28, 27, 9, 25), 2, 2);
    });
}

QIcon options()
{
    return disc(QColor(0x5a, 0x67, 0x78), [](QPainter &p) {
        // A gear: a ring with eight teeth.
        p.translate(Side / 2.0, Side / 2.0);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.rotate(i * 45.0);
            // A tooth reaches from 22 to 12 pixels out from the centre. The ring's outer radius is
            // 15, so every tooth overlaps the ring.
            p.drawRect(QRectF(-4, -22, 8, 10));
            p.restore();
        }
        QPainterPath ring;
        // The path fills odd-even by default, so the inner 6-pixel circle is left as a hole.
        ring.addEllipse(QPointF(0, 0), 15, 15);
        ring.addEllipse(QPointF(0, 0), 6, 6);
        p.drawPath(ring);
    });
}

QIcon close()
{
    return disc(QColor(0xc0, 0x32, 0x2b), [](QPainter &p) {
        p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
        // Two strokes crossing at the centre (32, 32), with round ends.
        p.drawLine(QPointF(22, 22), QPointF(42, 42));
        p.drawLine(QPointF(42, 22), QPointF(22, 42));
    });
}

QPixmap makerLogo()
{
    QPixmap pixmap = canvas(240, 64);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0b, 0x4f, 0x8a));
    // A stylised converter: two blocks joined by a bridge.
    p.drawRoundedRect(QRectF(4, 14, 22, 36), 4, 4);
    p.drawRoundedRect(QRectF(38, 14, 22, 36), 4, 4);
    p.setBrush(QColor(0xf0, 0x8c, 0x1a));
    p.drawRect(QRectF(24, 27, 16, 10));
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(34);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x0b, 0x4f, 0x8a));
    p.drawText(QRectF(70, 0, 170, 64), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TORNAV"));
    return pixmap;
}

QPixmap oemLogo(const QString &brand, const QColor &colour)
{
    QPixmap pixmap = canvas(240, 64);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 6, 236, 52), 10, 10);
    QFont f(QStringLiteral("Sans Serif"));
    // Long names get the smaller font: "Telvaro Automation" (18 characters) is drawn at 18 pixels
    // and "Orvenal" at 28.
    f.setPixelSize(brand.size() > 10 ? 18 : 28);
    f.setBold(true);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRectF(2, 6, 236, 52), Qt::AlignCenter, brand);
    return pixmap;
}

} // namespace ShellPictures
