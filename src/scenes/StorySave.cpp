/*
 * Checks a story save-slot number against the current slot list and writes the save data into that
 * slot. A refused number is logged, and a failed write shows a box naming the slot's file; both
 * give 0.
 */
#include "scenes/StorySave.h"

#include <string>

#include "core/ReportLog.h"
#include "graphics/Boxes.h"
#include "project/cSaveData.h"

bool IsStorySlot(int nSlot)
{
    return nSlot >= 0 && nSlot < static_cast<int>(SaveSlotList.size());
}

int SaveStorySlot(int nSlot)
{
    if (!IsStorySlot(nSlot)) {
        ReportLog("Save refused : no slot (%d)", nSlot);
        return 0;
    }
    if (SaveData.SaveSlot(nSlot)) {
        return 1;
    }
    std::string path;
    SaveSlotFileName(path, nSlot);
    FileNotWrittenBox(path.c_str());
    return 0;
}
