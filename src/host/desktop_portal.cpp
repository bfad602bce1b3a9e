#include "host/desktop_portal.h"

#include <gio/gio.h>

#include <memory>

namespace vidarium::host {
namespace {

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GVariantRelease {
    void operator()(GVariant *value) const { g_variant_unref(value); }
};

// A portal that has not answered by then is taken for none: the start must not hang on it.
constexpr int answerTimeoutMs = 5000;

} // namespace

bool portalPicksFolders()
{
    // A connection of its own, closed again: nothing of it outlives the question.
    gchar *address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!address)
        return false;
    const std::unique_ptr<GDBusConnection, GObjectRelease> bus(g_dbus_connection_new_for_address_sync(address,
        static_cast<GDBusConnectionFlags>(
            G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr));
    g_free(address);
    if (!bus)
        return false;
    const std::unique_ptr<GVariant, GVariantRelease> reply(g_dbus_connection_call_sync(bus.get(),
        "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.freedesktop.portal.FileChooser", "version"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, answerTimeoutMs, nullptr, nullptr));
    g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
    if (!reply)
        return false;
    const std::unique_ptr<GVariant, GVariantRelease> version(g_variant_get_child_value(reply.get(), 0));
    const std::unique_ptr<GVariant, GVariantRelease> number(g_variant_get_variant(version.get()));
    return g_variant_is_of_type(number.get(), G_VARIANT_TYPE_UINT32) && g_variant_get_uint32(number.get()) >= 3;
}

} // namespace vidarium::host
