#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace brimora {

// Hands a web address to the desktop. The result is not examined: a desktop that cannot open it
// leaves everything as it was.
class TOpenLink {
public:
    using Opener = std::function<void(QWidget *requester, const QString &address)>;

    static void Open(QWidget *requester, const QString &address);
    // Tests replace the desktop; an empty opener restores it.
    static void SetOpener(Opener opener);
};

} // namespace brimora
