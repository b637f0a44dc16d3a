#include "platform/win/DynamicLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

namespace {

std::mutex g_BlockedLock;
std::set<std::string> g_Blocked;
// LibraryLoadError's text, per thread as the loader's own error is.
thread_local std::string t_loadError;

std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "Vox.dll" -> "libvox.so"; names without ".dll" only get the case folded.
std::string SharedObjectName(const char* szLibFileName)
{
    std::string name = LowerCase(szLibFileName);
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
        return "lib" + name.substr(0, name.size() - 4) + ".so";
    return name;
}

bool IsBlocked(const char* szLibFileName)
{
    std::lock_guard<std::mutex> lock(g_BlockedLock);
    return g_Blocked.count(SharedObjectName(szLibFileName)) != 0;
}

// The program's own libraries lie beside the executable, and nowhere else: the build puts a copy
// beside each program that loads one. A folder above the executable may be shared with other users
// (a program copied below /tmp), a folder named at build time may have been removed and made again
// by someone else, and the system's search path may name the working directory, the game folder,
// which is untrusted.
void* OpenOwnLibrary(const std::filesystem::path& exeFolder, const std::string& soName)
{
    if (!exeFolder.is_absolute()) {
        t_loadError = soName + " was not looked for: the folder of the program's own executable is not known";
        return nullptr;
    }
    const std::filesystem::path candidate = exeFolder / soName;
    std::error_code missing;
    if (!std::filesystem::is_regular_file(candidate, missing)) {
        t_loadError =
            soName + " was not found in " + exeFolder.string() + " (the folder of the program's own executable)";
        return nullptr;
    }
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module == nullptr) {
        const char* why = dlerror();
        t_loadError = candidate.string() + " could not be loaded: " + (why != nullptr ? why : "no reason given");
    }
    return module;
}

}  // namespace

HMODULE LoadLibraryA(const char* szLibFileName)
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return LoadLibraryForExecutableIn(ec ? std::string() : exe.parent_path().string(), szLibFileName);
}

HMODULE LoadLibraryForExecutableIn(const std::string& exeFolder, const char* szLibFileName)
{
    t_loadError.clear();
    if (szLibFileName == nullptr || *szLibFileName == '\0') {
        t_loadError = "no library named";
        return nullptr;
    }
    if (IsBlocked(szLibFileName)) {
        t_loadError = SharedObjectName(szLibFileName) + " is held back by a test";
        return nullptr;
    }
    return static_cast<HMODULE>(OpenOwnLibrary(exeFolder, SharedObjectName(szLibFileName)));
}

FARPROC GetProcAddress(HMODULE hModule, const char* szProcName)
{
    if (hModule == nullptr || szProcName == nullptr) return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(hModule, szProcName));
}

std::string LibraryLoadError()
{
    return t_loadError;
}

BOOL FreeLibrary(HMODULE hModule)
{
    if (hModule == nullptr) return FALSE;
    return dlclose(hModule) == 0 ? TRUE : FALSE;
}

void BlockLibraryForTests(const char* szLibFileName, bool bBlock)
{
    std::lock_guard<std::mutex> lock(g_BlockedLock);
    const std::string name = SharedObjectName(szLibFileName);
    if (bBlock)
        g_Blocked.insert(name);
    else
        g_Blocked.erase(name);
}
