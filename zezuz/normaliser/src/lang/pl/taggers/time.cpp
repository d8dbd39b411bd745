// Clock times ("12:30", "7:05", "00:00", "7:30 PM", "14:00 UTC") and time
// ranges ("12:00-14:00"). A bare H:MM is proposed without its words, which
// render writes; midnight ("00:00", "0:00") has two readings, "północ" first.

#include "lang/common/letters.h"
#include "lang/pl/datetime_words.h"
#include "lang/common/one_space.h"
#include "lang/pl/frame.h"
#include "lang/pl/number_words.h"
#include "lang/pl/taggers/taggers.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::pl {
namespace {

constexpr std::u32string_view time_characters = U" :.-\u2212\u2013\u2014+AMPMampUTCGESD";
// The longest time read: a range of two times with seconds, a marker and a zone.
constexpr std::size_t longest_time = 48;

bool is_bare_time(std::string_view hours, std::string_view minutes)
{
    if (hours.empty() || hours.size() > 2 || minutes.size() != 2)
        return false;
    if (hours.size() == 2 && (hours[0] - '0') * 10 + (hours[1] - '0') > 23)
        return false;
    return true;
}

Readings time_span_readings(std::string_view t)
{
    Readings out;
    for (std::string& r : pl_time_readings(t, false))
        out.push_back({std::move(r), 0});
    for (std::size_t at = 0; at < t.size(); ++at) {
        std::string_view dash;
        for (std::string_view d : pl_dashes)
            if (t.substr(at, d.size()) == d)
                dash = d;
        if (dash.empty())
            continue;
        std::string_view left = t.substr(0, at);
        std::string_view right = t.substr(at + dash.size());
        left = drop_one_trailing_space(left);
        right = drop_one_leading_space(right);
        const auto from = pl_clock_words(left, false);
        if (!from)
            continue;
        const auto to = pl_time_readings(right, true);
        if (pl_is_midnight(left))
            for (const std::string& r : to)
                out.push_back({"północ do " + r, 0});
        for (const std::string& r : to)
            out.push_back({*from + " do " + r, 0});
    }
    return out;
}

} // namespace

void PlTimeTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (!pl_char_class(3, chars, pos))
        return;
    const auto accept = [](char32_t c, std::string_view) {
        return is_ascii_digit(c) || time_characters.find(c) != std::u32string_view::npos;
    };
    const auto evaluate = [&](std::size_t end, std::string_view t, std::vector<SpanCandidate>& found) {
        const auto colon = t.find(':');
        if (colon == std::string_view::npos)
            return;
        const std::string_view hours = t.substr(0, colon);
        const std::string_view minutes = t.substr(colon + 1);
        if (is_ascii_digits(hours) && !minutes.empty() && is_ascii_digits(minutes)) {
            if (is_bare_time(hours, minutes)) {
                push_deferred(found, end, pl_time_weight, 0);
                if (pl_is_midnight(t))
                    push_deferred(found, end, pl_time_weight, 1);
            }
            return;
        }
        push_readings(found, end, pl_time_weight, time_span_readings(t));
    };
    run_frame(chars, pos, out, {pl_time_weight, false, longest_time}, accept, evaluate);
}

namespace {

// Prepositions after which a clock's hour takes the feminine locative or
// genitive, alike in form ("o ósmej", "do osiemnastej", "od dziewiątej").
constexpr std::array<std::u32string_view, 6> hour_case_prepositions = {U"o", U"od", U"do", U"po", U"około", U"koło"};

bool after_hour_case_preposition(std::span<const char32_t> chars, std::size_t start)
{
    std::size_t end = start;
    while (end > 0 && (chars[end - 1] == U' ' || chars[end - 1] == U'\u00A0'))
        --end;
    if (end == start)
        return false;
    std::size_t begin = end;
    while (begin > 0 && is_letter_any_script(chars[begin - 1]))
        --begin;
    if (begin == end)
        return false;
    std::u32string word(chars.begin() + static_cast<std::ptrdiff_t>(begin), chars.begin() + static_cast<std::ptrdiff_t>(end));
    if (word[0] == U'O' || word[0] == U'D' || word[0] == U'P' || word[0] == U'K')
        word[0] = static_cast<char32_t>(word[0] - U'A' + U'a');
    for (std::u32string_view preposition : hour_case_prepositions)
        if (word == preposition)
            return true;
    return false;
}

} // namespace

void PlTimeTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const std::string span = span_text(chars, start, candidate.end);
    const bool governed = after_hour_case_preposition(chars, start);
    if (pl_is_midnight(span) && candidate.rank == 0)
        write_spoken(candidate, std::string(governed ? "północy" : "północ"));
    else
        write_spoken(candidate, pl_clock_words(span, governed));
}

} // namespace tavro::normaliser::pl
