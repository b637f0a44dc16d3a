/*
 * Answers the shell's dialog requests with choosers owned by the main window; a save-replay
 * request that reaches OpenFile goes through SaveFile.
 */
#include "app/cProgramDialogs.h"

#include "app/FileDialogs.h"
#include "app/ShellState.h"
#include "app/cMainWindow.h"
#include "app/cNameDialog.h"

bool cProgramDialogs::OpenFile(const FILEDIALOGREQUEST& request, std::string& path)
{
    switch (request.kind) {
    case FileRequestKind::LoadStage: return ChooseStageToLoad(wndMain.Handle(), path);
    case FileRequestKind::LoadReplay: return ChooseReplayToLoad(wndMain.Handle(), path, request.folder.c_str());
    case FileRequestKind::SaveReplay: return SaveFile(request, path);
    }
    // A kind the switch does not list chooses nothing and returns false.
    return false;
}

bool cProgramDialogs::SaveFile(const FILEDIALOGREQUEST& request, std::string& path)
{
    return ChooseReplayToSave(wndMain.Handle(), request.proposed, path, request.folder.c_str());
}

void cProgramDialogs::NameDialog()
{
    // DoModal's result is dropped: OK writes the bound name itself.
    cNameDialog dialog(wndMain.LastPosition(), bWindowed == 0);
    dialog.DoModal(0);
}
