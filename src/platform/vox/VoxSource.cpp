/*
 * Streams one Ogg Vorbis file into the audio mixer as stereo floats, with optional looping. Open
 * checks that the file is regular, opens the decoder up to its last intact page and checks the
 * format outside the lock, then swaps the new decoder in under m_Lock. Start, Halt, SetLoop and
 * Close change the shared playing state under the same lock. Render, on the audio thread, adds
 * decoded frames directly when the rates match, or interpolates linearly, stepping m_Step source
 * frames per output frame. Both paths pull blocks through Refill, which rewinds at the end while
 * loops remain.
 */
#include "platform/vox/VoxSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>

#include "platform/vox/OggPages.h"
#include "platform/vox/VoxPlayer.h"

namespace {

constexpr int kReadFrames = 4096;
constexpr int kMaxRate = 384000;

// fp when it reads a regular file (a FIFO or a device would block or never end), waiting again
// from now on; nullptr (fp closed) otherwise.
FILE* RegularFile(FILE* fp)
{
    const int fd = fp != nullptr ? ::fileno(fp) : -1;
    struct stat info {};
    const int flags = fd >= 0 ? ::fcntl(fd, F_GETFL) : -1;
    // O_NONBLOCK is cleared so that the decoder's reads wait for data rather than failing early.
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        if (fp != nullptr) {
            std::fclose(fp);
        }
        return nullptr;
    }
    return fp;
}

}  // namespace

void VoxSource::FileCloser::operator()(OggVorbis_File* vf) const
{
    ov_clear(vf);
    delete vf;
}

VoxSource::VoxSource() = default;
VoxSource::~VoxSource() = default;

bool VoxSource::Open(FILE* stream, int outputRate)
{
    // Read outside the lock: reading the headers must not hold up the audio thread.
    File file(new OggVorbis_File{});
    FILE* fp = RegularFile(stream);
    // On success the decoder owns fp (ov_clear closes it); on failure it is closed already.
    if (fp == nullptr || OpenOggUpToIntactEnd(fp, file.get()) != 0) {
        delete file.release();  // nothing of it to clear
        // A failed open also drops any file opened before, leaving the source silent.
        Close();
        return false;
    }
    const vorbis_info* info = ov_info(file.get(), -1);
    // More than two channels would not fit the interleaved stereo buffer that Refill fills.
    if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0 || info->rate > kMaxRate) {
        Close();
        return false;
    }
    // Source frames per output frame: a 22050 Hz file on a 44100 Hz output gives 0.5, so each
    // decoded frame spans two output frames.
    const double step = static_cast<double>(info->rate) / (outputRate > 0 ? outputRate : 44100);
    // The previous decoder is moved into old and cleared only when old leaves scope, after the
    // lock is released, so ov_clear never holds up Render.
    File old;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        old = std::move(m_File);
        m_File = std::move(file);
        m_bPlaying = false;
        // Loops are reset here, so SetLoop has to follow Open to take effect.
        m_LoopsLeft = 0;
        m_Step = step;
        ResetResampler();
    }
    return true;
}

void VoxSource::Close()
{
    File old;
    std::lock_guard<std::mutex> lock(m_Lock);
    old = std::move(m_File);
    m_bPlaying = false;
    m_LoopsLeft = 0;
    ResetResampler();
}

void VoxSource::SetLoop(int nCount)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_LoopsLeft = nCount < 0 ? 0 : nCount;
}

void VoxSource::Start()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bPlaying = m_File != nullptr;
}

void VoxSource::Halt()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bPlaying = false;
}

bool VoxSource::IsPlaying()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_bPlaying;
}

void VoxSource::ResetResampler()
{
    m_Buffer.clear();
    m_BufferPos = 0;
    m_Phase = 0.0;
    m_bPrimed = false;
    m_bLastFrame = false;
}

void VoxSource::Render(float* out, std::size_t frames)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_bPlaying || !m_File) return;
    // Only an exact 1.0 step skips interpolation; 48000 Hz on a 44100 Hz output gives about 1.088
    // and goes through the resampler.
    if (m_Step == 1.0) {
        RenderSameRate(out, frames);
        return;
    }
    if (!m_bPrimed) {
        if (!NextSourceFrame(m_Cur[0], m_Cur[1])) {
            m_bPlaying = false;
            return;
        }
        // A file of one frame interpolates between that frame and itself, and ends after it.
        if (!NextSourceFrame(m_Next[0], m_Next[1])) {
            m_Next[0] = m_Cur[0];
            m_Next[1] = m_Cur[1];
            m_bLastFrame = true;
        }
        m_bPrimed = true;
    }
    for (std::size_t i = 0; i < frames; ++i) {
        // t is the fraction between m_Cur and m_Next: with 0.2 and 0.6 and t of 0.5, the sample
        // added is 0.4.
        const float t = static_cast<float>(m_Phase);
        out[2 * i] += m_Cur[0] + (m_Next[0] - m_Cur[0]) * t;
        out[2 * i + 1] += m_Cur[1] + (m_Next[1] - m_Cur[1]) * t;
        m_Phase += m_Step;
        // A loop rather than an if, since a step above 1 can pass more than one source frame per
        // output frame.
        while (m_Phase >= 1.0) {
            m_Phase -= 1.0;
            if (m_bLastFrame) {
                m_bPlaying = false;
                ResetResampler();
                return;
            }
            m_Cur[0] = m_Next[0];
            m_Cur[1] = m_Next[1];
            if (!NextSourceFrame(m_Next[0], m_Next[1])) {
                m_Next[0] = m_Cur[0];
                m_Next[1] = m_Cur[1];
                m_bLastFrame = true;
            }
        }
    }
}

// The file's rate is the output rate: decoded frames are added as they are.
void VoxSource::RenderSameRate(float* out, std::size_t frames)
{
    std::size_t done = 0;
    while (done < frames) {
        if (m_BufferPos >= m_Buffer.size() && !Refill()) {
            m_bPlaying = false;
            ResetResampler();
            return;
        }
        // m_Buffer holds interleaved pairs, so its remaining floats divided by two are frames.
        const std::size_t n = std::min(frames - done, (m_Buffer.size() - m_BufferPos) / 2);
        const float* src = m_Buffer.data() + m_BufferPos;
        float* dst = out + 2 * done;
        for (std::size_t i = 0; i < 2 * n; ++i) dst[i] += src[i];
        m_BufferPos += 2 * n;
        done += n;
    }
}

bool VoxSource::NextSourceFrame(float& left, float& right)
{
    if (m_BufferPos >= m_Buffer.size() && !Refill()) return false;
    left = m_Buffer[m_BufferPos];
    right = m_Buffer[m_BufferPos + 1];
    m_BufferPos += 2;
    return true;
}

// Decodes the next block; at the end of the file, goes back to the start while loops remain.
bool VoxSource::Refill()
{
    bool bJustRewound = false;
    // The limit bounds how many holes and rewinds one call may pass.
    for (int attempt = 0; attempt < 64; ++attempt) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(m_File.get(), &pcm, kReadFrames, &section);
        if (n > 0) {
            const vorbis_info* info = ov_info(m_File.get(), section);
            const int channels = info != nullptr ? info->channels : 1;
            m_Buffer.resize(static_cast<std::size_t>(n) * 2);
            for (long i = 0; i < n; ++i) {
                m_Buffer[2 * i] = pcm[0][i];
                // A mono file is copied into both channels.
                m_Buffer[2 * i + 1] = channels >= 2 ? pcm[1][i] : pcm[0][i];
            }
            m_BufferPos = 0;
            return true;
        }
        if (n == OV_HOLE) continue;  // a gap in the data: go on with what follows
        // An end of file just after a rewind means the stream gave nothing from its start, so
        // playback stops instead of rewinding forever; a negative n other than OV_HOLE is a read
        // error.
        if (n < 0 || m_LoopsLeft == 0 || bJustRewound) return false;
        // VOX_LOOP_ENDLESS is never counted down.
        if (m_LoopsLeft != VOX_LOOP_ENDLESS) --m_LoopsLeft;
        if (ov_pcm_seek(m_File.get(), 0) != 0) return false;
        bJustRewound = true;
    }
    return false;
}
