/*
 * Turns a text line from the machine into a DeviceStatus and works out which key was pressed last.
 * SplitItems cuts the line into items, and DecodeFrame sets the previous run state, menu and step
 * aside, stores the new fields and compares the two. The caller must pass the same status object
 * for each frame, since unconverted numbers and the key carry over from the one before.
 */
#include "core/DeviceStatus.h"

#include "core/Decimal.h"

#include <algorithm>

namespace brimora {

namespace {

constexpr char Quote = '"';

// The cast keeps bytes from 128 up from turning negative where char is signed, which would make
// them blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

void StoreNumber(std::string_view text, int32_t &field) {
    int32_t value;
    if (ParseDecimal32(text, value))
        field = value;
}

// Though the field has 64 bits, the text must fit 32: "3000000000" does not convert and leaves the
// old value.
void StoreNumber(std::string_view text, int64_t &field) {
    int32_t value;
    if (ParseDecimal32(text, value))
        field = value;
}

// These are the steps SetLongLines has text for. The two must agree, since a step left out here is
// sent to SetShortLines instead.
bool IsLongSetStep(int32_t step) { return step == 13 || step == 15 || step == 17 || step == 22 || step == 27; }

} // namespace

bool IsFrame(const std::string &line) { return !line.empty() && line.front() == '#' && line.back() == '$'; }

std::vector<std::string> SplitItems(const std::string &line, size_t maxItems) {
    std::vector<std::string> items;
    // maxItems may be SIZE_MAX, so the reservation is capped at 21 + 3 = 24 items.
    items.reserve(std::min<size_t>(maxItems, FrameFieldCount + 3));
    const size_t n = line.size();
    size_t p = 0;
    bool taken = false;
    auto skipBlanks = [&] {
        while (p < n && IsBlank(line[p]))
            ++p;
    };
    while (p < n && items.size() < maxItems) {
        if (taken && line[p] == ',')
            ++p;
        skipBlanks();
        if (p < n) {
            if (line[p] == Quote) {
                std::string item;
                ++p;
                while (p < n) {
                    if (line[p] == Quote) {
                        if (p + 1 < n && line[p + 1] == Quote) {
                            item += Quote;
                            p += 2;
                            continue;
                        }
                        ++p;
                        break;
                    }
                    item += line[p++];
                }
                items.push_back(std::move(item));
            } else {
                const size_t start = p;
                while (p < n && !IsBlank(line[p]) && line[p] != ',')
                    ++p;
                items.emplace_back(line, start, p - start);
            }
        } else if (taken) {
            items.emplace_back();
        }
        skipBlanks();
        taken = true;
    }
    return items;
}

bool ParseDecimal32(std::string_view text, int32_t &value) {
    int64_t whole = 0;
    if (!ParseWhole(text, whole) || !Fits32(whole))
        return false;
    value = int32_t(whole);
    return true;
}

bool DecodeFrame(const std::string &frame, DeviceStatus &s) {
    // Items after the 21st are never looked at: a huge line costs no more than a normal one.
    const std::vector<std::string> items = SplitItems(frame, FrameFieldCount);
    if (items.size() < size_t(FrameFieldCount))
        return false;

    // Must come after the item count check, so that a short line changes nothing, and before the
    // fields are stored, which overwrites the values copied here.
    s.PrevRunState = s.RunState;
    s.PrevMenuIndex = s.MenuIndex;
    s.PrevMenuStep = s.MenuStep;

    // The start and end marks are glued to the first and last fields; drop one character each.
    std::string_view first = items[0];
    if (!first.empty())
        first.remove_prefix(1);
    std::string_view last = items[20];
    if (!last.empty())
        last.remove_suffix(1);
    auto field = [&](int index) -> std::string_view {
        return index == 0 ? first : index == 20 ? last : std::string_view(items[size_t(index)]);
    };
    // Unlike the numbers, a flag does not keep its last value: any text other than "1" clears it.
    auto flag = [&](int index) { return field(index) == "1"; };

    StoreNumber(field(0), s.ContainerNumber);
    StoreNumber(field(1), s.Weight);
    StoreNumber(field(2), s.Tare);
    StoreNumber(field(3), s.WeightLimit);
    StoreNumber(field(4), s.FillStatus);
    s.ManualFill = flag(5);
    s.Weighing = flag(6);
    s.AutoFill = flag(7);
    s.AutoFillAborted = flag(8);
    StoreNumber(field(9), s.SelfCheck);
    StoreNumber(field(10), s.RunState);
    StoreNumber(field(11), s.MenuIndex);
    StoreNumber(field(12), s.MenuStep);
    StoreNumber(field(13), s.Duration);
    StoreNumber(field(14), s.MemoryNumber);
    StoreNumber(field(15), s.SavedLimit);
    StoreNumber(field(16), s.RawUnloaded1);
    StoreNumber(field(17), s.RawUnloaded2);
    StoreNumber(field(18), s.RawLoaded1);
    StoreNumber(field(19), s.RawLoaded2);
    StoreNumber(field(20), s.CalibrationWeight);

    // The machine never reports its keys; they are read from what changed since the last frame.
    if (s.RunState != s.PrevRunState) {
        s.LastKey = "Start";
        return true;
    }
    if (s.MenuIndex != s.PrevMenuIndex) {
        s.LastKey = "Menu";
        // Makes the step count as unchanged, so that a menu move from 3 to 4 that also resets the
        // step stays "Menu" and is not turned into a Set key by the next test.
        s.PrevMenuStep = s.MenuStep;
    }
    if (s.MenuStep != s.PrevMenuStep)
        s.LastKey = IsLongSetStep(s.MenuStep) ? "SetLong" : "SetShort";
    // Menu 2 without a self check ends as "Menu" even if the step changed. Where none of these
    // tests holds, LastKey keeps its value from earlier frames.
    if (s.MenuIndex == 2 && s.SelfCheck == 0)
        s.LastKey = "Menu";
    return true;
}

} // namespace brimora
