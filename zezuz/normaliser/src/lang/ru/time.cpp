// Times: approximate ("~10:30"), ranges ("10:00-12:30", "с 9:00 – 18:00"),
// twelve-hour ("7:30 p.m.", "3 PM"), the colloquial reading of H:MM
// ("2:45" as "без пятнадцати минут три") and the clock ("10:30:05"). One
// span may have several readings; each carries 10 × its form index plus
// the count of readings before it as sub-code.

#include "lang/ru/chars.h"
#include "lang/common/spaces.h"
#include "lang/ru/classes.h"
#include "lang/ru/number.h"
#include "lang/ru/unsigned_number.h"

#include <algorithm>
#include <array>
#include <functional>

namespace tavro::normaliser::ru {
namespace {

constexpr std::int64_t time_weight = 1100000;
constexpr std::int64_t colloquial_weight = 1000000;

// In the genitive only two nouns are needed, and the three-form lists already hold them: the "few"
// form is also the genitive singular ("часа", "минуты") and the "many" form the genitive plural
// ("часов", "минут"). Otherwise the agreement form is the index itself.
std::string_view noun(std::uint64_t n, bool genitive, const std::array<std::string_view, 3>& forms)
{
    const std::uint8_t form = ru_agreement_form(n, genitive);
    if (genitive)
        return form == form_genitive_one ? forms[1] : forms[2];
    return forms[form];
}

// The order one, few, many is what noun() indexes by, so all three lists must keep it.
constexpr std::array<std::string_view, 3> hour_nouns{"час", "часа", "часов"};
constexpr std::array<std::string_view, 3> minute_nouns{"минута", "минуты", "минут"};
constexpr std::array<std::string_view, 3> second_nouns{"секунда", "секунды", "секунд"};

std::string hours_words(std::uint64_t h, bool genitive)
{
    return ru_cardinal_words(h, false, genitive) + ' ' + std::string(noun(h, genitive, hour_nouns));
}

// The flag is true here and false for hours because "минута" is feminine and "час" masculine: "две
// минуты" but "два часа".
std::string minutes_words(std::uint64_t m, bool genitive)
{
    return ru_cardinal_words(m, true, genitive) + ' ' + std::string(noun(m, genitive, minute_nouns));
}

// Full hours leave the minutes out, so 9:00 is "девяти часов" with no zero spoken.
std::string hours_minutes_genitive(std::uint64_t h, std::uint64_t m)
{
    std::string out = hours_words(h, true);
    if (m != 0)
        out += ' ' + minutes_words(m, true);
    return out;
}

// Splits at the first colon and checks both numbers against the caller's limits; the upper limit
// for minutes is fixed at 59. The minutes need not have two digits here, unlike in the clock form
// at the end of read_times.
std::optional<std::pair<std::uint64_t, std::uint64_t>> hours_minutes(std::string_view text, std::uint64_t least_hour,
                                                                     std::uint64_t most_hour, std::uint64_t least_minute)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto h = ru_unsigned_number(text.substr(0, colon));
    const auto m = ru_unsigned_number(text.substr(colon + 1));
    if (!h || !m || *h < least_hour || *h > most_hour || *m < least_minute || *m > 59)
        return std::nullopt;
    return std::make_pair(*h, *m);
}

// Only the text is lowered, so the suffix must be given in lower case.
bool ends_with_ignoring_case(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (ascii_lower(static_cast<unsigned char>(tail[i])) != static_cast<unsigned char>(suffix[i]))
            return false;
    return true;
}

using Report = std::function<void(std::int64_t weight, int form, const std::function<std::string()>& spoken)>;

// Each form is tried by itself and reported when it fits, so "2:45" yields the colloquial reading
// and then the clock. The clock comes last because it returns early; a form placed after it would
// be skipped for most texts. The order of the blocks also decides the sub-codes.
void read_times(std::string_view text, const Report& report)
{
    if (text.starts_with('~')) {
        std::string_view rest = text.substr(1);
        rest = trim_leading_spaces(rest);
        if (const auto hm = hours_minutes(rest, 0, 23, 0))
            report(time_weight, 4, [hm] {
                std::string out = "около " + hours_words(hm->first, true);
                if (hm->second != 0)
                    out += ' ' + minutes_words(hm->second, true);
                return out;
            });
    }
    {
        std::string_view rest = text;
        // The prefix length is taken from the literal because the Cyrillic letter has two bytes in
        // UTF-8, which makes the prefix three bytes long.
        if (rest.starts_with("с "))
            rest.remove_prefix(std::string_view("с ").size());
        for (std::string_view dash : {"-", "\u2013"}) {
            const std::size_t at = rest.find(dash);
            if (at == std::string_view::npos)
                continue;
            // The two times are not compared, so a range over midnight such as "22:00-6:00" is
            // accepted.
            const auto from = hours_minutes(ru_trim(rest.substr(0, at)), 0, 23, 0);
            const auto to = hours_minutes(ru_trim(rest.substr(at + dash.size())), 0, 23, 0);
            if (from && to)
                report(time_weight, 3, [from, to] {
                    return "с " + hours_minutes_genitive(from->first, from->second) + " до " +
                           hours_minutes_genitive(to->first, to->second);
                });
        }
    }
    // No text can end in more than one of these suffixes, so at most one reading comes from this
    // loop.
    for (const auto& [suffix, pm] : {std::pair{"am", false}, {"a.m.", false}, {"pm", true}, {"p.m.", true}}) {
        const std::string_view written(suffix);
        if (!ends_with_ignoring_case(text, written))
            continue;
        const std::string_view rest = ru_trim_end(text.substr(0, text.size() - written.size()));
        std::optional<std::uint64_t> h;
        // Minutes start at zero so that an hour alone passes the check below: "3 PM" becomes "три
        // часа дня".
        std::optional<std::uint64_t> m = 0;
        if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
            h = ru_unsigned_number(rest.substr(0, colon));
            m = ru_unsigned_number(rest.substr(colon + 1));
        } else {
            h = ru_unsigned_number(rest);
        }
        if (!h || !m || *h > 12 || *m > 59)
            continue;
        report(time_weight, 2, [h = *h, m = *m, pm = pm] {
            std::string out = hours_words(h, false);
            if (m != 0)
                out += ' ' + minutes_words(m, false);
            // Hours 12 and 1 to 4 take "дня" or "ночи", the others "вечера" or "утра". So 12 am is
            // "двенадцать часов ночи" and 7:30 p.m. ends in "вечера".
            const bool day = (h >= 1 && h <= 4) || h == 12;
            return out + ' ' + (day ? (pm ? "дня" : "ночи") : (pm ? "вечера" : "утра"));
        });
    }
    // This reading names the coming hour, so hours stop at 11 to keep h + 1 within twelve. A full
    // hour has no such form, hence at least one minute.
    if (const auto hm = hours_minutes(text, 1, 11, 1))
        report(colloquial_weight, 1, [hm] {
            const auto [h, m] = *hm;
            if (m < 30)
                return minutes_words(m, false) + ' ' + ru_ordinal_words(h + 1, 4);
            if (m == 30)
                return "половина " + ru_ordinal_words(h + 1, 4);
            // From 31 minutes on the time left is counted: 2:45 leaves 15 and names three. The
            // noun follows the count left, so 2:59 gives "без одной минуты три", and 2:39, with 21
            // left, also takes "минуты".
            const std::uint64_t left = 60 - m;
            return "без " + ru_cardinal_words(left, true, true) + ' ' +
                   (ru_agreement_form(left, false) == form_one ? "минуты" : "минут") + ' ' +
                   ru_cardinal_words(h + 1, false, false);
        });
    const auto count = static_cast<std::size_t>(std::count(text.begin(), text.end(), ':')) + 1;
    if (count != 2 && count != 3)
        return;
    std::array<std::string_view, 3> pieces{};
    for (std::size_t i = 0, at = 0; i < count; ++i) {
        // The last piece has no colon after it; find then returns npos, and min turns that into
        // the end of the text.
        const std::size_t colon = std::min(text.find(':', at), text.size());
        pieces[i] = text.substr(at, colon - at);
        at = colon + 1;
    }
    // Minutes and seconds must be written with two digits, so "10:5" is no clock time. The hour
    // may be shorter, as in "9:05".
    if (pieces[1].size() != 2 || (count == 3 && pieces[2].size() != 2))
        return;
    const auto h = ru_unsigned_number(pieces[0]);
    const auto m = ru_unsigned_number(pieces[1]);
    if (!h || *h > 23 || !m || *m > 59)
        return;
    if (count == 2) {
        report(time_weight, 0, [h = *h, m = *m] {
            std::string out = hours_words(h, false);
            if (m != 0)
                out += ' ' + minutes_words(m, false);
            return out;
        });
        return;
    }
    const auto s = ru_unsigned_number(pieces[2]);
    if (!s || *s > 59)
        return;
    // With seconds present zero minutes are spoken, unlike in the two-part form: "10:00:05" is
    // "десять часов ноль минут пять секунд", while "10:00" is just "десять часов".
    report(time_weight, 0, [h = *h, m = *m, s = *s] {
        return hours_words(h, false) + ' ' + minutes_words(m, false) + ' ' + ru_cardinal_words(s, true, false) + ' ' +
               std::string(noun(s, false, second_nouns));
    });
}

} // namespace

// The counter rises with every reading, whatever its form. For "2:45" the colloquial reading (form
// 1) comes first and gets 10, then the clock (form 0) gets 1. One span yields fewer than ten
// readings, so the tens still show the form.
void ru_time_readings(std::string_view span, std::size_t end, ReadingSink& sink)
{
    std::int32_t n = 0;
    read_times(span, [&](std::int64_t weight, int form, const std::function<std::string()>& spoken) {
        sink.emit(end, weight, 10 * form + n, [&] { return "time { hours: \"" + spoken() + "\" }"; });
        ++n;
    });
}

} // namespace tavro::normaliser::ru
