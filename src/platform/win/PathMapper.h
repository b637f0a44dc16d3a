// The mapping between game paths (Shift-JIS, '\', no regard to case) and host paths (UTF-8 or raw
// bytes, '/'), behind HostPath and GamePath of Files.h. Used only inside the stand-in.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The drive letter of absolute game paths: "Z:\home\me" is the host path "/home/me".
constexpr char kHostDrive = 'Z';

// The game's name for one host file name: its Shift-JIS form when it is UTF-8 that Shift-JIS can
// express; the bytes as they are when they already are Shift-JIS (files unpacked from Windows
// archives keep such names). Returns false, with '?' in the name, when neither holds: the game
// could not reach that file by name.
bool GameNameOfHostName(std::string_view hostName, std::string& gameName);

// The components of a host path in order, "" and "." left out ("..", kept).
std::vector<std::string> HostPathComponents(const std::string& hostPath);
// The same as a queue, for the walks that take a path a component at a time and put a link's
// components in front of the rest.
std::deque<std::string> HostPathComponentQueue(const std::string& hostPath);
// Whether a host path names a folder by its form, as the kernel takes it: it ends with '/', or its
// last component is "." or "..". Such a name is never made or opened as a file.
bool HostPathNamesFolder(const std::string& hostPath);

// HostPath (Files.h) for a caller that looks at what the path names itself: isThere(host) says
// whether it is there. Only when it is not and the path was built from kept listings are they
// forgotten and the path mapped again from fresh reads (isThere asked again), so that a path
// that is there costs the caller's one look and no other.
std::string HostPathLookedAt(const char* szPath, const std::function<bool(const std::string&)>& isThere);

// An absolute host path with "." and ".." folded textually (relative paths are taken from the
// current folder); "" when the current folder cannot be read.
std::string AbsoluteHostPath(const std::string& hostPath);
