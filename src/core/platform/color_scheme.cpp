/*
 * Announces a scheme only when it differs, storing it before the signal.
 */
#include "platform/color_scheme.h"

namespace vidarium::platform {

void ColorSchemeWatcher::update(ColorScheme scheme)
{
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    emit changed(scheme);
}

} // namespace vidarium::platform
