// Process-wide settings that the program makes once, first thing in its start, before any thread
// of its own runs.
#pragma once

// Descriptors 0, 1 and 2 each refer to an open file from here on: each one that the program was
// started without (`2>&-`) is opened on /dev/null. Otherwise the first file, socket or display
// connection the program opens would take that number, and whatever is written to standard error
// (the echo of every box) would land in it: in the display's protocol stream, where the program
// then waits for an answer that never comes, or in the single-instance lock file over its process
// id. Main thread, before any file is opened; the program's own copy runs before every static
// initialiser of the program. Returns the streams it opened, bit N for descriptor N: they are the
// program's own, not the user's (GivenDescriptors.h).
unsigned KeepStandardStreamsOpen();

// A write to a pipe or socket whose reader has gone (standard error piped into a program that
// has ended) fails with EPIPE, which the writer survives, instead of ending the program with
// SIGPIPE. Messages to standard error are a courtesy: the box, the report log and the exit code
// stay as they are without them.
// The first SIGINT, SIGTERM or SIGHUP (Ctrl+C, a script's or a service manager's stop, a closed
// terminal) becomes a close signal, pending until it is taken (below): the program closes as by
// its window's close box, writing what a close writes. From that signal on all three have their
// default action again, so that a second one ends the program at once. A signal the program was
// started with ignored (`nohup`, a background job) stays ignored.
// Main thread, before any thread of the program runs; the program's copy runs in its first
// static constructor, so that a signal finds the handler from the first moment the program's own
// code runs.
void PrepareProcess();

// Any thread: whether a close signal came that has not been taken yet. Dialogs and file choosers
// that wait for the user close as by their close box while one is pending, so that the close is
// never held up by a question nobody answers.
bool CloseSignalPending();
// Any thread: takes the pending close signal; true once for it, false when none is pending. The
// main thread's message pump takes it, once the main window exists, as a WM_CLOSE of that window.
bool TakeCloseSignal();
