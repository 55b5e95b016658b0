#pragma once

namespace brimora {

// A window's extent along one axis: where its left edge is and how wide it is.
struct Extent {
    int Left = 0;
    int Width = 0;
};

// The window made `needed` wide, as far as the screen allows (its frame, `frame` pixels in all,
// included), and moved left when its right edge would leave the screen; a window already as wide
// stays as it is, and none is made narrower.
Extent WidenToFit(Extent window, int needed, int frame, Extent screen);

} // namespace brimora
