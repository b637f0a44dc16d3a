#include "platform/win/ClosedFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/win/FolderListings.h"
#include "platform/win/GamePathText.h"
#include "platform/win/HostWalk.h"
#include "platform/win/PathMapper.h"

namespace {

using Rules = ClosedFolderRules;

struct ClosedState {
    std::mutex changing;  // held by whoever makes new rules, so that no change is lost
    std::mutex mutex;     // held while the rules are read or replaced
    std::shared_ptr<const Rules> rules = std::make_shared<Rules>();
};

ClosedState& State()
{
    static ClosedState* const state = new ClosedState;  // never destroyed: used until exit
    return *state;
}

bool SameFolder(const struct stat& info, dev_t device, ino_t inode)
{
    return info.st_dev == device && info.st_ino == inode;
}

// The step of closed's way to the game folder at the folder of info; nullptr when it is none.
const Rules::WayStep* WayStepAt(const Rules::Closed& closed, const struct stat& folder)
{
    for (const Rules::WayStep& step : closed.wayToGame) {
        if (SameFolder(folder, step.device, step.inode)) {
            return &step;
        }
    }
    return nullptr;
}

bool IsAtPlace(const Rules::Place& place, const struct stat& folder, const std::string& name)
{
    return place.bSet && SameFolder(folder, place.device, place.inode) && EqualsNoCaseSjis(place.name, name);
}

// True when path is folder or lies in it (both absolute, folded).
bool IsSameOrInFolder(const std::string& path, const std::string& folder)
{
    if (folder == "/") {
        return !path.empty() && path[0] == '/';
    }
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The stat of the folder at an absolute path as the kernel reaches it; false when there is none.
bool StatFolder(const std::string& absolute, struct stat& info)
{
    const int fd = ::open(absolute.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fstat(fd, &info) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return ok;
}

// The place of the folder at hostPath: the folder that holds it and its name, as the walk reaches
// them (no link followed inside the game folder, nothing looked up in a closed folder: one that
// lies in a closed folder gets none).
Rules::Place PlaceOf(const std::string& hostPath)
{
    Rules::Place place;
    const HostWalk walk(hostPath, LinkRule::kNoneInGameFolder);
    struct stat info {};
    if (!walk.Reached() || !walk.Closed().empty() || walk.Leaf() == "." || ::fstat(walk.Parent(), &info) != 0) {
        return place;
    }
    place = {true, info.st_dev, info.st_ino, walk.Leaf()};
    return place;
}

// Where the target of closed holds the game folder (the current folder), or is it, that is kept:
// the walk may pass each folder from the target down on the way to the game folder, by the next
// folder's name only. One stat a folder above the game folder.
void FindWayToGame(Rules::Closed& closed)
{
    closed.bTargetIsGame = false;
    closed.wayToGame.clear();
    const std::unique_ptr<char, decltype(&free)> cwd(::getcwd(nullptr, 0), &free);
    if (!cwd) {
        return;
    }
    const std::vector<std::string> parts = HostPathComponents(cwd.get());
    std::vector<Rules::WayStep> way;
    bool bInTarget = false;
    std::string folder = "/";
    for (std::size_t i = 0; i <= parts.size(); ++i) {
        struct stat info {};
        if (!StatFolder(folder, info)) {
            return;
        }
        bInTarget = bInTarget || SameFolder(info, closed.device, closed.inode);
        if (bInTarget && i < parts.size()) {
            way.push_back({info.st_dev, info.st_ino, parts[i]});
        }
        if (bInTarget && i == parts.size()) {
            closed.bTargetIsGame = way.empty();
            closed.wayToGame = std::move(way);
            return;
        }
        if (i < parts.size()) {
            folder += (folder.size() > 1 ? "/" : "") + parts[i];
        }
    }
}

// Looks for the target of closed (where its link leads now); true when found.
bool FindTarget(Rules::Closed& closed)
{
    struct stat info {};
    if (!StatFolder(closed.hostPath, info)) {
        return false;
    }
    closed.bHasTarget = true;
    closed.bLooksForTarget = false;
    closed.device = info.st_dev;
    closed.inode = info.st_ino;
    FindWayToGame(closed);
    return true;
}

const Rules::Closed* HoldingAsWritten(const std::vector<Rules::Closed>& closed, const std::string& absolute)
{
    for (const Rules::Closed& folder : closed) {
        if (IsSameOrInFolder(absolute, folder.hostPath)) {
            return &folder;
        }
    }
    return nullptr;
}

// A folder to close with its place and target found. A folder that lies in one of before as
// written gets neither, so that nothing in that one is looked up; one closed already (in known)
// keeps what was found then.
Rules::Closed Resolve(const std::string& gamePath, const std::string& hostPath,
                      const std::vector<Rules::Closed>& before, const std::vector<Rules::Closed>& known)
{
    Rules::Closed closed;
    closed.gamePath = gamePath;
    closed.hostPath = AbsoluteHostPath(hostPath);
    if (closed.hostPath.empty() || HoldingAsWritten(before, closed.hostPath) != nullptr) {
        return closed;
    }
    for (const Rules::Closed& old : known) {
        if (old.hostPath == closed.hostPath) {
            closed = old;
            closed.gamePath = gamePath;
            return closed;
        }
    }
    closed.place = PlaceOf(hostPath);
    closed.bLooksForTarget = !FindTarget(closed);
    return closed;
}

void Publish(std::shared_ptr<const Rules> rules)
{
    {
        ClosedState& state = State();
        std::lock_guard lock(state.mutex);
        state.rules = std::move(rules);
    }
    ForgetHostListings();  // a kept listing may describe a folder closed now
}

std::shared_ptr<const Rules> Current()
{
    ClosedState& state = State();
    std::lock_guard lock(state.mutex);
    return state.rules;
}

}  // namespace

const Rules::Closed* ClosedFolderRules::AtPlace(const struct stat& folder, const std::string& name) const
{
    for (const Closed& entry : closed) {
        if (IsAtPlace(entry.place, folder, name)) {
            return &entry;
        }
    }
    return nullptr;
}

const Rules::Watched* ClosedFolderRules::WatchedAt(const struct stat& folder, const std::string& name) const
{
    for (const Watched& entry : watched) {
        if (IsAtPlace(entry.place, folder, name)) {
            return &entry;
        }
    }
    return nullptr;
}

const Rules::Closed* ClosedFolderRules::TargetClosing(const struct stat& folder, const std::string& next) const
{
    if (!S_ISDIR(folder.st_mode)) {
        return nullptr;
    }
    for (const Closed& entry : closed) {
        if (!entry.bHasTarget || entry.bTargetIsGame) {
            continue;
        }
        const WayStep* step = WayStepAt(entry, folder);
        const bool bTarget = SameFolder(folder, entry.device, entry.inode);
        if (!bTarget && step == nullptr) {
            continue;
        }
        // Up and out, or on down the way to the game folder that the target holds.
        if (next == ".." || (step != nullptr && next == step->next)) {
            continue;
        }
        return &entry;
    }
    return nullptr;
}

// The places are found by walks, which read the rules (and may close a watched folder): before
// the lock that a change of the rules holds.
void SetClosedHostFolders(const std::vector<FolderToClose>& folders)
{
    const std::shared_ptr<const Rules> known = Current();
    auto rules = std::make_shared<Rules>();
    for (const FolderToClose& folder : folders) {
        rules->closed.push_back(Resolve(folder.gamePath, folder.hostPath, rules->closed, known->closed));
    }
    std::lock_guard changing(State().changing);
    Publish(std::move(rules));
}

void WatchHostFoldersForLinks(const std::vector<FolderToClose>& folders)
{
    std::vector<Rules::Watched> watched;
    for (const FolderToClose& folder : folders) {
        const std::string absolute = AbsoluteHostPath(folder.hostPath);
        if (!absolute.empty()) {
            watched.push_back({folder.gamePath, absolute, PlaceOf(folder.hostPath)});
        }
    }
    std::lock_guard changing(State().changing);
    auto rules = std::make_shared<Rules>(*Current());
    rules->watched = std::move(watched);
    ClosedState& state = State();
    std::lock_guard lock(state.mutex);
    state.rules = std::move(rules);
}

std::shared_ptr<const ClosedFolderRules> ClosedFolderRulesNow()
{
    std::shared_ptr<const Rules> rules = Current();
    bool bLooking = false;
    for (const Rules::Closed& entry : rules->closed) {
        bLooking = bLooking || entry.bLooksForTarget;
    }
    if (!bLooking) {
        return rules;
    }
    std::lock_guard changing(State().changing);
    auto found = std::make_shared<Rules>(*Current());
    bool bFound = false;
    for (Rules::Closed& entry : found->closed) {
        bFound = (entry.bLooksForTarget && FindTarget(entry)) || bFound;
    }
    if (!bFound) {
        return Current();
    }
    Publish(found);
    return found;
}

void CloseWatchedHostFolder(const std::string& gamePath, const struct stat* target)
{
    std::lock_guard changing(State().changing);
    const std::shared_ptr<const Rules> rules = Current();
    for (const Rules::Watched& watched : rules->watched) {
        if (watched.gamePath != gamePath || HoldingAsWritten(rules->closed, watched.hostPath) != nullptr) {
            continue;
        }
        auto closed = std::make_shared<Rules>(*rules);
        Rules::Closed folder;
        folder.gamePath = watched.gamePath;
        folder.hostPath = watched.hostPath;
        folder.place = watched.place;
        folder.bLooksForTarget = target == nullptr || !S_ISDIR(target->st_mode);
        if (!folder.bLooksForTarget) {
            // Where the link the walk met leads, not what the place holds by now.
            folder.bHasTarget = true;
            folder.device = target->st_dev;
            folder.inode = target->st_ino;
            FindWayToGame(folder);
        }
        closed->closed.push_back(std::move(folder));
        Publish(std::move(closed));
        return;
    }
}
