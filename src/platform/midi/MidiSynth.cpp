#include "platform/midi/MidiSynth.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/host/AudioOutput.h"
#include "platform/midi/FluidMidiSynth.h"
#include "platform/win/Files.h"

namespace {

class SilentMidiSynth : public MidiSynth {
public:
    void Send(DWORD, const BYTE*, std::size_t) override {}
};

std::mutex g_Lock;
std::shared_ptr<MidiSynth> g_Synth;
std::shared_ptr<FluidMidiSynth> g_Fluid;  // also registered with the mixer
bool g_bOpened = false;
bool g_bResult = false;
std::string g_Why;

// Whether the file at hostPath can be read: a regular file, reached by the walk every file takes
// (a name under a closed folder's target is not looked up, and is answered as missing).
bool IsReadableFile(const std::string& hostPath)
{
    FILE* file = FOpen(GamePath(hostPath).c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

// The first readable *.sf2 file of the game folder, by name without regard to case; a link there
// is taken only where the walk may follow it. Absolute host path; "" for none.
std::string SoundFontInGameFolder()
{
    std::vector<FindEntry> found;
    if (!FindFiles("*.sf2", found)) {
        return "";
    }
    for (const FindEntry& entry : found) {
        const std::string name = HostPath(entry.name.c_str());
        if (!entry.bDirectory && entry.name.size() > 4 && IsReadableFile(name)) {
            return std::filesystem::absolute(name).string();
        }
    }
    return "";
}

}  // namespace

std::string FindSoundFont()
{
    if (const char* named = std::getenv("QB_SOUNDFONT"); named != nullptr && *named != '\0' && IsReadableFile(named))
        return named;
    if (std::string inGame = SoundFontInGameFolder(); !inGame.empty()) return inGame;
    const char* debianDefault = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    return IsReadableFile(debianDefault) ? debianDefault : "";
}

bool OpenMidiSynth(std::string* pWhy)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    if (!g_bOpened && !g_Synth && !AudioOutputIsReal()) {
        return true;  // nobody can hear it: the SoundFont waits for a real device
    }
    if (!g_bOpened) {
        g_bOpened = true;
        if (g_Synth) {
            g_bResult = true;
        } else if (const std::string soundFont = FindSoundFont(); soundFont.empty()) {
            g_Why = "no SoundFont: set QB_SOUNDFONT, put a .sf2 file in the game folder or install "
                    "timgm6mb-soundfont";
        } else if (auto fluid = FluidMidiSynth::Create(soundFont, AudioOutputRate(), &g_Why)) {
            g_Fluid = fluid;
            g_Synth = fluid;
            AddAudioSource(fluid);
            g_bResult = true;
        }
    }
    if (!g_bResult && pWhy != nullptr) *pWhy = g_Why;
    return g_bResult;
}

std::shared_ptr<MidiSynth> GetMidiSynth()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    if (g_Synth) return g_Synth;
    static const auto silent = std::make_shared<SilentMidiSynth>();
    return silent;
}

void SetMidiSynth(std::shared_ptr<MidiSynth> synth)
{
    std::shared_ptr<FluidMidiSynth> old;
    {
        std::lock_guard<std::mutex> lock(g_Lock);
        old = std::move(g_Fluid);
        g_Synth = std::move(synth);
        g_bOpened = g_Synth != nullptr;
        g_bResult = g_bOpened;
        g_Why.clear();
    }
    if (old) RemoveAudioSource(old.get());
}
