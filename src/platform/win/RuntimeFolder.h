// The user's runtime folder: where a program keeps what belongs to the user's session rather than
// to a folder of files (the single-instance lock). Any thread.
#pragma once

#include <string>

// $XDG_RUNTIME_DIR when it is set to an absolute path. Without it, the private folder
// /tmp/quillborn4-<uid> (made with access for the user alone when missing), so that other users
// of the machine can neither share nor block it; "" when that path exists but is not a folder of
// this user's own that only the user can reach.
std::string UserRuntimeFolder();
