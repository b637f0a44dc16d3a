/*
 * Reports a stage file that could not be loaded. It stays silent when the load ended for a quit or
 * a close the loader already began. Otherwise it shows an error box when the screen stays, or
 * hands the same text to the failure close.
 */
#include "scenes/UnloadedStage.h"

#include "core/FailureClose.h"
#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "definitions/LoadStage.h"
#include "graphics/Boxes.h"

void TellUnloadedStage(const std::string& name, UnloadedStageEnd end)
{
    if (StageLoadStoppedByQuit() || StageLoadClosedProgram()) {
        return;
    }
    static const std::string kFormat = Sjis("ステージファイル %s が読み込めません！");
    const std::string shown = LogName(name);
    if (end == UnloadedStageEnd::Stay) {
        ErrorBoxF(kFormat.c_str(), shown.c_str());
        return;
    }
    std::string text;
    FormatString(text, kFormat.c_str(), shown.c_str());
    CloseForFailureWithBox(text.c_str());
}
