/*
 * Widens a window along one axis up to what the screen leaves beside the frame; a shift left stops
 * at the screen's left edge.
 */
#include "core/WindowFit.h"

#include <algorithm>

namespace brimora {

Extent WidenToFit(Extent window, int needed, int frame, Extent screen) {
    if (window.Width >= needed)
        return window;
    Extent out = window;
    out.Width = std::max(window.Width, std::min(needed, screen.Width - frame));
    const int right = screen.Left + screen.Width;
    if (out.Left + out.Width + frame > right)
        out.Left = std::max(screen.Left, right - out.Width - frame);
    return out;
}

} // namespace brimora
