// The main window's part of the settings file: its geometry and the settings panel.
#include "ui/UnitMain.h"
#include "ui_UnitMain.h"

#include "core/ConsoleSettings.h"
#include "core/IniFile.h"
#include "core/PlantSettings.h"
#include "ui/BrokerFeed.h"
#include "ui/Dialogs.h"
#include "ui/SettingsPanel.h"
#include "ui/UiHelpers.h"
#include "ui/UnitFills.h"

namespace brimora {

// Carries the window's values to and from the settings file. LoadSettings reports an unreadable
// file yet still runs LoadSettingsFrom, which then works from the defaults given with each key.
// That method stops at the first value it cannot read, leaving the reason in the reader for the
// message. SaveSettings loads the file again first, and returns without writing if that fails.
void TFormMain::LoadSettings(const QString &fileName) {
    IniFile ini;
    const std::string unreadable = ini.Load(ToStd(fileName));
    if (!unreadable.empty())
        ShowMessage(this, tr("The settings file \"%1\" could not be read: %2\n"
                             "The program starts with the default settings and will not save over it.")
                              .arg(SettingsPath(fileName), QString::fromLocal8Bit(unreadable.c_str())));
    SettingsReader reader(ini);
    if (!LoadSettingsFrom(reader))
        ShowMessage(this, QString::fromStdString(reader.Error()));
}

bool TFormMain::LoadSettingsFrom(SettingsReader &r) {
    int32_t number = 0;
    std::string text;
    if (!LoadWindowGeometry(r, "Form", this))
        return false;
    if (!r.Text("Form", "SettingsCaption", "\">>\"", text))
        return false;
    ui->BitBtnToggleSettings->setText(QString::fromStdString(text));
    if (!r.Integer("Form", "SettingsWidth", "34", number))
        return false;
    ui->PanelTopRight->setFixedWidth(ClampToRange(number, 0, SettingsPanel::UnfoldedWidth));
    // Each key takes effect as it is read: those before a bad one keep theirs.
    ConsoleSettings settings;
    if (!ReadConsoleSettings(r, settings, [&](ConsoleKey key) { Panel->Apply(key, settings); }))
        return false;
    // The article's rules, a section of their own; the Fills window takes them when it comes.
    Rules = ReadArticleSection(r.File());
    HasRulesSection = !r.File().ReadString("Article", "Rulebook", std::string()).empty();
    Link->Run().SetArticleRules(Rules);
    if (FormFills)
        FormFills->SetRules(Rules);
    return ReadMqttSettings(r, Broker->Settings());
}

SettingsSave TFormMain::SaveSettings(const QString &fileName) {
    IniFile ini;
    const std::string unreadable = ini.Load(ToStd(fileName));
    if (!unreadable.empty())
        return {SettingsSave::Unreadable, QString::fromLocal8Bit(unreadable.c_str())};
    SaveWindowGeometry(ini, "Form", this);
    ini.WriteString("Form", "SettingsCaption", QuotedIni(ToStd(ui->BitBtnToggleSettings->text())));
    ini.WriteString("Form", "SettingsWidth", std::to_string(ui->PanelTopRight->minimumWidth()));
    WriteConsoleSettings(ini, Panel->Collect());
    // A settings file that never had a broker gets no section for one.
    const MqttSettings &broker = Broker->Settings();
    if (broker.Enabled || !broker.Broker.empty() || !broker.MachineId.empty() ||
        !ini.ReadString("Mqtt", "Enabled", std::string()).empty())
        WriteMqttSettings(ini, broker);
    // A settings file that never chose the article's rules gets no section for them.
    if (FormFills)
        Rules = FormFills->Rules();
    const ArticleRules defaults;
    if (HasRulesSection || Rules.Book != defaults.Book || Rules.Kind != defaults.Kind || Rules.Density ||
        Rules.ScaleInterval)
        WriteArticleSection(ini, Rules);
    const std::string error = ini.Save(ToStd(fileName));
    if (error.empty())
        return {};
    return {SettingsSave::Failed, QString::fromLocal8Bit(error.c_str())};
}

} // namespace brimora
