#include "platform/color_scheme.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

#include <dwmapi.h>

namespace vidarium::platform {
namespace {

constexpr DWORD immersiveDarkMode = 20; // DWMWA_USE_IMMERSIVE_DARK_MODE; older SDKs lack the name

// AppsUseLightTheme of the current user: 0 means apps use the dark theme. Unknown when the value
// is missing or no 32-bit number.
ColorScheme readAppsTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return ColorScheme::unknown;
    return value == 0 ? ColorScheme::dark : ColorScheme::light;
}

} // namespace

// The theme is read again only when the system says its colours changed.
class ColorSchemeSource final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit ColorSchemeSource(ColorSchemeWatcher *watcher) : QObject(watcher), m_watcher(watcher)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_watcher->update(readAppsTheme());
    }
    ~ColorSchemeSource() override
    {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType == "windows_generic_MSG"
            && static_cast<const MSG *>(message)->message == WM_DWMCOLORIZATIONCOLORCHANGED)
            m_watcher->update(readAppsTheme());
        return false;
    }

private:
    ColorSchemeWatcher *m_watcher;
};

ColorSchemeWatcher::ColorSchemeWatcher(QObject *parent) : QObject(parent)
{
    new ColorSchemeSource(this);
}

void setTitleBarDark(quintptr nativeWindow, bool dark)
{
    const BOOL value = dark ? TRUE : FALSE;
    DwmSetWindowAttribute(reinterpret_cast<HWND>(nativeWindow), immersiveDarkMode, &value, sizeof(value));
}

} // namespace vidarium::platform
