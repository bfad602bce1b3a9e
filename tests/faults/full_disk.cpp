// Preloaded into vidarium-cli by the fault tests: every write into a temporary file of a save in
// the folder named by VIDARIUM_FULL_DISK_FOLDER fails as on a full disk, whoever the caller is.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool intoFullFolder(int fd)
{
    const char *folder = std::getenv("VIDARIUM_FULL_DISK_FOLDER");
    if (!folder || !*folder)
        return false;
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    if (length <= 0)
        return false;
    const std::string target(path, static_cast<std::size_t>(length));
    const std::string prefix = std::string(folder) + '/';
    return target.compare(0, prefix.size(), prefix) == 0 && target.size() > 4
        && target.compare(target.size() - 4, 4, ".tmp") == 0;
}

} // namespace

extern "C" ssize_t write(int fd, const void *data, size_t size)
{
    using Write = ssize_t (*)(int, const void *, size_t);
    static const auto next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    if (intoFullFolder(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return next(fd, data, size);
}
