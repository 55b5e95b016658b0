#pragma once

#include "core/PlantSettings.h"
#include "link/MqttPublisher.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <string>

class QPushButton;
class QWidget;

namespace brimora {

class TFormMqtt;

// The plant's broker as the window feeds it: the settings the MQTT dialog edits (the "[Mqtt]"
// section), and the publisher that a connection hands its frames and fills to.
class BrokerFeed : public QObject {
    Q_OBJECT

public:
    // `button` opens the dialog and shows the publisher's latest event as its tool tip.
    BrokerFeed(QPushButton *button, QWidget *window);

    MqttSettings &Settings() { return Current; }
    // Publishing as the settings now say, for a connection: the publisher, or none (the reason
    // is shown).
    MqttPublisher *Start(const std::string &outputDirectory);
    // What waits for the broker gets `grace`; the rest is sent after the next start.
    void Stop(std::chrono::milliseconds grace);
    // Each setting the dialog changes goes to the audit trail through this ("Mqtt.<key>", old,
    // new; the password is never among them: only its file's name is a setting).
    using AuditHook = std::function<void(const std::string &key, const std::string &oldValue,
                                         const std::string &newValue)>;
    void SetAudit(AuditHook hook) { Audit = std::move(hook); }

signals:
    // The machine id changed in the dialog: the next fill report names it.
    void MachineIdChanged(const QString &machineId);

private:
    void ShowDialog();
    void SetState(const QString &text);

    QPushButton *Button;
    TFormMqtt *Dialog = nullptr;
    MqttSettings Current;
    PublisherSlot Publisher;
    QString State;
    AuditHook Audit;
};

} // namespace brimora
