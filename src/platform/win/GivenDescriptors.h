// The descriptors the user gave the player: those open when the process started. A name that
// stands for one of the player's descriptors (/dev/fd/N, /proc/self/fd/N) is the user's only
// for these; any other number is the player's own (the instance lock, the report log, an internal
// pipe) and is never written for a script.
#pragma once

// Notes every descriptor open now as given, in place of what was noted before. The program calls
// it first thing (before every static initialiser, after descriptors 0 to 2 are made sure of);
// tests call it to give the descriptors they opened. Any thread, while no other opens files.
void NoteGivenDescriptors();
// Whether descriptor was open at the last NoteGivenDescriptors (0 to 2 always are). Any thread.
bool IsDescriptorGiven(int descriptor);
