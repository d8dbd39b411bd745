/*
 * Reads a Roman numeral beside a Tamil context word, on either side of it, or with a Tamil ordinal
 * ending. Each form that fits adds its fields as one string to the result, so a text may get
 * several readings or none. A numeral counts only if the Roman table has it, and an ordinal must
 * also be read in full as a value from 1 to 100.
 */
#include "lang/ta/identifiers.h"

#include "lang/common/code_points.h"
#include "lang/common/numbers.h"
#include "lang/ta/date_time.h"
#include "lang/ta/ordinal.h"
#include "lang/ta/tables.h"
#include "lang/ta/text.h"

namespace tavro::normaliser::ta {

std::vector<std::string> ta_roman_readings(std::string_view text)
{
    std::vector<std::string> out;
    if (text.empty())
        return out;
    bool capital = false, tamil = false;
    Chars chars(text);
    for (char32_t c = 0; chars.next(c);) {
        capital = capital || std::u32string_view(U"IVXLCDM").find(c) != std::u32string_view::npos;
        tamil = tamil || in_tamil_block(c);
    }
    // Leaves early unless the text has both a capital Roman letter and a Tamil character, which
    // spares the walk over the context words.
    if (!capital || !tamil)
        return out;
    const std::string_view table = ta_roman_table();
    for (const std::string& word : ta_roman_context_words()) {
        std::string field_word = word;
        // Spaces become no-break spaces in the field, while matching still uses the word as
        // listed. The loop ends because the UTF-8 bytes of a no-break space contain no plain
        // space.
        for (std::size_t at; (at = field_word.find(' ')) != std::string::npos;)
            field_word.replace(at, 1, "\u00A0");
        for (std::string_view sep : {std::string_view(" "), std::string_view("-")}) {
            const std::string lead = word + std::string(sep);
            if (text.starts_with(lead)) {
                const std::string_view numeral = text.substr(lead.size());
                if (ta_tsv_lookup(table, numeral))
                    out.push_back("preserve_order: true " + field_text("key_cardinal", field_word) + " " +
                                  field_text("integer", numeral));
            }
            const std::string tail = std::string(sep) + word;
            if (text.ends_with(tail)) {
                const std::string_view numeral = text.substr(0, text.size() - tail.size());
                if (ta_tsv_lookup(table, numeral))
                    out.push_back("preserve_order: true " + field_text("integer", numeral) + " " +
                                  field_text("key_cardinal", field_word));
            }
        }
    }
    // The ending is looked for in the first word only, and all that follows the first space must
    // be one context word.
    const std::size_t space = text.find(' ');
    const std::string_view first = text.substr(0, space);
    const std::optional<std::string_view> rest =
        space == std::string_view::npos ? std::nullopt : std::optional(text.substr(space + 1));
    // A text can end with two of these, as "-வது" also ends with "வது"; each is tried, and the
    // table decides whether what is left is a numeral.
    for (std::string_view ending : {"-ஆவது", "-வது", "ஆவது", "வது"}) {
        if (!first.ends_with(ending))
            continue;
        const std::string_view numeral = first.substr(0, first.size() - ending.size());
        if (!ta_tsv_lookup(table, numeral))
            continue;
        // The ordinal of the numeral's value, by the rule every ordinal follows.
        const std::u32string letters = code_point_string(numeral);
        const auto value = read_roman(letters, 0, {.strict = true, .least = 1, .most = 100});
        // The reader may stop early, so its end must be the end of the numeral, counted in code
        // points like the string it was given.
        if (!value || value->end != letters.size())
            continue;
        std::string reading = "preserve_order: true " + field_text("integer", numeral) + " " +
                              field_text("default_ordinal", ta_ordinal_words(value->value));
        if (!rest) {
            out.push_back(std::move(reading));
        } else {
            // Anything else after the ordinal gives no reading, not even that of the ordinal
            // alone. The break keeps a word listed twice from adding the reading twice.
            for (const std::string& word : ta_roman_context_words())
                if (*rest == word) {
                    out.push_back(reading + " " + field_text("key_cardinal", *rest));
                    break;
                }
        }
    }
    return out;
}

} // namespace tavro::normaliser::ta
