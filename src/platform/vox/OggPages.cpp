#include "platform/vox/OggPages.h"

#include <ogg/ogg.h>
#include <sys/types.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr std::size_t kHeaderBytes = 27;  // up to and with the segment count
constexpr std::size_t kChecksumAt = 22;
constexpr std::size_t kReadBlock = 64 * 1024;
const unsigned char kCapture[4] = {'O', 'g', 'g', 'S'};

// A file read forward from its start in blocks, keeping the bytes from the place looked at on.
class ForwardWindow {
public:
    explicit ForwardWindow(FILE* fp) : m_fp(fp) {}

    // The bytes [pos, pos + n), read as needed; nullptr when the file ends before them. pos never
    // goes back before an earlier call's pos. The pointer holds until the next call.
    unsigned char* At(long long pos, std::size_t n)
    {
        Forget(pos);
        const std::size_t from = static_cast<std::size_t>(pos - m_start);
        while (m_data.size() < from + n && !m_bEnded) ReadBlock();
        return m_data.size() >= from + n ? m_data.data() + from : nullptr;
    }
    // How many bytes from pos on are held now, without reading more (pos as for At).
    std::size_t HeldFrom(long long pos) const
    {
        const std::size_t from = static_cast<std::size_t>(pos - m_start);
        return m_data.size() > from ? m_data.size() - from : 0;
    }

private:
    // Drops what lies before pos, a block at a time, so that moving the rest down stays cheap.
    void Forget(long long pos)
    {
        const std::size_t before = static_cast<std::size_t>(std::min<long long>(pos - m_start, m_data.size()));
        if (before < kReadBlock) return;
        m_data.erase(m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(before));
        m_start += static_cast<long long>(before);
    }
    void ReadBlock()
    {
        const std::size_t held = m_data.size();
        m_data.resize(held + kReadBlock);
        const std::size_t got = std::fread(m_data.data() + held, 1, kReadBlock, m_fp);
        m_data.resize(held + got);
        m_bEnded = got < kReadBlock;  // the end of the file, or a read error: nothing more either way
    }

    FILE* m_fp;
    std::vector<unsigned char> m_data;
    long long m_start = 0;  // the file offset of m_data[0]
    bool m_bEnded = false;
};

// Whether the checksum in the page's header is the one its bytes give (the field is zero while
// the sum is taken, and written back after).
bool ChecksumHolds(unsigned char* page, std::size_t headerLength, std::size_t bodyLength)
{
    unsigned char stored[4];
    std::memcpy(stored, page + kChecksumAt, sizeof stored);
    std::memset(page + kChecksumAt, 0, sizeof stored);
    ogg_page og{};
    og.header = page;
    og.header_len = static_cast<long>(headerLength);
    og.body = page + headerLength;
    og.body_len = static_cast<long>(bodyLength);
    ogg_page_checksum_set(&og);
    const bool bHolds = std::memcmp(stored, page + kChecksumAt, sizeof stored) == 0;
    std::memcpy(page + kChecksumAt, stored, sizeof stored);
    return bHolds;
}

// The length of the page at pos (capture pattern, version 0, whole within the file, and with
// bChecksum its checksum right), or 0 when there is none; *pCost grows by the bytes a failed
// candidate made the walk read and sum.
std::size_t PageAt(ForwardWindow& file, long long pos, bool bChecksum, long long* pCost)
{
    const unsigned char* header = file.At(pos, kHeaderBytes);
    if (header == nullptr || std::memcmp(header, kCapture, sizeof kCapture) != 0 || header[4] != 0) return 0;
    const std::size_t headerLength = kHeaderBytes + header[26];
    header = file.At(pos, headerLength);
    if (header == nullptr) return 0;
    std::size_t bodyLength = 0;
    for (std::size_t i = kHeaderBytes; i < headerLength; ++i) bodyLength += header[i];
    unsigned char* page = file.At(pos, headerLength + bodyLength);
    if (page != nullptr && (!bChecksum || ChecksumHolds(page, headerLength, bodyLength))) {
        return headerLength + bodyLength;
    }
    *pCost += static_cast<long long>(headerLength + bodyLength);
    return 0;
}

// Whether the page of `length` bytes at `start` (one PageAt found) has its checksum right.
bool ChecksumHoldsAt(FILE* fp, long long start, std::size_t length)
{
    std::vector<unsigned char> page(length);
    if (::fseeko(fp, static_cast<off_t>(start), SEEK_SET) != 0 || std::fread(page.data(), 1, length, fp) != length) {
        return false;
    }
    const std::size_t headerLength = kHeaderBytes + page[26];
    return ChecksumHolds(page.data(), headerLength, length - headerLength);
}

// Moves *pPos to the next capture pattern at or after it, adding the bytes passed over to *pJunk;
// false when the file ends first or *pJunk goes past the budget.
bool NextCapture(ForwardWindow& file, long long* pPos, long long* pJunk)
{
    while (*pJunk <= kOggJunkBudget) {
        const unsigned char* bytes = file.At(*pPos, sizeof kCapture);
        if (bytes == nullptr) return false;
        const std::size_t held = file.HeldFrom(*pPos);
        const unsigned char* found = std::search(bytes, bytes + held, kCapture, kCapture + sizeof kCapture);
        // Where there is none, the last three bytes may begin one that the next block completes.
        const std::size_t passed =
            found != bytes + held ? static_cast<std::size_t>(found - bytes) : held - (sizeof kCapture - 1);
        *pPos += static_cast<long long>(passed);
        *pJunk += static_cast<long long>(passed);
        if (found != bytes + held) return true;
    }
    return false;
}

// The file as the decoder reads it: fp up to end, as if the file ended there.
struct CutFile {
    FILE* fp = nullptr;
    long long end = 0;
    long long pos = 0;
};

std::size_t CutRead(void* ptr, std::size_t size, std::size_t count, void* source)
{
    auto* file = static_cast<CutFile*>(source);
    const long long left = file->end - file->pos;
    if (size == 0 || left <= 0) return 0;
    const std::size_t items = std::min(count, static_cast<std::size_t>(left) / size);
    const std::size_t got = std::fread(ptr, size, items, file->fp);
    file->pos += static_cast<long long>(got * size);
    return got;
}

int CutSeek(void* source, ogg_int64_t offset, int whence)
{
    auto* file = static_cast<CutFile*>(source);
    const long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->pos : file->end;
    const long long to = base + offset;
    if (to < 0 || ::fseeko(file->fp, static_cast<off_t>(to), SEEK_SET) != 0) return -1;
    file->pos = to;
    return 0;
}

long CutTell(void* source)
{
    return static_cast<long>(static_cast<CutFile*>(source)->pos);
}

int CutClose(void* source)
{
    auto* file = static_cast<CutFile*>(source);
    std::fclose(file->fp);
    delete file;
    return 0;
}

// Where the pages of the stream in fp (read from its start) end. A page found after junk has its
// checksum checked, and with bChecksums every page has; *pLast is the start of the last page
// (-1 for none).
long long PagesEnd(FILE* fp, bool bChecksums, long long* pLast)
{
    ForwardWindow file(fp);
    long long pos = 0;
    long long end = 0;
    long long junk = 0;
    bool bInStep = true;  // pos is where the page before ends (or the start)
    *pLast = -1;
    for (;;) {
        if (const std::size_t length = PageAt(file, pos, bChecksums || !bInStep, &junk); length > 0) {
            *pLast = pos;
            pos += static_cast<long long>(length);
            end = pos;
            bInStep = true;
            continue;
        }
        // Not a page here: look for the next one after this byte.
        bInStep = false;
        ++pos;
        ++junk;
        if (!NextCapture(file, &pos, &junk)) return end;
    }
}

// The offset just past the last intact page of the stream in fp; 0 when there is none. Pages that
// follow one another are taken by their headers (the decoder checks them as it reads them), so
// that a sound file costs about a read; only when the last of them proves damaged (pages made to
// look like pages, or a damaged end) is every page's checksum checked, so that whatever follows
// the real pages costs the budget at most.
long long OggIntactEnd(FILE* fp)
{
    long long last = -1;
    const long long end = PagesEnd(fp, false, &last);
    if (last < 0 || ChecksumHoldsAt(fp, last, static_cast<std::size_t>(end - last))) return end;
    return ::fseeko(fp, 0, SEEK_SET) == 0 ? PagesEnd(fp, true, &last) : 0;
}

}  // namespace

int OpenOggUpToIntactEnd(FILE* fp, OggVorbis_File* vf)
{
    const long long end = OggIntactEnd(fp);
    auto* file = new (std::nothrow) CutFile{fp, end, 0};
    if (file == nullptr || ::fseeko(fp, 0, SEEK_SET) != 0) {
        delete file;
        std::fclose(fp);
        return OV_EREAD;
    }
    const ov_callbacks callbacks = {CutRead, CutSeek, CutClose, CutTell};
    const int result = ov_open_callbacks(file, vf, nullptr, 0, callbacks);
    // The decoder keeps its source only when it opened.
    if (result != 0) CutClose(file);
    return result;
}
