/*
 * Routes each address to one replaceable handler held in a function-local static, or to
 * QDesktopServices while that handler is empty, as it is at first.
 */
#include "ui/OpenLink.h"

#include <QDesktopServices>
#include <QUrl>

namespace brimora {

namespace {

TOpenLink::Opener &CurrentOpener() {
    static TOpenLink::Opener opener;
    return opener;
}

} // namespace

void TOpenLink::Open(QWidget *requester, const QString &address) {
    if (CurrentOpener())
        CurrentOpener()(requester, address);
    else
        QDesktopServices::openUrl(QUrl(address));
}

void TOpenLink::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

} // namespace brimora
