#pragma once

class QWidget;

namespace brimora {

// Font heights are given in pixels, so that the layout does not depend on the screen's resolution.
void SetPixelFont(QWidget *widget, int pixels, bool bold);

// Shows a tool window, or brings it to the front when it is already shown.
void ShowAndRaise(QWidget *window);

} // namespace brimora
