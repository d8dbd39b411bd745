/*
 * Reads spans with Roman numerals through tables, not by working out the numeral's value. A
 * whole-phrase match comes first and ends the search. Otherwise the span is cut at its first space
 * and tried as a ruler, then a chapter, then a century, and the first that fits gives the one
 * reading.
 */
#include "lang/fi/number_words.h"
#include "lang/fi/span_stages.h"
#include "lang/fi/tables.h"

namespace tavro::normaliser::fi {
namespace {

// Exact match; the pointer refers into the caller's table, and nullptr means the numeral is not
// listed.
const FiNumeral* numeral_in(const std::vector<FiNumeral>& numerals, std::string_view written)
{
    for (const FiNumeral& numeral : numerals)
        if (numeral.written == written)
            return &numeral;
    return nullptr;
}

// "XX vuosisata", "XXI. vuosisadalla".
void read_century(std::string_view left, std::string_view right, FiReadings& out)
{
    if (left.ends_with('.'))
        left.remove_suffix(1);
    const FiNumeral* numeral = numeral_in(fi_century_numerals(), left);
    if (numeral == nullptr || !fi_contains(fi_century_words(), right))
        return;
    std::string words;
    // This form needs the numeral in the adessive too, so it comes from the table instead of the
    // ordinal speller.
    if (right == "vuosisadalla")
        words = numeral->adessive;
    else if (numeral->value == 21)
        words = "kaksikymmentäensimmäinen";
    else
        words = *fi_spell_ordinal(std::to_string(numeral->value));
    fi_push_reading(out, score::roman, order::roman, words + " " + std::string(right));
}

} // namespace

void fi_read_roman(std::string_view span, FiReadings& out)
{
    if (const auto phrase = fi_pair_words(fi_roman_phrases(), span)) {
        fi_push_reading(out, score::roman, order::roman, *phrase);
        return;
    }
    const std::size_t space = span.find(' ');
    if (space == std::string_view::npos)
        return;
    const std::string_view left = span.substr(0, space);
    const std::string_view right = span.substr(space + 1);
    if (const FiNumeral* numeral = numeral_in(fi_name_numerals(), right)) {
        // The value is used directly as an index, since the ordinal list has an empty entry at 0:
        // a row of value 12 takes entry 12.
        if (fi_contains(fi_regnal_names(), left)) {
            fi_push_reading(out, score::roman, order::roman,
                            std::string(left) + " " + fi_ordinal_words()[numeral->value]);
            return;
        }
        // Chapters take the cardinal, and only up to 12; a miss here still falls through to the
        // century reading.
        if (numeral->value <= 12 && fi_contains(fi_chapter_words(), left)) {
            fi_push_reading(out, score::roman, order::roman,
                            std::string(left) + " " + fi_below_thousand_words(numeral->value));
            return;
        }
    }
    if (!left.empty())
        read_century(left, right, out);
}

} // namespace tavro::normaliser::fi
