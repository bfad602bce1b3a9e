#pragma once

// Windows names are UTF-16 and every one of them has a text: there is nothing to make there.
#include <QtGlobal>
#ifndef Q_OS_WIN

#include <QByteArray>
#include <QList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vidarium::test {

// Files whose names are given as bytes, so that they may be no valid UTF-8 (as on old network
// shares), made with POSIX calls since Qt cannot name them, and for the same reason removed the
// same way when the guard goes (declare it after the temporary folder that holds them).
class RawNames {
public:
    RawNames() = default;
    RawNames(const RawNames &) = delete;
    RawNames &operator=(const RawNames &) = delete;
    ~RawNames()
    {
        for (auto it = m_made.crbegin(); it != m_made.crend(); ++it) {
            if (::unlink(it->constData()) != 0)
                ::rmdir(it->constData());
        }
    }

    // A sparse file (its size costs nothing) in an existing folder or in one new folder below one.
    bool file(const QByteArray &path, qint64 size = 0)
    {
        const qsizetype slash = path.lastIndexOf('/');
        const QByteArray folder = path.left(slash);
        if (slash > 0 && ::mkdir(folder.constData(), 0755) == 0)
            m_made.append(folder);
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        m_made.append(path);
        const bool sized = ::ftruncate(fd, size) == 0;
        ::close(fd);
        return sized;
    }

private:
    QList<QByteArray> m_made;
};

} // namespace vidarium::test

#endif
