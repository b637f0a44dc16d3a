#include "platform/win/FolderListings.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/win/GamePathText.h"
#include "platform/win/PathMapper.h"

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Every byte with ASCII letters upper-cased: names equal without regard to ASCII case, and also
// names equal without regard to the case of single-byte Shift-JIS characters, share this key.
std::string FoldKey(std::string_view name)
{
    std::string key(name);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return key;
}

// Folders whose listings are kept at most; beyond that every listing is forgotten.
constexpr std::size_t kMaxKeptFolders = 256;

struct KeptListings {
    std::mutex mutex;
    std::unordered_map<std::string, FolderListing> byFolder;  // by absolute host folder
    std::vector<ClosedFolder> closed;                         // never read (Files.h, CloseFolders)
};

KeptListings& Kept()
{
    static KeptListings* const kept = new KeptListings;  // never destroyed: used until exit
    return *kept;
}

// True when path is folder or lies in it (both absolute, folded).
bool IsSameOrInFolder(const std::string& path, const std::string& folder)
{
    if (folder == "/") {
        return !path.empty() && path[0] == '/';
    }
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The real path of a host path, every link resolved; "" when it cannot be resolved (missing).
std::string RealHostPath(const std::string& hostPath)
{
    const std::unique_ptr<char, decltype(&free)> real(::realpath(hostPath.c_str(), nullptr), &free);
    return real ? std::string(real.get()) : std::string();
}

// The closed folder of the list that holds path (as FindClosedHostFolder); nullptr when none.
// When real, path and the closed folders are compared by their real paths.
const ClosedFolder* HoldingFolder(const std::vector<ClosedFolder>& closed, const std::string& path, bool real)
{
    for (const ClosedFolder& folder : closed) {
        const std::string place = real ? RealHostPath(folder.hostPath) : folder.hostPath;
        if (!place.empty() && IsSameOrInFolder(path, place)) {
            return &folder;
        }
    }
    return nullptr;
}

}  // namespace

bool FolderListing::Read(const std::string& folder)
{
    DirHandle dir(opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) {
        return false;
    }
    m_entries.clear();
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        m_entries.emplace_back(FoldKey(name), std::string(name));
    }
    std::sort(m_entries.begin(), m_entries.end());
    return true;
}

bool FolderListing::Find(const std::string& name, const std::string& rawName, std::string& found) const
{
    const auto range = [this](const std::string& key) {
        return std::equal_range(m_entries.begin(), m_entries.end(), std::pair<std::string, std::string>(key, {}),
                                [](const auto& a, const auto& b) { return a.first < b.first; });
    };
    // ASCII folding is safe on UTF-8 (its multi-byte parts are all >= 0x80) but not on
    // Shift-JIS, whose trail bytes include ASCII letters: a name that is its own raw form may
    // be Shift-JIS, and is compared character by character.
    const bool tryRaw = rawName != name;
    const auto [first, last] = range(FoldKey(name));
    for (auto it = first; it != last; ++it) {
        if (tryRaw || EqualsNoCaseSjis(it->second, name)) {
            found = it->second;
            return true;
        }
    }
    if (tryRaw) {
        const auto [rawFirst, rawLast] = range(FoldKey(rawName));
        for (auto it = rawFirst; it != rawLast; ++it) {
            if (EqualsNoCaseSjis(it->second, rawName)) {
                found = it->second;
                return true;
            }
        }
    }
    return false;
}

HostEntryLookup FindHostEntryKept(const std::string& folder, const std::string& absoluteFolder, const std::string& name,
                                  const std::string& rawName, std::string& found)
{
    // A closed folder is never read, also when a second link or the place its link leads to names
    // it; the real path is only resolved before a fresh read.
    if (FindClosedHostFolder(absoluteFolder, false)) {
        return HostEntryLookup::FolderClosed;
    }
    KeptListings& kept = Kept();
    {
        std::lock_guard lock(kept.mutex);
        const auto it = kept.byFolder.find(absoluteFolder);
        if (it != kept.byFolder.end() && it->second.Find(name, rawName, found)) {
            return HostEntryLookup::KeptHit;
        }
    }
    // Not kept, or a name the kept listing lacks (it may have been created since): read afresh.
    if (FindClosedHostFolder(absoluteFolder, true)) {
        return HostEntryLookup::FolderClosed;
    }
    FolderListing fresh;
    if (!fresh.Read(folder)) {
        std::lock_guard lock(kept.mutex);
        kept.byFolder.erase(absoluteFolder);
        return HostEntryLookup::FolderUnreadable;
    }
    const bool hit = fresh.Find(name, rawName, found);
    std::lock_guard lock(kept.mutex);
    if (kept.byFolder.size() >= kMaxKeptFolders) {
        kept.byFolder.clear();
    }
    kept.byFolder.insert_or_assign(absoluteFolder, std::move(fresh));
    return hit ? HostEntryLookup::FreshHit : HostEntryLookup::FreshMiss;
}

void ForgetHostListings()
{
    KeptListings& kept = Kept();
    std::lock_guard lock(kept.mutex);
    kept.byFolder.clear();
}

void SetClosedHostFolders(std::vector<ClosedFolder> folders)
{
    KeptListings& kept = Kept();
    std::lock_guard lock(kept.mutex);
    kept.closed = std::move(folders);
    kept.byFolder.clear();
}

bool FindClosedHostFolder(const std::string& hostPath, bool bReally, std::string* gamePath)
{
    std::vector<ClosedFolder> closed;
    {
        KeptListings& kept = Kept();
        std::lock_guard lock(kept.mutex);
        if (kept.closed.empty()) {
            return false;
        }
        closed = kept.closed;
    }
    const std::string absolute = AbsoluteHostPath(hostPath);
    const ClosedFolder* holding = absolute.empty() ? nullptr : HoldingFolder(closed, absolute, false);
    if (holding == nullptr && bReally && !absolute.empty()) {
        const std::string real = RealHostPath(absolute);
        holding = real.empty() ? nullptr : HoldingFolder(closed, real, true);
    }
    if (holding != nullptr && gamePath != nullptr) {
        *gamePath = holding->gamePath;
    }
    return holding != nullptr;
}
