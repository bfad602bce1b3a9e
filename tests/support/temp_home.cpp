/*
 * Makes the folders of a private home inside a temporary directory and points this process's
 * environment at them, so it has to run before anything reads those variables.
 */
#include "support/temp_home.h"

#include "support/keyring.h"

#include <QDir>

namespace vidarium::test {

TempHome::TempHome()
{
    Q_ASSERT(m_dir.isValid());
    const QString home = m_dir.path();
    for (const char *sub : {"/.local/share", "/.cache", "/.config"})
        QDir().mkpath(home + QString::fromLatin1(sub));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    // With no private keyring, the session bus address names a socket that cannot be reached.
    if (!privateKeyring())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vidarium-test-no-bus");
}

} // namespace vidarium::test
