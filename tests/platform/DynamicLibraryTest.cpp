// Libraries loaded at run time: "Vox.dll" finds the libvox.so beside the program and no other,
// exports are found by name, and a missing or blocked library fails as Windows' LoadLibraryA does.
#include "platform/win/DynamicLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

TEST(DynamicLibrary, LoadsTheLibraryOfAWindowsNameAndFindsItsExports)
{
    HMODULE module = LoadLibraryA("Vox.dll");
    ASSERT_NE(module, nullptr) << "the build puts libvox.so beside the test program";
    EXPECT_NE(GetProcAddress(module, "CreateVox"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
    EXPECT_EQ(FreeLibrary(module), TRUE);
    HMODULE again = LoadLibraryA("VOX.DLL");  // names are not case-sensitive on Windows
    EXPECT_NE(again, nullptr);
    FreeLibrary(again);
}

TEST(DynamicLibrary, MissingAndBlockedLibrariesFail)
{
    EXPECT_EQ(LoadLibraryA("NoSuchLibrary.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA(""), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "CreateVox"), nullptr);
    EXPECT_EQ(FreeLibrary(nullptr), FALSE);
    BlockLibraryForTests("Vox.dll", true);
    EXPECT_EQ(LoadLibraryA("Vox.dll"), nullptr);
    BlockLibraryForTests("Vox.dll", false);
    HMODULE module = LoadLibraryA("Vox.dll");
    EXPECT_NE(module, nullptr);
    FreeLibrary(module);
}

namespace {

// The file a loaded module was mapped from.
std::filesystem::path ModuleFile(HMODULE module)
{
    Dl_info info{};
    FARPROC symbol = GetProcAddress(module, "CreateVox");
    if (symbol == nullptr || dladdr(reinterpret_cast<void*>(symbol), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return std::filesystem::weakly_canonical(info.dli_fname);
}

}  // namespace

// Only the program's own library is loaded, the one beside it: a program copied two folders below
// a folder that other users share, such as /tmp, must not run the libvox.so that one of them left
// there, nor the one of the build it came from (a build folder removed may be made again by anyone).
TEST(DynamicLibrary, OnlyTheExecutablesOwnFolderIsSearched)
{
    HMODULE own = LoadLibraryA("Vox.dll");
    ASSERT_NE(own, nullptr);
    const std::filesystem::path built = ModuleFile(own);
    ASSERT_FALSE(built.empty());
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("qb_libraries_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         std::to_string(getpid()));
    const std::filesystem::path exeFolder = root / "copied" / "player";
    std::filesystem::create_directories(exeFolder);
    const struct {
        const char* name;
        std::filesystem::path folder;  // where a libvox.so is put; empty for nowhere
        bool loaded;
    } cases[] = {
        {"beside the executable", exeFolder, true},
        {"one folder above", exeFolder.parent_path(), false},
        {"two folders above", root, false},
        {"none but the build's own", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path planted =
            c.folder.empty() ? std::filesystem::path() : std::filesystem::weakly_canonical(c.folder) / "libvox.so";
        if (!planted.empty()) {
            std::filesystem::copy_file(built, planted);
        }
        HMODULE module = LoadLibraryForExecutableIn(exeFolder.string(), "Vox.dll");
        EXPECT_EQ(module != nullptr, c.loaded) << ModuleFile(module);
        if (c.loaded) {
            EXPECT_EQ(ModuleFile(module), planted);
        }
        FreeLibrary(module);
        if (!planted.empty()) {
            std::filesystem::remove(planted);
        }
    }
    FreeLibrary(own);
    std::filesystem::remove_all(root);
}

// A library that is not loaded is explained for a user who has to put it in place: the file looked
// for and the full path of the folder it was looked for in, or why the file there was refused.
TEST(DynamicLibrary, AFailedLoadSaysWhichFileWasLookedForAndWhere)
{
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("qb_library_error_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         std::to_string(getpid()));
    const std::filesystem::path empty = root / "empty";
    const std::filesystem::path broken = root / "broken";
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(broken);
    std::ofstream(broken / "libvox.so") << "not a shared object";
    const struct {
        const char* name;
        std::string exeFolder;
        std::string says;
    } cases[] = {
        {"missing", empty.string(),
         "libvox.so was not found in " + empty.string() + " (the folder of the program's own executable)"},
        {"not a library", broken.string(), (broken / "libvox.so").string() + " could not be loaded: "},
        {"folder unknown", "", "libvox.so was not looked for: the folder of the program's own executable is not known"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadLibraryForExecutableIn(c.exeFolder, "Vox.dll"), nullptr);
        EXPECT_EQ(LibraryLoadError().rfind(c.says, 0), 0u) << LibraryLoadError();
    }
    HMODULE module = LoadLibraryA("Vox.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(LibraryLoadError(), "") << "a load that worked leaves no reason behind";
    FreeLibrary(module);
    std::filesystem::remove_all(root);
}
