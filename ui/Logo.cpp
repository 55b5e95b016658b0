/*
 * Paints the mark back to front on a transparent square pixmap, later shapes covering earlier
 * ones.
 */
#include "ui/Logo.h"

#include <QPainter>
#include <QPainterPath>

namespace brimora {

QPixmap DrawLogo(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes below use a 64-unit grid: at size 32 the factor is 0.5, so the 60-unit tile spans
    // 30 pixels.
    p.scale(size / 64.0, size / 64.0);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x5f, 0xa8));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    p.setBrush(QColor(0xd8, 0xe6, 0xf5));
    p.drawRect(QRectF(27, 8, 10, 10)); // nozzle
    QPainterPath drop;
    drop.moveTo(32, 20);
    drop.cubicTo(36, 26, 36, 30, 32, 30);
    drop.cubicTo(28, 30, 28, 26, 32, 20);
    p.drawPath(drop);

    p.setBrush(Qt::white);
    p.drawRect(QRectF(20, 32, 24, 18)); // container
    p.setBrush(QColor(0x6c, 0xb4, 0xee));
    // Must follow the container, which stays visible as a 2-unit white wall at the sides and
    // bottom.
    p.drawRect(QRectF(22, 40, 20, 8)); // liquid
    p.setBrush(QColor(0xd8, 0xe6, 0xf5));
    p.drawRect(QRectF(12, 52, 40, 4)); // scale pan
    return pixmap;
}

} // namespace brimora
