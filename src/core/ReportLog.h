// The report log "Report_Game.txt" and the trace log "EC_Game.txt".
//
// Both are written one line at a time with the text-mode line end (CR LF). The report log is kept
// open from its creation on, and each line reaches the file at once; the trace log is opened for
// each line. Every thread writes them; one lock inside these functions keeps whole lines
// from being lost or mixed when several threads append at once. Lines are Shift-JIS bytes. An
// absolute path in a line ("Z:\...") is written as the host path the user knows, the rule of the
// message boxes (UserFormOfGamePaths, Files.h), so that a box and its log line name a file alike.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/win/WinTypes.h"

// Size of the line buffer of ReportLogEC, ReportLogECBox and the error box: texts of at most
// 1023 bytes.
constexpr std::size_t kLogLineBufferSize = 1024;

// The trace log's enable flag; 0 in normal operation. Read by the debug boxes of the graphics
// engine, which show only while it is set.
extern std::atomic<int> bECLogEnable;

// Creates the report log (text mode) as a new, empty file of its own, replacing a file or a link
// at its name without writing through the link, and keeps it open for the lines that follow (a
// log made before is closed). szPath: at most 259 bytes. 0 when the file cannot be created or
// the path is too long; the log made before, if any, stays then.
int CreateReportLog(const char* szPath);
// Closes the report log: the lines after it are lost (ReportLog returns 0) until CreateReportLog
// makes one again. For tests that made a log in a folder of their own, before the folder goes.
void CloseReportLog();

// A name from outside the program (a file's path or name, given by the user or read from a game
// file) as a line of the logs or a box writes it: on one line, whatever it holds. An absolute
// path takes the host form the user knows (UserFormOfGamePaths, Files.h); then each control
// character (bytes 0x00-0x1F and 0x7F) is written as an escape, "\t", "\n" or "\r", else "\x"
// and two hexadecimal digits ("\x1B"). Every other byte stays, Shift-JIS characters whole (no
// byte of one is a control character). Pass the result to a "%s" of the lines above.
std::string LogName(std::string_view name);

// Appends the printf-style text and a line end to the report log. 1, or 0 before the log was
// made (the line is lost). No length limit.
int ReportLog(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
// Appends the text (not a format) as a report that a fault may repeat without end (a bad index met
// once per object and frame). Of equal such reports in a row the log keeps the first three; the
// rest are counted, and a line "(N more lines equal to the line above left out)" follows them at
// the next other line, at the next block of AppendToReportLog or when the log is closed (at the
// latest when the program ends). 1, or 0 before the log was made.
int ReportLogRepeatable(const char* szText);

// Formats into 1023 bytes at most, appends the text to the report log and passes it to ECLog.
// 0 before the report log was made (then nothing is written anywhere).
int ReportLogEC(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));

// As ReportLogEC, then shows the finished text (as text, not as a format) in the error box,
// which waits for the user. The log line is complete and closed before the box opens.
int ReportLogECBox(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));

// Stores the trace log's enable flag and path (at most 259 bytes; relative paths are taken from
// the current folder at each write). The start-up calls SetECLog(0, "EC_Game.txt") first of all.
void SetECLog(int bEnable, const char* szPath);

// Appends the text (not a format) and a line end to the trace log; 0 at once while it is off. The first
// line of the run truncates the file, later ones append. 1 when the line was written.
int ECLog(const char* szText);
int ECLogText(const char* szText);
// The printf-style form of ECLog.
int ECLogF(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
// ECLogF, then the text to the report log, the run marked as failed (FailureClose.h) and WM_CLOSE
// (0, 0) posted to hWnd unless one still waits in its queue; the trace line only while the trace
// log is on, the rest always. The screens' fatal paths use it.
void ECLogClose(HWND hWnd, const char* szFormat, ...) __attribute__((format(printf, 2, 3)));

// Hands the open report log to writer (which writes whole lines with their own "\n") under the
// logs' lock. 0 before the log was made, else 1. For the machine report's blocks of lines; writer must not block.
using ReportLogWriter = void (*)(FILE* fp, void* context);
int AppendToReportLog(ReportLogWriter writer, void* context);

// How ReportLogECBox shows its text: the graphics engine installs its box here once the drawing
// back-end is up (in full screen a plain box would be hidden). Until then, and with nullptr, a
// MessageBoxA on the active window with the caption "エラー" and an OK button.
using ErrorBoxHook = void (*)(const char* szText);
void SetErrorBoxHook(ErrorBoxHook hook);
// Shows szText (as text, not as a format) in that error box; it waits for the user. Nothing is
// logged.
void ShowErrorBox(const char* szText);
