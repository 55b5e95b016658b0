/*
 * Turns one decoded frame into changes for the key buttons, testing manual fill, automatic fill,
 * weighing and a notice code in that order. The first that holds decides, so a notice code counts
 * only when none of the earlier states does.
 */
#include "core/KeyButtons.h"

namespace brimora {

// With a limit of 2, tick 2 still gives the short key and tick 3 the long one.
char SetKeyForTicks(int32_t ticks) { return ticks > SetLongPressTicks ? KeySetLong : KeySetShort; }

KeyButtonState UpdateKeyButtons(const DeviceStatus &s, int32_t noticeCode) {
    KeyButtonState k;
    auto enable = [&k](bool startStop, bool menu, bool set) {
        k.StartStopEnabled = startStop;
        k.MenuEnabled = menu;
        k.SetEnabled = set;
    };
    if (s.ManualFill) {
        // Only a started manual fill changes the buttons; the other fill states keep what they had.
        if (s.FillStatus == 1) {
            k.StartStopCaption = "Stop";
            enable(true, false, false);
        }
    } else if (s.AutoFill) {
        k.StartStopCaption = "Abort";
        enable(true, false, true);
    } else if (s.Weighing) {
        enable(true, true, false);
    } else if (noticeCode != 0) {
        enable(false, false, true);
    } else {
        k.StartStopCaption = "Start";
        enable(true, true, true);
        k.ResetPanelColour = s.AutoFillAborted;
    }
    return k;
}

} // namespace brimora
