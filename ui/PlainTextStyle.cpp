#include "ui/PlainTextStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <vector>

namespace brimora {

bool DrawPlainLines(QPainter *painter, const QRectF &rect, int flags, const QString &text) {
    const int vertical = flags & Qt::AlignVertical_Mask;
    // What a label passes for left-aligned plain text; tabs themselves go to the general drawing.
    const int handled = Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop | Qt::AlignVCenter | Qt::TextForceLeftToRight |
                        Qt::TextExpandTabs;
    if ((flags & ~handled) != 0 || (flags & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) != Qt::AlignLeft ||
        (vertical != Qt::AlignTop && vertical != Qt::AlignVCenter))
        return false;
    std::vector<QString> lines(1);
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            lines.emplace_back();
        } else if (c == QLatin1Char('\r')) {
            lines.back() += QLatin1Char(' ');
        } else if (c.unicode() < 0x20 || c.category() == QChar::Separator_Line ||
                   c.category() == QChar::Separator_Paragraph || c.direction() == QChar::DirR ||
                   c.direction() == QChar::DirAL || c.unicode() == 0x7f) {
            return false; // tabs, other breaks, right-to-left text: the general drawing
        } else {
            lines.back() += c;
        }
    }
    // Each line starts on a whole pixel, one line's height (and the font's leading) below the last.
    const QFontMetricsF metrics(painter->font());
    const qreal lineHeight = metrics.ascent() + metrics.descent();
    std::vector<qreal> tops;
    qreal height = -metrics.leading();
    for (size_t i = 0; i < lines.size(); ++i) {
        height = std::ceil(height + metrics.leading());
        tops.push_back(height);
        height += lineHeight;
        if (height >= rect.height())
            break; // the lines below are outside the box
    }
    const qreal offset = vertical == Qt::AlignVCenter ? (rect.height() - height) / 2 : 0;
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    for (size_t i = 0; i < tops.size(); ++i)
        if (!lines[i].isEmpty())
            painter->drawText(QPointF(rect.left(), rect.top() + offset + tops[i] + metrics.ascent()), lines[i]);
    painter->restore();
    return true;
}

void PlainTextStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                                  bool enabled, const QString &text, QPalette::ColorRole textRole) const {
    if (text.isEmpty() || !enabled) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    const QPen saved = painter->pen();
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(palette.brush(textRole), saved.widthF()));
    const bool drawn = DrawPlainLines(painter, rect, flags, text);
    painter->setPen(saved);
    if (drawn)
        ++Plain;
    else
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_PlainTextStyle.cpp"
