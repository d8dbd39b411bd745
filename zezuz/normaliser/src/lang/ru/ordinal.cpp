// Ordinals: digits with a Russian ending ("5-й", "21-го") and decades
// ("1990s", "'90s").

#include "lang/ru/chars.h"
#include "lang/ru/classes.h"
#include "lang/ru/number.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::ru {
namespace {

constexpr std::int64_t decade_weight = 1000000;
constexpr std::int64_t suffixed_weight = 1100000;

// The "s" is optional, so a bare "1990" is read as a decade too. "'s" is tried first, since
// stripping just the "s" from "1990's" would leave an apostrophe that fails the digit test.
std::optional<std::string> decade_words(std::string_view text)
{
    if (text.ends_with("'s"))
        text.remove_suffix(2);
    else if (text.ends_with('s'))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    if (text.size() == 4 && all_ascii_digits(text) && text[3] == '0' &&
        (text.starts_with("18") || text.starts_with("19") || text.starts_with("20")))
        return ru_ordinal_words(ru_read_number(text, false).value, 3);
    // The short form needs its apostrophe and a nonzero tens digit: "'90s" reads as 90, while
    // "'00s" is refused.
    if (text.size() == 3 && text[0] == '\'' && text[1] >= '1' && text[1] <= '9' && text[2] == '0')
        return ru_ordinal_words(ru_read_number(text.substr(1), false).value, 3);
    return std::nullopt;
}

} // namespace

void ru_ordinal_readings(std::string_view span, std::size_t end, ReadingSink& sink)
{
    std::optional<std::string> words = decade_words(span);
    const bool decade = words.has_value();
    if (!decade)
        words = ru_suffixed_ordinal_words(span);
    if (!words)
        return;
    // The callback captures words by reference, so it has to run before this function returns.
    sink.emit(end, decade ? decade_weight : suffixed_weight, decade ? 1 : 0,
              [&] { return "ordinal { integer: \"" + *words + "\" }"; });
}

} // namespace tavro::normaliser::ru
