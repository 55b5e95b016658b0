/*
 * Shortens a text too wide for the field in its middle while the field has no focus, and offers
 * the whole text as tool tip. text() itself stays whole; only painting and tool tip differ.
 * FollowText must run after each change of text, width or focus, since these decide what ShownText
 * returns.
 */
#include "ui/ElidedLineEdit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace brimora {

namespace {

// The room QLineEdit leaves on each side of its text inside its contents.
constexpr int SideMargin = 2;

} // namespace

ElidedLineEdit::ElidedLineEdit(QWidget *parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &ElidedLineEdit::FollowText);
}

QRect ElidedLineEdit::TextRect() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .marginsRemoved(textMargins())
        .adjusted(SideMargin, 0, -SideMargin, 0);
}

QString ElidedLineEdit::ShownText() const {
    const QString whole = text();
    // Editing needs the whole text, and in a password mode drawing it here would reveal it.
    if (hasFocus() || echoMode() != Normal)
        return whole;
    return fontMetrics().elidedText(whole, Qt::ElideMiddle, TextRect().width());
}

void ElidedLineEdit::FollowText() {
    const bool elided = ShownText() != text();
    // Saved only if the text fitted before and fits now; otherwise toolTip() could be the whole
    // text set below.
    if (!elided && !Elided)
        OwnToolTip = toolTip(); // a tooltip set from outside while the text fitted
    Elided = elided;
    setToolTip(elided ? text() : OwnToolTip);
}

void ElidedLineEdit::paintEvent(QPaintEvent *event) {
    const QString shown = ShownText();
    if (shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(TextRect(), int(Qt::AlignVCenter | Qt::AlignLeft), shown);
}

void ElidedLineEdit::resizeEvent(QResizeEvent *event) {
    QLineEdit::resizeEvent(event);
    FollowText();
}

void ElidedLineEdit::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    FollowText();
}

void ElidedLineEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    FollowText();
}

} // namespace brimora
