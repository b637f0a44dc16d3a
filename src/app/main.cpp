// The program's entry point: everything happens in WinMain (app/WinMain.h).
#include "app/WinMain.h"
#include "platform/win/GivenDescriptors.h"
#include "platform/win/ProcessSetup.h"

namespace {

// Runs before every static initialiser of the program (101 is the first priority a program may
// use), so that not even one of those can open a file on a standard stream's free number, and so
// that the descriptors noted as the user's are those the program was started with.
__attribute__((constructor(101))) void TakeStandardStreams()
{
    KeepStandardStreamsOpen();
    NoteGivenDescriptors();
}

}  // namespace

int main(int argc, char** argv)
{
    return WinMain(argc, argv);
}
