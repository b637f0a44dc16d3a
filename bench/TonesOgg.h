// OGG music for the benchmarks: music-like stereo sound (two detuned tones and a slow tremolo),
// encoded with oggenc (vorbis-tools, scripts/deps.sh).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// `seconds` of the tones at `rate` frames per second as the OGG file `ogg` (made when missing);
// returns ogg.
inline std::filesystem::path TonesOgg(const std::filesystem::path& ogg, int seconds, int rate)
{
    if (std::filesystem::exists(ogg)) return ogg;
    const std::filesystem::path raw = ogg.string() + ".raw";
    {
        std::ofstream out(raw, std::ios::binary);
        for (long i = 0; i < static_cast<long>(rate) * seconds; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double env = 0.6 + 0.4 * std::sin(2 * M_PI * 0.5 * t);
            const std::int16_t l = static_cast<std::int16_t>(12000 * env * std::sin(2 * M_PI * 220 * t));
            const std::int16_t r = static_cast<std::int16_t>(12000 * env * std::sin(2 * M_PI * 331 * t));
            out.write(reinterpret_cast<const char*>(&l), 2);
            out.write(reinterpret_cast<const char*>(&r), 2);
        }
    }
    const std::string command =
        "oggenc -Q -r -B 16 -C 2 -R " + std::to_string(rate) + " -o '" + ogg.string() + "' '" + raw.string() + "'";
    std::system(command.c_str());
    std::filesystem::remove(raw);
    return ogg;
}
