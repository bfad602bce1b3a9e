#include "rating_text.h"

#include <cmath>

namespace vidarium {

QString ratingText(double value, const QString &label)
{
    // Ten times the value lands on the decimal tie (82.5, 78.5) that the binary value itself
    // may miss by a hair (7.85 is stored as 7.8499…).
    const double tenths = std::floor(value * 10 + 0.5);
    const QString number = QString::number(tenths / 10, 'f', 1);
    return label.isEmpty() ? number : label + u' ' + number;
}

} // namespace vidarium
