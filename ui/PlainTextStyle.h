#pragma once

#include <QProxyStyle>

class QPainter;

namespace brimora {

// Draws `text` in `rect` as QPainter::drawText with a box draws left-aligned plain text at the top
// or centred from top to bottom (a line feed breaks the line, a carriage return is a space), clipped
// to the box, but line by line from each baseline: the text is not laid out in the box again at
// every repaint. False, with nothing drawn, when the text or the flags ask for more than that.
bool DrawPlainLines(QPainter *painter, const QRectF &rect, int flags, const QString &text);

// The style of the labels that show the machine's texts several times a second: the application's
// style, with their text drawn as above.
class PlainTextStyle : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    // How many texts were drawn line by line (the others went to the general drawing).
    long PlainDraws() const { return Plain; }

private:
    mutable long Plain = 0;
};

} // namespace brimora
