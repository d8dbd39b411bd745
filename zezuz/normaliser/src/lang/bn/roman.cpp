/*
 * Reads Roman numerals that stand next to a known context word or carry an ordinal ending.
 * bn_may_start_roman is a quick test on the start of a text, and bn_propose_roman does the full
 * match through RomanSpan. That class tries word and numeral, then numeral and word, and turns to
 * ordinals with an optional Bengali tail when neither fits, so a span gets at most one reading.
 * Numerals are checked against a map of 1 to 99, and context words that start a span are found
 * through an index by first character.
 */
#include "lang/bn/roman.h"

#include "built_once.h"
#include "lang/bn/chars.h"
#include "lang/bn/tables.h"
#include "lang/bn/token_fields.h"
#include "lang/common/code_points.h"
#include "lang/common/numbers.h"
#include "tag/fields.h"

#include <algorithm>
#include <unordered_map>

namespace tavro::normaliser::bn {
namespace {

constexpr std::int64_t roman_weight = 1100000;
constexpr std::int64_t roman_ordinal_weight = 1000000;
constexpr std::uint32_t largest_roman = 99;
constexpr std::string_view ordinal_ending = "তম";

// 1 to 99 by their standard form, with the number words.
using RomanWords = std::unordered_map<std::string, std::string_view>;

// The map holds views, so the storage behind bn_number_words() must outlive it. Forms that
// roman_standard_form does not produce are not found.
RomanWords build_roman_words()
{
    RomanWords words;
    for (std::uint32_t value = 1; value <= largest_roman; ++value)
        words.emplace(roman_standard_form(value), bn_number_words()[value]);
    return words;
}

const RomanWords& roman_words()
{
    return built_once<RomanWords, build_roman_words>();
}

// The context words by their first character, in table order.
using ContextIndex = std::unordered_map<char32_t, std::vector<std::string_view>>;

// The views point into the strings of bn_roman_context_words(), which must stay in place. A word
// in that table must not be empty, because front() needs a first character.
ContextIndex build_context_index()
{
    ContextIndex index;
    for (const std::string& word : bn_roman_context_words())
        index[code_point_string(word).front()].push_back(word);
    return index;
}

const ContextIndex& context_index()
{
    return built_once<ContextIndex, build_context_index>();
}

bool is_separator(char c)
{
    return c == ' ' || c == '-';
}

// Letters, vowel signs and marks of the Bengali block: no digits, currency
// or fraction signs.
bool is_bengali_word_char(char32_t c)
{
    return (c >= U'\u0980' && c <= U'\u0983') || (c >= U'\u0985' && c <= U'\u098C') || c == U'\u098F' ||
           c == U'\u0990' || (c >= U'\u0993' && c <= U'\u09A8') || (c >= U'\u09AA' && c <= U'\u09B0') ||
           c == U'\u09B2' || (c >= U'\u09B6' && c <= U'\u09B9') || (c >= U'\u09BC' && c <= U'\u09C4') ||
           c == U'\u09C7' || c == U'\u09C8' || (c >= U'\u09CB' && c <= U'\u09CE') || c == U'\u09D7' ||
           c == U'\u09DC' || c == U'\u09DD' || (c >= U'\u09DF' && c <= U'\u09E3') || c == U'\u09F0' ||
           c == U'\u09F1' || c == U'\u09FC' || c == U'\u09FE';
}

// Bengali words apart by single spaces or hyphens.
bool is_bengali_words(std::string_view text)
{
    if (text.empty() || is_separator(text.front()) || is_separator(text.back()))
        return false;
    // The previous character shows up doubled separators: "-" after " " is refused just like two
    // spaces. Zero stands for the start of the text.
    char32_t previous = 0;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t c = decode_at(text, at, length);
        const bool separator = c == U' ' || c == U'-';
        if (separator ? (previous == U' ' || previous == U'-') : !is_bengali_word_char(c))
            return false;
        previous = c;
    }
    return true;
}

// Replaces plain spaces with no-break spaces for the key_cardinal field; hyphens stay as they are.
std::string spaced(std::string_view words)
{
    std::string text;
    for (char c : words)
        c == ' ' ? text += "\u00A0" : text += c;
    return text;
}

class RomanSpan : public BnSpanReading<BnKind::roman> {
public:
    using BnSpanReading::BnSpanReading;

    // A bare numeral gets no reading unless bn_roman_ordinals() lists it, because the other forms
    // need a context word or the ending তম.
    void read()
    {
        if (word_then_numeral() || numeral_then_word())
            return;
        std::string_view head = span_;
        std::string_view tail;
        // The first space splits off the tail, which must consist of Bengali words. With a
        // trailing space the tail is empty and the span is refused.
        if (const std::size_t space = span_.find(' '); space != std::string_view::npos) {
            head = span_.substr(0, space);
            tail = span_.substr(space + 1);
            if (!is_bengali_words(tail))
                return;
        }
        // The ordinal table goes first and has the lower weight, 1000000. A head found there is
        // not tried with the ending তম.
        if (const auto found = bn_roman_ordinals().find(std::string(head)); found != bn_roman_ordinals().end()) {
            ordinal(roman_ordinal_weight, longest_numeral_prefix(head), found->second, tail);
            return;
        }
        if (head.size() >= 6 && head.ends_with(ordinal_ending)) {
            const std::string_view numeral = head.substr(0, head.size() - ordinal_ending.size());
            // "Vতম" leaves the numeral V, whose word পাঁচ takes the ending back to form পাঁচতম.
            if (const auto words = bn_roman_lookup(numeral))
                ordinal(roman_weight, numeral, std::string(*words) + std::string(ordinal_ending), tail);
        }
    }

private:
    bool word_then_numeral()
    {
        // Exactly one separator is allowed between word and numeral. When a word matches but the
        // rest is no numeral, the search goes on, so a longer context word starting with the same
        // text still gets its turn.
        for (std::string_view word : context_words()) {
            if (!span_.starts_with(word) || span_.size() <= word.size() + 1 || !is_separator(span_[word.size()]))
                continue;
            const std::string_view numeral = span_.substr(word.size() + 1);
            if (!bn_roman_lookup(numeral))
                continue;
            // The numeral is stored as written, not as words. The word field comes first here and
            // second in numeral_then_word, which keeps the order of the span under preserve_order.
            emit(roman_weight, [&] {
                std::string fields = "preserve_order: true ";
                bn_add_field(fields, "key_cardinal", spaced(word));
                bn_add_field(fields, "integer", numeral);
                return bn_token("roman", fields);
            });
            return true;
        }
        return false;
    }

    bool numeral_then_word()
    {
        // The index is by first character and cannot help with a word at the end, so the whole
        // table is scanned.
        for (const std::string& word : bn_roman_context_words()) {
            if (!span_.ends_with(word) || span_.size() <= word.size() + 1 ||
                !is_separator(span_[span_.size() - word.size() - 1]))
                continue;
            const std::string_view numeral = span_.substr(0, span_.size() - word.size() - 1);
            if (!bn_roman_lookup(numeral))
                continue;
            emit(roman_weight, [&] {
                std::string fields = "preserve_order: true ";
                bn_add_field(fields, "integer", numeral);
                bn_add_field(fields, "key_cardinal", spaced(word));
                return bn_token("roman", fields);
            });
            return true;
        }
        return false;
    }

    void ordinal(std::int64_t weight, std::string_view numeral, const std::string& words, std::string_view tail)
    {
        emit(weight, [&] {
            std::string fields = "preserve_order: true ";
            bn_add_field(fields, "integer", numeral);
            bn_add_field(fields, "default_ordinal", words);
            if (!tail.empty())
                bn_add_field(fields, "key_cardinal", spaced(tail));
            return bn_token("roman", fields);
        });
    }

    // The context words that may begin the span, in table order.
    std::span<const std::string_view> context_words() const
    {
        // decode_at reads the first character, so the span must not be empty; bn_propose_roman
        // checks that before calling read.
        std::size_t length = 0;
        const auto found = context_index().find(decode_at(span_, 0, length));
        if (found == context_index().end())
            return {};
        return found->second;
    }

    static std::string_view longest_numeral_prefix(std::string_view head)
    {
        // The map has no useful order, so the longest match is tracked: a head starting with VIII
        // also matches V, VI and VII. The result is a view into head, and is empty when no numeral
        // fits.
        std::string_view longest;
        for (const auto& [numeral, words] : roman_words())
            if (numeral.size() > longest.size() && head.starts_with(numeral))
                longest = head.substr(0, numeral.size());
        return longest;
    }
};

} // namespace

void bn_propose_roman(std::string_view span, std::size_t end, ReadingSink& sink)
{
    if (!span.empty())
        RomanSpan(span, end, sink).read();
}

// Returns the number word for a numeral from 1 to 99, and nothing for an empty text or other
// letters. Case matters, as the map compares exact strings.
std::optional<std::string_view> bn_roman_lookup(std::string_view numeral)
{
    const auto found = roman_words().find(std::string(numeral));
    if (found == roman_words().end())
        return std::nullopt;
    return found->second;
}

// A true result promises no reading: any text starting with one of these capitals passes, even an
// ordinary Latin word. For other texts a whole context word must stand at the start, not just its
// first character.
bool bn_may_start_roman(std::string_view text)
{
    if (text.empty())
        return false;
    static constexpr std::string_view letters = "CDILMVX";
    if (letters.find(text.front()) != std::string_view::npos)
        return true;
    std::size_t length = 0;
    const auto found = context_index().find(decode_at(text, 0, length));
    return found != context_index().end() &&
           std::any_of(found->second.begin(), found->second.end(),
                       [&](std::string_view word) { return text.starts_with(word); });
}

} // namespace tavro::normaliser::bn
