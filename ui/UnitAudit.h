#pragma once

#include "core/AuditTrail.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class TFormAudit;
}

namespace brimora {

// The working folder's audit trail, a day at a time: its events filtered by kind, whether the
// day's file is intact by its record chain, and the events shown exported as CSV.
class TFormAudit : public QWidget {
    Q_OBJECT

public:
    explicit TFormAudit(QWidget *parent = nullptr);
    ~TFormAudit() override;

    // The folder the trail is in, asked each time the window reads it.
    void SetFolder(std::function<QString()> folder) { Folder = std::move(folder); }

    // Handlers, connected explicitly in the constructor.
    void ComboAuditDayChange();
    void ComboAuditKindChange();
    void ButtonAuditExportClick();

    // The days found again, the newest chosen (or the one shown, while it is there).
    void Reload();
    // The events shown, in the trail's own columns; empty on success, else why not.
    QString ExportTo(const QString &path) const;
    const std::vector<AuditEvent> &ShownEvents() const { return Shown; }
    QString ChainText() const;

protected:
    void showEvent(class QShowEvent *event) override;

private:
    void ShowDay();
    void ShowKind();

    std::unique_ptr<Ui::TFormAudit> ui;
    std::function<QString()> Folder;
    std::vector<AuditEvent> Day;   // the chosen day's events
    std::vector<AuditEvent> Shown; // of them, those of the chosen kind
};

} // namespace brimora
