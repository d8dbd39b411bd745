#include "lang/fr/tagger_group.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::fr {
namespace {

// "le", "les" and, beginning a sentence, "Le" before a day.
bool digit_or_l(char32_t c)
{
    return is_ascii_digit(c) || c == 'l' || c == 'L';
}

bool digit_or_minus(char32_t c)
{
    return is_ascii_digit(c) || c == '-';
}

// A cardinal may also start at the "+" of a telephone number's country code.
bool digit_or_sign(char32_t c)
{
    return digit_or_minus(c) || c == '+';
}

// Words by their weight; a rank outside the numbered bands is a word's too.
std::optional<std::size_t> member_of(const SpanCandidate& candidate)
{
    if (candidate.weight == fr_word_weight || candidate.rank < 0)
        return fr_word_index;
    const auto band = static_cast<std::size_t>(candidate.rank / rank_per_member);
    return band < fr_word_index ? band : fr_word_index;
}

constexpr TaggerGroupRules french_rules{.member_of = member_of};

} // namespace

// Whitelist, date, cardinal, fraction, ordinal, decimal, word.
FrenchTaggerGroup::FrenchTaggerGroup(const std::array<const Tagger*, fr_sub_tagger_count>& members)
    : TaggerGroup(
          {
              {members[0], false, nullptr},
              {members[1], false, digit_or_l},
              {members[2], false, digit_or_sign},
              {members[3], false, digit_or_minus},
              {members[4], false, is_ascii_digit},
              {members[5], false, digit_or_minus},
              {members[6], false, nullptr},
          },
          french_rules)
{
}

} // namespace tavro::normaliser::fr
