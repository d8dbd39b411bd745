/*
 * Reports each clock reading that starts at a position, from a bare hour to hours, minutes and
 * seconds, so one text can yield several readings with different ends. ItTimeTagger::read moves
 * forward through the characters, emits as soon as a shorter form is complete, and returns where a
 * longer one cannot follow. The token text is built by time_text only when the sink calls back,
 * and that callback refers to a Clock that lives no longer than the emit call.
 */
#include "lang/it/taggers/taggers.h"
#include "text/ascii_chars.h"

#include <optional>
#include <string>

namespace tavro::normaliser::it {
namespace {

int value(char32_t c)
{
    return static_cast<int>(c - '0');
}

// "01"-"09" and "10"-"59"; "00" and anything else: none.
std::optional<int> two_digit_value(std::span<const char32_t> chars, std::size_t i)
{
    if (i + 1 >= chars.size() || !is_ascii_digit(chars[i]) || !is_ascii_digit(chars[i + 1]))
        return std::nullopt;
    // "07" gives 7. "00" gives none, so a caller that accepts zero has to test for it first.
    if (chars[i] == '0')
        return chars[i + 1] == '0' ? std::nullopt : std::optional<int>(value(chars[i + 1]));
    if (chars[i] >= '1' && chars[i] <= '5')
        return value(chars[i]) * 10 + value(chars[i + 1]);
    return std::nullopt;
}

struct Clock {
    int hours = 0;
    std::optional<int> minutes;
    std::optional<int> seconds;
};

std::string time_text(const Clock& t)
{
    std::string out = "time { hours: \"" + std::to_string(t.hours) + '"';
    if (t.minutes)
        out += " minutes: \"" + std::to_string(*t.minutes) + '"';
    if (t.seconds)
        return out + " seconds: \"" + std::to_string(*t.seconds) + "\" preserve_order: true }";
    return out + " }";
}

} // namespace

// Hours 0-24, minutes and seconds 0-59; the hour one digit or two ("7:05",
// "17:05").
void ItTimeTagger::read(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink) const
{
    const std::size_t len = chars.size();
    const auto emit = [&](std::size_t end, const Clock& t) {
        sink.emit(end, it_number_weight, [&] { return time_text(t); });
    };
    const char32_t c0 = chars[pos];
    if (!is_ascii_digit(c0))
        return;
    // The first digit alone is a reading even when another digit follows: "17" gives hour 1 and
    // then hour 17.
    emit(pos + 1, {value(c0), std::nullopt, std::nullopt});
    int h = value(c0);
    std::size_t colon = pos + 1;
    if (pos + 1 < len && is_ascii_digit(chars[pos + 1])) {
        h = value(chars[pos + 1]);
        colon = pos + 2;
        // "07" sets h to 7 but emits no bare two-digit hour; it counts only with minutes after it.
        // "25" ends the reading here, so "25:10" yields just hour 2.
        if (c0 != '0') {
            h += 10 * value(c0);
            if (h > 24)
                return;
            emit(pos + 2, {h, std::nullopt, std::nullopt});
        }
    }
    if (colon + 1 >= len || chars[colon] != ':' || colon + 2 >= len || !is_ascii_digit(chars[colon + 2]))
        return;
    const char32_t m1 = chars[colon + 1];
    const char32_t m2 = chars[colon + 2];
    int minutes = 0;
    // "17:00" is emitted without minutes, yet minutes stays 0 for the seconds step, so "17:00:05"
    // carries minutes 0.
    if (m1 == '0' && m2 == '0') {
        emit(colon + 3, {h, std::nullopt, std::nullopt});
    } else if (m1 == '0' || (m1 >= '1' && m1 <= '5')) {
        minutes = value(m1) * 10 + value(m2);
        emit(colon + 3, {h, minutes, std::nullopt});
    } else {
        return;
    }
    if (colon + 3 >= len || chars[colon + 3] != ':')
        return;
    std::optional<int> seconds;
    if (colon + 5 < len && chars[colon + 4] == '0' && chars[colon + 5] == '0')
        seconds = 0;
    else
        seconds = two_digit_value(chars, colon + 4);
    if (seconds)
        emit(colon + 6, {h, minutes, seconds});
}

} // namespace tavro::normaliser::it
