// Cases run once per way of the row gather (plain, SSSE3, AVX2): each forces its way for the case
// and skips, saying so, where the processor lacks it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/RowGather.h"

inline const char* RowGatherPathName(RowGatherPath path)
{
    switch (path) {
    case RowGatherPath::Plain: return "Plain";
    case RowGatherPath::Ssse3: return "Ssse3";
    default: return "Avx2";
    }
}

class RowGatherPathTest : public ::testing::TestWithParam<RowGatherPath> {
protected:
    void SetUp() override
    {
        if (!ForceRowGatherPathForTests(GetParam()))
            GTEST_SKIP() << "this processor cannot take the " << RowGatherPathName(GetParam()) << " way";
    }
    void TearDown() override { ForceRowGatherPathForTests(std::nullopt); }
};

inline std::string RowGatherPathParamName(const ::testing::TestParamInfo<RowGatherPath>& info)
{
    return RowGatherPathName(info.param);
}

// Every way, for INSTANTIATE_TEST_SUITE_P with RowGatherPathParamName.
inline auto AllRowGatherPaths()
{
    return ::testing::Values(RowGatherPath::Plain, RowGatherPath::Ssse3, RowGatherPath::Avx2);
}
