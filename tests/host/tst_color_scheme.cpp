// The desktop's light or dark preference, read from a fake settings portal on the private test
// session bus, and the title bar hint the program puts on its window under X11.
#include "host/title_bar_theme.h"
#include "platform/color_scheme.h"
#include "support/keyring.h"
#include "support/temp_home.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using vidarium::platform::ColorScheme;

// Lets ColorScheme travel in a QVariant, as it does in the test data columns and in the arguments
// QSignalSpy records.
Q_DECLARE_METATYPE(vidarium::platform::ColorScheme)

namespace {

// The fake has to own the real portal's service name and path, since the code under test asks for
// those. That is why the tests using it insist on a private session bus.
const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;
const QString appearance = u"org.freedesktop.appearance"_s;

// Answers the appearance settings as a portal does; an older portal has no ReadOne.
class FakePortal final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // When false, ReadOne replies as if the method did not exist, while Read keeps working.
    bool hasReadOne = true;
    QVariant scheme; // the color-scheme value; invalid: the key is not published
    // Counts both methods, refused calls included, so falling back from ReadOne to Read shows as
    // 2.
    int calls = 0;

public slots:
    // Answers with the value in a single variant. After sendErrorReply, here or in lookUp, Qt
    // sends no ordinary reply, so the value returned then is dropped.
    Q_SCRIPTABLE QDBusVariant ReadOne(const QString &nameSpace, const QString &key)
    {
        ++calls;
        if (!hasReadOne) {
            sendErrorReply(u"org.freedesktop.DBus.Error.UnknownMethod"_s, u"No such method"_s);
            return {};
        }
        return QDBusVariant(lookUp(nameSpace, key));
    }

    // Wraps the value in two variants, as the portal's older Read method does, so a caller has to
    // unwrap one more layer than with ReadOne.
    Q_SCRIPTABLE QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        ++calls;
        return QDBusVariant(QVariant::fromValue(QDBusVariant(lookUp(nameSpace, key))));
    }

private:
    // Sends the error reply itself when the namespace or key is another one or when scheme is
    // unset. Callers can therefore return whatever they get without checking it.
    QVariant lookUp(const QString &nameSpace, const QString &key)
    {
        if (nameSpace != appearance || key != u"color-scheme"_s || !scheme.isValid()) {
            sendErrorReply(u"org.freedesktop.portal.Error.NotFound"_s, u"Requested setting not found"_s);
            return {};
        }
        return scheme;
    }
};

// The fake runs on a connection of its own, as a separate process would: the watcher's calls and
// the portal's signals make the real trip through the bus.
class PortalConnection {
public:
    // The portal is not owned and must outlive this object, so the tests declare the fake first.
    // The connection's own name keeps it apart from the shared QDBusConnection::sessionBus().
    explicit PortalConnection(FakePortal *portal)
        : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-portal"_s))
    {
        // The object is registered before the service name, so whoever sees the name finds the
        // object already there. Only slots marked Q_SCRIPTABLE are exported.
        m_connection.registerObject(portalPath, portal, QDBusConnection::ExportScriptableSlots);
        // Fails when the name is already taken or there is no bus; the tests check registered()
        // before going on.
        m_registered = m_connection.registerService(portalService);
    }
    // Gives the name back so that the next test or data row can claim it, and drops the named
    // connection so that the next connectToBus opens a new one.
    ~PortalConnection()
    {
        m_connection.unregisterService(portalService);
        m_connection.unregisterObject(portalPath);
        QDBusConnection::disconnectFromBus(u"fake-portal"_s);
    }
    // A copy would release the same service name and connection a second time when destroyed.
    PortalConnection(const PortalConnection &) = delete;
    PortalConnection &operator=(const PortalConnection &) = delete;

    bool registered() const { return m_registered; }

    // Sends the signal only; the portal's scheme keeps its old value, so reading the setting
    // afterwards still gives that one.
    void announce(const QString &nameSpace, const QString &key, const QVariant &value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(portalPath, settingsInterface, u"SettingChanged"_s);
        // The inner QDBusVariant makes the third argument a D-Bus variant, as the signal's
        // signature asks. Without it a 2u would go out as a bare unsigned integer.
        signal << nameSpace << key << QVariant::fromValue(QDBusVariant(value));
        m_connection.send(signal);
    }

private:
    QDBusConnection m_connection;
    bool m_registered = false;
};

// The window's _GTK_THEME_VARIANT; empty when the property is not set.
QByteArray themeVariant(const QWindow &window)
{
    // Null on any platform but X11, so tests must skip before calling this when the platform is
    // not xcb.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    const char name[] = "_GTK_THEME_VARIANT";
    // xcb replies are allocated with malloc and belong to the caller, hence free as the deleter.
    // The length leaves out the terminating zero, and the 0 argument creates the atom if nobody
    // has used the name yet.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, uint8_t{0}, sizeof(name) - 1, name), nullptr),
        &std::free);
    // The length is counted in units of four bytes, so up to 256 bytes of the value are fetched.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
            xcb_get_property(connection, uint8_t{0}, static_cast<xcb_window_t>(window.winId()), atom->atom,
                XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr),
        &std::free);
    // A property that does not exist still gets a reply, with its type set to none.
    if (!reply || reply->type == XCB_ATOM_NONE)
        return {};
    // The value has no terminating zero, so its length is passed along; the bytes are copied
    // before the reply is freed.
    return QByteArray(
        static_cast<const char *>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
}

// Long enough for a bus round trip that should have changed nothing.
void letAnswersArrive()
{
    // qWait keeps the event loop running, so a late answer would still be delivered and show up in
    // the checks that follow.
    QTest::qWait(300);
}

} // namespace

// Goes from the plain value conversion, which needs no bus, through the watcher to the window
// property, which also needs an X11 display.
class TestColorScheme : public QObject {
    Q_OBJECT

private slots:
    void portalValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<ColorScheme>("expected");
        QTest::newRow("no preference") << QVariant(0u) << ColorScheme::unknown;
        QTest::newRow("dark") << QVariant(1u) << ColorScheme::dark;
        QTest::newRow("light") << QVariant(2u) << ColorScheme::light;
        QTest::newRow("a value from a later portal") << QVariant(3u) << ColorScheme::unknown;
        QTest::newRow("signed dark") << QVariant(1) << ColorScheme::dark;
        // Both layers must be removed to reach the 2, which means light.
        QTest::newRow("wrapped twice") << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(2u))))
                                       << ColorScheme::light;
        // QVariant would convert this text to the number 1 if asked, so the conversion has to look
        // at the type and not just try toUInt.
        QTest::newRow("text is no number") << QVariant(u"1"_s) << ColorScheme::unknown;
        QTest::newRow("nothing") << QVariant() << ColorScheme::unknown;
    }

    void portalValue()
    {
        QFETCH(QVariant, value);
        QFETCH(ColorScheme, expected);
        QCOMPARE(vidarium::platform::colorSchemeFromPortalValue(value), expected);
    }

    void firstAnswer_data()
    {
        QTest::addColumn<bool>("portal");
        QTest::addColumn<bool>("hasReadOne");
        QTest::addColumn<QVariant>("scheme");
        QTest::addColumn<ColorScheme>("expected");
        QTest::newRow("dark") << true << true << QVariant(1u) << ColorScheme::dark;
        QTest::newRow("light") << true << true << QVariant(2u) << ColorScheme::light;
        QTest::newRow("older portal, dark") << true << false << QVariant(1u) << ColorScheme::dark;
        QTest::newRow("older portal, light") << true << false << QVariant(2u) << ColorScheme::light;
        QTest::newRow("no preference") << true << true << QVariant(0u) << ColorScheme::unknown;
        // An invalid variant makes the fake answer with its NotFound error.
        QTest::newRow("key not published") << true << true << QVariant() << ColorScheme::unknown;
        QTest::newRow("no portal") << false << true << QVariant() << ColorScheme::unknown;
    }

    void firstAnswer()
    {
        VIDARIUM_REQUIRE_PRIVATE_KEYRING(); // the fake portal goes on the private session bus only
        QFETCH(bool, portal);
        QFETCH(bool, hasReadOne);
        QFETCH(QVariant, scheme);
        QFETCH(ColorScheme, expected);

        // Locals are destroyed in reverse order: the watcher goes first, then the connection, and
        // the fake it points to last.
        FakePortal fake;
        fake.hasReadOne = hasReadOne;
        fake.scheme = scheme;
        std::unique_ptr<PortalConnection> connection;
        if (portal) {
            connection = std::make_unique<PortalConnection>(&fake);
            QVERIFY(connection->registered());
        }
        // The watcher is created once the portal is on the bus, and the spy before the test next
        // runs the event loop, so the first answer can be counted.
        vidarium::platform::ColorSchemeWatcher watcher;
        QSignalSpy changes(&watcher, &vidarium::platform::ColorSchemeWatcher::changed);
        // Unknown is also the state before any answer, so comparing at once would prove nothing.
        // The test waits for the request to reach the portal, if there is one, and then gives the
        // answer time to arrive.
        if (expected == ColorScheme::unknown) {
            if (portal)
                QTRY_COMPARE(fake.calls, hasReadOne ? 1 : 2);
            letAnswersArrive();
            QCOMPARE(changes.count(), 0);
        } else {
            QTRY_COMPARE(changes.count(), 1);
            QCOMPARE(changes.first().first().value<ColorScheme>(), expected);
            // With an older portal the two calls are the refused ReadOne and the Read that follows
            // it.
            QCOMPARE(fake.calls, hasReadOne ? 1 : 2);
        }
        QCOMPARE(watcher.scheme(), expected);
    }

    // Only the appearance namespace's color-scheme counts; a return to no preference is a change.
    void followsChanges()
    {
        VIDARIUM_REQUIRE_PRIVATE_KEYRING(); // the fake portal goes on the private session bus only
        FakePortal fake;
        fake.scheme = 1u;
        PortalConnection connection(&fake);
        QVERIFY(connection.registered());
        vidarium::platform::ColorSchemeWatcher watcher;
        // The first answer is waited for before the spy is made, so the spy counts only the
        // changes announced below.
        QTRY_COMPARE(watcher.scheme(), ColorScheme::dark);

        QSignalSpy changes(&watcher, &vidarium::platform::ColorSchemeWatcher::changed);
        connection.announce(u"org.gnome.desktop.interface"_s, u"color-scheme"_s, 2u);
        connection.announce(appearance, u"accent-color"_s, 2u);
        // The fake's own scheme stays 1u, so light can only come from the value carried by a
        // signal.
        connection.announce(appearance, u"color-scheme"_s, 2u);
        QTRY_COMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).first().value<ColorScheme>(), ColorScheme::light);
        QCOMPARE(watcher.scheme(), ColorScheme::light);

        // Sent ahead of the 0u on the same connection, so it arrives first. If the repeat were
        // reported, the second recorded change would be light and not unknown.
        connection.announce(appearance, u"color-scheme"_s, 2u); // the same again is no change
        connection.announce(appearance, u"color-scheme"_s, 0u);
        QTRY_COMPARE(changes.count(), 2);
        QCOMPARE(changes.at(1).first().value<ColorScheme>(), ColorScheme::unknown);
    }

    void titleBarHint_data()
    {
        QTest::addColumn<QVariant>("scheme");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("dark") << QVariant(1u) << QByteArray("dark");
        QTest::newRow("light") << QVariant(2u) << QByteArray("light");
        // The empty array stands for a property that is not set.
        QTest::newRow("no preference") << QVariant(0u) << QByteArray();
    }

    void titleBarHint()
    {
        VIDARIUM_REQUIRE_PRIVATE_KEYRING(); // the fake portal goes on the private session bus only
        if (QGuiApplication::platformName() != u"xcb"_s)
            QSKIP("needs an X11 display (the suite runs this under a virtual one)");
        QFETCH(QVariant, scheme);
        QFETCH(QByteArray, expected);

        FakePortal fake;
        fake.scheme = scheme;
        PortalConnection connection(&fake);
        QVERIFY(connection.registered());
        QWindow window;
        // Creates the native window without showing it, so there is a window id to carry the
        // property.
        window.create();
        vidarium::host::followDesktopColorScheme(window);
        if (expected.isEmpty()) {
            // The property is missing from the start, so the check counts only after the portal
            // has been asked and its answer has had time to take effect.
            QTRY_COMPARE(fake.calls, 1);
            letAnswersArrive();
            QCOMPARE(themeVariant(window), QByteArray());
        } else {
            // The answer comes through the event loop, so the property is polled until it appears.
            QTRY_COMPARE(themeVariant(window), expected);
        }
    }

    void titleBarFollowsChanges()
    {
        VIDARIUM_REQUIRE_PRIVATE_KEYRING(); // the fake portal goes on the private session bus only
        if (QGuiApplication::platformName() != u"xcb"_s)
            QSKIP("needs an X11 display (the suite runs this under a virtual one)");
        FakePortal fake;
        fake.scheme = 2u;
        PortalConnection connection(&fake);
        QVERIFY(connection.registered());
        QWindow window;
        window.create();
        vidarium::host::followDesktopColorScheme(window);
        // Waiting for the first answer shows that the hint was light before the signal, so the
        // dark that follows is a real change.
        QTRY_COMPARE(themeVariant(window), QByteArray("light"));
        connection.announce(appearance, u"color-scheme"_s, 1u);
        QTRY_COMPARE(themeVariant(window), QByteArray("dark"));
        // Back to no preference: the window manager's own default again.
        connection.announce(appearance, u"color-scheme"_s, 0u);
        QTRY_COMPARE(themeVariant(window), QByteArray());
    }
};

// A main of its own, because QWindow needs a QGuiApplication. The temporary home is made before
// the application and outlives it.
int main(int argc, char *argv[])
{
    vidarium::test::TempHome home;
    QGuiApplication app(argc, argv);
    TestColorScheme test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_color_scheme.moc"
