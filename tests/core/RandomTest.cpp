#include "core/Random.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<int> firstNumbers(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(core::rand());
    return v;
}

const std::vector<int> FreshSequence{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962};

TEST(Random, FreshGeneratorGivesTheKnownSequence)
{
    core::resetRand();
    EXPECT_EQ(firstNumbers(9), FreshSequence);
}

TEST(Random, EveryNewThreadStartsAfresh)
{
    core::resetRand();
    firstNumbers(5); // the main thread's sequence moves on...
    std::vector<int> inThread;
    std::thread([&] { inThread = firstNumbers(9); }).join();
    EXPECT_EQ(inThread, FreshSequence); // ...but a new thread's does not see it
}

TEST(Random, StaysWithinRangeOverALongRun)
{
    core::resetRand();
    for (int i = 0; i < 100000; ++i) {
        const int r = core::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, core::RandMax);
    }
}

} // namespace
