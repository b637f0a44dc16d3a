#include "platform/win/GivenDescriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace {

// Descriptors above this are never taken for given: a start with so many open is no script's.
constexpr int kMostNoted = 4096;
// Descriptors 0 to 2.
constexpr int kStandardStreams = 3;

// Zero-initialised before any code runs, so that the note taken before the static initialisers
// stays.
std::atomic<bool> g_given[kMostNoted];
// Whether NoteGivenDescriptors ran: before, the standard streams count as given.
std::atomic<bool> g_bNoted{false};

void Note(int descriptor)
{
    if (descriptor >= 0 && descriptor < kMostNoted) {
        g_given[descriptor].store(true);
    }
}

}  // namespace

void NoteGivenDescriptors(unsigned takenStandardStreams)
{
    for (std::atomic<bool>& given : g_given) {
        given.store(false);
    }
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(dir);
        while (const dirent* entry = ::readdir(dir)) {
            char* end = nullptr;
            const long fd = std::strtol(entry->d_name, &end, 10);
            if (end != entry->d_name && *end == '\0' && fd != own && fd < kMostNoted) {
                Note(static_cast<int>(fd));
            }
        }
        ::closedir(dir);
    } else {
        // Without /proc, each number is asked (the numbers a start can give are few).
        for (int fd = 0; fd < kMostNoted; ++fd) {
            if (::fcntl(fd, F_GETFD) != -1) {
                Note(fd);
            }
        }
    }
    for (int fd = 0; fd < kStandardStreams; ++fd) {
        if ((takenStandardStreams & (1u << fd)) != 0) {
            g_given[fd].store(false);
        }
    }
    g_bNoted.store(true);
}

std::string WhyDescriptorNotGiven(int descriptor)
{
    const bool bStandard = descriptor >= 0 && descriptor < kStandardStreams;
    if ((bStandard && !g_bNoted.load()) || (descriptor >= 0 && descriptor < kMostNoted && g_given[descriptor].load())) {
        return "";
    }
    if (bStandard) {
        static const char* const kNames[kStandardStreams] = {"input", "output", "error"};
        return std::string("standard ") + kNames[descriptor] + " was closed when the player started";
    }
    return "descriptor " + std::to_string(descriptor) + " was not given to the player";
}
