// The folders closed to the file functions (Files.h, CloseFolders), as rules the walk applies
// (HostWalk.h).
//
// A closed folder is mostly a user folder that is a symbolic link: it may lead to another
// program's or another user's files. It is known by its place (the folder that holds it and its
// name, without regard to ASCII case) and by its target (the folder its link leads to, a device
// and an inode). The walk ends at the place however a path spells it, and looks nothing up under
// the target, whatever way leads there (a second link, the target's own path, a file that is
// itself a link into it), except the way to the game folder where a target holds it (a
// `user_data` that leads to `..` or `../..`), so that the game's own files have one answer by
// every path: in each folder from the target down to the game folder only the next folder on the
// way is looked up (and ".."), the folder's other entries stay closed and it is not listed.
// A closed folder whose link leads nowhere yet looks for its target again at each walk.
//
// Folders watched for links (CloseFoldersWhenLinked in Files.h) are known by their places: a walk
// that meets a link at one closes that folder from then on.
//
// Thread-safe: the rules are replaced by whichever thread closes a folder; each walk reads the
// rules of its start.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

// A folder to close: its game path as the caller named it, and its host path.
struct FolderToClose {
    std::string gamePath;
    std::string hostPath;
};

// Replaces the closed folders (an empty list opens them all again) and the folders watched for
// links (none from here), and forgets every kept listing (FolderListings.h), as one may describe a
// folder now closed. Each place and target is found now, in order: a folder that lies in one
// closed before it as written gets neither (nothing in that one is looked up).
void SetClosedHostFolders(const std::vector<FolderToClose>& folders);
// Replaces the folders watched for links (in order: an outer folder before the folders in it);
// their places are found now.
void WatchHostFoldersForLinks(const std::vector<FolderToClose>& folders);

// The rules of one moment, for one walk.
class ClosedFolderRules {
public:
    struct Place {
        bool bSet = false;
        dev_t device = 0;  // the folder that holds it
        ino_t inode = 0;
        std::string name;
    };
    // A folder on the way from a closed target down to the game folder, and the name taken there.
    struct WayStep {
        dev_t device = 0;
        ino_t inode = 0;
        std::string next;
    };
    struct Closed {
        std::string gamePath;
        std::string hostPath;  // absolute, folded as written
        Place place;
        bool bHasTarget = false;
        bool bLooksForTarget = false;  // no target yet, and not inside another closed folder
        dev_t device = 0;              // the target
        ino_t inode = 0;
        bool bTargetIsGame = false;  // the target is the game folder: nothing in it is closed
        // Where the target holds the game folder: each folder from the target down to the one
        // that holds the game folder, with the next name on the way (only that name is open there).
        std::vector<WayStep> wayToGame;
    };
    struct Watched {
        std::string gamePath;
        std::string hostPath;
        Place place;
    };

    // The closed folder whose place is name in the folder of info; nullptr when none.
    const Closed* AtPlace(const struct stat& folder, const std::string& name) const;
    // The watched folder whose place is name in the folder of info; nullptr when none.
    const Watched* WatchedAt(const struct stat& folder, const std::string& name) const;
    // The closed folder whose target is the folder of info and under which next (a component
    // about to be looked up there; "" for the folder itself as what a path names) is closed;
    // nullptr when none.
    const Closed* TargetClosing(const struct stat& folder, const std::string& next) const;

    std::vector<Closed> closed;
    std::vector<Watched> watched;
};

// The rules now (a closed folder without a target looked for again first).
std::shared_ptr<const ClosedFolderRules> ClosedFolderRulesNow();
// Closes the watched folder of game path gamePath: a walk met a link at its place, which leads to
// the folder of target (nullptr when it leads nowhere now: looked for again at each walk).
void CloseWatchedHostFolder(const std::string& gamePath, const struct stat* target);
