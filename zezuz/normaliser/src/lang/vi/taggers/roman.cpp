/*
 * Finds a listed word, one space and a Roman numeral, and turns them into a token with the number
 * in words. One enumeration feeds both propose, which stores just an end and a weight, and render,
 * which repeats it to build the text of the chosen reading. Both must be given the same characters
 * and start, since end and weight are what tie a candidate to its reading.
 */
#include "lang/vi/taggers/roman.h"

#include "lang/common/numbers.h"
#include "lang/common/reading_sink.h"
#include "lang/vi/graph_utils.h"
#include "lang/vi/tables/indexes.h"
#include "lang/vi/taggers/base.h"

#include <array>

namespace tavro::normaliser::vi {
namespace {

constexpr std::int64_t roman_weight = 101'000'000;
// The longest canonical numeral up to 3999 is MMMDCCCLXXXVIII (3888), with 15 letters, so the cap
// cuts off no valid value.
constexpr std::size_t longest_numeral = 15;

struct Reading {
    std::string_view key;
    std::size_t end;
    std::int64_t weight;
    int value;
};

// Every key form at pos followed by one space and a valid numeral prefix.
template <class Each>
void readings(std::span<const char32_t> chars, std::size_t pos, Each&& each)
{
    if (pos >= chars.size())
        return;
    for (const std::string& key : vi_roman_context_table().bucket(chars[pos])) {
        const std::size_t matched = vi_text_match(chars, pos, key);
        const std::size_t space = pos + matched;
        if (matched == 0 || space >= chars.size() || chars[space] != ' ')
            continue;
        const std::size_t q = space + 1;
        std::string letters;
        // Each prefix is valued afresh, so "XIV" gives 10, 11 and 14, with ends one letter apart.
        for (std::size_t k = q; k < chars.size() && is_roman_numeral_letter(chars[k]) && letters.size() < longest_numeral; ++k) {
            letters.push_back(static_cast<char>(chars[k]));
            const std::optional<int> value = vi_roman_value(letters);
            if (!value)
                continue;
            // The weight depends on the value's cardinal reading; a value without a valid one is
            // not offered.
            const ViReading weight = vi_cardinal_weight(std::to_string(*value));
            if (weight.valid)
                each(Reading{key, k + 1, roman_weight + weight.weight, *value});
        }
    }
}

} // namespace

std::optional<int> vi_roman_value(std::string_view letters)
{
    if (letters.empty() || letters.size() > longest_numeral)
        return std::nullopt;
    const CodePoints chars(letters.begin(), letters.end());
    const auto numeral = read_roman(chars, 0, {.letter_case = LetterCase::either});
    // A numeral that stops before the last letter is refused, so leftover letters are not silently
    // dropped.
    if (!numeral || numeral->end != chars.size())
        return std::nullopt;
    return static_cast<int>(numeral->value);
}

void ViRomanTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    readings(chars, pos, [&out](const Reading& r) {
        out.push_back({std::string(), static_cast<std::uint32_t>(r.end), r.weight, 0});
    });
}

void ViRomanTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        readings(chars, start, [&sink](const Reading& r) {
            sink.emit(r.end, r.weight, [&r] {
                std::string words;
                vi_read_cardinal(std::to_string(r.value), words);
                return "roman { key_cardinal: \"" + std::string(r.key) + "\" integer: \"" + words + "\" }";
            });
        });
    });
}

} // namespace tavro::normaliser::vi
