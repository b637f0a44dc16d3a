// The refusals set by AddFileFailureForTest (Files.h), as seen by the file functions.
#pragma once

#include <string>

// True when a test made the host path (relative or absolute) fail.
bool IsFileFailureForTest(const std::string& hostPath);
// The error a test gave the flush of the folder hostFolder (AddFolderFlushFailureForTest; EIO for
// a folder made to fail as a whole), or 0.
int FolderFlushErrorForTest(const std::string& hostFolder);
