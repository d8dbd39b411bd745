// Roman numerals I to C next to Marathi words ("इयत्ता X", "X-इयत्ता"), read
// as cardinals, and Roman ordinals with a Marathi ending ("Vवा", "XIवी"),
// with or without Marathi words after them. A numeral alone is left as it
// stands.

#include "lang/common/numbers.h"
#include "lang/common/code_points.h"
#include "lang/common/field_text.h"
#include "lang/mr/readers.h"
#include "lang/mr/tables.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <vector>

namespace tavro::normaliser::mr {
namespace {

// Reads a span in two passes and appends a candidate for each reading found. The first pass cuts
// the text at each space or hyphen and looks for a numeral on one side and Marathi words on the
// other. The second looks for a numeral with an ordinal ending at the start of the text, with any
// Marathi words after a space kept as context. Both hand their fields to push_roman, and the
// checks run alike whether or not text is wanted.
constexpr std::int64_t roman_context_weight = 1100000;
constexpr std::int64_t roman_table_ordinal_weight = 1000000;
constexpr std::int64_t roman_ending_ordinal_weight = 1100000;
constexpr std::uint32_t largest_roman = 100;

// The value of a standard Roman numeral of I to C, written in capitals.
std::optional<std::uint32_t> roman_value(std::string_view text)
{
    const std::u32string chars = code_point_string(text);
    const auto numeral = read_roman(chars, 0, RomanOptions{true, 1, largest_roman, LetterCase::upper});
    // The numeral must fill the whole text: "XI" gives 11, but "XIवी" gives nothing.
    if (!numeral || numeral->end != chars.size())
        return std::nullopt;
    return numeral->value;
}

// The context words with every space written as a no-break space.
std::string context_field(std::string_view words)
{
    std::string value;
    // Going byte by byte cannot split a character, since no byte of a multi-byte UTF-8 character
    // equals an ASCII space.
    for (const char c : words)
        value += c == ' ' ? std::string("\u00A0") : std::string(1, c);
    return field_text("key_cardinal", value);
}

// The fields keep the order in which the caller wrote them, so context before a numeral stays
// before it. They are built before the call, which is why callers test mr_wants_text themselves
// and pass an empty string while proposing.
void push_roman(Candidates& out, std::uint32_t end, std::int64_t weight, const std::string& fields)
{
    mr_push(out, end, weight, kind::roman, [&] { return "roman { preserve_order: true " + fields + " }"; });
}

} // namespace

bool mr_is_marathi_words(std::string_view text)
{
    if (text.empty())
        return false;
    // True while the last character read is a letter. A separator needs it set, which refuses a
    // leading or doubled one, and returning it at the end refuses a trailing one.
    bool piece = false;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t c = decode_at(text, at, length);
        if (c == U' ' || c == U'-') {
            if (!piece)
                return false;
            piece = false;
        } else if (mr_is_serial_letter(c)) {
            piece = true;
        } else {
            return false;
        }
    }
    return piece;
}

std::optional<std::string> mr_roman_value_words(std::string_view numeral)
{
    const auto value = roman_value(numeral);
    if (!value)
        return std::nullopt;
    // mr_number_word stops at 99, so 100 needs its own word.
    return std::string(*value == largest_roman ? "शंभर" : mr_number_word(*value));
}

void mr_tag_roman(std::string_view text, std::uint32_t end, Candidates& out)
{
    // Every separator is tried because the context may hold several words, themselves parted by
    // spaces or hyphens; the cut that counts leaves a numeral alone on one side.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != ' ' && text[at] != '-')
            continue;
        const std::string_view before = text.substr(0, at);
        const std::string_view after = text.substr(at + 1);
        if (mr_is_marathi_words(before) && roman_value(after))
            push_roman(out, end, roman_context_weight,
                       mr_wants_text() ? context_field(before) + ' ' + field_text("integer", after) : std::string());
        if (roman_value(before) && mr_is_marathi_words(after))
            push_roman(out, end, roman_context_weight,
                       mr_wants_text() ? field_text("integer", before) + ' ' + context_field(after) : std::string());
    }
    struct Split {
        std::string_view numeral_part;
        std::optional<std::string_view> context;
    };
    // The whole text comes first, without context. Each space followed only by Marathi words adds
    // another split, so "Vवा" with two words after it is also tried with both words as context and
    // with the last one alone.
    std::vector<Split> splits{{text, std::nullopt}};
    for (std::size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', at + 1))
        if (mr_is_marathi_words(text.substr(at + 1)))
            splits.push_back({text.substr(0, at), text.substr(at + 1)});
    for (const Split& split : splits) {
        // The whole part as a written ordinal of one to ten ("IVथा").
        std::optional<std::string_view> table_words;
        // The numeral is swapped for its ASCII number to form a table key. For "IVथा", 1 matches
        // the leading "I" and asks for "1Vथा"; 4 then asks for "4था".
        for (std::uint32_t n = 1; n <= 10 && !table_words; ++n) {
            const std::string numeral = roman_standard_form(n);
            if (split.numeral_part.starts_with(numeral))
                table_words = mr_ordinals().find(std::to_string(n) + std::string(split.numeral_part.substr(numeral.size())));
        }
        for (std::uint32_t n = 1; n <= largest_roman; ++n) {
            const std::string numeral = roman_standard_form(n);
            if (!split.numeral_part.starts_with(numeral))
                continue;
            const auto fields = [&](std::string_view words) {
                if (!mr_wants_text())
                    return std::string();
                std::string text_fields = field_text("integer", numeral) + ' ' + field_text("default_ordinal", words);
                if (split.context)
                    text_fields += ' ' + context_field(*split.context);
                return text_fields;
            };
            if (table_words) {
                push_roman(out, end, roman_table_ordinal_weight, fields(*table_words));
                continue;
            }
            const std::string_view ending = split.numeral_part.substr(numeral.size());
            // One to ten are read through the table alone. From 11 up, what follows the numeral
            // must be a known ending, which also sorts out numerals that begin longer ones: in
            // "XIIवा", 11 leaves "Iवा" and 12 leaves "वा".
            if (n < 11 || !mr_ordinal_endings().find(ending))
                continue;
            const std::string words = std::string(mr_roman_value_words(numeral).value_or(std::string())) +
                                      (mr_ordinal_plain_number(n) ? "" : "ा") + std::string(ending);
            push_roman(out, end, roman_ending_ordinal_weight, fields(words));
        }
    }
}

} // namespace tavro::normaliser::mr
