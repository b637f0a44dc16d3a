// The screen drivers of the program's dialogs and file chooser: each run shows a window of its
// own at the dialog's place (under Wayland hidden when the run ends and kept for the next run),
// draws it with DialogPainter and passes the user's keys, clicks, typed text and the input
// method's composition (SDL's text-editing events) to it until it ends. The window's close box
// is a close request; a request to quit the program also closes the run and is then passed on.
// The dialogs are modal, and the game's threads wait meanwhile: the other windows' input is
// dropped, a click on one of them (or the keyboard given to it) hands the keyboard back to the
// dialog, and a window uncovered is drawn again.
//
// Main thread only.
#pragma once

#include "platform/win/DialogDriver.h"
#include "platform/win/FileChooserDriver.h"

class SdlDialogDriver : public DialogDriver {
public:
    void Run(DialogRun& dialog) override;
};

// The chooser's keys and typed text: FileChooserKeys.h.
class SdlFileChooserDriver : public FileChooserDriver {
public:
    void Run(FileChooser& chooser) override;
};

// Installs the screen drivers when the host has a display; headless runs keep whatever is
// installed (none: dialogs close and choosers cancel at once). Main thread, at start-up.
void InstallScreenDialogDrivers();
