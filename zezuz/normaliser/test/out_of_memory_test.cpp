// tn_handle_new when memory runs out at each of its allocations in turn: the
// caller still gets a handle that normalises and that it may free. A program
// of its own, because it replaces the global allocator.
#include "tavro_normaliser/tn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string_view>

namespace {

// Allocations that succeed before memory runs out; negative: it never does.
thread_local long allocations_left = -1;

} // namespace

void* operator new(std::size_t size)
{
    if (allocations_left == 0)
        throw std::bad_alloc();
    if (allocations_left > 0)
        --allocations_left;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

TEST(HandleWithoutMemory, IsNeverNullAndNormalises)
{
    constexpr std::string_view config = "b\nkeep\n";
    constexpr std::string_view text = "two\t words";
    for (long fail_at = 0;; ++fail_at) {
        SCOPED_TRACE(testing::Message() << "memory runs out after " << fail_at << " allocations");
        allocations_left = fail_at;
        NormalizerHandle* handle = tn_handle_new(config.data(), config.size());
        const bool ran_out = allocations_left == 0;
        allocations_left = -1;
        ASSERT_NE(handle, nullptr);
        char* out = tn_normalize(handle, text.data(), text.size(), "en", 2);
        EXPECT_STREQ(out, "two words");
        tn_string_free(out);
        tn_handle_free(handle);
        if (!ran_out)
            break; // every allocation of tn_handle_new has failed once
    }
}

} // namespace
