// The program's entry point: everything happens in WinMain (app/WinMain.h).
#include "app/WinMain.h"
#include "platform/win/GivenDescriptors.h"
#include "platform/win/ProcessSetup.h"

namespace {

// Runs before every static initialiser of the program (101 is the first priority a program may
// use): the close signals are the program's from the first moment its own code runs, so that a
// signal during the start-up closes it as any later one does (only one that comes while the
// dynamic loader still works ends it as an unhandled signal does); not even a static initialiser
// can open a file on a standard stream's free number; and the descriptors noted as the user's
// are those the program was started with (not a standard stream it had to open itself).
__attribute__((constructor(101))) void PrepareStart()
{
    PrepareProcess();
    NoteGivenDescriptors(KeepStandardStreamsOpen());
}

}  // namespace

int main(int argc, char** argv)
{
    return WinMain(argc, argv);
}
