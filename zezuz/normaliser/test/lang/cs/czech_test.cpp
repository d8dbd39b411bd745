#include "lang/cs/mod.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::cs {
namespace {

TEST(CzechLanguage, IsTheCsRow)
{
    EXPECT_EQ(cs_language().code(), "cs");
}

} // namespace
} // namespace tavro::normaliser::cs
