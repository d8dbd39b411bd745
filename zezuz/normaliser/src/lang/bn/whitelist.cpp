#include "lang/bn/whitelist.h"

#include "lang/bn/tables.h"
#include "tag/fields.h"

namespace tavro::normaliser::bn {
namespace {

constexpr std::int64_t whitelist_weight = 1010000;

} // namespace

void bn_propose_whitelist(std::string_view span, std::size_t end, ReadingSink& sink)
{
    const auto& words = bn_whitelist_words();
    const auto found = words.find(std::string(span));
    if (found == words.end())
        return;
    sink.emit(end, whitelist_weight, rank_of(BnKind::whitelist),
              [&] { return name_field(found->second).value_or(std::string()); });
}

} // namespace tavro::normaliser::bn
