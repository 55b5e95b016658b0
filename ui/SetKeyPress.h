#pragma once

#include <QObject>

#include <functional>

class QPushButton;

namespace brimora {

// How the Set button is held down: by the mouse or by the space bar, one at a time, from its
// press to its release. The window's handlers are called at each; a held key's repeats and a
// double click's second press count once. What a press sends is the window's to decide.
class SetKeyPress : public QObject {
public:
    struct Handlers {
        std::function<void()> MouseDown, MouseUp, KeyDown, KeyUp;
        std::function<void()> GivenUp; // the key's release will go elsewhere (focus left)
    };
    SetKeyPress(QPushButton *button, Handlers handlers, QObject *parent);
    bool Held() const { return By != Hand::None; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the event is taken.
    bool Take(QEvent *event);

    enum class Hand { None, Mouse, Space };
    QPushButton *Button;
    Handlers On;
    Hand By = Hand::None;
};

} // namespace brimora
