#include "ui/SetKeyPress.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace brimora {

SetKeyPress::SetKeyPress(QPushButton *button, Handlers handlers, QObject *parent)
    : QObject(parent), Button(button), On(std::move(handlers)) {
    button->installEventFilter(this);
}

bool SetKeyPress::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Button) {
        // A disabled Set takes no press; one held when it was disabled is over.
        if (event->type() == QEvent::EnabledChange && !Button->isEnabled())
            By = Hand::None;
        if (Button->isEnabled() && Take(event))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool SetKeyPress::Take(QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // the second press of a double click is a press too
        if (By == Hand::Space)
            return true;
        By = Hand::Mouse;
        Button->setDown(true);
        On.MouseDown();
        return true;
    case QEvent::MouseButtonRelease:
        if (By == Hand::Space)
            return true;
        By = Hand::None;
        Button->setDown(false);
        On.MouseUp();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Space)
            return false;
        // A held key repeats; only its first press and its last release count.
        if (!key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress && By == Hand::None) {
                By = Hand::Space;
                Button->setDown(true);
                On.KeyDown();
            } else if (event->type() == QEvent::KeyRelease && By == Hand::Space) {
                By = Hand::None;
                Button->setDown(false);
                On.KeyUp();
            }
        }
        return true;
    }
    case QEvent::FocusOut:
        // The key's release goes elsewhere now: the press is given up, as a button gives it up.
        if (By == Hand::Space) {
            By = Hand::None;
            Button->setDown(false);
            On.GivenUp();
        }
        return false;
    default:
        return false;
    }
}

} // namespace brimora
