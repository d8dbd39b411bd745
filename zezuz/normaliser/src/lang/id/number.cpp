/*
 * Turns digit strings into values and values into Indonesian words. The parsers give nothing for a
 * text they do not accept, so callers can use them as the test of whether a text is a number. They
 * stop at fifteen digits, which is also as far as the scales reach. Words are written from the
 * highest group of three digits down, with one WordWriter spacing the words of a call.
 */
#include "lang/id/number.h"

#include "lang/common/spoken_digits.h"
#include "lang/id/text_parts.h"

#include <array>

namespace tavro::normaliser::id {
namespace {

constexpr std::array<std::string_view, 10> unit_words{"nol",  "satu",  "dua",   "tiga",    "empat",
                                                      "lima", "enam",  "tujuh", "delapan", "sembilan"};

struct Scale {
    std::uint64_t divisor;
    std::string_view word;
};
// From large to small, as the words are spoken; the last row, which has no word, carries the final
// three digits.
constexpr std::array<Scale, 5> scales{{{1'000'000'000'000, "triliun"},
                                       {1'000'000'000, "miliar"},
                                       {1'000'000, "juta"},
                                       {1'000, "ribu"},
                                       {1, ""}}};

// Puts spaces only between the words it writes itself: text already in out when it is made gets
// none after it, so the caller sets what stands between.
class WordWriter {
public:
    explicit WordWriter(std::string& out) : out_(out), start_(out.size()) {}
    void word(std::string_view w)
    {
        if (out_.size() != start_)
            out_ += ' ';
        out_ += w;
    }

private:
    std::string& out_;
    std::size_t start_;
};

// Takes c below 1000 and writes nothing for 0. 342 gives "tiga ratus empat puluh dua", 115 gives
// "seratus lima belas".
void write_below_thousand(std::uint64_t c, WordWriter& w)
{
    if (c >= 100 && c < 200) {
        w.word("seratus");
    } else if (c >= 200) {
        w.word(unit_words[c / 100]);
        w.word("ratus");
    }
    const std::uint64_t r = c % 100;
    if (r == 0)
        return;
    if (r == 10)
        w.word("sepuluh");
    else if (r == 11)
        w.word("sebelas");
    else if (r < 10)
        w.word(unit_words[r]);
    else if (r < 20) {
        w.word(unit_words[r - 10]);
        w.word("belas");
    } else {
        w.word(unit_words[r / 10]);
        w.word("puluh");
        if (r % 10 != 0)
            w.word(unit_words[r % 10]);
    }
}

} // namespace

void id_cardinal_words(std::uint64_t n, std::string& out)
{
    WordWriter w(out);
    if (n == 0) {
        w.word("nol");
        return;
    }
    for (const Scale& scale : scales) {
        // For 1215011 the groups are 1, 215 and 11, spoken "satu juta dua ratus lima belas ribu
        // sebelas". Above id_largest_number the % 1000 would drop the leading digits.
        const std::uint64_t c = (n / scale.divisor) % 1000;
        if (c == 0)
            continue;
        // Only a lone thousand contracts: 1000 is "seribu", but 1000000 is "satu juta" and 21000
        // "dua puluh satu ribu".
        if (scale.divisor == 1000 && c == 1) {
            w.word("seribu");
            continue;
        }
        write_below_thousand(c, w);
        if (!scale.word.empty())
            w.word(scale.word);
    }
}

std::string id_cardinal_words(std::uint64_t n)
{
    std::string out;
    id_cardinal_words(n, out);
    return out;
}

std::optional<std::uint64_t> id_plain_number(std::string_view text)
{
    // Let in before the test that turns away leading zeros, as in "007".
    if (text == "0")
        return 0;
    if (text.empty() || text.size() > 15 || text.front() == '0' || !is_ascii_digits(text))
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

std::optional<std::string> id_spell_number(std::string_view text)
{
    const auto value = id_plain_number(text);
    if (!value)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() * 8);
    id_cardinal_words(*value, out);
    return out;
}

std::optional<std::string> id_spell_digits(std::string_view text) { return spoken_digits(text, unit_words); }

std::optional<std::uint64_t> id_parse_grouped_number(std::string_view text)
{
    if (const auto plain = id_plain_number(text))
        return plain;
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::string_view head = text.substr(0, dot);
    if (head.empty() || head.size() > 3 || head.front() == '0' || !is_ascii_digits(head))
        return std::nullopt;
    std::uint64_t value = *id_plain_number(head);
    std::size_t groups = 0;
    for (std::size_t at = dot; at != std::string_view::npos;) {
        const std::size_t next = text.find('.', at + 1);
        const std::string_view group =
            text.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
        // Four groups after a head of up to three digits make fifteen digits. "12.345.678" runs
        // 12, 12345, 12345678; "1.5" and "1.000." fail for a group of the wrong size.
        if (group.size() != 3 || !is_ascii_digits(group) || ++groups > 4)
            return std::nullopt;
        value = value * 1000 + static_cast<std::uint64_t>((group[0] - '0') * 100 + (group[1] - '0') * 10 + (group[2] - '0'));
        at = next;
    }
    return value;
}

SignSplit id_split_sign_prefix(std::string_view text)
{
    const auto after_mark = [&](std::size_t length) {
        std::string_view rest = text.substr(length);
        if (rest.starts_with(' '))
            rest.remove_prefix(1);
        return rest;
    };
    // A minus takes no space with it: "- 5" leaves " 5", which the parsers refuse.
    if (text.starts_with('-'))
        return {text.substr(1), "true"};
    // The lengths taken off are UTF-8 bytes: three for U+2212, two for U+00B1.
    if (text.starts_with("\u2212"))
        return {text.substr(3), "true"};
    if (text.starts_with('~'))
        return {after_mark(1), "sekitar"};
    if (text.starts_with("\u00B1"))
        return {after_mark(2), "kurang lebih"};
    return {text, {}};
}

} // namespace tavro::normaliser::id
