#include "core/ReportLog.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "core/FailureClose.h"
#include "core/TextHelpers.h"
#include "platform/win/Files.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/ThreadLock.h"

std::atomic<int> bECLogEnable{0};

namespace {

// One lock for both logs and their paths. Recursive, because a writer given to
// AppendToReportLog may itself reach ReportLog (a checked access inside it, for example).
RecursiveThreadLock logMutex;
// Of a run of equal repeatable reports in a row, the report log keeps this many (the first and its
// repeats); the rest are counted and left out, and the count is written once the run ends. A
// failure met once per object and frame would otherwise write tens of thousands of equal lines.
constexpr int kEqualLinesKept = 3;

// Writes one line and its line end. An absolute path shows as the host path the user knows, as
// in a message box, so that the log and the box name a file alike.
void WriteLine(FILE* fp, const std::string& text)
{
    std::fputs(UserFormOfGamePaths(text).c_str(), fp);
    std::fputs("\n", fp);
}

// The report log stays open from its creation to the end of the run, so that every line goes to
// the file made at the start: whatever another program puts at its name meanwhile (a link, or a
// second name of a file of its own) is never written to. Members under logMutex.
class OpenReportLog {
public:
    OpenReportLog() = default;
    OpenReportLog(const OpenReportLog&) = delete;
    OpenReportLog& operator=(const OpenReportLog&) = delete;
    ~OpenReportLog()
    {
        ThreadLockHolder lock(logMutex);
        Close();
    }
    void Close()
    {
        if (fp != nullptr) {
            EndRun();
            std::fclose(fp);
        }
        CloseFileDescriptor(descriptor);
        fp = nullptr;
        descriptor = -1;
    }
    // Writes text as the next line (fp open). A repeatable report that only repeats the run of
    // equal reports already kept is counted instead; any other line ends that run.
    void WriteLogLine(const std::string& text, bool bRepeatable)
    {
        if (!bRepeatable) {
            EndRun();
        } else if (nEqualInRow > 0 && text == lastLine) {
            if (nEqualInRow >= kEqualLinesKept) {
                ++nLeftOut;
                return;
            }
            ++nEqualInRow;
        } else {
            EndRun();
            lastLine = text;
            nEqualInRow = 1;
        }
        WriteLine(fp, text);
        std::fflush(fp);
    }
    // Ends the run of equal lines (fp open): the count of the lines left out, if any, follows them.
    // Plain text without a path, so that it can be written while the program's statics end.
    void EndRun()
    {
        if (nLeftOut != 0) {
            std::fprintf(fp, "(%llu more lines equal to the line above left out)\n", nLeftOut);
            std::fflush(fp);
        }
        lastLine.clear();
        nEqualInRow = 0;
        nLeftOut = 0;
    }

    FILE* fp = nullptr;
    int descriptor = -1;  // the same file, to ask whether it still has a name

private:
    std::string lastLine;             // the report of the current run of equal reports
    int nEqualInRow = 0;              // of them written, 0 .. kEqualLinesKept
    unsigned long long nLeftOut = 0;  // of them counted and not written
};
OpenReportLog reportLog;
char szECLogPath[MAX_PATH] = "";
bool bECLogWritten = false;
std::atomic<ErrorBoxHook> errorBoxHook{nullptr};

bool CopyPath(char (&dst)[MAX_PATH], const char* szPath)
{
    if (szPath == nullptr || std::strlen(szPath) >= sizeof(dst)) {
        return false;
    }
    std::strcpy(dst, szPath);
    return true;
}

// The open report log; nullptr before it was made, and once it was removed (its lines would reach
// no one). Caller holds logMutex.
FILE* ReportLogLocked()
{
    return reportLog.fp != nullptr && IsFileStillNamed(reportLog.descriptor) ? reportLog.fp : nullptr;
}

// The whole printf-style text, however long.
__attribute__((format(printf, 1, 0))) std::string FormatWhole(const char* szFormat, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    const int n = std::vsnprintf(nullptr, 0, szFormat, measure);
    va_end(measure);
    if (n < 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(text.data(), text.size() + 1, szFormat, args);
    return text;
}

// Writes one finished line to the trace log. Caller holds logMutex.
int ECLogLineLocked(const char* szText)
{
    if (bECLogEnable.load() == 0) {
        return 0;
    }
    FILE* fp = nullptr;
    if (!bECLogWritten) {
        bECLogWritten = true;
        fp = FOpenFresh(szECLogPath, "wt");
    } else {
        fp = FOpen(szECLogPath, "rt+");
        if (fp != nullptr) {
            std::fseek(fp, 0, SEEK_END);
        }
    }
    if (fp == nullptr) {
        return 0;
    }
    WriteLine(fp, szText);
    std::fclose(fp);
    return 1;
}

// The body of ReportLogEC: report line and trace line under one lock.
int ReportLogECLine(const std::string& text)
{
    ThreadLockHolder lock(logMutex);
    if (ReportLogLocked() == nullptr) {
        return 0;
    }
    reportLog.WriteLogLine(text, false);
    ECLogLineLocked(text.c_str());
    return 1;
}

}  // namespace

void ShowErrorBox(const char* szText)
{
    if (ErrorBoxHook hook = errorBoxHook.load()) {
        hook(szText);
        return;
    }
    static const std::string kCaption = Sjis("エラー");
    MessageBoxA(GetActiveWindow(), szText, kCaption.c_str(), MB_OK);
}

int CreateReportLog(const char* szPath)
{
    ThreadLockHolder lock(logMutex);
    if (szPath == nullptr || std::strlen(szPath) >= MAX_PATH) {
        return 0;
    }
    // A file of its own each run: a link or a second name at the log's name (a game folder comes
    // from an archive) is replaced, never written through.
    int descriptor = -1;
    FILE* fp = FOpenFresh(szPath, "wt", &descriptor);
    if (fp == nullptr || descriptor < 0) {
        if (fp != nullptr) {
            std::fclose(fp);
        }
        return 0;
    }
    // Each line goes to the end of the file, also when something else cut it short meanwhile.
    std::fseek(fp, 0, SEEK_END);
    reportLog.Close();
    reportLog.fp = fp;
    reportLog.descriptor = descriptor;
    return 1;
}

void CloseReportLog()
{
    ThreadLockHolder lock(logMutex);
    reportLog.Close();
}

namespace {

int ReportLogLine(const std::string& text, bool bRepeatable)
{
    ThreadLockHolder lock(logMutex);
    if (ReportLogLocked() == nullptr) {
        return 0;
    }
    reportLog.WriteLogLine(text, bRepeatable);
    return 1;
}

}  // namespace

int ReportLog(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const std::string text = FormatWhole(szFormat, args);
    va_end(args);
    return ReportLogLine(text, false);
}

int ReportLogRepeatable(const char* szText)
{
    return ReportLogLine(szText != nullptr ? szText : "", true);
}

int ReportLogEC(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    std::string text = FormatBounded(kLogLineBufferSize, szFormat, args);
    va_end(args);
    return ReportLogECLine(text);
}

int ReportLogECBox(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    std::string text = FormatBounded(kLogLineBufferSize, szFormat, args);
    va_end(args);
    if (ReportLogECLine(text) == 0) {
        return 0;
    }
    // The line is written and its file closed: the box may wait as long as the user likes.
    ShowErrorBox(text.c_str());
    return 1;
}

void SetECLog(int bEnable, const char* szPath)
{
    ThreadLockHolder lock(logMutex);
    bECLogEnable.store(bEnable);
    if (!CopyPath(szECLogPath, szPath)) {
        szECLogPath[0] = '\0';
    }
}

int ECLog(const char* szText)
{
    if (bECLogEnable.load() == 0) {
        return 0;
    }
    ThreadLockHolder lock(logMutex);
    return ECLogLineLocked(szText);
}

int ECLogText(const char* szText)
{
    return ECLog(szText);
}

int ECLogF(const char* szFormat, ...)
{
    if (bECLogEnable.load() == 0) {
        return 0;
    }
    va_list args;
    va_start(args, szFormat);
    std::string text = FormatBounded(kFormatBufferSize, szFormat, args);
    va_end(args);
    ThreadLockHolder lock(logMutex);
    return ECLogLineLocked(text.c_str());
}

void ECLogClose(HWND hWnd, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const std::string text = FormatBounded(kFormatBufferSize, szFormat, args);
    va_end(args);
    {
        ThreadLockHolder lock(logMutex);
        ECLogLineLocked(text.c_str());
    }
    // A screen that ends this way has failed: the reason stays in the report log and the exit
    // code says so.
    NoteFailure(text.c_str());
    PostMessageUnlessQueued(hWnd, WM_CLOSE, 0, 0);
}

int AppendToReportLog(ReportLogWriter writer, void* context)
{
    ThreadLockHolder lock(logMutex);
    FILE* fp = ReportLogLocked();
    if (fp == nullptr) {
        return 0;
    }
    // The writer's lines are its own: they end a run of equal lines.
    reportLog.EndRun();
    writer(fp, context);
    std::fflush(fp);
    return 1;
}

void SetErrorBoxHook(ErrorBoxHook hook)
{
    errorBoxHook.store(hook);
}

std::string LogName(std::string_view name)
{
    // Each control character is first held as a mark (0x7F) and two hexadecimal digits, which the
    // host form of a path passes as they are (a line end would end the path there), and written
    // as its escape after it.
    constexpr char kMark = '\x7F';
    std::string held;
    held.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02X", byte);
            held += kMark;
            held += digits;
        } else {
            held += c;
        }
    }
    const std::string shown = UserFormOfGamePaths(held);
    std::string text;
    text.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != kMark || i + 2 >= shown.size()) {
            text += shown[i];
            continue;
        }
        const std::string digits = shown.substr(i + 1, 2);
        text += digits == "09" ? "\\t" : digits == "0A" ? "\\n" : digits == "0D" ? "\\r" : "\\x" + digits;
        i += 2;
    }
    return text;
}
