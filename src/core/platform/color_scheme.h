#pragma once

#include <QObject>
#include <QVariant>

// The desktop's light or dark preference for applications, as the platform publishes it.
namespace vidarium::platform {

enum class ColorScheme {
    unknown, // the desktop publishes no preference, or none could be read: leave the look alone
    dark,
    light,
};

#if !defined(Q_OS_WIN)
// The settings portal's "color-scheme" value (0 no preference, 1 dark, 2 light), also when it
// arrives wrapped in D-Bus variants as the older Read call answers it.
ColorScheme colorSchemeFromPortalValue(const QVariant &value);
#endif

// Follows the preference: Linux asks the desktop's settings portal over the session bus and
// listens for its changes; Windows reads AppsUseLightTheme again whenever the system says the
// colours changed. `changed` comes after the first answer that is not unknown and after every
// later change of `scheme()`.
class ColorSchemeWatcher final : public QObject {
    Q_OBJECT

public:
    explicit ColorSchemeWatcher(QObject *parent = nullptr);

    ColorScheme scheme() const { return m_scheme; }

signals:
    void changed(vidarium::platform::ColorScheme scheme);

private:
    friend class ColorSchemeSource;
    void update(ColorScheme scheme);

    ColorScheme m_scheme = ColorScheme::unknown;
};

#if defined(Q_OS_WIN)
// Sets the title bar of a native window dark or light (its immersive dark mode attribute).
void setTitleBarDark(quintptr nativeWindow, bool dark);
#endif

} // namespace vidarium::platform
