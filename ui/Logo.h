#pragma once

#include <QPixmap>

namespace brimora {

// The maker's mark: a filling nozzle over a container on a scale, drawn at any size.
QPixmap DrawLogo(int size);

} // namespace brimora
