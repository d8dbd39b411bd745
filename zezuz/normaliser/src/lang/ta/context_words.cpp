/*
 * Recognises a string of digits by the words around it and rebuilds the text with those digits
 * spelled one by one. A single walk over the space-separated tokens serves both the yes-or-no
 * test, which stops at the first match, and the readings, which collect each match, so the two
 * cannot disagree. A group supplies the words and the least number of digits.
 */
#include "lang/ta/context_words.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/ta/number.h"
#include "lang/ta/tables.h"
#include "lang/ta/text.h"

namespace tavro::normaliser::ta {
namespace {

// The word must come first: "PIN is 1234" fits with "PIN" and the short phrase "is".
bool before_fits(std::string_view before, std::string_view word)
{
    if (before.empty() || before == word)
        return true;
    // The size test comes first, so the index stays in range and the phrase after the space is not
    // empty.
    return before.size() > word.size() + 1 && before.starts_with(word) && before[word.size()] == ' ' &&
           ta_is_short_phrase(before.substr(word.size() + 1));
}

// The mirror image: after the digits the word must come last, as in "1234 is my PIN".
bool after_fits(std::string_view after, std::string_view word)
{
    if (after.empty() || after == word)
        return true;
    return after.size() > word.size() + 1 && after.ends_with(word) && after[after.size() - word.size() - 1] == ' ' &&
           ta_is_short_phrase(after.substr(0, after.size() - word.size() - 1));
}

// Calls accept for each fitting pair of token and word until it returns false, which ends the
// whole walk.
template <class Accept>
void each_accepted(std::string_view body, const ContextGroup& group, Accept&& accept)
{
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t at = body.find(' ', start);
        if (at == std::string_view::npos)
            at = body.size();
        const std::string_view token = body.substr(start, at - start);
        const std::size_t k = code_point_count(token);
        // A card token has 4 to 19 digits, a code token 6 to 19.
        if (k >= group.least_digits && k < 20 && all_digits(token)) {
            const std::string_view before = start == 0 ? std::string_view() : body.substr(0, start - 1);
            const std::string_view after = at >= body.size() ? std::string_view() : body.substr(at + 1);
            // Both sides must fit the same word. Digits with nothing around them fit each word in
            // the group, so one token can be accepted repeatedly.
            for (const std::string& word : *group.words)
                if (before_fits(before, word) && after_fits(after, word))
                    if (!accept(before, token, after))
                        return;
        }
        start = at + 1;
    }
}

// The spelled digits are used unchecked, so the token must be all digits, as each_accepted
// ensures.
std::string context_number_part(std::string_view before, std::string_view token, std::string_view after)
{
    std::string out(before);
    if (!out.empty())
        out += ' ';
    out += *ta_spell_digits(token);
    if (!after.empty()) {
        out += ' ';
        out += after;
    }
    return out;
}

} // namespace

const std::vector<ContextGroup>& ta_context_groups()
{
    static const BuiltOnce<std::vector<ContextGroup>> groups([] {
        return std::vector<ContextGroup>{{&ta_card_words(), 4, 0.9}, {&ta_code_words(), 6, 1.0}};
    });
    return groups.get();
}

bool ta_context_accepts(std::string_view body, const ContextGroup& group)
{
    bool found = false;
    each_accepted(body, group, [&](std::string_view, std::string_view, std::string_view) {
        found = true;
        return false;
    });
    return found;
}

// Equal readings are kept, one for each word that fits.
std::vector<std::string> ta_context_readings(std::string_view body, const ContextGroup& group)
{
    std::vector<std::string> out;
    each_accepted(body, group, [&](std::string_view before, std::string_view token, std::string_view after) {
        out.push_back(context_number_part(before, token, after));
        return true;
    });
    return out;
}

} // namespace tavro::normaliser::ta
