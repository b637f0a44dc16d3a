// What the front-end screens do with a stage file they chose and could not load. Game thread.
#pragma once

#include <string>

// After the screen's LoadStage has given 0 for the stage file name (as the screen names it).
enum class UnloadedStageEnd {
    Stay,   // the screen goes on: the player may choose again
    Close,  // the program closes as failed
};

// Tells the user "ステージファイル %s が読み込めません！" with name; with Close the text goes to
// the report log first and the program then closes as failed. Nothing at all when the load was
// stopped because the program is closing, or when the loader refused the file and began the close
// itself (a damaged file, no hero): its box has said why, and a box asked for once the close has
// begun would show or not depending on the main thread's timing.
void TellUnloadedStage(const std::string& name, UnloadedStageEnd end);
