/*
 * Without a sound device, it drives the mixer by the millisecond clock: Sync works out how many
 * frames are due since the base and mixes only those not yet mixed, while Pump mixes a count it is
 * given. While one or more recordings run, the mixed samples are also kept, up to
 * kMaxRecordedFrames stereo frames. All state sits behind one mutex.
 */
#include "platform/host/NullAudioDevice.h"

#include <algorithm>
#include <array>

#include "platform/host/AudioMixer.h"
#include "platform/win/Time.h"

void NullAudioDevice::Rebase()
{
    std::lock_guard lock(mutex_);
    based_ = true;
    lastMs_ = timeGetTime();
    elapsedMs_ = 0;
    framesMixed_ = 0;
}

void NullAudioDevice::Sync(AudioMixer& mixer, int rate)
{
    std::lock_guard lock(mutex_);
    const DWORD now = timeGetTime();
    if (!based_) {
        based_ = true;
        lastMs_ = now;
    }
    // Unsigned subtraction stays right when timeGetTime wraps around.
    const DWORD step = now - lastMs_;
    lastMs_ = now;
    // After a longer gap (a pause, say), the count restarts from now rather than mixing the whole
    // gap in one burst.
    if (step > kMaxCatchUpMs) {
        elapsedMs_ = 0;
        framesMixed_ = 0;
        return;
    }
    elapsedMs_ += step;
    // Example: rate 44100 and 20 ms elapsed give 882 frames due.
    const std::uint64_t due = elapsedMs_ * static_cast<std::uint64_t>(rate) / 1000;
    if (due > framesMixed_) {
        MixLocked(mixer, due - framesMixed_);
    }
}

void NullAudioDevice::Pump(AudioMixer& mixer, std::size_t frames)
{
    std::lock_guard lock(mutex_);
    MixLocked(mixer, frames);
}

void NullAudioDevice::MixLocked(AudioMixer& mixer, std::uint64_t frames)
{
    // 2048 samples make 1024 stereo frames per pass.
    std::array<std::int16_t, 2048> chunk;
    framesMixed_ += frames;
    while (frames > 0) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(frames, chunk.size() / 2));
        mixer.Mix(chunk.data(), n);
        frames -= n;
        if (recordings_ == 0) {
            continue;
        }
        // Room left under the cap, in samples; once full, further chunks add nothing.
        const std::size_t room = kMaxRecordedFrames * 2 - std::min(record_.size(), kMaxRecordedFrames * 2);
        record_.insert(record_.end(), chunk.begin(), chunk.begin() + std::min(n * 2, room));
    }
}

void NullAudioDevice::StartRecording()
{
    std::lock_guard lock(mutex_);
    ++recordings_;
}

void NullAudioDevice::StopRecording()
{
    std::lock_guard lock(mutex_);
    // Recordings nest; the buffer is emptied only when the last one stops, and a stop without a
    // start does nothing.
    if (recordings_ > 0 && --recordings_ == 0) {
        record_ = {};
    }
}

bool NullAudioDevice::IsRecording()
{
    std::lock_guard lock(mutex_);
    return recordings_ > 0;
}

std::vector<std::int16_t> NullAudioDevice::Recorded()
{
    std::lock_guard lock(mutex_);
    return record_;
}

void NullAudioDevice::ClearRecord()
{
    std::lock_guard lock(mutex_);
    record_ = {};
    // Also restarts the clock base, so time before the clear is never mixed.
    based_ = true;
    lastMs_ = timeGetTime();
    elapsedMs_ = 0;
    framesMixed_ = 0;
}
