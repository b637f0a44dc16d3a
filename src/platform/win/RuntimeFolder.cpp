#include "platform/win/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/Environment.h"

std::string UserRuntimeFolder()
{
    const std::string xdg = EnvironmentText("XDG_RUNTIME_DIR");
    if (!xdg.empty() && xdg[0] == '/') {
        return xdg;
    }
    const uid_t uid = ::getuid();
    const std::string folder = "/tmp/quillborn4-" + std::to_string(static_cast<unsigned long>(uid));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::string();
    }
    // A folder made by someone else under the same name (or a link in its place) is not used.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 077) != 0) {
        return std::string();
    }
    return folder;
}
