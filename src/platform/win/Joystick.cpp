/*
 * Answers joyGetPosEx from one process-wide joystick source, built on first use under
 * g_sourceLock: an empty source when the host is headless, otherwise the SDL one. OpenJoysticks
 * only forces that build early, and SetJoystickSource swaps the source, so the next query after a
 * null one builds the default again.
 */
#include "platform/win/Joystick.h"

#include <mutex>

#include "platform/hostapi/Host.h"

namespace {

constexpr UINT kMaxJoystickId = 15;

// Answers no joystick: the program without a screen.
class NoJoysticks : public JoystickSource {
public:
    bool Query(UINT, JoystickState&) override { return false; }
};

std::mutex g_sourceLock;
std::unique_ptr<JoystickSource> g_source;

JoystickSource& Source()
{
    std::lock_guard<std::mutex> guard(g_sourceLock);
    // A null source, including one set by SetJoystickSource(nullptr), is rebuilt here by the next
    // query.
    if (!g_source) {
        if (GetHost().IsHeadless()) {
            g_source = std::make_unique<NoJoysticks>();
        } else {
            g_source = CreateSdlJoystickSource();
        }
    }
    return *g_source;
}

}  // namespace

UINT joyGetPosEx(UINT uJoyID, JOYINFOEX* pji)
{
    if (pji == nullptr || uJoyID > kMaxJoystickId) {
        return JOYERR_PARMS;
    }
    JoystickState state;
    if (!Source().Query(uJoyID, state)) {
        return JOYERR_UNPLUGGED;
    }
    // Only the fields dwFlags asks for are written; every other field keeps whatever the caller
    // put there.
    if (pji->dwFlags & JOY_RETURNX) {
        pji->dwXpos = state.x;
    }
    if (pji->dwFlags & JOY_RETURNY) {
        pji->dwYpos = state.y;
    }
    if (pji->dwFlags & JOY_RETURNBUTTONS) {
        pji->dwButtons = state.buttons;
    }
    return JOYERR_NOERROR;
}

void OpenJoysticks()
{
    Source();
}

void SetJoystickSource(std::unique_ptr<JoystickSource> source)
{
    std::lock_guard<std::mutex> guard(g_sourceLock);
    g_source = std::move(source);
}
