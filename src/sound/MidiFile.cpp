/*
 * Reads a Standard MIDI File of format 0 or 1 into one song image: a one-track header, then every
 * track's events merged in tick order, closed by one end-of-track event. Load reads the whole file
 * within a size bound and Init checks the header chunk. ReadTrack walks each track chunk into
 * events with absolute ticks that point back into the file buffer, so that buffer must outlive
 * BuildImage, which merges the events and rewrites their deltas. Any failure is logged and leaves
 * lpSong empty.
 */
#include "sound/MidiFile.h"

#include <cstdio>
#include <cstring>
#include <queue>
#include <tuple>

#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "platform/win/Files.h"

namespace {

// One event of a track: its absolute tick, its status and where its data lies in the file
// (for meta events from the type byte on, for system exclusive from the length on).
struct SmfEvent {
    std::uint64_t tick = 0;
    BYTE status = 0;
    // Offset into the caller's file buffer, so an event is only usable while that buffer lives.
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

struct SmfTrack {
    std::vector<SmfEvent> events;
    // Tick of the track's end-of-track event; the merged song ends at the largest of these.
    std::uint64_t endTick = 0;
};

unsigned ReadBig32(const BYTE* p)
{
    return (unsigned{p[0]} << 24) | (unsigned{p[1]} << 16) | (unsigned{p[2]} << 8) | unsigned{p[3]};
}

unsigned ReadBig16(const BYTE* p)
{
    return (unsigned{p[0]} << 8) | unsigned{p[1]};
}

void WriteBig32(BYTE* p, unsigned v)
{
    p[0] = static_cast<BYTE>(v >> 24);
    p[1] = static_cast<BYTE>(v >> 16);
    p[2] = static_cast<BYTE>(v >> 8);
    p[3] = static_cast<BYTE>(v);
}

// Walks the events of one track chunk's body [pos, end); false for a malformed track.
bool ReadTrack(const BYTE* file, std::size_t pos, std::size_t end, SmfTrack& track)
{
    std::uint64_t tick = 0;
    // 0 means no running status yet; a data byte with no channel status before it makes the track
    // malformed.
    BYTE running = 0;
    while (pos < end) {
        unsigned delta = 0;
        const BYTE n = ReadVarLen(file + pos, file + end, &delta);
        if (n == 0) return false;
        pos += n;
        tick += delta;
        if (pos >= end) return false;
        BYTE status = file[pos];
        if (status & 0x80) {
            ++pos;
        } else if (running != 0) {
            status = running;
        } else {
            return false;  // data without a status
        }
        SmfEvent ev{tick, status, static_cast<std::uint32_t>(pos), 0};
        if (status < 0xF0) {
            running = status;
            // Statuses 0xC0..0xDF carry one data byte, the other channel statuses two.
            const std::size_t len = (status >= 0xC0 && status <= 0xDF) ? 1 : 2;
            if (end - pos < len) return false;
            for (std::size_t i = 0; i < len; ++i) {
                if (file[pos + i] & 0x80) return false;
            }
            ev.length = static_cast<std::uint32_t>(len);
        } else if (status == 0xF0 || status == 0xF7 || status == 0xFF) {
            running = 0;  // system exclusive and meta events cancel running status
            // A meta event has its type byte at pos and its length after it; system exclusive has
            // its length at pos.
            const std::size_t lengthAt = status == 0xFF ? pos + 1 : pos;
            unsigned dataLen = 0;
            const BYTE vn = lengthAt < end ? ReadVarLen(file + lengthAt, file + end, &dataLen) : 0;
            if (vn == 0 || end - (lengthAt + vn) < dataLen) return false;
            // The walk stops at end of track, ignoring any bytes after it in the chunk; the event
            // itself is not stored, since BuildImage writes a single one for the whole song.
            if (status == 0xFF && file[pos] == 0x2F) {  // end of track
                track.endTick = tick;
                return true;
            }
            // Covers the bytes from offset to the end of the data. For FF 51 03 t1 t2 t3, lengthAt
            // is pos+1, vn is 1 and dataLen is 3, giving 5.
            ev.length = static_cast<std::uint32_t>(lengthAt + vn + dataLen - pos);
        } else {
            return false;  // system common and real-time statuses have no place in a file
        }
        pos += ev.length;
        track.events.push_back(ev);
    }
    return false;  // no end of track
}

// Merges the tracks into one song image in time order, track order on equal ticks.
std::unique_ptr<std::vector<BYTE>> BuildImage(const BYTE* file, const std::vector<SmfTrack>& tracks)
{
    std::uint64_t songEnd = 0;
    std::size_t total = 0;
    for (const SmfTrack& track : tracks) {
        songEnd = std::max(songEnd, track.endTick);
        total += track.events.size();
    }
    auto image = std::make_unique<std::vector<BYTE>>();
    image->reserve(kSongEventStart + total * 4 + 8);
    // Format 0 with one track and the file's time division at bytes 12 and 13. The track length is
    // left zero and written at the end.
    const BYTE header[kSongEventStart] = {'M', 'T',      'h',      'd', 0,   0,   0,   6, 0, 0, 0,
                                          1,   file[12], file[13], 'M', 'T', 'r', 'k', 0, 0, 0, 0};
    image->insert(image->end(), header, header + kSongEventStart);

    using Head = std::tuple<std::uint64_t, std::size_t, std::size_t>;  // tick, track, index
    // A min-heap on (tick, track, index), so events with equal ticks come out in track order, and
    // within a track in their own order.
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        if (!tracks[t].events.empty()) heads.emplace(tracks[t].events[0].tick, t, 0);
    }
    std::uint64_t previous = 0;
    BYTE varLen[4];
    // Ticks come out nondecreasing, so the subtraction never wraps. A delta above 0x0FFFFFFF does
    // not fit four bytes and fails the whole build. Example: previous 100, tick 228 gives delta
    // 128, written as 81 00.
    auto putDelta = [&](std::uint64_t tick) {
        const std::uint64_t delta = tick - previous;
        previous = tick;
        const int n = delta <= 0x0FFFFFFF ? WriteVarLen(varLen, static_cast<unsigned>(delta)) : 0;
        image->insert(image->end(), varLen, varLen + n);
        return n > 0;
    };
    while (!heads.empty()) {
        const auto [tick, t, i] = heads.top();
        heads.pop();
        const SmfEvent& ev = tracks[t].events[i];
        if (!putDelta(tick)) return nullptr;
        // Each event gets its status byte written out, so the image has no running status.
        image->push_back(ev.status);
        image->insert(image->end(), file + ev.offset, file + ev.offset + ev.length);
        if (i + 1 < tracks[t].events.size()) heads.emplace(tracks[t].events[i + 1].tick, t, i + 1);
    }
    // The last track end is at or after every event tick, so this delta is never negative.
    if (!putDelta(songEnd)) return nullptr;
    const BYTE endOfTrack[3] = {0xFF, 0x2F, 0x00};
    image->insert(image->end(), endOfTrack, endOfTrack + 3);
    WriteBig32(image->data() + kSongTrackLength, static_cast<unsigned>(image->size() - kSongEventStart));
    return image;
}

}  // namespace

BYTE ReadVarLen(const BYTE* p, const BYTE* pEnd, unsigned* pValue)
{
    unsigned value = 0;
    // Reads at most four bytes of seven bits each; a set high bit means more follow. Example: 81
    // 00 gives 128 and returns 2. Returns 0, leaving *pValue untouched, when the bytes run out or
    // all four have the high bit set.
    for (BYTE n = 1; n <= 4 && p < pEnd; ++n, ++p) {
        value = (value << 7) | (*p & 0x7F);
        if ((*p & 0x80) == 0) {
            *pValue = value;
            return n;
        }
    }
    return 0;
}

int WriteVarLen(BYTE* pOut, unsigned nValue)
{
    if (nValue > 0x0FFFFFFF) return 0;
    // n is the count of seven-bit groups needed: 127 needs 1 and 128 needs 2. pOut must hold 4
    // bytes, and nothing is written when 0 is returned.
    int n = 1;
    while (n < 4 && (nValue >> (7 * n)) != 0) ++n;
    for (int i = 0; i < n; ++i) {
        const BYTE group = static_cast<BYTE>((nValue >> (7 * (n - 1 - i))) & 0x7F);
        pOut[i] = i + 1 < n ? static_cast<BYTE>(group | 0x80) : group;
    }
    return n;
}

cMidiFile::cMidiFile(const char* szFileName) : strFileName(szFileName != nullptr ? szFileName : "")
{
    // Loading runs in the constructor, so on return lpSong holds the song or is empty.
    Load(strFileName.c_str());
}

cMidiFile::~cMidiFile() = default;

void cMidiFile::Load(const char* szFileName)
{
    // Reset first so that any failure below leaves no song.
    lpSong.reset();
    FILE* fp = FOpen(szFileName, "rb");
    if (fp == nullptr) {
        static const std::string kCannotOpen = Sjis("Midi %s Create ファイルが開けません");
        ReportLogEC(kCannotOpen.c_str(), LogName(strFileName).c_str());
        return;
    }
    std::vector<BYTE> file;
    long size = -1;
    if (std::fseek(fp, 0, SEEK_END) == 0) size = std::ftell(fp);
    bool bRead = false;
    // The bound is checked before resize so an oversized file is never allocated. A failed seek or
    // tell leaves size at -1 and ends as a read failure.
    if (size >= 0 && static_cast<unsigned long>(size) <= kMaxMidiFileSize && std::fseek(fp, 0, SEEK_SET) == 0) {
        file.resize(static_cast<std::size_t>(size));
        bRead = std::fread(file.data(), 1, file.size(), fp) == file.size();
    }
    std::fclose(fp);
    if (size > static_cast<long>(kMaxMidiFileSize)) {
        static const std::string kTooLarge = Sjis("Midi %s Create ファイルが大きすぎます");
        ReportLogEC(kTooLarge.c_str(), LogName(strFileName).c_str());
        return;
    }
    if (!bRead) {
        static const std::string kCannotRead = Sjis("Midi %s Create ファイルが読めません");
        ReportLogEC(kCannotRead.c_str(), LogName(strFileName).c_str());
        return;
    }
    lpSong = Init(file.data(), file.size());
}

std::unique_ptr<std::vector<BYTE>> cMidiFile::Init(const BYTE* lpFile, std::size_t nSize) const
{
    static const std::string kNotSmf4 = Sjis("Midi %s Init 標準MIDIでない(4)");
    static const std::string kNotSmf6 = Sjis("Midi %s Init 標準MIDIでない(6)");
    static const std::string kFormat2 = Sjis("Midi %s Init 対応フォーマットが2でない");
    static const std::string kFormatOther = Sjis("Midi %s Init 対応フォーマットが0または1でない");
    static const std::string kNoTrack = Sjis("Midi %s Init トラックがない");
    static const std::string kBrokenTrack = Sjis("Midi %s Init トラックが壊れている");
    const std::string shown = LogName(strFileName);
    const char* name = shown.c_str();

    if (nSize < 4 || std::memcmp(lpFile, "MThd", 4) != 0) {
        ReportLogEC(kNotSmf4.c_str(), name);
        return nullptr;
    }
    if (nSize < 14 || ReadBig32(lpFile + 4) != 6) {
        ReportLogEC(kNotSmf6.c_str(), name);
        return nullptr;
    }
    const unsigned format = ReadBig16(lpFile + 8);
    if (format == 2) {
        ReportLogEC(kFormat2.c_str(), name);
        return nullptr;
    }
    if (format > 2) {
        ReportLogEC(kFormatOther.c_str(), name);
        return nullptr;
    }
    // The chunk right after the six-byte header must be a track chunk.
    if (nSize < kSongEventStart || std::memcmp(lpFile + 14, "MTrk", 4) != 0) {
        ReportLogEC(kNotSmf4.c_str(), name);
        return nullptr;
    }
    const unsigned trackCount = ReadBig16(lpFile + 10);
    if (trackCount == 0) {
        ReportLogEC(kNoTrack.c_str(), name);
        return nullptr;
    }

    // Track chunks in file order; chunks of other kinds between them are skipped, as the
    // standard asks of readers.
    std::vector<SmfTrack> tracks(trackCount);
    std::size_t pos = 14;
    for (unsigned t = 0; t < trackCount;) {
        // pos never passes nSize, since each body was checked to fit, so this subtraction cannot
        // wrap.
        if (nSize - pos < 8) {
            ReportLogEC(kBrokenTrack.c_str(), name);
            return nullptr;
        }
        const std::size_t bodyLength = ReadBig32(lpFile + pos + 4);
        const std::size_t body = pos + 8;
        // Compared by subtraction so that a huge declared length cannot overflow body +
        // bodyLength.
        if (nSize - body < bodyLength) {
            ReportLogEC(kBrokenTrack.c_str(), name);
            return nullptr;
        }
        // t advances only on track chunks, so a file with fewer track chunks than declared runs
        // out of bytes and fails at the size check.
        if (std::memcmp(lpFile + pos, "MTrk", 4) == 0) {
            if (!ReadTrack(lpFile, body, body + bodyLength, tracks[t])) {
                ReportLogEC(kBrokenTrack.c_str(), name);
                return nullptr;
            }
            ++t;
        }
        pos = body + bodyLength;
    }
    // BuildImage returns null only when a delta exceeds the variable-length range.
    auto image = BuildImage(lpFile, tracks);
    if (!image) ReportLogEC(kBrokenTrack.c_str(), name);
    return image;
}
