/*
 * Checks that a fresh core::Random gives one fixed sequence, that each object advances on its own,
 * and that results stay within 0 to RandMax.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> firstNumbers(core::Random& random, int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(random.next());
    return v;
}

const std::vector<int> FreshSequence{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962};

TEST(Random, FreshGeneratorGivesTheKnownSequence)
{
    core::Random random;
    EXPECT_EQ(firstNumbers(random, 9), FreshSequence);
}

TEST(Random, SequencesAreIndependent)
{
    core::Random first;
    // Five numbers are drawn and dropped, leaving first at index 5 of FreshSequence; the four
    // drawn below must be its remaining entries, 15724 to 26962.
    firstNumbers(first, 5); // one sequence moves on...
    core::Random second;
    EXPECT_EQ(firstNumbers(second, 9), FreshSequence); // ...another starts afresh
    EXPECT_EQ(firstNumbers(first, 4), std::vector<int>(FreshSequence.begin() + 5, FreshSequence.end()));
}

TEST(Random, StaysWithinRangeOverALongRun)
{
    core::Random random;
    for (int i = 0; i < 100000; ++i) {
        const int r = random.next();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, core::RandMax);
    }
}

} // namespace
