#include "core/RecordFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/RecordImage.h"
#include "core/RecordReader.h"
#include "core/ReportLog.h"
#include "platform/win/ErrorText.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/Files.h"
#include "platform/win/ThreadLock.h"

static_assert(std::endian::native == std::endian::little, "record files are read and written as they lie in memory");

int nDataVersion = kCurrentDataVersion;
int nFileVersion = 0;
int bRemoveCR = 0;

namespace {

// What CloseDat and RecordBytesLeft need to know about a file that is not held in memory.
struct OpenRecordFile {
    FILE* fp = nullptr;
    long size = -1;                                // reading from disk: the file's size in bytes
    std::unique_ptr<FileReplacement> replacement;  // writing: the temporary file and what it replaces
    std::string finalPath;                         // writing: the path the save was asked for
};

ThreadLock openFilesMutex;
std::vector<OpenRecordFile> openFiles;

void Remember(OpenRecordFile entry)
{
    ThreadLockHolder lock(openFilesMutex);
    openFiles.push_back(std::move(entry));
}

// Removes and returns the entry of fp; an entry with fp nullptr when there is none.
OpenRecordFile Forget(FILE* fp)
{
    ThreadLockHolder lock(openFilesMutex);
    auto it = std::find_if(openFiles.begin(), openFiles.end(), [fp](const OpenRecordFile& e) { return e.fp == fp; });
    if (it == openFiles.end()) {
        return {};
    }
    OpenRecordFile entry = std::move(*it);
    openFiles.erase(it);
    return entry;
}

long KnownSize(FILE* fp)
{
    ThreadLockHolder lock(openFilesMutex);
    for (const OpenRecordFile& e : openFiles) {
        if (e.fp == fp) {
            return e.size;
        }
    }
    return -1;
}

long MeasureSize(FILE* fp)
{
    long position = std::ftell(fp);
    if (position < 0 || std::fseek(fp, 0, SEEK_END) != 0) {
        return -1;
    }
    long size = std::ftell(fp);
    std::fseek(fp, position, SEEK_SET);
    return size;
}

}  // namespace

FILE* OpenDatLoad(const char* szPath)
{
    if (szPath == nullptr || szPath[0] == '\0') {
        szPath = "err";
    }
    if (std::strlen(szPath) >= MAX_PATH) {
        return nullptr;
    }
    return OpenDatLoadFrom(FOpen(szPath, "rb"));
}

FILE* OpenDatLoadFrom(FILE* fp)
{
    if (fp == nullptr) {
        return nullptr;
    }
    long size = MeasureSize(fp);
    if (size < 4) {
        std::fclose(fp);
        return nullptr;
    }
    // Normally the whole file is read at once and served from memory; a file too large for that
    // is read from disk.
    if (FILE* image = RecordImage::Open(fp, static_cast<std::size_t>(size))) {
        fp = image;
    } else {
        Remember({fp, size, {}, {}});
    }
    std::int32_t version = 0;
    if (!ReadInt32(fp, version)) {
        CloseDat(fp);
        return nullptr;
    }
    nFileVersion = version;
    return fp;
}

namespace {

// The report log's line for a save that failed: its reason, where one is known.
void ReportSaveFailed(const char* szPath, const FileReplacement* replacement)
{
    if (replacement != nullptr && !replacement->WhyNot().empty()) {
        ReportLog("Save failed (%s) : %s", replacement->WhyNot().c_str(), LogName(szPath).c_str());
    } else {
        ReportLog("Save failed : %s", LogName(szPath).c_str());
    }
}

}  // namespace

FILE* OpenDatSave(const char* szPath)
{
    if (szPath == nullptr || szPath[0] == '\0' || std::strlen(szPath) >= MAX_PATH) {
        return nullptr;
    }
    // A temporary file that a save of the player's own user left (the program was killed) is
    // replaced, as is a link at its name; another user's refuses the save.
    std::unique_ptr<FileReplacement> replacement = StartFileReplacement(szPath);
    FILE* fp = replacement != nullptr ? replacement->Stream() : nullptr;
    if (fp == nullptr || !WriteInt32(fp, nDataVersion)) {
        if (replacement != nullptr) {
            replacement->Abandon(fp != nullptr ? EIO : 0);
        }
        ReportSaveFailed(szPath, replacement.get());
        return nullptr;
    }
    Remember({fp, -1, std::move(replacement), szPath});
    return fp;
}

int CloseDat(FILE* fp)
{
    if (fp == nullptr) {
        return 0;
    }
    OpenRecordFile entry = Forget(fp);
    if (entry.replacement == nullptr) {
        std::fclose(fp);  // a file held in memory releases its image here
        return 1;
    }
    if (entry.replacement->Commit()) {
        // Renamed: the new file stands under its name and the old one is gone, so the save is
        // done. A folder that could not be flushed only leaves the new name to a power cut.
        if (const int error = entry.replacement->FolderFlushError(); error != 0) {
            ReportLog("Saved, but its folder could not be flushed to the disk (%s) : %s", ErrorText(error).c_str(),
                      LogName(entry.finalPath).c_str());
        }
        return 1;
    }
    ReportSaveFailed(entry.finalPath.c_str(), entry.replacement.get());
    return 0;
}

void AbandonDat(FILE* fp)
{
    if (fp == nullptr) {
        return;
    }
    OpenRecordFile entry = Forget(fp);
    if (entry.replacement == nullptr) {
        std::fclose(fp);
        return;
    }
    entry.replacement->Abandon();
    ReportSaveFailed(entry.finalPath.c_str(), entry.replacement.get());
}

long RecordBytesLeft(FILE* fp)
{
    if (const RecordImage* image = RecordImage::Find(fp)) {
        return static_cast<long>(image->Left());
    }
    long size = KnownSize(fp);
    if (size < 0) {
        size = MeasureSize(fp);
    }
    long position = std::ftell(fp);
    if (size < 0 || position < 0 || position > size) {
        return 0;
    }
    return size - position;
}

bool ReadInt32(FILE* fp, std::int32_t& value)
{
    return RecordReader(fp).ReadInt32(value);
}

bool WriteInt32(FILE* fp, std::int32_t value)
{
    return std::fwrite(&value, sizeof(value), 1, fp) == 1;
}

bool ReadListCount(FILE* fp, int& count, std::size_t nMinElementBytes)
{
    RecordReader reader(fp);
    std::int32_t n = 0;
    if (!reader.ReadInt32(n) || n < 0) {
        return false;
    }
    std::size_t need = static_cast<std::size_t>(n) * std::max<std::size_t>(nMinElementBytes, 1);
    if (need > static_cast<std::size_t>(reader.BytesLeft())) {
        return false;
    }
    count = n;
    return true;
}
