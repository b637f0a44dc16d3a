#include "platform/win/PathMapper.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/Files.h"
#include "platform/win/FolderListings.h"
#include "platform/win/GamePathText.h"
#include "platform/win/HostWalk.h"

namespace {

// The host spelling of one game component: its UTF-8 form, or the raw bytes when they are not
// Shift-JIS (so that nothing is lost when such a name is created).
std::string HostSpelling(std::string_view gameComponent)
{
    // ASCII is the same in both (the common case, with no conversion).
    if (std::all_of(gameComponent.begin(), gameComponent.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return std::string(gameComponent);
    }
    std::string utf8;
    if (!TryCp932ToUtf8(gameComponent, utf8)) {
        return std::string(gameComponent);
    }
    return utf8;
}

std::string JoinHost(const std::string& folder, const std::string& name)
{
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

bool GameNameOfHostName(std::string_view hostName, std::string& gameName)
{
    if (Utf8ToCp932(hostName, gameName)) {
        return true;
    }
    std::string decoded;
    if (TryCp932ToUtf8(hostName, decoded)) {
        gameName.assign(hostName);
        return true;
    }
    return false;
}

namespace {

// True when an absolute game path of the host drive ("Z:\", either case) starts at pos, a
// character boundary; bAfterWord when the character before it is a single-byte letter, digit or
// '_' ("XZ:\" is no drive: the letter must start a word).
bool StartsHostDrivePath(std::string_view text, std::size_t pos, bool bAfterWord)
{
    return !bAfterWord && pos + 3 <= text.size() && (text[pos] & ~0x20) == kHostDrive && text[pos + 1] == ':' &&
           text[pos + 2] == '\\';
}

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// True when the character at pos ends a path inside a text: a line end or a closing mark.
bool EndsPathInText(std::string_view text, std::size_t pos)
{
    const char c = text[pos];
    if (c == '\n' || c == '\r' || c == '"') {
        return true;
    }
    // "」" and "』" in Shift-JIS.
    return c == '\x81' && pos + 1 < text.size() && (text[pos + 1] == '\x76' || text[pos + 1] == '\x78');
}

}  // namespace

std::string UserFormOfGamePaths(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool inPath = false;
    bool bAfterWord = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = SjisCharLength(text, pos);
        if (inPath && EndsPathInText(text, pos)) {
            inPath = false;
        }
        if (length == 1 && StartsHostDrivePath(text, pos, bAfterWord)) {
            inPath = true;
            bAfterWord = false;
            pos += 2;  // the drive goes; its '\' becomes the host root
            continue;
        }
        if (inPath && length == 1 && text[pos] == '\\') {
            out += '/';
        } else {
            out.append(text.substr(pos, length));
        }
        bAfterWord = length == 1 && IsWordCharacter(text[pos]);
        pos += length;
    }
    return out;
}

std::vector<std::string> HostPathComponents(const std::string& hostPath)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= hostPath.size()) {
        std::size_t end = hostPath.find('/', start);
        if (end == std::string::npos) {
            end = hostPath.size();
        }
        if (end > start && hostPath.compare(start, end - start, ".") != 0) {
            parts.push_back(hostPath.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

std::deque<std::string> HostPathComponentQueue(const std::string& hostPath)
{
    std::vector<std::string> parts = HostPathComponents(hostPath);
    return std::deque<std::string>(std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
}

bool HostPathNamesFolder(const std::string& hostPath)
{
    const std::size_t slash = hostPath.rfind('/');
    const std::string_view last = std::string_view(hostPath).substr(slash == std::string::npos ? 0 : slash + 1);
    return (!hostPath.empty() && hostPath.back() == '/') || last == "." || last == "..";
}

std::string AbsoluteHostPath(const std::string& hostPath)
{
    std::string full = hostPath;
    if (full.empty() || full[0] != '/') {
        std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
        if (!cwd) {
            return {};
        }
        full = JoinHost(cwd.get(), hostPath);
    }
    std::vector<std::string> parts;
    for (std::string& part : HostPathComponents(full)) {
        if (part != "..") {
            parts.push_back(std::move(part));
        } else if (!parts.empty()) {
            parts.pop_back();
        }
    }
    std::string result;
    for (const std::string& part : parts) {
        result += "/" + part;
    }
    return result.empty() ? "/" : result;
}

namespace {

// The current folder as an absolute host path; "" when it cannot be read.
std::string CurrentHostFolder()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

// Maps szPath (not null or empty) with the folder listings kept by FolderListings.h. unverified
// is set when a component was taken from a kept listing and no folder read afresh after it
// proved the path up to there.
std::string MapHostPath(const char* szPath, bool& unverified)
{
    unverified = false;
    const std::string_view path(szPath);
    const GamePathParts parts = SplitGamePath(path);
    // Every drive stands for the host root. "Z:name" on the current drive Z is relative to the
    // current folder, as on Windows; "X:name" on another drive is taken from the root.
    const bool currentDriveRelative =
        parts.root == GamePathParts::Root::DriveRelative && (parts.drive & ~0x20) == kHostDrive;
    const bool rooted = parts.root != GamePathParts::Root::None && !currentDriveRelative;
    const std::vector<std::string_view> components = FoldDotComponents(parts.components, rooted);

    std::string host = rooted ? "/" : "";
    // The folder of the next component as an absolute path: the key of its kept listing. (When
    // the current folder cannot be read, relative keys are only as good as the check of the
    // result in HostPath.)
    std::string absolute = rooted || components.empty() ? host : CurrentHostFolder();
    bool resolving = true;
    for (std::string_view component : components) {
        const std::string spelling = HostSpelling(component);
        std::string name = spelling;
        if (resolving && component != "..") {
            std::string found;
            switch (FindHostEntryKept(host, absolute, spelling, std::string(component), found)) {
            case HostEntryLookup::KeptHit:
                name = found;
                unverified = true;
                break;
            case HostEntryLookup::FreshHit:
                name = found;
                unverified = false;
                break;
            case HostEntryLookup::FreshMiss:
                unverified = false;
                resolving = false;
                break;
            case HostEntryLookup::FolderUnreadable: resolving = false; break;
            case HostEntryLookup::FolderClosed:
                // Nothing in a closed folder is looked at, not even by the check of a kept path.
                unverified = false;
                resolving = false;
                break;
            }
        }
        host = JoinHost(host, name);
        absolute = JoinHost(absolute, name);
    }
    if (host.empty()) {
        return ".";  // "." or "a\.." : the current folder itself
    }
    if (parts.trailingSeparator && host.back() != '/') {
        host += '/';
    }
    return host;
}

// Whether what a path built from kept listings names is still there, found by the walk, so that
// nothing in a closed folder is stat'ed (a kept listing may describe a folder that a link has
// replaced since).
bool HostPathStillThere(const std::string& host)
{
    return HostWalk(host, LinkRule::kFollow).Descriptor() >= 0;
}

}  // namespace

namespace {

// Maps szPath; isThere is asked whenever bAlways, else only of a path built from kept listings.
// A path from kept listings that is not there is mapped again from fresh reads.
std::string MapAndLook(const char* szPath, const std::function<bool(const std::string&)>& isThere, bool bAlways)
{
    if (szPath == nullptr || *szPath == '\0') {
        return {};
    }
    bool unverified = false;
    std::string host = MapHostPath(szPath, unverified);
    if ((bAlways || unverified) && !isThere(host) && unverified) {
        // A kept listing named something that is gone: map again from fresh reads.
        ForgetHostListings();
        host = MapHostPath(szPath, unverified);
        if (bAlways) {
            isThere(host);
        }
    }
    return host;
}

}  // namespace

std::string HostPathLookedAt(const char* szPath, const std::function<bool(const std::string&)>& isThere)
{
    return MapAndLook(szPath, isThere, true);
}

std::string HostPath(const char* szPath)
{
    return MapAndLook(szPath, HostPathStillThere, false);
}

std::string GamePath(const std::string& hostPath)
{
    if (hostPath.empty()) {
        return {};
    }
    const bool absolute = hostPath[0] == '/';
    std::string game = absolute ? std::string{kHostDrive, ':', '\\'} : std::string();
    bool first = true;
    std::size_t start = 0;
    while (start < hostPath.size()) {
        std::size_t end = hostPath.find('/', start);
        if (end == std::string::npos) {
            end = hostPath.size();
        }
        if (end > start) {
            std::string name;
            GameNameOfHostName(std::string_view(hostPath).substr(start, end - start), name);
            game += first ? name : "\\" + name;
            first = false;
        }
        start = end + 1;
    }
    if (!first && hostPath.back() == '/') {
        game += '\\';
    }
    return game;
}
