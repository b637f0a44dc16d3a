// Process-wide settings that the program makes once, first thing in its start, before any thread
// of its own runs.
#pragma once

// A write to a pipe or socket whose reader has gone (standard error piped into a program that
// has ended) fails with EPIPE, which the writer survives, instead of ending the program with
// SIGPIPE. Messages to standard error are a courtesy: the box, the report log and the exit code
// stay as they are without them.
void PrepareProcess();
