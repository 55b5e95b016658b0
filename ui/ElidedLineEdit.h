#pragma once

#include <QLineEdit>

namespace brimora {

// A field for a path or a port name, whose meaning is at both ends: when it is too narrow and not
// being edited, it shows the text's beginning and end with "…" between them, and the whole text as
// its tooltip. What it holds (text()) is always the whole text.
class ElidedLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit ElidedLineEdit(QWidget *parent = nullptr);
    // What is shown now: the whole text, or its elided form.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QRect TextRect() const;
    void FollowText();

    QString OwnToolTip;
    bool Elided = false;
};

} // namespace brimora
