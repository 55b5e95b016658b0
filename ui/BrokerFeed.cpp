/*
 * Keeps one copy of the broker settings for the MQTT dialog to edit and for the publisher to start
 * from. Accepting the dialog replaces that copy without touching the publisher here; Start reads
 * it, so a change takes effect at a start. Events and errors end in SetState, whose stored text is
 * shown again when the dialog next opens.
 */
#include "ui/BrokerFeed.h"

#include "core/ConsoleSettings.h"
#include "core/IniFile.h"
#include "ui/UnitMqtt.h"

#include <QPointer>
#include <QPushButton>

namespace brimora {

BrokerFeed::BrokerFeed(QPushButton *button, QWidget *window) : QObject(window), Button(button) {
    Dialog = new TFormMqtt(window);
    connect(Button, &QPushButton::clicked, this, &BrokerFeed::ShowDialog);
    connect(Dialog, &QDialog::accepted, this, [this] {
        // Both settings go through the ini form so that ChangedKeys can compare them key by key.
        // This has to come before Current is replaced, or old and new would be equal.
        IniFile was, is;
        WriteMqttSettings(was, Current);
        WriteMqttSettings(is, Dialog->Settings());
        if (Audit)
            for (const SettingChange &change :
                 ChangedKeys(was, is, "Mqtt",
                             {"Enabled", "Broker", "MachineId", "User", "PasswordFile", "CaFile", "QueueLimit"}))
                Audit("Mqtt." + change.Key, change.Old, change.New);
        Current = Dialog->Settings();
        emit MachineIdChanged(QString::fromStdString(Current.MachineId));
    });
}

void BrokerFeed::ShowDialog() {
    Dialog->ShowSettings(Current);
    Dialog->SetState(State);
    Dialog->open(); // window-modal, without a nested event loop
}

MqttPublisher *BrokerFeed::Start(const std::string &outputDirectory) {
    // Events arrive on other threads and may be queued when this object goes, so the callback
    // holds a QPointer, which turns null then.
    QPointer<BrokerFeed> self(this);
    const std::string error =
        Publisher.Follow(Current, outputDirectory + ".mqtt-queue", [self](const std::string &event) {
            // From the publisher's threads: shown on this one.
            QMetaObject::invokeMethod(
                self,
                [self, text = QString::fromStdString(event)] {
                    if (self)
                        self->SetState(text);
                },
                Qt::QueuedConnection);
        });
    if (!error.empty())
        SetState(tr("Not publishing: %1").arg(QString::fromStdString(error)));
    return Publisher.Get();
}

void BrokerFeed::Stop(std::chrono::milliseconds grace) { Publisher.Stop(grace); }

void BrokerFeed::SetState(const QString &text) {
    State = text;
    Dialog->SetState(text);
    Button->setToolTip(text);
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_BrokerFeed.cpp"
