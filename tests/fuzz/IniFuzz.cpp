// Any file content through the settings reader, then a write of every key and a read back: the
// keys written must read back as written, and foreign content must not disturb them.
#include "core/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    brimora::IniFile ini;
    ini.Parse(text);
    brimora::SettingsReader reader(ini);
    int32_t number = 0;
    bool flag = false;
    std::string value;
    reader.Integer("Form", "Width", "800", number);
    reader.Boolean("Settings", "ShowDetails", "true", flag);
    reader.Text("Settings", "OutputPath", "", value);

    ini.WriteString("Form", "Width", "1024");
    ini.WriteString("Settings", "OutputPath", brimora::QuotedIni(" /data/logs "));
    ini.WriteString("FormGraph", "SpinEditMaxXValues", "5000");
    brimora::IniFile again;
    again.Parse(ini.Serialize());
    if (again.ReadString("Form", "Width", "") != "1024" ||
        brimora::StripQuotes(again.ReadString("Settings", "OutputPath", "")) != " /data/logs " ||
        again.ReadString("FormGraph", "SpinEditMaxXValues", "") != "5000")
        std::abort();
    return 0;
}
