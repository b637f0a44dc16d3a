// The program's start-up and shutdown between the main window's creation and the game thread:
// every subsystem built in a fixed order, the first failure shown in its own words, and
// everything built released again in order, also after a start-up that stopped half-way.
//
// Main thread, before the game thread starts / after it has ended.
#pragma once

#include <string>
#include <vector>

// Longest stage file name taken from the command line (the settings' 260-byte buffer).
constexpr std::size_t kStartStageMax = 259;

// The entry point's first step, before the main window: the trace log off, the report log
// "Report_Game.txt" of the current folder created (its path made absolute), then the version line
// and the machine report written. False when the report log cannot be created, with errno the
// host's reason (0 when it gave none: a path too long).
bool OpenLogs();
// Makes the user's folders ("user_data" and its "story", "challenge", "free" and "rpl4"; existing
// ones are left as they are) and closes those that are symbolic links to the file functions
// (CloseFolders of Files.h), each before anything in it is looked up: from then on nothing in a
// linked user folder is listed, opened or stat'ed, and a folder in a linked one is neither made
// nor looked at. A user folder found to be a link later (renamed away and replaced by one while
// the game runs) is closed then (CloseFoldersWhenLinked). Returns the linked folders found now, in
// that order (the game paths above). Earlier closed folders are opened again first.
std::vector<std::string> MakeUserFolders();
// A user folder that is a symbolic link and so is not used: one line of the report log ("User
// folder is a symbolic link, not used : <folder>") and one box that say so. The start-up tells
// the first such folder; a request that would read the user's files in one tells it again.
void TellLinkedUserFolder(const char* szFolder);
// Builds everything. startStage is the stage file given on the command line (Shift-JIS, "" for
// none); it replaces "FreeStage" of System.ini. nCmdShow is how the window is shown. 1 when
// everything was built, 0 at the first failure (what was built stays for UnInitGame).
int InitGame(const std::string& startStage, int nCmdShow);
// True when the last InitGame stopped because the user chose to stop: in the drawing-mode dialog,
// or by a close (a signal, the close box) while the stage file given at start was read (no
// failure: the program ends without a message).
bool StartStoppedByUser();
// Releases what InitGame built, in order; safe after a partial start-up and when called twice.
void UnInitGame();
