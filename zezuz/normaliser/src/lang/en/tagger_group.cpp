/*
 * Builds the English group by handing its members to the shared TaggerGroup with rules for where
 * spans may start and end, and clears the proposal log when a new text begins.
 */
#include "lang/en/tagger_group.h"

#include "lang/en/tagging_state.h"

namespace tavro::normaliser::en {
namespace {

bool starts_after_boundary(std::span<const char32_t> chars, std::size_t pos)
{
    return pos == 0 || en_is_boundary(chars, pos - 1);
}

// Logged positions belong to one text, so entries kept for the next would point at the wrong
// characters.
void forget_proposals()
{
    tagging_state().log.clear();
}

constexpr TaggerGroupRules english_rules{
    .may_start = starts_after_boundary,
    .may_end = en_is_boundary,
    .on_new_text = forget_proposals,
    .member_of = nullptr,
    .sets_reading_mode = true,
};

} // namespace

EnglishTaggerGroup::EnglishTaggerGroup(const std::array<GroupMember, group_size>& members)
    : TaggerGroup(std::vector<GroupMember>(members.begin(), members.end()), english_rules)
{
}

} // namespace tavro::normaliser::en
