#include "platform/win/GivenDescriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

// Descriptors above this are never taken for given: a start with so many open is no script's.
constexpr int kMostNoted = 4096;

// Zero-initialised before any code runs, so that the note taken before the static initialisers
// stays.
std::atomic<bool> g_given[kMostNoted];

void Note(int descriptor)
{
    if (descriptor >= 0 && descriptor < kMostNoted) {
        g_given[descriptor].store(true);
    }
}

}  // namespace

void NoteGivenDescriptors()
{
    for (std::atomic<bool>& given : g_given) {
        given.store(false);
    }
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) {
        // Without /proc, each number is asked (the numbers a start can give are few).
        for (int fd = 0; fd < kMostNoted; ++fd) {
            if (::fcntl(fd, F_GETFD) != -1) {
                Note(fd);
            }
        }
        return;
    }
    const int own = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && fd != own && fd < kMostNoted) {
            Note(static_cast<int>(fd));
        }
    }
    ::closedir(dir);
}

bool IsDescriptorGiven(int descriptor)
{
    return (descriptor >= 0 && descriptor <= 2) ||
           (descriptor >= 0 && descriptor < kMostNoted && g_given[descriptor].load());
}
