/*
 * Feeds the Windows light or dark apps theme to a ColorSchemeWatcher through a native event filter
 * that the watcher owns, and passes title bar changes on to win32; a QCoreApplication must exist
 * before a watcher is built.
 */
#include "platform/color_scheme.h"

#include "win32/host.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

namespace vidarium::platform {
namespace {

ColorScheme readAppsTheme()
{
    const std::optional<bool> dark = win32::darkTitleBar(win32::appsUseLightTheme());
    // An empty result stays unknown instead of counting as light; otherwise true gives dark and
    // false gives light.
    return !dark ? ColorScheme::unknown : *dark ? ColorScheme::dark : ColorScheme::light;
}

} // namespace

// The theme is read again only when the system says its colours changed.
class ColorSchemeSource final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit ColorSchemeSource(ColorSchemeWatcher *watcher) : QObject(watcher), m_watcher(watcher)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        // No message announces the theme already in force, so it is read once here.
        m_watcher->update(readAppsTheme());
    }
    ~ColorSchemeSource() override
    {
        // The application may be gone before the watcher, and instance() is then null.
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType == "windows_generic_MSG" && win32::isColourChange(message))
            m_watcher->update(readAppsTheme());
        // False lets the message travel on to Qt and the other filters.
        return false;
    }

private:
    // Also the QObject parent, which deletes this object from ~QObject, so the destructor must not
    // call it.
    ColorSchemeWatcher *m_watcher;
};

ColorSchemeWatcher::ColorSchemeWatcher(QObject *parent) : QObject(parent)
{
    new ColorSchemeSource(this);
}

void setTitleBarDark(quintptr nativeWindow, bool dark)
{
    win32::setTitleBarDark(reinterpret_cast<void *>(nativeWindow), dark);
}

} // namespace vidarium::platform
