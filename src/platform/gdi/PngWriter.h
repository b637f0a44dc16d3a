// Writes 0x00RRGGBB pixels to a PNG file, for pictures that a person or a script checks by eye:
// the tests' text samples and the last frame a scripted run asks for (QB_SHOT). Not used by the
// game itself.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Writes the picture to an open stream. pitch: pixels from one row to the next (>= width).
// False when the stream is null, the size is empty or a write failed (errno then says why).
bool WritePng(FILE* file, const std::uint32_t* pixels, int width, int height, int pitch);
// Writes the picture to hostPath (a path of the host, UTF-8) as HostOutputFile writes a file
// (OutputFile.h): a regular file or a link is replaced whole. False when the size is empty or the
// file cannot be written.
bool WritePngFile(const std::string& hostPath, const std::uint32_t* pixels, int width, int height, int pitch);
