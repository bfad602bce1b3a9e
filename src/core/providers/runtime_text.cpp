#include "providers/runtime_text.h"

#include "json/json_writer.h"

#include <cmath>

namespace vidarium {

using namespace Qt::Literals::StringLiterals;

QString runtimeText(double minutes)
{
    // Whole minutes as the services send them (45), anything else in full.
    const QString number = minutes == std::floor(minutes) && std::abs(minutes) < 1e15
        ? QString::number(static_cast<qint64>(minutes))
        : QString::fromStdString(json::formatReal(minutes));
    return number + u" min"_s;
}

} // namespace vidarium
