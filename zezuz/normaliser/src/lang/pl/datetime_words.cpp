#include "lang/pl/datetime_words.h"

#include "lang/pl/number_readers.h"
#include "lang/pl/number_words.h"
#include "built_once.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <utility>

namespace tavro::normaliser::pl {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

constexpr std::array<Pair, 8> markers{{
    {" AM", " rano"},
    {" am", " rano"},
    {" A.M.", " rano"},
    {" a.m.", " rano"},
    {" PM", " po południu"},
    {" pm", " po południu"},
    {" P.M.", " po południu"},
    {" p.m.", " po południu"},
}};

constexpr std::array<std::string_view, 10> zones{"UTC", "GMT", "CET", "CEST", "EET", "EEST", "PST", "PDT", "EST", "EDT"};

constexpr std::array<std::string_view, 12> months{"stycznia", "lutego",   "marca",    "kwietnia",
                                                  "maja",     "czerwca",  "lipca",    "sierpnia",
                                                  "września", "października", "listopada", "grudnia"};

constexpr std::array<std::string_view, 22> other_date_words{
    "lata 90.", "lata 90-te", "lata 90", "lata 1990.", "lata 1990-te", "lata 1990", "r", "r.", "roku", "p.n.e.", "p.n.e",
    "BC",       "BCE",        "B.C.",    "B.C.E.",     "n.e.",         "n.e",       "AD", "CE", "A.D.", "C.E.", "s"};

std::optional<unsigned> small_value(std::string_view digits, std::size_t longest)
{
    if (digits.empty() || digits.size() > longest || !is_ascii_digits(digits))
        return std::nullopt;
    unsigned v = 0;
    for (char c : digits)
        v = v * 10 + static_cast<unsigned>(c - '0');
    return v;
}

// Two digits: "zero" and the second digit after a leading 0, else the cardinal.
std::optional<std::string> two_digit_words(std::string_view piece)
{
    if (piece.size() != 2 || !is_ascii_digits(piece))
        return std::nullopt;
    if (piece.front() == '0') {
        const auto unit = pl_cardinal_words(piece.substr(1), false, false);
        return unit ? std::optional<std::string>("zero " + *unit) : std::nullopt;
    }
    return pl_cardinal_words(piece, false, false);
}

std::string spoken_zone(std::string_view zone)
{
    std::string out;
    for (char c : zone) {
        out += ' ';
        out += static_cast<char>(c | 0x20);
    }
    return out;
}

// The zone words of what follows a time (a space, a zone, an optional
// offset), or none.
std::optional<std::string> zone_words(std::string_view rest)
{
    for (std::string_view zone : zones) {
        if (rest.size() < zone.size() + 1 || rest.front() != ' ' || rest.substr(1, zone.size()) != zone)
            continue;
        const std::string_view offset = rest.substr(zone.size() + 1);
        if (offset.empty())
            return spoken_zone(zone);
        std::string_view sign_word;
        std::string_view digits;
        if (offset.starts_with('+')) {
            sign_word = " plus ";
            digits = offset.substr(1);
        } else if (offset.starts_with('-')) {
            sign_word = " minus ";
            digits = offset.substr(1);
        } else if (offset.starts_with("\u2212")) {
            sign_word = " minus ";
            digits = offset.substr(3);
        } else {
            continue;
        }
        if (digits.empty() || digits.size() > 2 || !is_ascii_digits(digits))
            continue;
        const auto number = pl_cardinal_words(digits, false, false);
        if (!number)
            continue;
        return spoken_zone(zone) + std::string(sign_word) + *number;
    }
    return std::nullopt;
}

std::array<std::vector<DateWord>, 128> build_date_index()
{
    std::array<std::vector<DateWord>, 128> index;
    for (std::string_view m : months)
        index[static_cast<unsigned char>(m.front())].push_back({m, true});
    for (std::string_view w : other_date_words)
        index[static_cast<unsigned char>(w.front())].push_back({w, false});
    return index;
}

} // namespace

std::optional<std::string> pl_day_ordinal(std::string_view span)
{
    const auto v = small_value(span, 2);
    if (!v || *v < 1 || *v > 31)
        return std::nullopt;
    return pl_ordinal_words(std::to_string(*v), false, true);
}

std::optional<std::string> pl_year_words(std::string_view span)
{
    if (span.size() != 4)
        return std::nullopt;
    const auto words = pl_ordinal_words(span, false, true);
    if (!words)
        return std::nullopt;
    return *words + " roku";
}

std::optional<std::string> pl_clock_words(std::string_view span, bool genitive)
{
    std::array<std::string_view, 4> pieces;
    std::size_t count = 0;
    for (std::size_t from = 0;;) {
        const auto colon = span.find(':', from);
        if (count == pieces.size())
            return std::nullopt;
        pieces[count++] = span.substr(from, colon == std::string_view::npos ? std::string_view::npos : colon - from);
        if (colon == std::string_view::npos)
            break;
        from = colon + 1;
    }
    if (count < 2 || count > 3)
        return std::nullopt;
    const auto hour = small_value(pieces[0], 2);
    if (!hour || *hour > 23)
        return std::nullopt;
    std::optional<std::string> out;
    if (*hour == 0)
        out = genitive ? "zera" : "zero";
    else
        out = pl_ordinal_words(std::to_string(*hour), true, genitive);
    if (!out)
        return std::nullopt;
    for (std::size_t i = 1; i < count; ++i) {
        const auto words = two_digit_words(pieces[i]);
        if (!words)
            return std::nullopt;
        *out += ' ';
        *out += *words;
    }
    return out;
}

bool pl_is_midnight(std::string_view clock)
{
    return clock == "00:00" || clock == "0:00";
}

std::vector<std::string> pl_time_readings(std::string_view span, bool genitive)
{
    std::vector<std::string> out;
    for (std::size_t k = 1; k <= span.size(); ++k) {
        if (k < span.size() && is_continuation_byte(span[k]))
            continue;
        const auto clock = pl_clock_words(span.substr(0, k), genitive);
        if (!clock)
            continue;
        std::string_view rest = span.substr(k);
        std::string suffix;
        for (const auto& [written, spoken] : markers)
            if (rest.starts_with(written)) {
                suffix += spoken;
                rest.remove_prefix(written.size());
                break;
            }
        if (!rest.empty()) {
            const auto zone = zone_words(rest);
            if (!zone)
                continue;
            suffix += *zone;
        }
        if (!genitive && pl_is_midnight(span.substr(0, k)))
            out.push_back("północ" + suffix);
        out.push_back(*clock + suffix);
    }
    return out;
}

const std::array<std::string_view, 12>& pl_month_names()
{
    return months;
}

const std::vector<DateWord>& pl_date_words_starting(char first)
{
    static const BuiltOnce<std::array<std::vector<DateWord>, 128>> index(build_date_index);
    static const std::vector<DateWord> none;
    const auto byte = static_cast<unsigned char>(first);
    return byte < 128 ? index.get()[byte] : none;
}

} // namespace tavro::normaliser::pl
