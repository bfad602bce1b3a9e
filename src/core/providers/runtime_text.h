#pragma once

#include <QString>

namespace vidarium {

// "45 min": the display text of a running time in minutes.
QString runtimeText(double minutes);

} // namespace vidarium
