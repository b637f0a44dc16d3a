// The screen drivers of the program's dialogs and file chooser: each run opens a window of its own
// at the dialog's place (under Wayland hidden when the run ends and kept for the next run, the game
// window then shown afresh so that the compositor gives it the keyboard), draws it with
// DialogPainter (its caption too where the display draws no title bar) and passes the user's keys, clicks, typed text
// and the input method's composition (SDL's text-editing events) to it until it ends. The window's close box is a close
// request; a request to quit the program also closes the run and is then passed on, and a close signal or the display
// going away (X11ErrorGuard.h: the game window or the dialog's own destroyed from outside, the connection lost) closes
// it as its close box does, with nothing more drawn; a run asked for after that closes at once. The dialogs are
// modal dialogs of the game window (DialogWindowHints.h), and the game's threads wait meanwhile:
// keys and text typed into another window of the program go to the dialog (where the display lets
// no program set the focus, that is how the dialog gets them), the other windows' clicks are
// dropped, a click on one of them (or the keyboard given to it) shows the dialog again, restored
// where it was minimised, with the keyboard, and a window uncovered is drawn again. The focus is
// set only on a dialog window the display shows.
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
