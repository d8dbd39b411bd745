/*
 * Reads Roman numerals, alone or beside Devanagari words, as cardinals or ordinals, and later
 * turns the resulting fields back into spoken Hindi. hi_read_roman tries the possible cuts of a
 * span and emits a token for each that fits; hi_verbalize_roman accepts the same field layouts.
 * The order of the fields carries meaning, since it records whether the word stood before or after
 * the numeral. Cardinal tokens keep the numeral as written and are looked up again when spoken,
 * while ordinal tokens already carry their spoken words.
 */
#include "lang/hi/hindi.h"
#include "lang/common/code_points.h"
#include "lang/common/spaces.h"

#include <algorithm>

namespace tavro::normaliser::hi {
namespace {

// Used for cardinals and for ordinals built from a suffix; ordinals found whole in the table use
// the constant below.
constexpr std::int64_t roman_weight = 1100000;
constexpr std::int64_t roman_ordinal_weight = 1000000;

// Devanagari words apart by spaces or hyphens, each made of letter entries.
bool devanagari_words(std::u32string_view text)
{
    // Exactly one separator may stand between words. A leading, trailing or doubled one produces
    // an empty word and the text is refused.
    if (text.empty())
        return false;
    while (true) {
        const std::size_t cut = text.find_first_of(U" -");
        const std::u32string_view word = text.substr(0, cut);
        if (word.empty() || hi_letter_entries(word) == 0)
            return false;
        if (cut == std::u32string_view::npos)
            return true;
        text.remove_prefix(cut + 1);
    }
}

// The returned view points into the table's own string, so the table has to outlive it.
std::optional<std::string_view> numeral_word(std::u32string_view numeral)
{
    const auto& numerals = hi_roman_numerals();
    const auto found = numerals.find(to_text(numeral));
    if (found == numerals.end())
        return std::nullopt;
    return std::string_view(found->second);
}

// The fields callback appends to the body inside the sink's callback, so fields are written only
// when the token text is really built.
void emit_roman(ReadingSink& sink, std::size_t end, std::int64_t weight, auto fields)
{
    sink.emit(end, weight, rank_roman, [&] {
        std::string body = "roman { preserve_order: true";
        fields(body);
        return body + " }";
    });
}

} // namespace

void hi_read_roman(std::u32string_view span, std::size_t end, ReadingSink& sink)
{
    // A cheap way out before the lookups: a span with none of these capitals is not examined
    // further, nor is one containing a double quote.
    if (span.find_first_of(U"CDILMVX") == std::u32string_view::npos || span.find(U'"') != std::u32string_view::npos)
        return;
    // Tries each space or hyphen as the border between words and numeral, in both orders. For
    // "अध्याय IV" the cut at the space gives key_cardinal first and then integer "IV"; with the
    // sides swapped, integer comes first.
    for (std::size_t at = 0; at < span.size(); ++at) {
        if (span[at] != U' ' && span[at] != U'-')
            continue;
        const std::u32string_view left = span.substr(0, at);
        const std::u32string_view right = span.substr(at + 1);
        if (devanagari_words(left) && numeral_word(right))
            emit_roman(sink, end, roman_weight, [&](std::string& body) {
                push_field(body, "key_cardinal", no_break_spaces(to_text(left)));
                push_field(body, "integer", to_text(right));
            });
        if (numeral_word(left) && devanagari_words(right))
            emit_roman(sink, end, roman_weight, [&](std::string& body) {
                push_field(body, "integer", to_text(left));
                push_field(body, "key_cardinal", no_break_spaces(to_text(right)));
            });
    }
    // Looks for ordinals at the start of the span. Running up to and including span.size() adds
    // the case where the numeral fills the span and no words follow.
    for (std::size_t at = 0; at <= span.size(); ++at) {
        if (at < span.size() && span[at] != U' ')
            continue;
        const std::u32string_view numeral = span.substr(0, at);
        const std::u32string_view words = at < span.size() ? span.substr(at + 1) : std::u32string_view();
        if (!words.empty() && !devanagari_words(words))
            continue;
        const auto key_part = [&](std::string& body) {
            if (!words.empty())
                push_field(body, "key_cardinal", no_break_spaces(to_text(words)));
        };
        const auto& ordinals = hi_roman_ordinals();
        if (const auto found = ordinals.find(to_text(numeral)); found != ordinals.end()) {
            // Finds the numeral inside a listed ordinal by keeping the longest prefix that is
            // itself a numeral: where X and XI are both prefixes, XI is kept. If no prefix
            // qualifies, the integer field gets an empty string.
            std::size_t longest = 0;
            for (std::size_t k = 1; k <= numeral.size(); ++k)
                if (numeral_word(numeral.substr(0, k)))
                    longest = k;
            emit_roman(sink, end, roman_ordinal_weight, [&](std::string& body) {
                push_field(body, "integer", to_text(numeral.substr(0, longest)));
                push_field(body, "default_ordinal", found->second);
                key_part(body);
            });
            // An ordinal from the table replaces the suffix rule for this cut, so the two never
            // both emit for it.
            continue;
        }
        for (const HindiPair& ending : hi_ordinal_suffixes()) {
            const std::u32string& e = ending.key;
            if (!numeral.ends_with(e))
                continue;
            const std::u32string_view key = numeral.substr(0, numeral.size() - e.size());
            if (const auto word = numeral_word(key))
                emit_roman(sink, end, roman_weight, [&](std::string& body) {
                    push_field(body, "integer", to_text(key));
                    // The ordinal is the numeral's cardinal word with the spoken suffix attached
                    // directly, without a space.
                    push_field(body, "default_ordinal", std::string(*word) + ending.spoken);
                    key_part(body);
                });
        }
    }
}

// Accepts three layouts: word then numeral, numeral then word, and numeral, ordinal and an
// optional word. Anything else, or a numeral missing from the table, gives nullopt.
std::optional<std::string> hi_verbalize_roman(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    skip_preserve_order(cursor);
    std::string out;
    if (const auto key = next_string_field(cursor, "key_cardinal")) {
        const auto integer = next_string_field(cursor, "integer");
        const auto word = integer ? numeral_word(code_point_string(*integer)) : std::nullopt;
        if (!word)
            return std::nullopt;
        out = std::string(*key) + " " + std::string(*word);
    } else if (const auto integer = next_string_field(cursor, "integer")) {
        if (const auto key = next_string_field(cursor, "key_cardinal")) {
            const auto word = numeral_word(code_point_string(*integer));
            if (!word)
                return std::nullopt;
            out = std::string(*word) + " " + std::string(*key);
        } else if (const auto ordinal = next_string_field(cursor, "default_ordinal")) {
            // The ordinal is already in words, so the integer field is consumed but not spoken.
            out = std::string(*ordinal);
            if (const auto after = next_string_field(cursor, "key_cardinal"))
                out += " " + std::string(*after);
        } else {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // The order flag may also follow the fields. After it the cursor has to be at the end, so a
    // leftover field rejects the token.
    skip_preserve_order(cursor);
    if (cursor.index != fields.size())
        return std::nullopt;
    return out;
}

} // namespace tavro::normaliser::hi
