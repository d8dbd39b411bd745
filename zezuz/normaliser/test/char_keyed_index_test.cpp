#include "text/char_keyed_index.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tavro::normaliser {
namespace {

std::vector<std::string_view> listed(const CharKeyedIndex<std::string_view>& index, char32_t key)
{
    const auto bucket = index.bucket(key);
    return {bucket.begin(), bucket.end()};
}

TEST(CharKeyedIndex, KeepsFilingOrderAndDuplicatesInEveryKindOfSlot)
{
    CharKeyedIndex<std::string_view> index(0x0A80);
    // ASCII, the native block, and a key outside both (the map).
    for (char32_t key : {U'm', U'\u0AB6', U'\u00B0'}) {
        index.add(key, "first");
        index.add(key, "second");
        index.add(key, "first");
        EXPECT_EQ(listed(index, key), (std::vector<std::string_view>{"first", "second", "first"}));
    }
    EXPECT_TRUE(listed(index, U'\u00B1').empty());
    EXPECT_TRUE(listed(index, U'\u0AB7').empty());
    // The slots of one block are not the slots of another.
    EXPECT_TRUE(listed(index, U'\u0936').empty());
}

TEST(CharKeyedIndex, WithoutANativeBlockFilesEveryOtherKeyInTheMap)
{
    CharKeyedIndex<int> index;
    index.add(U'\u0AB6', 1);
    index.add(U'\u0036', 2);
    ASSERT_EQ(index.bucket(U'\u0AB6').size(), 1u);
    EXPECT_EQ(index.bucket(U'\u0AB6')[0], 1);
    EXPECT_TRUE(index.bucket(U'\u0A36').empty()) << "no slot of the ASCII part answers a block key";
}

} // namespace
} // namespace tavro::normaliser
