#pragma once

#include "core/DeviceStatus.h"

#include <cstdint>
#include <optional>
#include <string>

namespace brimora {

// The single bytes the machine takes as key presses.
inline constexpr char KeyStartStop = '1';
inline constexpr char KeyMenu = '2';
inline constexpr char KeySetShort = '3';
inline constexpr char KeySetLong = '4';

// A Set press is long once more than this many one-second timer ticks have passed.
inline constexpr int32_t SetLongPressTicks = 2;

char SetKeyForTicks(int32_t ticks);

// What the key buttons become for a decoded frame; an empty optional leaves that property as it is.
struct KeyButtonState {
    std::optional<std::string> StartStopCaption;
    std::optional<bool> StartStopEnabled;
    std::optional<bool> MenuEnabled;
    std::optional<bool> SetEnabled;
    bool ResetPanelColour = false;
};

KeyButtonState UpdateKeyButtons(const DeviceStatus &status, int32_t noticeCode);

} // namespace brimora
