// The main window's part of the settings file: its geometry and the settings panel.
#include "UnitMain.h"
#include "ui_UnitMain.h"

#include "Dialogs.h"
#include "IniFile.h"
#include "PlantSettings.h"
#include "UiHelpers.h"

namespace brimora {

void TFormMain::LoadSettings(const QString &fileName) {
    IniFile ini;
    const std::string unreadable = ini.Load(ToStd(fileName));
    if (!unreadable.empty())
        ShowMessage(this, QStringLiteral("The settings file \"%1\" could not be read: %2\n"
                                         "The program starts with the default settings and will not save over it.")
                              .arg(SettingsPath(fileName), QString::fromLocal8Bit(unreadable.c_str())));
    SettingsReader reader(ini);
    if (!LoadSettingsFrom(reader))
        ShowMessage(this, QString::fromStdString(reader.Error()));
}

bool TFormMain::LoadSettingsFrom(SettingsReader &r) {
    int32_t number = 0;
    bool flag = false;
    std::string text;
    if (!LoadWindowGeometry(r, "Form", this))
        return false;
    if (!r.Text("Form", "SettingsCaption", "\">>\"", text))
        return false;
    ui->BitBtnToggleSettings->setText(QString::fromStdString(text));
    if (!r.Integer("Form", "SettingsWidth", "34", number))
        return false;
    ui->PanelTopRight->setFixedWidth(ClampToRange(number, 0, UnfoldedSettingsWidth));
    if (!r.Text("Settings", "InterfacePort", "", text))
        return false;
    ui->EditPort->setCurrentText(QString::fromStdString(text));
    if (!r.Integer("Settings", "FontSize", "0", number))
        return false;
    ui->SpinEditFontSize->setValue(ClampToRange(number, 8, 99));
    if (!r.Boolean("Settings", "ShowDetails", "true", flag))
        return false;
    ui->CheckBoxShowDetails->setChecked(flag);
    for (const auto &[key, box] :
         {std::pair{"EnableLogging", ui->CheckBoxEnableLogging}, std::pair{"EnableGraph", ui->CheckBoxEnableGraph}}) {
        if (!r.Boolean("Settings", key, "true", flag))
            return false;
        if (box->isChecked() != flag) {
            box->setChecked(flag);
            CheckBoxEnableLoggingClick();
        }
    }
    if (!r.Text("Settings", "OutputPath", "", text))
        return false;
    ui->EditOutputPath->setText(QString::fromStdString(text));
    if (!r.Integer("Settings", "SaveEveryXMs", "0", number))
        return false;
    ui->SpinEditSaveEveryXEntries->setValue(ClampToRange(number, 1, 9999));
    if (!r.Boolean("Settings", "UseDg", "false", flag))
        return false;
    ui->CheckBoxUseDgOrGr->setChecked(flag);
    if (!r.Boolean("Settings", "Reconnect", "false", flag))
        return false;
    ui->CheckBoxReconnect->setChecked(flag);
    return ReadMqttSettings(r, Plant);
}

SettingsSave TFormMain::SaveSettings(const QString &fileName) {
    IniFile ini;
    const std::string unreadable = ini.Load(ToStd(fileName));
    if (!unreadable.empty())
        return {SettingsSave::Unreadable, QString::fromLocal8Bit(unreadable.c_str())};
    auto number = [](int value) { return std::to_string(value); };
    SaveWindowGeometry(ini, "Form", this);
    ini.WriteString("Form", "SettingsCaption", QuotedIni(ToStd(ui->BitBtnToggleSettings->text())));
    ini.WriteString("Form", "SettingsWidth", number(ui->PanelTopRight->minimumWidth()));
    ini.WriteString("Settings", "InterfacePort", ToStd(ui->EditPort->currentText()));
    ini.WriteString("Settings", "FontSize", number(ui->SpinEditFontSize->value()));
    ini.WriteString("Settings", "ShowDetails", BooleanToIni(ui->CheckBoxShowDetails->isChecked()));
    ini.WriteString("Settings", "EnableLogging", BooleanToIni(ui->CheckBoxEnableLogging->isChecked()));
    ini.WriteString("Settings", "EnableGraph", BooleanToIni(ui->CheckBoxEnableGraph->isChecked()));
    ini.WriteString("Settings", "OutputPath", QuotedIni(ToStd(ui->EditOutputPath->text())));
    ini.WriteString("Settings", "SaveEveryXMs", number(ui->SpinEditSaveEveryXEntries->value()));
    ini.WriteString("Settings", "UseDg", BooleanToIni(ui->CheckBoxUseDgOrGr->isChecked()));
    ini.WriteString("Settings", "Reconnect", BooleanToIni(ui->CheckBoxReconnect->isChecked()));
    // A settings file that never had a broker gets no section for one.
    if (Plant.Enabled || !Plant.Broker.empty() || !Plant.MachineId.empty() ||
        !ini.ReadString("Mqtt", "Enabled", std::string()).empty())
        WriteMqttSettings(ini, Plant);
    const std::string error = ini.Save(ToStd(fileName));
    if (error.empty())
        return {};
    return {SettingsSave::Failed, QString::fromLocal8Bit(error.c_str())};
}

} // namespace brimora
