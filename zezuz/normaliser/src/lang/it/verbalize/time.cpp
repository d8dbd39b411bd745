/*
 * Puts the fields of a time token into Italian words, so hours "7" with minutes "15" becomes
 * "sette e un quarto". Hours are required, and minutes and seconds are read after them in that
 * order. An unreadable value or a leftover field gives none instead of a partial phrase.
 */
#include "lang/it/number_words.h"
#include "lang/it/verbalize/verbalizers.h"

namespace tavro::normaliser::it {
namespace {

std::optional<std::string> time_words(std::string_view digits)
{
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // Zero has its own word. It is needed for minutes when seconds follow, as "17:00:05" is tagged
    // with minutes 0.
    if (digits == "0")
        return it_zero_word();
    std::string out;
    if (!it_spell_two_digits(digits, out))
        return std::nullopt;
    return out;
}

} // namespace

std::optional<std::string> it_verbalize_time(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto hours = next_string_field(cursor, "hours");
    if (!hours)
        return std::nullopt;
    auto out = time_words(*hours);
    if (!out)
        return std::nullopt;
    const OptionalFieldValue minutes = next_optional_string_field(cursor, "minutes");
    if (minutes.outcome == OptionalField::error)
        return std::nullopt;
    if (minutes.outcome == OptionalField::present) {
        *out += " e ";
        // The values are compared as text, and these two forms take no "minuti"; 45 is spelt out
        // like other numbers.
        if (minutes.value == "15") {
            *out += "un quarto";
        } else if (minutes.value == "30") {
            *out += "mezza";
        } else {
            const auto words = time_words(minutes.value);
            if (!words)
                return std::nullopt;
            *out += *words + " minuti";
        }
        // Seconds are looked for only after minutes. Without minutes they stay unread, and the end
        // check below refuses the token.
        const OptionalFieldValue seconds = next_optional_string_field(cursor, "seconds");
        if (seconds.outcome == OptionalField::error)
            return std::nullopt;
        if (seconds.outcome == OptionalField::present) {
            const auto words = time_words(seconds.value);
            if (!words)
                return std::nullopt;
            *out += " e " + *words + " secondi";
        }
    }
    if (!at_end_past_preserve_order(cursor))
        return std::nullopt;
    return out;
}

} // namespace tavro::normaliser::it
