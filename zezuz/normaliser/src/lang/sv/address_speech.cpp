/*
 * Builds speech for addresses by appending words one at a time to an output string. A shared
 * helper speaks a single character, with the punctuation table taking precedence over digit words
 * and the character itself. The protocol reader spells the text first and then merges a repeated
 * slash name in the result. The domain reader works in two passes: one from the right records the
 * cheapest choice at each position, and one from the left follows those choices.
 */
#include "lang/sv/address_speech.h"

#include "lang/common/append_word.h"
#include "lang/sv/number_words.h"
#include "lang/sv/tables.h"
#include "lang/sv/text_chars.h"
#include "text/replace.h"
#include "text/utf8.h"

#include <limits>
#include <vector>

namespace tavro::normaliser::sv {
namespace {

void append_character(std::string& out, char32_t c, bool digits_as_words)
{
    const std::string written = to_utf8(SvText(&c, 1));
    WordLookup name = word_table_get(sv_punctuation_words(), written);
    if (const WordTableEntry* row = name.next())
        append_word(out, row->spoken);
    else if (digits_as_words && c >= U'0' && c <= U'9')
        append_word(out, sv_digit_word(c - U'0'));
    else
        append_word(out, written);
}

} // namespace

std::string sv_spell_characters(std::string_view text, bool digits_as_words)
{
    std::string out;
    for (char32_t c : to_code_points(text))
        append_character(out, c, digits_as_words);
    return out;
}

std::string sv_spell_protocol(std::string_view text)
{
    std::string spoken = sv_spell_characters(text, false);
    replace_all(spoken, "snedstreck snedstreck", "dubbla snedstreck");
    return spoken;
}

std::string sv_speak_domain(std::string_view text)
{
    const CodePoints chars = to_code_points(text);
    const std::size_t n = chars.size();
    // cost[i]: the fewest characters spelt from i on; a choice is a known
    // key ending at `end`, or none (spell the character).
    struct Choice {
        std::size_t end = 0;
        const std::string* spoken = nullptr;
    };
    std::vector<std::size_t> cost(n + 1, 0);
    std::vector<Choice> choice(n + 1);
    // Going from right to left means cost[end] is final before it is used. If ".se" is the only
    // known key in "ab.se", cost[2] is 0, cost[1] is 1 and cost[0] is 2.
    for (std::size_t i = n; i-- > 0;) {
        cost[i] = cost[i + 1] + 1;
        for (const WordTable* table : {&sv_domain_suffixes(), &sv_domain_words()}) {
            PrefixWalk walk = word_table_prefix_walk(*table, chars, i);
            while (const auto match = word_table_prefix_next(walk)) {
                const std::size_t end = i + match->consumed;
                // The strict comparison keeps the first of equally cheap keys, so suffixes win
                // ties over words.
                if (cost[end] < cost[i]) {
                    cost[i] = cost[end];
                    choice[i] = {end, &match->entry->spoken};
                }
            }
        }
    }
    std::string out;
    for (std::size_t i = 0; i < n;) {
        if (choice[i].spoken != nullptr) {
            append_word(out, *choice[i].spoken);
            i = choice[i].end;
        } else {
            append_character(out, chars[i], true);
            ++i;
        }
    }
    return out;
}

} // namespace tavro::normaliser::sv
