/*
 * Feeds ColorSchemeWatcher from the desktop's settings portal over the session bus. Each watcher
 * creates a ColorSchemeSource, which subscribes to changes and then asks once for the current
 * value. Both paths decode the value with colorSchemeFromPortalValue and end in the watcher's
 * update. A change signal that arrives first makes the pending answer void.
 */
#include "platform/color_scheme.h"

#include "async/task_failure.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace vidarium::platform {
namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;
const QString appearanceNamespace = u"org.freedesktop.appearance"_s;
const QString schemeKey = u"color-scheme"_s;

bool isInteger(const QVariant &value)
{
    switch (value.typeId()) {
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return true;
        default: return false;
    }
}

// The method name is taken by value, so the coroutine keeps its own copy while it is suspended.
QCoro::Task<QDBusMessage> askPortal(QString method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, method);
    call << appearanceNamespace << schemeKey;
    // The portal may be started on demand; its first answer can take a moment.
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, 5'000);
    co_return co_await pending;
}

} // namespace

ColorScheme colorSchemeFromPortalValue(const QVariant &value)
{
    QVariant inner = value;
    // Unwraps at most four layers; a value wrapped deeper is still a QDBusVariant, fails the
    // integer test and counts as unknown.
    for (int depth = 0; depth < 4 && inner.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        inner = qvariant_cast<QDBusVariant>(inner).variant();
    // QVariant would also convert the text "1" or a true to 1, so the type is tested before the
    // number is read.
    if (!isInteger(inner))
        return ColorScheme::unknown;
    switch (inner.toLongLong()) {
        case 1: return ColorScheme::dark;
        case 2: return ColorScheme::light;
        default: return ColorScheme::unknown;
    }
}

// Receives the portal's SettingChanged; QtDBus delivers signals to slots by name.
class ColorSchemeSource final : public QObject {
    Q_OBJECT

public:
    explicit ColorSchemeSource(ColorSchemeWatcher *watcher) : QObject(watcher), m_watcher(watcher)
    {
        // Subscribed before the question is sent, so a change made while the answer is on its way
        // is not missed.
        QDBusConnection::sessionBus().connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s, this,
            SLOT(settingChanged(QString, QString, QDBusVariant)));
        runUnawaited(read());
    }

private slots:
    void settingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
    {
        if (nameSpace == appearanceNamespace && key == schemeKey) {
            m_answered = true; // a change outranks an answer still on its way
            m_watcher->update(colorSchemeFromPortalValue(value.variant()));
        }
    }

private:
    // ReadOne where the portal has it, else the older Read; no portal leaves the scheme unknown.
    QCoro::Task<> read()
    {
        // The object may be destroyed during an await, so members are touched only after the guard
        // is tested.
        const QPointer<ColorSchemeSource> guard(this);
        auto asking = askPortal(u"ReadOne"_s);
        QDBusMessage reply = co_await std::move(asking);
        if (guard && reply.type() == QDBusMessage::ErrorMessage
            && reply.errorName() == u"org.freedesktop.DBus.Error.UnknownMethod"_s) {
            auto older = askPortal(u"Read"_s);
            reply = co_await std::move(older);
        }
        if (!guard || m_answered || reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            co_return;
        m_watcher->update(colorSchemeFromPortalValue(reply.arguments().constFirst()));
    }

    ColorSchemeWatcher *m_watcher;
    bool m_answered = false;
};

ColorSchemeWatcher::ColorSchemeWatcher(QObject *parent) : QObject(parent)
{
    // The watcher is the source's parent and deletes it, so the source's plain pointer back needs
    // no ownership.
    new ColorSchemeSource(this);
}

} // namespace vidarium::platform

#include "color_scheme_linux.moc"
