/*
 * Composes the text, panel colour and notice code that mirror the machine's display from a decoded
 * status. MirrorDisplay picks one of four line builders by LastKey, lets a running self check or a
 * notice replace their two lines, and adds the details last. The builders just read the status and
 * hand back a Lines value, so nothing is remembered between calls. A menu and step they have no
 * case for leaves the lines empty and the colour Unchanged.
 */
#include "core/DisplayMirror.h"

#include <cmath>

namespace brimora {

namespace {

std::string Num(int64_t value) { return std::to_string(value); }

// With weight 520, tare 20 and units "kg" this reads "520/500tar kg".
std::string WeightLine(const DeviceStatus &s, const std::string &units) {
    return Num(s.Weight) + "/" + Num(s.Tared()) + "tar " + units;
}

std::string LimitLine(const DeviceStatus &s, const std::string &units) {
    return "Cur. limit " + Num(s.WeightLimit) + units;
}

// menuIndex must be 4 to 11, which both callers check, as it indexes the table directly: 4 gives
// "-1000", 8 gives "+1000" and 11 gives "+1".
std::string ChangeLimitTitle(int32_t menuIndex, const std::string &units) {
    static const char *const Steps[] = {"-1000", "-100", "-10", "-1", "+1000", "+100", "+10", "+1"};
    return ">Change " + std::string(Steps[menuIndex - 4]) + units;
}

struct Lines {
    std::string One;
    std::string Two;
    PanelColour Colour = PanelColour::Unchanged;
    bool RequestSetShort = false;
};

// A run state other than 0 or 1 leaves the first line empty and the colour Unchanged; the weight
// line is set in any case.
Lines StartLines(const DeviceStatus &s, const std::string &units) {
    Lines l;
    l.Two = WeightLine(s, units);
    if (s.RunState == 0) {
        l.One = s.AutoFillAborted ? ">Aborted" : ">Stopped";
        l.Colour = PanelColour::Default;
    } else if (s.RunState == 1) {
        l.One = ">STARTED";
        l.Colour = PanelColour::Red;
    }
    return l;
}

// Sets no colour, so moving through the menus leaves the panel as it was. Menus 0 and 15 have no
// second line, and an index outside 0 to 15 gives two empty ones.
Lines MenuLines(const DeviceStatus &s, const std::string &units) {
    Lines l;
    const int32_t m = s.MenuIndex;
    if (m == 0) {
        l.One = ">Stopped";
    } else if (m == 1) {
        l.One = ">AUTOFILL";
        l.Two = LimitLine(s, units);
    } else if (m == 2) {
        l.One = ">Weight";
        l.Two = WeightLine(s, units);
    } else if (m == 3) {
        l.One = ">Tare / Untare";
        l.Two = "Cur. tare " + Num(s.Tare) + units;
    } else if (m >= 4 && m <= 11) {
        l.One = ChangeLimitTitle(m, units);
        l.Two = LimitLine(s, units);
    } else if (m == 12) {
        l.One = ">Save cur. lim.";
        l.Two = LimitLine(s, units);
    } else if (m == 13) {
        l.One = ">Load saved lim.";
        l.Two = "Load " + Num(s.SavedLimit) + units + " [" + Num(s.MemoryNumber) + "]?";
    } else if (m == 14) {
        l.One = ">RESET memory";
        l.Two = LimitLine(s, units);
    } else if (m == 15) {
        l.One = ">Calibrate scale";
    }
    return l;
}

Lines SetShortLines(const DeviceStatus &s, const std::string &units) {
    Lines l;
    const int32_t m = s.MenuIndex;
    const int32_t step = s.MenuStep;
    if (m == 0 && step == 1) {
        l.One = ">Stopped";
        // While a fill runs or has finished, menu 1 shows its progress whatever the step is; step
        // 2 brings it up as well.
        l.Two = "Not allowed";
    } else if (m == 1 && (step == 2 || s.AutoFill || s.FillStatus == 4)) {
        // A zero limit has no percentage; the line shows a placeholder instead of failing the frame.
        const std::string percent = s.WeightLimit == 0 ? "---" : Num(FillPercentage(s.Tared(), s.WeightLimit));
        // With weight 270, tare 20 and limit 1000 the tared weight is 250, and the line reads
        // ">AUTOFILL [25%]".
        l.One = ">AUTOFILL [" + percent + "%]";
        l.Two = Num(s.Weight) + " [" + Num(s.Tared()) + "] tar / " + Num(s.WeightLimit) + " " + units;
        if (s.FillStatus == 4) {
            l.Two += " Finished";
            l.Colour = PanelColour::Default;
        } else {
            l.Colour = PanelColour::Red;
        }
    } else if (m == 3 && step == 4) {
        l.One = ">Tare / Untare";
        l.Two = "Cur. tare " + Num(s.Tare) + units;
    } else if (m >= 4 && m <= 11 && step == m + 1) {
        l.One = ChangeLimitTitle(m, units);
        l.Two = LimitLine(s, units);
    } else if (m == 12 && step == 14) {
        l.One = ">Save cur. lim.";
        l.Two = "Save " + Num(s.WeightLimit) + units + " [" + Num(s.MemoryNumber) + "]?";
    } else if (m == 13 && step == 16) {
        l.One = ">Load saved lim.";
        l.Two = "Load " + Num(s.SavedLimit) + units + " [" + Num(s.MemoryNumber) + "]?";
    } else if (m == 14 && step == 18) {
        l.One = ">Reset memory";
        l.Two = "Hold SET confirm";
    } else if (m == 15) {
        switch (step) {
        case 19:
            // The braces replace the whole value; RequestSetShort is left out and takes its
            // default, false.
            l = {"Step1/4 Unload", "scale now (10s)", PanelColour::Red};
            break;
        case 20:
            l = {"Step1/4 RAW DATA", Num(s.RawUnloaded1) + "/" + Num(s.RawUnloaded2), PanelColour::Default};
            break;
        // Step 22, between these two, counts as a long Set and is drawn by SetLongLines.
        case 21:
        case 23:
            l = {"Step2/4 Set", "weight " + Num(s.CalibrationWeight) + units + " ?", PanelColour::Default};
            break;
        case 24:
            l = {"Step3/4 Place", Num(s.CalibrationWeight) + units + " now(10s)", PanelColour::Red};
            break;
        case 25:
            l = {"Step3/4 RAW DATA", Num(s.RawLoaded1) + "/" + Num(s.RawLoaded2), PanelColour::Default};
            break;
        case 26:
            l = {"Step4/4 Hold Set", "to save", PanelColour::Default};
            break;
        default:
            break;
        }
    }
    // Tested last so that it overrides the lines of any menu above. The colour stays as chosen:
    // during an automatic fill in menu 1 the refusal still appears with red.
    if (step == 28) {
        l.One = "Not allowed";
        l.Two.clear();
    }
    return l;
}

// Handles the five steps that IsLongSetStep lists, each tied to one menu; a step under another
// menu gives empty lines.
Lines SetLongLines(const DeviceStatus &s, const std::string &units) {
    Lines l;
    const int32_t m = s.MenuIndex;
    const int32_t step = s.MenuStep;
    if (m == 12 && step == 13) {
        l.One = ">Save cur. lim.";
        l.Two = "Saved " + Num(s.WeightLimit) + units + " [" + Num(s.MemoryNumber) + "]";
    } else if (m == 13 && step == 15) {
        l.One = ">Load saved lim.";
        // Shows the current limit, where the question before it in SetShortLines shows the saved
        // one.
        l.Two = "Loaded " + Num(s.WeightLimit) + units + " [" + Num(s.MemoryNumber) + "]";
    } else if (m == 14 && step == 17) {
        l.One = ">Reset memory";
        l.Two = "Done !";
    } else if (m == 15 && step == 22) {
        l.One = "Step2/4 Selected";
        l.Two = "weight at " + Num(s.CalibrationWeight) + units;
        // The one case that sets this request; MirrorDisplay passes it on to its caller.
        l.RequestSetShort = true;
    } else if (m == 15 && step == 27) {
        l.One = "Step4/4 Finished";
        l.Two = "Calibration DONE";
    }
    return l;
}

} // namespace

// The limit must not be 0: the quotient would be infinite or not a number, and converting that to
// an integer is undefined. SetShortLines checks for it first. A tared weight is at most 4294967295
// in size, so multiplying it by 100 stays far inside 64 bits.
int64_t FillPercentage(int64_t tared, int32_t weightLimit) {
    const double quotient = double(tared * 100) / double(weightLimit);
    // 25 of 1000 is 2.5 and becomes 2, while 35 of 1000 is 3.5 and becomes 4.
    return static_cast<int64_t>(std::nearbyint(quotient)); // default rounding: halves to even
}

// Before a key has been inferred LastKey is empty, and the last branch then shows "Not allowed"
// under an empty first line.
MirrorResult MirrorDisplay(const DeviceStatus &s, const std::string &units, int32_t noticeCode, bool showDetails) {
    Lines l;
    if (s.LastKey == "Start")
        l = StartLines(s, units);
    else if (s.LastKey == "Menu")
        l = MenuLines(s, units);
    else if (s.LastKey == "SetShort")
        l = SetShortLines(s, units);
    else if (s.LastKey == "SetLong")
        l = SetLongLines(s, units);
    else
        l.Two = "Not allowed";

    MirrorResult r;
    // Colour and request are taken from the builder before the lines are replaced below, so a self
    // check or notice changes the text but not these two.
    r.Colour = l.Colour;
    r.RequestSetShort = l.RequestSetShort;
    r.NoticeCode = noticeCode;
    // A self check goes before any notice, and its number is returned as the notice code. If the
    // caller hands that code back with a later status whose self check is 0, the matching notice
    // below is shown then.
    if (s.SelfCheck != 0) {
        l.One = ">Self checking";
        l.Two = "Unload & hit SET";
        r.NoticeCode = s.SelfCheck;
    } else if (noticeCode == 1) {
        l.One = ">Stopped";
        l.Two = "ready to work";
        // Codes 1 to 3 are returned as 0, so a caller that passes the result back in shows the
        // notice once. Other codes come back unchanged and leave the lines alone.
        r.NoticeCode = 0;
    } else if (noticeCode == 2) {
        l.One = ">AUTOFILL Hit";
        l.Two = "SET to proceed";
        r.NoticeCode = 0;
    } else if (noticeCode == 3) {
        l.One = ">Weight";
        l.Two = "resume weighting";
        r.NoticeCode = 0;
    }

    // 64 covers the rest: 30 characters of captions and line breaks and two 32-bit numbers of up
    // to 11 characters make 52.
    r.Text.reserve(l.One.size() + l.Two.size() + 64);
    // The line break is written even when a line is empty, so the second line and the details keep
    // their places.
    r.Text.append(l.One).append("\r\n").append(l.Two);
    if (showDetails)
        r.Text.append("\r\n#Container : ")
            .append(Num(s.ContainerNumber))
            .append("\r\nDuration : ")
            .append(Num(s.Duration));
    return r;
}

} // namespace brimora
