#include "lang/fr/taggers/digit_run.h"
#include "lang/fr/taggers/taggers.h"
#include "lang/fr/word_tables.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::fr {

// A digit run followed directly by an ordinal ending: every ending that is
// a prefix of the text after a digit ("1er" gives "1e" and "1er").
void FrOrdinalTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (!is_ascii_digit(chars[pos]))
        return;
    fr_walk_digit_run(chars, pos, [&](std::size_t e) {
        std::optional<std::string> words;
        FrReadingKind kind = FrReadingKind::none;
        PrefixWalk walk = word_table_prefix_walk(fr_ordinal_suffixes(), chars, e);
        while (const auto match = word_table_prefix_next(walk)) {
            if (!words) {
                words.emplace();
                kind = fr_spell_cardinal(chars.subspan(pos, e - pos), *words);
            }
            if (kind == FrReadingKind::none)
                return;
            std::string text = "ordinal { integer: \"" + *words + "\" morphosyntactic_features: \"" +
                               match->entry->spoken + "\" }";
            out.push_back({std::move(text), static_cast<std::uint32_t>(e + match->consumed),
                           fr_number_weight + match->entry->weight,
                           fr_reading_rank(kind)});
        }
    });
}

} // namespace tavro::normaliser::fr
