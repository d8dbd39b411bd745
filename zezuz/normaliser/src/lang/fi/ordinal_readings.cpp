/*
 * Offers ordinal readings for a span that holds a number in digits. One entry point strips a dot
 * or a written suffix and spells what is left; the other needs a following context word or a case
 * ending listed for a single digit. Both append at the ordinal score and order, and add nothing
 * when no shape fits.
 */
#include "lang/fi/number_words.h"
#include "lang/fi/span_stages.h"
#include "lang/fi/tables.h"

#include <array>

namespace tavro::normaliser::fi {
namespace {

// Each mark stands only at the front of an entry, so no entry ends another and a span matches at
// most one.
constexpr std::array<std::string_view, 14> written_suffixes{":nen", ":s", ":e", ":st", ":nd", ":rd", ":th",
                                                            "-nen", "-s", "-e", "-st", "-nd", "-rd", "-th"};

void push_ordinal(FiReadings& out, std::string_view digits, std::string_view after = {})
{
    // Digits the speller refuses add nothing, so callers pass on whatever remains unchecked.
    if (const auto words = fi_spell_ordinal(digits))
        fi_push_reading(out, score::ordinal, order::ordinal,
                        after.empty() ? *words : *words + " " + std::string(after));
}

} // namespace

void fi_read_written_ordinals(std::string_view span, FiReadings& out)
{
    if (span.ends_with('.'))
        push_ordinal(out, span.substr(0, span.size() - 1));
    for (std::string_view suffix : written_suffixes)
        if (span.ends_with(suffix))
            push_ordinal(out, span.substr(0, span.size() - suffix.size()));
}

void fi_read_context_ordinals(std::string_view span, FiReadings& out)
{
    const std::size_t space = span.find(' ');
    // Everything after the first space must equal a listed word: "3. kerros" splits into "3." and
    // "kerros".
    if (space != std::string_view::npos && fi_contains(fi_ordinal_context_words(), span.substr(space + 1))) {
        const std::string_view left = span.substr(0, space);
        if (left.ends_with('.'))
            push_ordinal(out, left.substr(0, left.size() - 1), span.substr(space + 1));
        // A context word settles the span, even when the missing dot meant no reading was added.
        return;
    }
    std::size_t at = span.find(':');
    if (at == std::string_view::npos)
        at = span.find('-');
    // The mark must follow exactly one byte, so "1:een" goes on and "21:een" stops here, as does a
    // span with no mark.
    if (at != 1)
        return;
    const std::string_view digit = span.substr(0, 1);
    const std::string_view ending = span.substr(2);
    // Finnish writes a cardinal's case ending after the colon ("3:lla" is
    // "kolmella"); where a cardinal case form reads the span, it is not an
    // ordinal.
    for (const FiCaseForm& form : fi_case_forms())
        if (form.number == digit && form.ending == ending)
            return;
    // The words come ready from the table, and each matching row adds its own reading.
    for (const FiCaseForm& form : fi_ordinal_case_endings())
        if (form.number == digit && form.ending == ending)
            fi_push_reading(out, score::ordinal, order::ordinal, form.words);
}

} // namespace tavro::normaliser::fi
