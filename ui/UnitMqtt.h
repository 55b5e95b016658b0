#pragma once

#include "core/PlantSettings.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TFormMqtt;
}

namespace brimora {

// The plant broker's settings: on or off, where, as which machine, with which login. The password
// itself is never typed here: it comes from a file or the environment.
class TFormMqtt : public QDialog {
    Q_OBJECT

public:
    explicit TFormMqtt(QWidget *parent = nullptr);
    ~TFormMqtt() override;

    void ShowSettings(const MqttSettings &settings);
    const MqttSettings &Settings() const { return Current; }
    // The latest connection event of the publisher.
    void SetState(const QString &text);

    void ButtonBoxMqttAccepted();

private:
    std::unique_ptr<Ui::TFormMqtt> ui;
    MqttSettings Current;
};

} // namespace brimora
