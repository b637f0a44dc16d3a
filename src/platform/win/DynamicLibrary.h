// Libraries loaded at run time, with the semantics of LoadLibraryA / GetProcAddress / FreeLibrary.
//
// A Windows library name maps to a shared object: "Vox.dll" is looked for as "libvox.so" (the
// name without ".dll", in lower case, with "lib" in front and ".so" behind). Only the program's own
// libraries are loaded: the ones in the executable's own folder (the build puts a copy beside each
// program that loads one). Neither the folders above the executable (one may be shared with other
// users, such as /tmp), nor a folder named at build time (removed, it may be made again by anyone),
// nor the game folder (untrusted), nor the system's library path are searched: none may bring
// code.
// A loaded library stays mapped after FreeLibrary (RTLD_NODELETE): objects it made, such as audio
// sources that the mixer may release a moment later, never outlive their code.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

struct HMODULE__;
using HMODULE = HMODULE__*;
using FARPROC = void (*)();

// Loads the library (see the file comment); nullptr when it cannot be found or loaded.
HMODULE LoadLibraryA(const char* szLibFileName);
// The exported function szProcName; nullptr when the module has none.
FARPROC GetProcAddress(HMODULE hModule, const char* szProcName);
// Why the calling thread's last LoadLibraryA (or LoadLibraryForExecutableIn) found no library, in
// English, for a user who has to put it in place: the file looked for and the full path of the
// folder it was looked for in, or what the loader refused it for. "" after a load that worked.
std::string LibraryLoadError();
// Releases the module; TRUE on success.
BOOL FreeLibrary(HMODULE hModule);

// LoadLibraryA as if the executable lay in exeFolder (absolute; empty for none): tests place
// libraries around a folder of their own.
HMODULE LoadLibraryForExecutableIn(const std::string& exeFolder, const char* szLibFileName);

// Test control: while blocked, LoadLibraryA of that name fails as if the library were missing.
void BlockLibraryForTests(const char* szLibFileName, bool bBlock);
