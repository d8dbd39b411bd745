/*
 * Keeps a per-thread count of the texts begun, by which a stored record learns that it is stale.
 */
#include "lang/es/reading_cache.h"

namespace tavro::normaliser::es {
namespace {

struct TextCount {
    std::uint64_t begun = 0;
};

} // namespace

void es_begin_text()
{
    ++PerThreadSlot<TextCount>::get().begun;
}

std::uint64_t es_current_text()
{
    return PerThreadSlot<TextCount>::get().begun;
}

} // namespace tavro::normaliser::es
