/*
 * Builds the topics and JSON texts a machine publishes: a frame, a fill, an audit event, a chain
 * link and its state. Each message function hands its values to a temporary JsonObject, which
 * appends them in call order to one string, and JsonString escapes the texts on the way. No state
 * is kept between calls, so sequence numbers and times come in from the caller or its records. The
 * key names and their kinds (text, whole number, flag) are a contract with the functions in
 * core/PlantReading.cpp, which look them up by exact spelling.
 */
#include "core/PlantMessages.h"

#include "core/AuditTrail.h"
#include "core/RecordChain.h"

#include "core/Decimal.h"

#include "core/ReferenceTest.h"

#include "core/Utf8.h"

#include <cstdio>

namespace brimora {

// Joins the parts unchecked: a "/" in `machine` would add a level, so the id has to pass
// IsValidMachineId first.
std::string PlantTopic(const std::string &machine, const std::string &leaf) {
    return "brimora/" + machine + "/" + leaf;
}

bool IsValidMachineId(const std::string &id) {
    if (id.empty() || id.size() > 64)
        return false;
    // The ranges are spelled out so that the answer does not depend on the C locale; a byte of a
    // UTF-8 letter such as "é" is refused.
    for (const char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

std::string IsoTime(const LocalTime &t, int offsetSeconds) {
    // The sign is taken before the division: an offset of -1800 seconds is 0 whole hours, and
    // "-00:30" would otherwise lose its minus. For -12600 the minutes are 210, written as
    // "-03:30".
    const char sign = offsetSeconds < 0 ? '-' : '+';
    const int offset = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", t.Year, t.Month, t.Day, t.Hour,
                  t.Minute, t.Second, t.Millisecond, sign, offset / 60, offset % 60);
    return text;
}

std::string JsonString(const std::string &text) {
    std::string out = "\"";
    // JSON is UTF-8: a name typed in another encoding (a settings file saved as Latin-1) keeps
    // its message readable, each stray byte shown as U+FFFD. Copied only then: a frame's texts
    // are written at line rate.
    std::string mended;
    if (!IsValidUtf8(text))
        mended = ValidUtf8(text);
    for (const char ch : mended.empty() ? text : mended) {
        // Where char is signed, a UTF-8 byte from 0x80 up is negative and would pass for a control
        // character in the test below, hence the cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

namespace {

// A one-line JSON object under construction. The text stays unclosed until Close, which returns a
// copy, so a chain can run on a temporary.
class JsonObject {
public:
    // `literal` goes in as it stands and must already be valid JSON; texts come through String,
    // which quotes them. Names are not escaped either. The text starts as "{", so a size above 1
    // means a member is already there and a comma is due.
    JsonObject &Add(const char *name, const std::string &literal) {
        Text += (Text.size() > 1 ? ",\"" : "\"");
        Text += name;
        Text += "\":";
        Text += literal;
        return *this;
    }
    JsonObject &Number(const char *name, int64_t value) { return Add(name, std::to_string(value)); }
    JsonObject &Flag(const char *name, bool value) { return Add(name, value ? "true" : "false"); }
    JsonObject &String(const char *name, const std::string &value) { return Add(name, JsonString(value)); }
    std::string Close() { return Text + "}"; }

private:
    std::string Text = "{";
};

} // namespace

std::string FrameJson(uint64_t sequence, const std::string &connection, const std::string &isoTime,
                      const std::string &units, const DeviceStatus &s) {
    // The sequence is unsigned, so it is written through Add and not through Number, which takes
    // an int64_t.
    return JsonObject()
        .Add("seq", std::to_string(sequence))
        .String("connection", connection)
        .String("time", isoTime)
        .String("units", units)
        .Number("ContainerNumber", s.ContainerNumber)
        .Number("Weight", s.Weight)
        .Number("Tare", s.Tare)
        .Number("WeightLimit", s.WeightLimit)
        .Number("FillStatus", s.FillStatus)
        .Flag("ManualFill", s.ManualFill)
        .Flag("Weighing", s.Weighing)
        .Flag("AutoFill", s.AutoFill)
        .Flag("AutoFillAborted", s.AutoFillAborted)
        .Number("SelfCheck", s.SelfCheck)
        .Number("RunState", s.RunState)
        .Number("MenuIndex", s.MenuIndex)
        .Number("MenuStep", s.MenuStep)
        .Number("Duration", s.Duration)
        .Number("MemoryNumber", s.MemoryNumber)
        .Number("SavedLimit", s.SavedLimit)
        .Number("RawUnloaded1", s.RawUnloaded1)
        .Number("RawUnloaded2", s.RawUnloaded2)
        .Number("RawLoaded1", s.RawLoaded1)
        .Number("RawLoaded2", s.RawLoaded2)
        .Number("CalibrationWeight", s.CalibrationWeight)
        .Close();
}

std::string FillJson(uint64_t sequence, const FillRecord &f, const std::string &connection,
                     const std::string &units, const ArticleRules *rules) {
    JsonObject json;
    json
        .Add("seq", std::to_string(sequence))
        .String("connection", connection)
        .String("time", f.EndIsoTime)
        .String("units", units)
        .String("EndTime", f.EndTime)
        .Number("Container", f.Container)
        .String("Kind", f.Automatic ? "Automatic" : "Manual")
        .Number("Target", f.Target)
        .Number("Duration", f.Duration)
        .Number("NetAtStop", f.NetAtStop)
        .Number("FinalNet", f.FinalNet)
        .Number("Deviation", f.Deviation())
        .Flag("Aborted", f.Aborted)
        .Flag("Interrupted", f.Interrupted)
        .String("Batch", f.Batch)
        .String("Article", f.Article);
    // The article's rules, after the fill's own keys: a reader that knows only those is unchanged.
    if (rules) {
        json.String("rulebook", RulebookName(rules->Book)).String("test", InspectionName(rules->Kind));
        // Written as a bare number with four decimals. When the article has no density the key is
        // left out, and the reader then keeps its default.
        if (rules->Density)
            json.Add("density", FixedDecimals(*rules->Density, 4));
        if (rules->ScaleInterval)
            json.Add("scale_interval", FixedDecimals(*rules->ScaleInterval, 4));
    }
    // Left out when empty; ReadFillMessage reads a missing operator as an empty one.
    if (!f.Operator.empty())
        json.String("operator", f.Operator);
    return json.Close();
}

// "kind" tells this message from a chain link on the same topic, and IsAuditCopy accepts just
// these two values.
std::string AuditEventJson(const AuditEvent &e) {
    return JsonObject()
        .String("kind", "event")
        .String("time", e.Time)
        .String("event", e.Event)
        .String("detail", e.Detail)
        .String("old", e.Old)
        .String("new", e.New)
        .String("user", e.User)
        .String("machine", e.Machine)
        .String("version", e.Version)
        .Close();
}

std::string ChainLinkJson(const std::string &file, const ChainLink &l) {
    return JsonObject()
        .String("kind", "chain")
        .String("file", file)
        .Number("rows", l.Rows)
        .Number("lines", l.Lines)
        .Number("bytes", l.Bytes)
        .String("digest", l.Digest)
        .String("previous", l.Previous)
        .String("time", l.Time)
        .String("link", l.Link)
        .Close();
}

// Containers goes out as -1 while no frame has come, and ReadStateMessage turns a negative count
// back into -1.
std::string StateJson(const MachineState &m) {
    return JsonObject()
        .Number("version", StateVersion)
        .String("line", m.Line)
        .String("display1", m.Display1)
        .String("display2", m.Display2)
        .Flag("filling", m.Filling)
        .Number("containers", m.Containers)
        .String("connection", m.Connection)
        .String("batch", m.Batch)
        .String("article", m.Article)
        .Number("lastFillSeq", int64_t(m.LastFillSeq))
        .String("lastFillTime", m.LastFillTime)
        .String("time", m.Time)
        .Close();
}

} // namespace brimora
