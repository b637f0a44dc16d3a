// Why a file the program was asked to read could not be read, for a line that tells a script,
// and whether there is such a file to tell of.
#pragma once

#include <string>

// The reason, in English, that szPath (a game path) could not be opened for reading by FOpen:
// "No such file or directory" for nothing there (also a folder on the way missing, or a path in a
// closed folder, which FOpen takes for absent), "Is a directory", "not a regular file" for a FIFO,
// a device or a socket (FOpen reads regular files only), or the host's reason for a file that
// cannot be opened ("Permission denied"); "it changed while it was read" when it can be read now.
// Asked after the read failed; any thread.
std::string WhyFileCannotBeRead(const char* szPath);

// Whether a file the program failed to read is one to report: something stands at szPath (a file,
// a folder, a FIFO ...), or the walk refused the path (a closed folder holds it, or it leads
// through a link that is never followed), which FOpen and GetFileAttributesA answer as they answer
// a missing file. False when nothing is there (also a folder on the way missing, or a link that
// leads nowhere). Nothing in a closed folder is looked up to answer. Any thread.
bool IsThereOrRefused(const char* szPath);
