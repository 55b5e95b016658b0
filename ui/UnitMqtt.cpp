/*
 * Edits a copy of the broker settings in a dialog. ShowSettings fills the fields, and OK writes
 * them back to Current only once they pass the checks. Cancel leaves Current as it was.
 */
#include "ui/UnitMqtt.h"
#include "ui_UnitMqtt.h"

#include "core/PlantMessages.h"

namespace brimora {

TFormMqtt::TFormMqtt(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFormMqtt>()) {
    ui->setupUi(this);
    connect(ui->ButtonBoxMqtt, &QDialogButtonBox::accepted, this, &TFormMqtt::ButtonBoxMqttAccepted);
    connect(ui->ButtonBoxMqtt, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Defined here, where Ui::TFormMqtt is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
TFormMqtt::~TFormMqtt() = default;

void TFormMqtt::ShowSettings(const MqttSettings &settings) {
    Current = settings;
    ui->CheckBoxMqttEnabled->setChecked(settings.Enabled);
    ui->EditMqttBroker->setText(QString::fromStdString(settings.Broker));
    ui->EditMqttMachine->setText(QString::fromStdString(settings.MachineId));
    ui->EditMqttUser->setText(QString::fromStdString(settings.User));
    ui->EditMqttPasswordFile->setText(QString::fromStdString(settings.PasswordFile));
}

// Refused input is reported on this same label, so a later connection event replaces that message.
void TFormMqtt::SetState(const QString &text) { ui->LabelMqttState->setText(text); }

void TFormMqtt::ButtonBoxMqttAccepted() {
    // Work on a copy: a failed check returns with Current untouched and the dialog still open.
    MqttSettings s = Current;
    s.Enabled = ui->CheckBoxMqttEnabled->isChecked();
    s.Broker = ui->EditMqttBroker->text().trimmed().toStdString();
    s.MachineId = ui->EditMqttMachine->text().trimmed().toStdString();
    s.User = ui->EditMqttUser->text().trimmed().toStdString();
    s.PasswordFile = ui->EditMqttPasswordFile->text().trimmed().toStdString();
    // Settings switched off are accepted unchecked, so a half-filled form can be kept.
    if (s.Enabled) {
        std::string error;
        if (BrokerAddress(s.Broker, error).empty()) {
            SetState(QString::fromStdString(error));
            return;
        }
        if (!IsValidMachineId(s.MachineId)) {
            SetState(tr("The machine id must be 1 to 64 letters, digits, \"-\", \"_\" or \".\"."));
            return;
        }
    }
    Current = s;
    accept();
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_UnitMqtt.cpp"
