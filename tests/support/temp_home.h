#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vidarium::test {

// A throwaway home for one test process: HOME and the XDG folders point inside it, so nothing a
// test does reaches the real user's data, cache or configuration.
class TempHome {
public:
    TempHome();
    QString path() const { return m_dir.path(); }
    QString dataHome() const { return path() + QStringLiteral("/.local/share"); }

private:
    QTemporaryDir m_dir;
};

} // namespace vidarium::test
