#include "support/ChildProcess.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/ScriptNodes.h"

namespace testsupport {

std::string RunInChild(const std::function<std::string()>& body)
{
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return std::string("no pipe: ") + std::strerror(errno);
    }
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const std::string text = body();
        std::fflush(nullptr);
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(ends[1], text.data() + written, text.size() - written);
            if (n <= 0) {
                break;
            }
            written += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    if (child < 0) {
        ::close(ends[0]);
        return std::string("no child: ") + std::strerror(errno);
    }
    std::string text = ReadToTheEnd(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "the child process ended abnormally";
}

std::string MountReadOnly(const std::string& folder)
{
    const std::unique_ptr<char, decltype(&free)> cwd(::getcwd(nullptr, 0), &free);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        return std::string("a read-only mount cannot be made here (it needs root): ") + std::strerror(errno);
    }
    if (cwd && ::chdir(cwd.get()) != 0) {
        return std::string("the current folder cannot be entered again: ") + std::strerror(errno);
    }
    return "";
}

}  // namespace testsupport
