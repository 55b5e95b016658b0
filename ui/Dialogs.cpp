/*
 * Each function first looks for its hook and, if one is set, returns the hook's answer without
 * building a dialog. Otherwise Qt's dialog is shown: ShowMessage returns at once, while the others
 * block until the user answers. Message texts are forced to plain text, because file names and
 * system errors in them could be taken for markup.
 */
#include "ui/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace brimora {

namespace {

// Built at the first call, so it does not depend on the order of static initialisation.
DialogHooks &Hooks() {
    static DialogHooks hooks;
    return hooks;
}

} // namespace

DialogHooks SetDialogHooks(DialogHooks hooks) {
    DialogHooks previous = Hooks();
    Hooks() = std::move(hooks);
    return previous;
}

void ShowMessage(QWidget *parent, const QString &text) {
    if (Hooks().Message)
        return Hooks().Message(parent, text);
    // On the heap because open() returns while the box is still up; WA_DeleteOnClose frees it
    // later.
    auto *box = new QMessageBox(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void ShowMessageAndWait(QWidget *parent, const QString &text) {
    if (Hooks().Message)
        return Hooks().Message(parent, text);
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool AskCloseWithoutSaving(QWidget *parent, const QString &text) {
    if (Hooks().CloseWithoutSaving)
        return Hooks().CloseWithoutSaving(parent, text);
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *close = box.addButton(QObject::tr("Close without saving"), QMessageBox::DestructiveRole);
    box.addButton(QObject::tr("Stay open"), QMessageBox::RejectRole);
    box.exec();
    // Escape or closing the box counts as the reject button, so it means staying open.
    return box.clickedButton() == static_cast<QAbstractButton *>(close);
}

bool AskYesNo(QWidget *parent, const QString &text) {
    if (Hooks().YesNo)
        return Hooks().YesNo(parent, text);
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    // Enter, Escape and closing the box all give No.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString SelectDirectory(QWidget *parent, const QString &title) {
    if (Hooks().SelectDirectory)
        return Hooks().SelectDirectory(parent, title);
    return QFileDialog::getExistingDirectory(parent, title);
}

} // namespace brimora
