// Making what was written to a file durable: the stand-in for fflush followed by
// FlushFileBuffers.
#pragma once

#include <cstdio>

#include "platform/win/WinTypes.h"

// Writes what stdio holds of fp to the file and waits until the disk has it. The safe save calls
// it before its rename, so that a power cut after the rename cannot leave an empty file. FALSE
// when either step fails.
BOOL FlushFileToDisk(FILE* fp);
// Ends the writing of fp and closes it (fp is nullptr afterwards): what stdio holds is written and,
// with bToDisk, waited for on the disk (FlushFileToDisk). 0, or the error of the first step that
// failed; EIO for a write that had failed before (the stream's error).
int CloseWrittenStream(FILE*& fp, bool bToDisk);
