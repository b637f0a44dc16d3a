#include "core/UserFiles.h"

#include <string>

#include "core/FileReadScope.h"
#include "core/RecordFile.h"
#include "core/ReportLog.h"
#include "platform/win/Files.h"

UserFileRead ReadUserFile(cDataRecord& record, const char* szPath, DamagedFile keep)
{
    // A file reached through a symbolic link (a linked user folder, or a link at the file's name)
    // belongs to someone else: it is neither read as ours nor set aside. The file is opened along
    // a way that follows no link, so a link put in place meanwhile is not followed either.
    bool bNotThere = true;
    FILE* fp = szPath != nullptr ? FOpenWithoutLinks(szPath, "rb", &bNotThere) : nullptr;
    if (fp == nullptr && bNotThere) {
        return UserFileRead::kAbsent;
    }
    int loaded = 0;
    int badIndexes = 0;
    {
        FileReadScope scope;
        FILE* dat = OpenDatLoadFrom(fp);
        loaded = dat != nullptr ? record.Load(dat) : 0;
        CloseDat(dat);
        badIndexes = scope.BadIndexCount();
    }
    if (loaded != 0 && badIndexes == 0) {
        return UserFileRead::kRead;
    }
    ReportDamagedUserFile(szPath);
    if (keep == DamagedFile::kSetAside) {
        SetDamagedFileAside(szPath);
    }
    return UserFileRead::kDamaged;
}

void ReportDamagedUserFile(const char* szPath)
{
    ReportLog("User file damaged : %s", LogName(szPath != nullptr ? szPath : "").c_str());
}

namespace {

// How many names a damaged file may try when its own is taken by a folder.
constexpr int kDamagedNames = 100;

// Where a damaged file is kept: "<path>.damaged", replacing an older damaged file there. Anything
// but a file at that name (a folder) is left alone, and the first of "<path>.damaged.1" to
// ".damaged.99" where nothing stands is taken instead. Empty when none is free.
std::string DamagedName(const char* szPath)
{
    const std::string name = std::string(szPath) + ".damaged";
    const DWORD attributes = GetFileAttributesA(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return name;
    }
    for (int n = 1; n < kDamagedNames; ++n) {
        std::string numbered = name + "." + std::to_string(n);
        if (GetFileAttributesA(numbered.c_str()) == INVALID_FILE_ATTRIBUTES) {
            return numbered;
        }
    }
    return {};
}

}  // namespace

bool SetDamagedFileAside(const char* szPath)
{
    if (szPath == nullptr) {
        return false;
    }
    // Only a file is set aside: a folder in a file's place is not ours to move, and a save over it
    // must fail and say so.
    const DWORD attributes = GetFileAttributesA(szPath);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    }
    const std::string aside = DamagedName(szPath);
    if (aside.empty() || !MoveFileReplaceA(szPath, aside.c_str())) {
        ReportLog("Could not set the damaged file aside : %s", LogName(szPath).c_str());
        return false;
    }
    ReportLog("Damaged file kept as : %s", LogName(aside).c_str());
    return true;
}
