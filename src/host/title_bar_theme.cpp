/*
 * Carries the desktop's light or dark preference over to the window's frame. A watcher owned by
 * the window reports changes, and a per-platform step turns each into a title bar call on Windows
 * or a window property on X11; other platforms, Wayland included, are left alone. A scheme already
 * known at set-up takes the same path at once.
 */
#include "host/title_bar_theme.h"

#include "platform/color_scheme.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#if defined(Q_OS_LINUX)
#include <QByteArrayView>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

using namespace Qt::Literals::StringLiterals;

namespace vidarium::host {
namespace {

#if defined(Q_OS_LINUX)
// Waits for the X server's answer. The zero asks it to create a name it does not know yet, so
// XCB_ATOM_NONE here means the request failed.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, uint8_t{0}, static_cast<uint16_t>(QByteArrayView(name).size()), name);
    // xcb hands out replies from malloc, so they go back through free, not delete.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// _GTK_THEME_VARIANT is what X11 window managers read to draw a dark or light frame; removing it
// gives the frame back its default look.
void applyOnX11(QWindow &window, platform::ColorScheme scheme)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t variant = atom(connection, "_GTK_THEME_VARIANT");
    if (variant == XCB_ATOM_NONE)
        return;
    if (scheme == platform::ColorScheme::unknown) {
        xcb_delete_property(connection, id, variant);
    } else {
        // The length goes without the terminating zero: "dark" is sent as 4 items of 8 bits.
        const QByteArrayView value = scheme == platform::ColorScheme::dark ? "dark" : "light";
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, variant, atom(connection, "UTF8_STRING"), 8,
            static_cast<uint32_t>(value.size()), value.data());
    }
    // xcb only queues requests; unflushed, the change could sit in the buffer while the program is
    // idle.
    xcb_flush(connection);
}
#endif

void apply(QWindow &window, platform::ColorScheme scheme)
{
#if defined(Q_OS_WIN)
    // An unknown scheme keeps whatever the title bar showed last, unlike on X11, where the
    // property is removed.
    if (scheme != platform::ColorScheme::unknown)
        platform::setTitleBarDark(window.winId(), scheme == platform::ColorScheme::dark);
#elif defined(Q_OS_LINUX)
    if (QGuiApplication::platformName() == u"xcb"_s)
        applyOnX11(window, scheme);
#else
    Q_UNUSED(window);
    Q_UNUSED(scheme);
#endif
}

} // namespace

void followDesktopColorScheme(QWindow &window)
{
    auto *watcher = new platform::ColorSchemeWatcher(&window);
    const QPointer<QWindow> target(&window);
    QObject::connect(watcher, &platform::ColorSchemeWatcher::changed, &window, [target](platform::ColorScheme scheme) {
        if (target)
            apply(*target, scheme);
    });
    if (watcher->scheme() != platform::ColorScheme::unknown)
        apply(window, watcher->scheme()); // Windows answers at once
}

} // namespace vidarium::host
