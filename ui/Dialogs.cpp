#include "Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace brimora {

namespace {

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
    auto *box = new QMessageBox(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void ShowMessageAndWait(QWidget *parent, const QString &text) {
    if (Hooks().Message)
        return Hooks().Message(parent, text);
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}

bool AskCloseWithoutSaving(QWidget *parent, const QString &text) {
    if (Hooks().CloseWithoutSaving)
        return Hooks().CloseWithoutSaving(parent, text);
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::NoButton, parent);
    QPushButton *close = box.addButton(QObject::tr("Close without saving"), QMessageBox::DestructiveRole);
    box.addButton(QObject::tr("Stay open"), QMessageBox::RejectRole);
    box.exec();
    return box.clickedButton() == static_cast<QAbstractButton *>(close);
}

QString SelectDirectory(QWidget *parent, const QString &title) {
    if (Hooks().SelectDirectory)
        return Hooks().SelectDirectory(parent, title);
    return QFileDialog::getExistingDirectory(parent, title);
}

} // namespace brimora
