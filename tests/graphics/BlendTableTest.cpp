// Loading the blend table: the first 65536 bytes of the file, or as many as a shorter one has.
#include "graphics/BlendTable.h"

#include <algorithm>
#include <vector>

#include "GraphicsTestSupport.h"

namespace gfxtest {
namespace {

class BlendTableTest : public GraphicsTest {
protected:
    static std::string TableBytes(size_t n)
    {
        std::string bytes(n, '\0');
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 13 + i / 256) & 0xFF);
        return bytes;
    }
    // The first offset at which the table differs from expected, -1 when none.
    long FirstDifference(const std::string& expected) const
    {
        for (size_t i = 0; i < m_table.size(); ++i)
            if (m_table[i] != static_cast<BYTE>(expected[i])) return static_cast<long>(i);
        return -1;
    }
    std::vector<BYTE> m_table = std::vector<BYTE>(kBlendTableBytes, 0xAA);
};

// DirectDraw: the table takes the file's first bytes, at most 65536; from a shorter file the
// rest keeps what the table held before.
TEST_F(BlendTableTest, DirectDrawReadsTheFileAsFarAsItGoesUpTo65536Bytes)
{
    ASSERT_TRUE(Open(kConfigs[3]));
    struct Case {
        size_t nFileBytes;
        size_t nRead;
    };
    const Case kCases[] = {
        {65536, 65536}, {65537, 65536}, {70000, 65536},  // bytes after the table are not read
        {65535, 65535}, {256, 256},     {1, 1},         {0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.nFileBytes);
        const std::string bytes = TableBytes(c.nFileBytes);
        Write("bmp\\hbt\\hbt01.dat", bytes);
        std::fill(m_table.begin(), m_table.end(), BYTE{0xAA});
        ASSERT_TRUE(DDLoadBlendTable(m_table.data(), "bmp\\hbt\\hbt01.dat"));
        const std::string expected = bytes.substr(0, c.nRead) + std::string(kBlendTableBytes - c.nRead, '\xAA');
        EXPECT_EQ(FirstDifference(expected), -1);
    }
}

TEST_F(BlendTableTest, DirectDrawRefusesAMissingFile)
{
    ASSERT_TRUE(Open(kConfigs[3]));
    EXPECT_FALSE(DDLoadBlendTable(m_table.data(), "bmp\\hbt\\missing.dat"));
    EXPECT_EQ(m_table, std::vector<BYTE>(kBlendTableBytes, 0xAA));
}

TEST_F(BlendTableTest, Direct3DReadsNothing)
{
    ASSERT_TRUE(Open(kConfigs[2]));
    Write("bmp\\hbt\\hbt01.dat", TableBytes(65536));
    EXPECT_TRUE(DDLoadBlendTable(m_table.data(), "bmp\\hbt\\hbt01.dat"));
    EXPECT_TRUE(DDLoadBlendTable(m_table.data(), "bmp\\hbt\\missing.dat"));
    EXPECT_EQ(m_table, std::vector<BYTE>(kBlendTableBytes, 0xAA));
}

}  // namespace
}  // namespace gfxtest
