#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace brimora {

// Every message box and dialog of the program goes through here, so that tests can answer them
// without a modal loop.
struct DialogHooks {
    std::function<void(QWidget *parent, const QString &text)> Message;
    // Returns true when the user chooses to close without saving.
    std::function<bool(QWidget *parent, const QString &text)> CloseWithoutSaving;
    // A yes/no question whose default answer is No; returns true for Yes.
    std::function<bool(QWidget *parent, const QString &text)> YesNo;
    // Returns the chosen directory, or an empty text when cancelled.
    std::function<QString(QWidget *parent, const QString &title)> SelectDirectory;
};

// Replaces the hooks; returns the previous ones.
DialogHooks SetDialogHooks(DialogHooks hooks);

// Shows an error message without blocking: message boxes may be raised inside a link step, which
// must return to the reader promptly and must not run a nested event loop.
void ShowMessage(QWidget *parent, const QString &text);
// The same, for a message that must be read before the window that gives it goes away.
void ShowMessageAndWait(QWidget *parent, const QString &text);
bool AskCloseWithoutSaving(QWidget *parent, const QString &text);
bool AskYesNo(QWidget *parent, const QString &text);
QString SelectDirectory(QWidget *parent, const QString &title);

} // namespace brimora
