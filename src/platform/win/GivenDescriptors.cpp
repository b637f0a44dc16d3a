#include "platform/win/GivenDescriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Descriptors 0 to 2.
constexpr int kStandardStreams = 3;

// The descriptors noted as given, in ascending order, whatever their numbers. Constant-initialised
// (null before the first note), so that the note taken before the static initialisers stays.
std::atomic<const std::vector<int>*> g_given{nullptr};

// Every descriptor open now, in ascending order, but the one that lists them.
std::vector<int> OpenDescriptors()
{
    std::vector<int> open;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(dir);
        while (const dirent* entry = ::readdir(dir)) {
            char* end = nullptr;
            const long fd = std::strtol(entry->d_name, &end, 10);
            if (end != entry->d_name && *end == '\0' && fd != own && fd >= 0) {
                open.push_back(static_cast<int>(fd));
            }
        }
        ::closedir(dir);
        std::sort(open.begin(), open.end());
        return open;
    }
    // Without /proc each number the process could have been given is asked: every one below its
    // descriptor limit, which an open at the start was below too.
    struct rlimit limit {};
    const rlim_t most = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 1024;
    for (rlim_t fd = 0; fd < most && fd <= static_cast<rlim_t>(std::numeric_limits<int>::max()); ++fd) {
        if (::fcntl(static_cast<int>(fd), F_GETFD) != -1) {
            open.push_back(static_cast<int>(fd));
        }
    }
    return open;
}

bool IsGiven(int descriptor)
{
    const std::vector<int>* given = g_given.load();
    if (given == nullptr) {
        return descriptor >= 0 && descriptor < kStandardStreams;  // before the note, as the start has them
    }
    return std::binary_search(given->begin(), given->end(), descriptor);
}

}  // namespace

void NoteGivenDescriptors(unsigned takenStandardStreams)
{
    auto given = std::make_unique<std::vector<int>>(OpenDescriptors());
    std::erase_if(*given, [takenStandardStreams](int fd) {
        return fd < kStandardStreams && (takenStandardStreams & (1u << fd)) != 0;
    });
    // The note before is read by no one now: notes are taken while no other thread opens files.
    delete g_given.exchange(given.release());
}

std::string WhyDescriptorNotGiven(int descriptor)
{
    if (IsGiven(descriptor)) {
        return "";
    }
    if (descriptor >= 0 && descriptor < kStandardStreams) {
        static const char* const kNames[kStandardStreams] = {"input", "output", "error"};
        return std::string("standard ") + kNames[descriptor] + " was closed when the player started";
    }
    return "descriptor " + std::to_string(descriptor) + " was not given to the player";
}
