// The descriptors the user gave the player: those open when the process started. A name that
// stands for one of the player's descriptors (/dev/fd/N, /proc/self/fd/N, /dev/stdout) is the
// user's only for these; any other number is the player's own (the instance lock, the report log,
// the display's connection, an internal pipe) and is never written for a script. So is a standard
// stream the process was started without, which the player opened on /dev/null itself
// (KeepStandardStreamsOpen of ProcessSetup.h): what is written there would be lost while the run
// seemed to succeed.
#pragma once

#include <string>

// Notes every descriptor open now as given, in place of what was noted before, less the standard
// streams (0 to 2) whose bits are set in takenStandardStreams (bit N for descriptor N): the ones the
// program opened itself. The program calls it first thing (before every static initialiser, right
// after the standard streams are made sure of); tests call it to give the descriptors they opened.
// Any thread, while no other opens files.
void NoteGivenDescriptors(unsigned takenStandardStreams = 0);
// "" when descriptor was open at the last NoteGivenDescriptors (0 to 2 always are before the first
// one); else why it is not the user's, in English ("descriptor 3 was not given to the player",
// "standard output was closed when the player started"). Any thread.
std::string WhyDescriptorNotGiven(int descriptor);
