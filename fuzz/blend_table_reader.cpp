// fuzz-links: qb_graphics
// Fuzz target: any bytes given as a blend table file are read as far as they go: the table's
// first bytes are the file's (at most 65536 of them) and the rest keep what they held; nothing
// is read or written outside the table (the sanitizers watch).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzFile.h"
#include "graphics/BlendTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzFile file(".dat");
    if (!file.Write(data, size)) {
        return 0;
    }
    std::vector<BYTE> table(kBlendTableBytes, 0x5A);
    if (!DDLoadBlendTable(table.data(), file.game.c_str())) {
        std::abort();  // the file is there: it must be read
    }
    const std::size_t nTaken = std::min<std::size_t>(size, kBlendTableBytes);
    if (nTaken != 0 && std::memcmp(table.data(), data, nTaken) != 0) {
        std::abort();
    }
    for (std::size_t i = nTaken; i < table.size(); ++i) {
        if (table[i] != 0x5A) {
            std::abort();
        }
    }
    return 0;
}
