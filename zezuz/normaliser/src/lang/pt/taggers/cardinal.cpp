#include "lang/pt/taggers/cardinal.h"

#include "built_once.h"
#include "lang/common/digit_groups.h"
#include "lang/common/span_white.h"
#include "lang/common/trim_ascii_white.h"
#include "lang/pt/tables.h"
#include "lang/pt/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/whitespace.h"

#include <algorithm>

namespace tavro::normaliser::pt {
namespace {

constexpr std::size_t most_digits = 32;
constexpr std::size_t long_scale_width = 24;
constexpr std::int64_t short_scale_adjustment = -1000000;
constexpr std::int64_t one_chunk_adjustment = -1000;
constexpr std::size_t most_cardinal_groups = 7;

using Digits = std::span<const std::uint8_t>;

PtCardinalWords build_cardinal_words()
{
    PtCardinalWords w;
    for (int d = 0; d < 10; ++d) {
        const std::string key(1, static_cast<char>('0' + d));
        w.unit_words[d] = d == 0 ? std::string() : pt_table_word(pt_number_units(), key);
        w.teen_words[d] = pt_table_word(pt_number_teens(), "1" + key);
        w.ten_words[d] = d < 2 ? std::string() : pt_table_word(pt_number_tens(), key);
        w.hundred_words[d] = d < 2 ? std::string() : pt_table_word(pt_number_hundreds(), key);
    }
    w.zero_word = pt_table_word(pt_number_zero(), "0");
    const auto& rows = pt_number_words_rows();
    w.connector = " " + pt_row_value(rows, "connector", "") + " ";
    w.thousand = pt_row_value(rows, "thousand", "");
    w.hundred_100 = pt_row_value(rows, "hundred_100", "");
    w.hundred_1 = pt_row_value(rows, "hundred_1", "");
    for (const TsvRow& row : pt_number_magnitude_rows()) {
        if (row.size() < 3)
            continue;
        const std::string zeros(trim_ascii_white(row[2]));
        if (!is_ascii_digits(zeros) || zeros.size() > 19)
            continue;
        w.magnitude_rows.push_back({row[0], row[1], std::stoull(zeros)});
    }
    return w;
}

std::array<std::string, 10> build_digit_words()
{
    const PtCardinalWords& w = pt_cardinal_words();
    std::array<std::string, 10> out = w.unit_words;
    out[0] = w.zero_word;
    return out;
}

// The speller's steps; each appends to out and tells whether it read.
class Speller {
public:
    explicit Speller(std::string& out) : w_(pt_cardinal_words()), out_(out) {}

    bool tens(int t, int u) { return pt_tens_words(t, u, out_); }

    bool hundreds(int h, int t, int u)
    {
        if (h == 0)
            return false;
        if (h == 1) {
            if (t == 0 && u == 0) {
                out_ += w_.hundred_100;
                return true;
            }
            out_ += w_.hundred_1;
            out_ += w_.connector;
            return t != 0 ? tens(t, u) : (out_ += w_.unit_words[u], true);
        }
        out_ += w_.hundred_words[h];
        if (t != 0) {
            out_ += w_.connector;
            return tens(t, u);
        }
        if (u != 0) {
            out_ += w_.connector;
            out_ += w_.unit_words[u];
        }
        return true;
    }

    bool group(Digits g)
    {
        if (g[0] != 0)
            return hundreds(g[0], g[1], g[2]);
        if (g[1] != 0)
            return tens(g[1], g[2]);
        if (g[2] != 0) {
            out_ += w_.unit_words[g[2]];
            return true;
        }
        return false;
    }

    // One thousand is "mil", not "um mil".
    bool multiplier_group(Digits g)
    {
        if (g[0] == 0 && g[1] == 0 && g[2] <= 1)
            return false;
        return group(g);
    }

    bool group_after_thousand(Digits g)
    {
        const int h = g[0], t = g[1], u = g[2];
        if (h == 0 && t == 0 && u == 0)
            return true;
        if (h != 0 && (t != 0 || u != 0)) {
            out_ += ' ';
            out_ += h == 1 ? w_.hundred_1 : w_.hundred_words[h];
            out_ += w_.connector;
            return t != 0 ? tens(t, u) : (out_ += w_.unit_words[u], true);
        }
        out_ += w_.connector;
        if (h != 0)
            out_ += h == 1 ? w_.hundred_100 : w_.hundred_words[h];
        else if (t != 0 && u != 0)
            return tens(t, u);
        else if (t == 0)
            out_ += w_.unit_words[u];
        else
            out_ += t == 1 ? w_.teen_words[0] : w_.ten_words[t];
        return true;
    }

    bool six_digits(Digits d)
    {
        const Digits thousands = d.subspan(0, 3), last = d.subspan(3, 3);
        if (thousands[0] == 0 && thousands[1] == 0) {
            if (thousands[2] == 0)
                return group(last);
            if (thousands[2] == 1) {
                out_ += w_.thousand;
                return group_after_thousand(last);
            }
        }
        if (!multiplier_group(thousands))
            return false;
        out_ += ' ';
        out_ += w_.thousand;
        return group_after_thousand(last);
    }

    void single_one(Digits d)
    {
        const auto at = std::find(d.begin(), d.end(), 1);
        switch (at - d.begin()) {
        case 0: out_ += w_.hundred_100 + " " + w_.thousand; break;
        case 1: out_ += w_.teen_words[0] + " " + w_.thousand; break;
        case 2: out_ += w_.thousand; break;
        case 3: out_ += w_.hundred_100; break;
        case 4: out_ += w_.teen_words[0]; break;
        case 5: out_ += w_.unit_words[1]; break;
        default: break;
        }
    }

    bool magnitude_group(Digits g, const PtMagnitude& m)
    {
        if (g[0] == 0 && g[1] == 0 && g[2] == 0)
            return true;
        if (g[0] == 0 && g[1] == 0 && g[2] == 1) {
            out_ += m.one_label;
            return true;
        }
        if (!multiplier_group(g))
            return false;
        out_ += m.plural_suffix;
        return true;
    }

    bool nine_digits(Digits d)
    {
        const Digits millions = d.subspan(0, 3), rest = d.subspan(3, 6);
        const bool rest_zero = is_zero(rest);
        if (!is_zero(millions)) {
            if (w_.magnitude_rows.empty() || !magnitude_group(millions, w_.magnitude_rows[0]))
                return false;
            if (rest_zero)
                return true;
            out_ += ' ';
        }
        return rest_zero || six_digits(rest);
    }

    static bool is_zero(Digits d)
    {
        return std::all_of(d.begin(), d.end(), [](std::uint8_t v) { return v == 0; });
    }
    static bool is_single_one(Digits d)
    {
        return std::count(d.begin(), d.end(), 0) == static_cast<std::ptrdiff_t>(d.size() - 1) &&
               std::count(d.begin(), d.end(), 1) == 1;
    }

    const PtCardinalWords& w_;
    std::string& out_;
};

// Words apart by single spaces, none at the ends.
std::string single_spaced(std::string_view text)
{
    if (!text.starts_with(' ') && !text.ends_with(' ') && text.find("  ") == std::string_view::npos)
        return std::string(text);
    return std::string(trim_whitespace(collapse_spaces(text)));
}

std::optional<PtReading> leading_magnitude(Digits d)
{
    const PtCardinalWords& w = pt_cardinal_words();
    const std::size_t n = d.size();
    for (const PtMagnitude& m : w.magnitude_rows) {
        const std::uint64_t z = m.magnitude_zeros;
        if (z == 0 || n <= z || n - z > 3)
            continue;
        std::string out;
        Speller s(out);
        const std::size_t lead_size = n - z;
        const Digits lead = d.subspan(0, lead_size), tail = d.subspan(lead_size);
        if (lead_size == 1 && lead[0] == 1)
            out += m.one_label;
        else {
            const bool read = lead_size == 1   ? (out += w.unit_words[lead[0]], true)
                              : lead_size == 2 ? s.tens(lead[0], lead[1])
                                               : s.hundreds(lead[0], lead[1], lead[2]);
            if (!read)
                continue;
            out += m.plural_suffix;
        }
        if (!Speller::is_zero(tail)) {
            out += Speller::is_single_one(tail) ? w.connector : " ";
            bool read = false;
            if (z == 9) {
                read = s.nine_digits(tail);
            } else if (z == 12 && w.magnitude_rows.size() > 1) {
                const Digits billions = tail.subspan(0, 3), rest = tail.subspan(3);
                read = true;
                if (!Speller::is_zero(billions)) {
                    read = s.magnitude_group(billions, w.magnitude_rows[1]);
                    if (read && !Speller::is_zero(rest))
                        out += ' ';
                }
                if (read && !Speller::is_zero(rest))
                    read = s.nine_digits(rest);
            }
            if (!read)
                continue;
        }
        return PtReading{single_spaced(out), short_scale_adjustment};
    }
    return std::nullopt;
}

std::optional<PtReading> long_scale(Digits given)
{
    const PtCardinalWords& w = pt_cardinal_words();
    std::array<std::uint8_t, long_scale_width> padded{};
    std::copy(given.begin(), given.end(), padded.end() - static_cast<std::ptrdiff_t>(given.size()));
    const Digits d(padded);
    const Digits last = d.subspan(18, 6);
    std::string out;
    Speller s(out);
    std::int64_t adjustment = 0;
    if (Speller::is_zero(d.subspan(0, 18))) {
        if (Speller::is_single_one(last))
            s.single_one(last);
        else if (!s.six_digits(last))
            return std::nullopt;
        return PtReading{single_spaced(out), 0};
    }
    if (w.magnitude_rows.size() < 3)
        return std::nullopt;
    for (std::size_t chunk = 0; chunk < 3; ++chunk) {
        const PtMagnitude& m = w.magnitude_rows[2 - chunk];
        const Digits c = d.subspan(chunk * 6, 6), head = c.subspan(0, 3), tail = c.subspan(3, 3);
        if (Speller::is_single_one(c) && c[5] == 1) {
            out += m.one_label;
            adjustment += one_chunk_adjustment;
        } else if (Speller::is_zero(head) && !Speller::is_zero(tail)) {
            s.multiplier_group(tail);
            out += m.plural_suffix;
        } else if (!Speller::is_zero(head)) {
            if (head[0] == 0 && head[1] == 0 && head[2] == 1)
                out += w.thousand;
            else {
                s.multiplier_group(head);
                out += ' ';
                out += w.thousand;
            }
            if (!Speller::is_zero(tail)) {
                out += ' ';
                s.group(tail);
            }
            out += m.plural_suffix;
        }
        out += ' ';
    }
    if (Speller::is_single_one(last)) {
        out += w.connector;
        s.single_one(last);
    } else if (!Speller::is_zero(last) && !s.six_digits(last)) {
        return std::nullopt;
    }
    return PtReading{single_spaced(out), adjustment};
}

std::optional<PtReading> spell_collected(Chars text)
{
    std::array<std::uint8_t, most_digits> digits{};
    std::size_t n = 0;
    for (char32_t c : text) {
        if (!is_ascii_digit(c))
            continue;
        if (n == most_digits)
            return std::nullopt;
        digits[n++] = static_cast<std::uint8_t>(c - '0');
    }
    return pt_spell_digits(Digits(digits.data(), n));
}

} // namespace

const PtCardinalWords& pt_cardinal_words()
{
    return built_once<PtCardinalWords, build_cardinal_words>();
}

const std::array<std::string, 10>& pt_digit_words()
{
    return built_once<std::array<std::string, 10>, build_digit_words>();
}

bool pt_tens_words(int tens, int units, std::string& out)
{
    const PtCardinalWords& w = pt_cardinal_words();
    if (tens == 1) {
        out += w.teen_words[units];
        return true;
    }
    if (tens < 2 || tens > 9)
        return false;
    out += w.ten_words[tens];
    if (units != 0) {
        out += w.connector;
        out += w.unit_words[units];
    }
    return true;
}

std::optional<PtReading> pt_spell_digits(std::span<const std::uint8_t> digits)
{
    const std::size_t n = digits.size();
    if (n == 0)
        return std::nullopt;
    if (n == 1 && digits[0] == 0)
        return PtReading{pt_cardinal_words().zero_word, 0};
    if (digits[0] == 0)
        return std::nullopt;
    if (auto reading = leading_magnitude(digits))
        return reading;
    if (n > long_scale_width)
        return std::nullopt;
    return long_scale(digits);
}

std::optional<PtReading> pt_spell_plain_digits(Chars text)
{
    if (text.empty() || text.size() > most_digits || !std::all_of(text.begin(), text.end(), is_ascii_digit))
        return std::nullopt;
    return spell_collected(text);
}

std::optional<PtReading> pt_spell_number(Chars text)
{
    if (text.empty())
        return std::nullopt;
    if (std::all_of(text.begin(), text.end(), is_ascii_digit))
        return pt_spell_plain_digits(text);
    std::size_t lead = 0;
    while (lead < text.size() && is_ascii_digit(text[lead]))
        ++lead;
    if (lead == 0 || lead > 3 || (text.size() - lead) % 4 != 0 || ip_address_shape(text))
        return std::nullopt;
    for (std::size_t g = lead; g < text.size(); g += 4) {
        if (text[g] != ' ' && text[g] != '.')
            return std::nullopt;
        if (!is_ascii_digit(text[g + 1]) || !is_ascii_digit(text[g + 2]) || !is_ascii_digit(text[g + 3]))
            return std::nullopt;
    }
    return spell_collected(text);
}

std::optional<PtReading> pt_cardinal_token(Chars text)
{
    const bool negative = !text.empty() && text[0] == '-';
    const auto reading = pt_spell_number(negative ? text.subspan(1) : text);
    if (!reading)
        return std::nullopt;
    std::string token = negative ? "cardinal { negative: \"true\" integer: \"" : "cardinal { integer: \"";
    token += reading->words;
    token += "\" }";
    return PtReading{std::move(token), reading->adjustment};
}

void PtCardinalTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const char32_t c = chars[pos];
    if (is_span_white(c) || !(is_ascii_digit(c) || c == '-'))
        return;
    if (pt_count_numeric_words(chars, pos, 1) != 1)
        return;
    std::vector<std::size_t> ends{pt_word_end(chars, pos)};
    // Groups: the first exactly one character after the number, each a word
    // of exactly three digits.
    std::size_t next = ends.back() + 1;
    while (ends.size() <= most_cardinal_groups && next < chars.size() && is_span_white(chars[next - 1])) {
        const std::size_t end = pt_word_end(chars, next);
        if (end - next != 3 || !std::all_of(chars.begin() + static_cast<std::ptrdiff_t>(next),
                                            chars.begin() + static_cast<std::ptrdiff_t>(end), is_ascii_digit))
            break;
        ends.push_back(end);
        next = pt_skip_space(chars, end);
    }
    for (std::size_t end : ends)
        if (auto token = pt_cardinal_token(chars.subspan(pos, end - pos)))
            out.push_back({std::move(token->words), static_cast<std::uint32_t>(end), weight_ + token->adjustment, 0});
}

} // namespace tavro::normaliser::pt
