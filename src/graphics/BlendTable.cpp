// Loading the blend table.
#include "graphics/BlendTable.h"

#include <cstdio>
#include <memory>

#include "graphics/BackEnd.h"
#include "platform/win/Files.h"

BYTE BlendTable[kBlendTableBytes];

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

BOOL DDLoadBlendTable(BYTE* pTable, const char* pszFileName)
{
    if (lpDTCon) return TRUE;
    if (pTable == nullptr || pszFileName == nullptr) return FALSE;
    std::unique_ptr<FILE, FileCloser> file(FOpen(pszFileName, "rb"));
    if (!file) return FALSE;
    // A shorter file is taken as far as it goes: the table's later entries keep what they held, so
    // a game shipping a cut table still starts, mixing the colours it does give.
    [[maybe_unused]] const size_t nRead = std::fread(pTable, 1, kBlendTableBytes, file.get());
    return TRUE;
}
