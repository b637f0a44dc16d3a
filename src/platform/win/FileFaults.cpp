/*
 * Records test-made failures for host paths and folder flushes, which the file layer can query.
 * Every path is stored under a key: its absolute host path with ASCII letters in upper case, so a
 * match ignores ASCII case. One mutex guards both lists. The atomic flag lets queries return at
 * once, without a lock or a key, while nothing is registered. A folder registered as a failing
 * file reports EIO on flush before the flush list is consulted.
 */
#include "platform/win/FileFaults.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/win/Files.h"
#include "platform/win/PathMapper.h"

namespace {

struct FailureList {
    std::mutex mutex;
    std::vector<std::string> upperCasePaths;               // absolute host paths, ASCII upper case
    std::vector<std::pair<std::string, int>> flushErrors;  // folder (as above), its flush's error
    std::atomic<bool> any{false};
};

FailureList& Failures()
{
    static FailureList list;
    return list;
}

std::string Key(const std::string& hostPath)
{
    const std::string absolute = AbsoluteHostPath(hostPath);
    std::string key;
    key.reserve(absolute.size());
    for (char c : absolute) {
        // Only 'a' to 'z' change ("/tmp/x" becomes "/TMP/X"); bytes at or above 0x80 are kept
        // unchanged.
        key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return key;
}

}  // namespace

void AddFileFailureForTest(const char* szPath)
{
    FailureList& list = Failures();
    const std::string key = Key(HostPath(szPath));
    std::lock_guard lock(list.mutex);
    list.upperCasePaths.push_back(key);
    list.any = true;
}

void ClearFileFailuresForTest()
{
    FailureList& list = Failures();
    std::lock_guard lock(list.mutex);
    list.upperCasePaths.clear();
    list.flushErrors.clear();
    list.any = false;
}

void AddFolderFlushFailureForTest(const char* szFolder, int nError)
{
    FailureList& list = Failures();
    const std::string key = Key(HostPath(szFolder));
    std::lock_guard lock(list.mutex);
    list.flushErrors.emplace_back(key, nError);
    list.any = true;
}

bool IsFileFailureForTest(const std::string& hostPath)
{
    FailureList& list = Failures();
    // This fast path runs without the lock; Clear and Add update the flag under the mutex.
    if (!list.any) {
        return false;
    }
    const std::string key = Key(hostPath);
    std::lock_guard lock(list.mutex);
    for (const std::string& failing : list.upperCasePaths) {
        if (failing == key) {
            return true;
        }
    }
    return false;
}

int FolderFlushErrorForTest(const std::string& hostFolder)
{
    FailureList& list = Failures();
    if (!list.any) {
        return 0;
    }
    if (IsFileFailureForTest(hostFolder)) {
        return EIO;
    }
    const std::string key = Key(hostFolder);
    std::lock_guard lock(list.mutex);
    // The first entry for a folder wins, so a folder added twice reports its first error.
    for (const auto& [folder, error] : list.flushErrors) {
        if (folder == key) {
            return error;
        }
    }
    return 0;
}
