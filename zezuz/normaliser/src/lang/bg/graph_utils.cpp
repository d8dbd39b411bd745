/*
 * Holds the character tests, dash handling and candidate building shared by the Bulgarian readers.
 * The tests work on decoded code points, while the dash functions work on UTF-8 text. A reader's
 * results pass through bg_add_readings, which wraps plain words into a name field and turns cost
 * into weight.
 */
#include "lang/bg/graph_utils.h"

#include "lang/common/numbers.h"
#include "lang/common/span_white.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::bg {

bool bg_is_boundary(char32_t c)
{
    if (is_span_white(c))
        return true;
    // ASCII punctuation is a boundary except "&" and the backslash; letters, digits and control
    // characters that are not span white space are not.
    if (c < 0x80)
        return (c >= 0x21 && c <= 0x2F && c != U'&') || (c >= 0x3A && c <= 0x40) || c == 0x5B ||
               (c >= 0x5D && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
    switch (c) {
    case U'«': case U'»': case U'\u2013': case U'\u2014': case U'\u2018': case U'\u2019':
    case U'\u201C': case U'\u201D': case U'\u201E': case U'\u2026':
        return true;
    default:
        return false;
    }
}

bool bg_is_letter(char32_t c)
{
    // U+0410 to U+044F runs from А to я. The four single values are Ѐ, Ќ, ѐ and ќ, which lie
    // outside that range.
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x410 && c <= 0x44F) || c == 0x400 ||
           c == 0x40C || c == 0x450 || c == 0x45C;
}

bool bg_is_number_start(char32_t c)
{
    return is_ascii_digit(c) || c == U'"' || c == U'-' || c == U'~' || c == U'±' || c == U'\u2212';
}

bool bg_is_money_start(char32_t c)
{
    static constexpr std::u32string_view signs =
        U"\"$-ACEGIJMRUs~¢£¥±ЈМРверщ֏৳฿₦₩₪₫€₱₴₹₺₽\u2212";
    return is_ascii_digit(c) || signs.find(c) != std::u32string_view::npos;
}

bool bg_has_dash(std::string_view text)
{
    return text.find('-') != std::string_view::npos || text.find("\u2013") != std::string_view::npos ||
           text.find("\u2014") != std::string_view::npos;
}

void bg_for_each_dash(std::string_view text, const std::function<void(std::string_view, std::string_view)>& visit)
{
    // For "1-2-3" the visits are ("1", "2-3") and ("1-2", "3"). Stepping by the decoded length
    // cuts a three-byte dash out whole.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, i, length);
        if (c == U'-' || c == U'\u2013' || c == U'\u2014')
            visit(text.substr(0, i), text.substr(i + length));
        i += length;
    }
}

std::string bg_words_token(std::string_view words)
{
    // Spoken words never hold a double quote, so the field is always written.
    return name_field(words).value_or(std::string());
}

void bg_add_readings(const BgReadings& readings, double offset, std::int32_t kind, std::uint32_t end,
                     std::vector<SpanCandidate>& out)
{
    for (const BgReading& reading : readings) {
        // A reading without words would make its whole group fall back to
        // the written text; none is ever proposed.
        if (reading.text.empty())
            continue;
        // Token text is taken as it stands, since wrapping it again would put a finished token
        // inside a name field.
        std::string text = reading.is_token ? reading.text : bg_words_token(reading.text);
        if (text.empty())
            continue;
        out.push_back({std::move(text), end, weight_from_cost(reading.cost + offset), kind});
    }
}

} // namespace tavro::normaliser::bg
