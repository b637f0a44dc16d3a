// The part of an Ogg file that holds its pages, found before the decoder is shown the file.
//
// The decoder's open looks for the last page backwards from the file's end, scanning again from
// each new start up to that end: junk after the last page (a file padded with zeros, a download
// with garbage appended) costs time that grows with the square of the junk's size, on the thread
// that opens the music. Here the pages are walked forward from the start instead, and the decoder
// is shown the file only up to the end of the last intact page, so that junk after it costs a
// bounded time whatever its size.
#pragma once

#include <cstdio>

struct OggVorbis_File;

// Most junk the walk passes over in all (bytes between pages, and the bytes of candidate pages
// whose checksum fails) before it ends at the last intact page found. A stretch of junk or a
// damaged page inside a playable file costs far less; beyond this the file is taken to end there.
constexpr long long kOggJunkBudget = 1 << 20;

// Opens the Ogg Vorbis stream in fp (a regular file, read from its start) for vf, as
// ov_open_callbacks does, showing the decoder the file only up to the end of its last intact page
// (capture pattern "OggS", version 0, whole within the file, checksum right); junk between pages
// is passed over while the budget lasts. The file is read through once first, and a second time
// with every checksum summed when its last page proves damaged: the cost grows with the pages,
// not with the junk after them. On success vf owns fp (ov_clear closes it); on failure fp is
// closed here. ov_open_callbacks's result (0 on success).
int OpenOggUpToIntactEnd(FILE* fp, OggVorbis_File* vf);
