#pragma once

#include "core/Decimal.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brimora {

// The machine's fields are 32-bit: a tared weight is the difference of two of them, and a value
// beyond what that can be is a broken line or message, not a weight.
inline constexpr int64_t MaxTaredMagnitude = 4294967295;
inline bool PlausibleTared(int64_t value) { return value >= -MaxTaredMagnitude && value <= MaxTaredMagnitude; }

// The machine's status as carried between frames. Numbers keep their last value when a field
// does not convert, so every member starts at zero and lives for the whole run.
struct DeviceStatus {
    int64_t ContainerNumber = 0;
    int32_t Weight = 0;
    int32_t Tare = 0;
    int32_t WeightLimit = 0;
    int32_t FillStatus = 0;
    bool ManualFill = false;
    bool Weighing = false;
    bool AutoFill = false;
    bool AutoFillAborted = false;
    int32_t SelfCheck = 0;
    int32_t RunState = 0;
    int32_t PrevRunState = 0;
    int32_t MenuIndex = 0;
    int32_t PrevMenuIndex = 0;
    int32_t MenuStep = 0;
    int32_t PrevMenuStep = 0;
    int64_t Duration = 0;
    int32_t MemoryNumber = 0;
    int32_t SavedLimit = 0;
    int32_t RawUnloaded1 = 0;
    int32_t RawUnloaded2 = 0;
    int32_t RawLoaded1 = 0;
    int32_t RawLoaded2 = 0;
    int32_t CalibrationWeight = 0;
    std::string LastKey;

    // Weight minus Tare, widened first so that no pair of 32-bit values can overflow.
    int64_t Tared() const { return int64_t(Weight) - int64_t(Tare); }
};

inline constexpr int FrameFieldCount = 21;

// A line is a frame when it is not empty, starts with "#" and ends with "$". Nothing else is looked at.
bool IsFrame(const std::string &line);

// Splits a line into items: "," separates, any byte 0..32 is a blank, double-quoted items may hold
// doubled quotes, an unclosed quote runs to the end, and a trailing "," yields an empty last item.
// At most `maxItems` items are made; they are the same as the first ones of the whole split.
std::vector<std::string> SplitItems(const std::string &line, size_t maxItems = SIZE_MAX);

// Optional sign then decimal digits, within the signed 32-bit range; anything else does not convert.
bool ParseDecimal32(std::string_view text, int32_t &value);

// Decodes a framed line into the status and infers LastKey. Fails without touching the status
// when the line has fewer than 21 items.
bool DecodeFrame(const std::string &frame, DeviceStatus &status);

} // namespace brimora
