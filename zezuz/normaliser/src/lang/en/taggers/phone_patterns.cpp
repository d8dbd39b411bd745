#include "lang/en/taggers/phone_patterns.h"

#include "built_once.h"
#include "lang/common/span_white.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::en {
namespace {

constexpr std::string_view phone_cue_text = "call me at\nreach at\nreached at\nmy number is\nhit me up at";
constexpr std::array<std::string_view, 10> digit_words{"zero", "one", "two", "three", "four",
                                                       "five", "six", "seven", "eight", "nine"};

bool is_alnum(char32_t c)
{
    return is_ascii_digit(c) || is_ascii_letter(c);
}

// Seven letters or digits from r, each optionally followed by the separator.
std::optional<std::size_t> subscriber_end(Chars chars, std::size_t r, char32_t separator)
{
    std::size_t p = r;
    for (int i = 0; i < 7; ++i) {
        if (!is_alnum(peek(chars, p)))
            return std::nullopt;
        ++p;
        if (peek(chars, p) == separator)
            ++p;
    }
    // The separator after the seventh character belongs to the match only
    // when it directly follows it; the loop took it already.
    return p;
}

bool three_digits(Chars chars, std::size_t s)
{
    return is_ascii_digit(peek(chars, s)) && is_ascii_digit(peek(chars, s + 1)) && is_ascii_digit(peek(chars, s + 2));
}

bool area_code_with_mark(Chars chars, std::size_t j)
{
    return three_digits(chars, j) && (peek(chars, j + 3) == '-' || peek(chars, j + 3) == '.');
}

bool area_code_in_brackets(Chars chars, std::size_t j)
{
    return peek(chars, j) == '(' && three_digits(chars, j + 1) && peek(chars, j + 4) == ')';
}

} // namespace

const WordTable& en_phone_cue_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(phone_cue_text); });
    return table.get();
}

std::vector<PhoneAreaMatch> en_phone_area_number_matches(Chars chars, std::size_t pos)
{
    std::vector<PhoneAreaMatch> out;
    std::vector<std::pair<std::size_t, std::size_t>> variants; // (area start, rest start)
    if (area_code_with_mark(chars, pos)) {
        variants.emplace_back(pos, pos + 4);
    } else if (area_code_in_brackets(chars, pos)) {
        variants.emplace_back(pos + 1, pos + 5);
        if (peek(chars, pos + 5) == '-' || peek(chars, pos + 5) == ' ')
            variants.emplace_back(pos + 1, pos + 6);
    }
    for (const auto& [area, rest] : variants) {
        if (!is_alnum(peek(chars, rest)))
            continue;
        for (char32_t separator : {U'-', U'.'})
            if (const auto end = subscriber_end(chars, rest, separator))
                out.push_back({*end, separator, u32(area), u32(rest)});
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.end < b.end; });
    out.erase(std::unique(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.end == b.end; }),
              out.end());
    return out;
}

void en_phone_country_codes(Chars chars, std::size_t start, std::uint16_t how, std::uint16_t cue_row,
                            const std::function<void(std::size_t, const PhoneCodeInfo&)>& found)
{
    const auto codes_from = [&](std::size_t from, std::uint8_t plus) {
        for (std::size_t k = 1; k <= 3 && is_ascii_digit(peek(chars, from + k - 1)); ++k) {
            std::size_t j = from + k;
            if (peek(chars, j) == '-')
                ++j;
            for (;; ++j) {
                if (area_code_with_mark(chars, j) || area_code_in_brackets(chars, j))
                    found(from + k, {how, cue_row, u32(from), u32(from + k), plus});
                if (!is_span_white(peek(chars, j)))
                    break;
            }
        }
    };
    codes_from(start, 0);
    if (peek(chars, start) == '+')
        codes_from(start + 1, 1);
}

void en_phone_add_with_extensions(Chars chars, const PhoneAreaMatch& m, const PhoneCodeInfo& code, bool after_code,
                                  std::vector<PhoneMatch>& out)
{
    out.push_back({m.end, std::uint8_t(after_code ? 2 : 3), 0, 0, m.separator, m.area_start, m.number_start, code});
    for (std::size_t k = 1; k <= 4 && is_ascii_digit(peek(chars, m.end + k - 1)); ++k)
        out.push_back({m.end + k, std::uint8_t(after_code ? 1 : 0), 1, u32(m.end), m.separator, m.area_start,
                       m.number_start, code});
}

void en_phone_collect_after_code(Chars chars, std::size_t pos, const PhoneCodeInfo& code,
                                 std::vector<PhoneMatch>& out)
{
    if (peek(chars, pos) == '-')
        ++pos;
    const std::size_t q = skip_blanks(chars, pos);
    for (std::size_t p = pos; p <= q; ++p)
        for (const PhoneAreaMatch& m : en_phone_area_number_matches(chars, p))
            en_phone_add_with_extensions(chars, m, code, true, out);
}

void en_append_digit_words(std::string& out, Chars chars, std::size_t start, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            out += ' ';
        out += digit_words.at(char_at(chars, start + i) - '0');
    }
}

} // namespace tavro::normaliser::en
