/*
 * Offers the telephone readings of a span to a sink, each with a weight made from a fixed cost.
 * The reader first tries a number that opens with a plus sign, then splits the span into lead-in
 * words, number and tail words for the card, PIN, mobile and landline rules. Each rule checks the
 * shape of the number and passes emit small functions that build the text fields. The readings do
 * not exclude one another: one span can yield several, and no choice between them is made here.
 */
#include "lang/common/span_white.h"
#include "lang/hi/hindi.h"

#include <algorithm>
#include <cmath>

namespace tavro::normaliser::hi {
namespace {

// The weight of a telephone reading from its cost.
std::int64_t phone_weight(double cost)
{
    // Scales to integer millionths: a cost of 0.7 gives (0.7 + 1.1) * 1e6 = 1800000. Rounding
    // matters because such decimals are not exact in binary, and plain truncation could land one
    // too low.
    return static_cast<std::int64_t>(std::llround((cost + 1.1) * 1e6));
}

// Through phone_weight these become 1800000 for mobile, 1900000 for landline, 2000000 for card,
// and 2100000 for both PIN and plus.
constexpr double mobile_cost = 0.7;
constexpr double landline_cost = 0.8;
constexpr double card_cost = 0.9;
constexpr double pin_cost = 1.0;
constexpr double plus_cost = 1.0;

bool is_blank(char32_t c)
{
    return is_span_white(c);
}

// A word with no digit and no blank.
bool plain_word(std::u32string_view word)
{
    // Rejecting the empty word is what makes few_plain_words fail on a leading, trailing or
    // doubled space.
    if (word.empty())
        return false;
    for (char32_t c : word)
        if (hi_is_digit(c) || is_blank(c))
            return false;
    return true;
}

// One to five plain words, each apart by one space.
bool few_plain_words(std::u32string_view text)
{
    std::size_t pieces = 0;
    while (true) {
        const std::size_t space = text.find(U' ');
        // Without a further space, substr(0, npos) is the whole remainder, so the last word is
        // checked too before the loop ends.
        if (!plain_word(text.substr(0, space)))
            return false;
        ++pieces;
        if (space == std::u32string_view::npos)
            break;
        text.remove_prefix(space + 1);
    }
    return pieces < 6;
}

// The first n characters: nothing, or plain words each followed by a space.
bool context_words_ok(std::u32string_view text, std::size_t n)
{
    // n must not exceed the length of the text. For "my own 12" and n = 7, the seventh character
    // is the closing space and "my own" is checked as plain words.
    if (n == 0)
        return true;
    if (text[n - 1] != U' ')
        return false;
    return few_plain_words(text.substr(0, n - 1));
}

std::u32string_view trim_right(std::u32string_view text)
{
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::u32string_view skip_blanks(std::u32string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    return text;
}

// An empty result means that the first count characters are not all digits. What follows them is
// not looked at; that is up to the caller.
std::u32string_view digits_only(std::u32string_view text, std::size_t count)
{
    return text.size() >= count && hi_all_digits(text.substr(0, count)) ? text.substr(0, count) : std::u32string_view();
}

// Compares digit values, so digits of both scripts match.
bool starts_with_any(char32_t c, std::initializer_list<std::uint8_t> values)
{
    const auto digit = hi_digit(c);
    if (!digit)
        return false;
    for (std::uint8_t v : values)
        if (digit->value == v)
            return true;
    return false;
}

// Holds a view of the span and a reference to the sink, so it must not outlive either.
class TelephoneReader {
public:
    TelephoneReader(std::u32string_view span, std::size_t end, ReadingSink& sink) : span_(span), end_(end), sink_(sink) {}

    void read() const
    {
        plus();
        // The generic lambdas forward the four arguments of with_words: number, prefix, suffix and
        // whether the number reaches the end of the span. Card and PIN share one rule and differ
        // in length, 4 or 6 digits, and in cost.
        with_words(hi_card_word_keys(), [&](auto... a) { card(4, card_cost, a...); });
        with_words(hi_pin_word_keys(), [&](auto... a) { card(6, pin_cost, a...); });
        with_words(hi_phone_word_keys(), [&](auto... a) { mobile(a...); });
        with_words(hi_phone_line_word_keys(), [&](auto... a) { landline(a...); });
    }

private:
    // Builders of the three fields: country code, number part, extension.
    void emit(double cost, auto country, auto number, auto extension) const
    {
        // The text is built only when the sink calls this function. It captures by reference, so
        // it is valid only until emit returns.
        sink_.emit(end_, phone_weight(cost), rank_telephone, [&] {
            std::string text = "telephone { ";
            const std::string code = country();
            if (!code.empty())
                text += "country_code: \"" + code + "\" ";
            text += "number_part: \"" + number() + "\"";
            const std::string ext = extension();
            if (!ext.empty())
                text += " extension: \"" + ext + "\" ";
            return text + " }";
        });
    }

    static std::string none() { return {}; }

    // Tries country codes of one, two and three digits and stops at the first non-digit, since a
    // longer code would contain it too. "+91 9876543210" gives two readings: code 9 with "1
    // 9876543210", and code 91 with "9876543210".
    void plus() const
    {
        if (span_.size() < 2 || span_[0] != U'+')
            return;
        for (std::size_t k = 1; k <= 3; ++k) {
            if (k >= span_.size() || !hi_is_digit(span_[k]))
                return;
            const std::u32string_view code = span_.substr(1, k);
            const std::u32string_view rest = span_.substr(k + 1);
            // The rest as it stands, without a leading space, or without a leading hyphen. Unused
            // entries stay empty and are rejected below. As a valid rest starts with a digit, at
            // most one of the three passes.
            std::u32string_view variants[3] = {rest, {}, {}};
            if (!rest.empty() && rest[0] == U' ')
                variants[1] = rest.substr(1);
            if (!rest.empty() && rest[0] == U'-')
                variants[2] = rest.substr(1);
            for (std::u32string_view variant : variants) {
                if (!valid_plus_rest(variant))
                    continue;
                emit(
                    plus_cost, [&] { return "प्लस " + hi_spell_digits(code); },
                    [&] {
                        // Separators are dropped here, so "98765-43210" is spelled as ten digits
                        // in a row.
                        std::u32string digits;
                        for (char32_t c : variant)
                            if (hi_is_digit(c))
                                digits += c;
                        return hi_spell_digits(digits);
                    },
                    none);
            }
        }
    }

    // Digits at both ends, single separators between them, and 6 to 12 digits in all. "98765
    // 43210" passes with ten digits; "98765--43210" fails on the second hyphen.
    static bool valid_plus_rest(std::u32string_view text)
    {
        if (text.empty() || !hi_is_digit(text.front()) || !hi_is_digit(text.back()))
            return false;
        std::size_t digits = 0;
        bool separator = false;
        for (char32_t c : text) {
            if (hi_is_digit(c)) {
                ++digits;
                separator = false;
            } else if (c == U' ' || c == U'-' || c == U'.') {
                if (separator)
                    return false;
                separator = true;
            } else {
                return false;
            }
        }
        return digits >= 6 && digits <= 12;
    }

    // Every split of the span into lead-in, number and tail words.
    template <class Rule>
    void with_words(const HindiKeys& words, Rule rule) const
    {
        // Lead-in words begin the span and tail words end it: where none
        // does, the number starts at the span's start or ends at its end.
        const bool any_lead = std::any_of(words.begin(), words.end(), [&](const std::u32string& word) {
            return span_.size() > word.size() && span_.starts_with(word) && span_[word.size()] == U' ';
        });
        const bool any_tail =
            std::any_of(words.begin(), words.end(), [&](const std::u32string& word) { return span_.ends_with(word); });
        // Without a lead-in word the loop runs for s = 0 alone.
        for (std::size_t s = 0; s < span_.size() && (s == 0 || any_lead); ++s) {
            if (s > 0 && span_[s - 1] != U' ')
                continue;
            // A quick filter on how a number can begin, made before the costlier search for
            // lead-in words.
            const char32_t c = span_[s];
            if (!hi_is_digit(c) && !is_blank(c) && c != U'(' && c != U'+')
                continue;
            if (!lead_in(words, s))
                continue;
            // Without a tail word the only end worth trying is the end of the span. Otherwise each
            // space is tried as the place where the number stops.
            for (std::size_t e = any_tail ? s + 1 : span_.size(); e <= span_.size(); ++e) {
                if (e < span_.size() && span_[e] != U' ')
                    continue;
                if (!tail(words, e))
                    continue;
                const std::u32string_view prefix = span_.substr(0, s);
                // The space at e is left out of the suffix, while the prefix keeps the space
                // before s. The rules rely on this when they join the parts.
                std::u32string_view suffix = e == span_.size() ? std::u32string_view() : span_.substr(e + 1);
                // Words around the number are copied as written; one with a
                // double quote could not stand in the token.
                if (holds_quote(prefix) || holds_quote(suffix))
                    continue;
                rule(span_.substr(s, e - s), prefix, suffix, e == span_.size());
            }
        }
    }

    // For s > 0 the span must open with a known word and a space, followed by at most five plain
    // words up to s. With "card" as a word and "card 1234", s is 5 and 5 - 4 - 1 = 0 characters
    // are left to check. The test s > word.size() keeps that subtraction from wrapping around.
    bool lead_in(const std::vector<std::u32string>& words, std::size_t s) const
    {
        if (s == 0)
            return true;
        for (const std::u32string& word : words)
            if (span_.starts_with(word) && span_.size() > word.size() && span_[word.size()] == U' ' &&
                s > word.size() && context_words_ok(span_.substr(word.size() + 1), s - word.size() - 1))
                return true;
        return false;
    }

    // The mirror of lead_in: the words after the number must end in a known word, either alone or
    // after one to five plain words.
    bool tail(const std::vector<std::u32string>& words, std::size_t e) const
    {
        if (e == span_.size())
            return true;
        const std::u32string_view rest = span_.substr(e + 1);
        for (const std::u32string& word : words) {
            if (!rest.ends_with(word))
                continue;
            if (rest.size() == word.size())
                return true;
            // Cannot wrap around, since the case of equal sizes has already returned.
            const std::size_t space = rest.size() - word.size() - 1;
            if (rest[space] == U' ' && few_plain_words(rest.substr(0, space)))
                return true;
        }
        return false;
    }

    void card(std::size_t length, double cost, std::u32string_view number, std::u32string_view prefix,
              std::u32string_view suffix, bool at_end) const
    {
        // Trailing blanks are dropped only at the end of the span; before tail words the number
        // has to fit exactly.
        if (at_end)
            number = trim_right(number);
        if (number.size() != length || !hi_all_digits(number))
            return;
        emit(
            cost, none,
            [&] { return to_text(prefix) + hi_spell_digits(number) + " " + to_text(suffix); }, none);
    }

    // Reads a ten-digit number starting with 6 to 9, after a trunk zero, after a plus sign and
    // country code, or bare, with an optional extension of up to three digits.
    void mobile(std::u32string_view number, std::u32string_view prefix, std::u32string_view suffix, bool at_end) const
    {
        if (at_end)
            number = trim_right(number);
        if (number.empty())
            return;
        const auto option = [&](std::u32string_view code, std::u32string_view body, bool zero_written) {
            // Ten digits together, or in two groups of five ("98765 43210").
            std::u32string grouped;
            std::u32string_view digits = digits_only(body, 10);
            std::size_t taken = 10;
            // Eleven characters are needed before body[5] and the second group can be read. A
            // digit straight after the second group would make it longer than five, so that case
            // is refused.
            if (digits.empty() && body.size() >= 11 && (body[5] == U' ' || body[5] == U'-') &&
                !digits_only(body, 5).empty() && !digits_only(body.substr(6), 5).empty() &&
                (body.size() == 11 || !hi_is_digit(body[11]))) {
                // digits becomes a view of grouped, which is declared outside this block so that
                // it lives as long as the view.
                grouped = std::u32string(body.substr(0, 5)) + std::u32string(body.substr(6, 5));
                digits = grouped;
                taken = 11;
            }
            if (digits.empty() || !starts_with_any(digits[0], {6, 7, 8, 9}))
                return;
            const std::u32string_view rest = body.substr(taken);
            // The lead-in words go in front of the first field written: the country code when
            // there is one, otherwise the number part through lead. This way they appear once.
            const auto country = [&] {
                return code.empty() ? std::string() : to_text(prefix) + "प्लस " + hi_spell_digits(code) + " ";
            };
            // The trunk zero is read only where it is written.
            const auto lead = [&] {
                return code.empty() ? to_text(prefix) + (zero_written ? "शून्य " : "") : std::string();
            };
            if (trim_right(rest).empty()) {
                emit(
                    mobile_cost, country,
                    [&] { return lead() + hi_spell_digits(digits) + " " + to_text(suffix); }, none);
                return;
            }
            // Tries each position as the start of the extension, which must run to the end. For
            // the rest " 123", o = 1 leaves "123" with only a blank before it and is emitted; o =
            // 2 leaves "1" in between, which is not a phone word.
            for (std::size_t o = 0; o < rest.size(); ++o) {
                const std::u32string_view extension = rest.substr(o);
                if (extension.size() > 3 || !hi_all_digits(extension))
                    continue;
                const std::u32string_view middle = trim_right(rest.substr(0, o));
                // Between number and extension there may be just blanks, or a space and then words
                // ending in a phone word. substr(1) takes off that space.
                if (!middle.empty() && !(rest[0] == U' ' && extension_word(middle.substr(1))))
                    continue;
                emit(
                    mobile_cost, country,
                    [&] {
                        return lead() + hi_spell_digits(digits) + " " +
                               to_text(middle.empty() ? middle : middle.substr(1));
                    },
                    [&] { return hi_spell_digits(extension) + " " + to_text(suffix); });
            }
        };
        const char32_t first = number[0];
        // The zero is compared in both scripts and removed, so that option sees the ten digits
        // alone.
        if (first == U'0' || first == U'\u0966') {
            option({}, number.substr(1), true);
        } else if (first == U'+') {
            // Each possible code length is tried. For "+91 9876543210" the code 9 leaves "1
            // 9876543210", which has no ten digits in a valid form, while the code 91 leaves a
            // mobile number.
            for (std::size_t k = 1; k <= 3 && k < number.size() && hi_is_digit(number[k]); ++k)
                option(number.substr(1, k), skip_blanks(number.substr(k + 1)), false);
        } else {
            option({}, number, false);
        }
    }

    static bool extension_word(std::u32string_view middle)
    {
        for (const std::u32string& w : hi_phone_word_keys()) {
            if (middle.ends_with(w) && context_words_ok(middle, middle.size() - w.size()))
                return true;
        }
        return false;
    }

    void landline(std::u32string_view number, std::u32string_view prefix, std::u32string_view suffix, bool) const
    {
        // The trunk zero is read only where it is written.
        const auto push = [&](std::u32string_view area, std::u32string_view local, bool zero_written) {
            emit(
                landline_cost, none,
                [&] {
                    return to_text(prefix) + (zero_written ? "शून्य " : "") + hi_spell_digits(area) + " " +
                           hi_spell_digits(local) + " " + to_text(suffix);
                },
                none);
        };
        // Area and local part make ten digits together, so an area of 2 digits, as in "011", calls
        // for a local part of 8. The emptiness test comes first because local[0] is read last.
        const auto local_ok = [](std::u32string_view local, std::size_t length) {
            return !local.empty() && local.size() == length && hi_all_digits(local) &&
                   starts_with_any(local[0], {2, 3, 4, 6});
        };
        // Skips one hyphen or dot and then any blanks, in that order.
        const auto after_area = [](std::u32string_view rest) {
            if (!rest.empty() && (rest[0] == U'-' || rest[0] == U'.'))
                rest.remove_prefix(1);
            return skip_blanks(rest);
        };
        // Bracketed: "(011) 23456789".
        std::u32string_view m = number;
        // The trunk zero may stand before the bracket, as in "0(11) 23456789", or inside it, as in
        // "(011) 23456789". Both set the same flag.
        bool zero_written = !m.empty() && hi_is_zero_digit(m[0]);
        if (zero_written)
            m.remove_prefix(1);
        m = skip_blanks(m);
        if (!m.empty() && m[0] == U'(') {
            const std::size_t close = m.find(U')');
            if (close != std::u32string_view::npos) {
                std::u32string_view area = trim_right(skip_blanks(m.substr(1, close - 1)));
                if (!area.empty() && hi_is_zero_digit(area[0])) {
                    area.remove_prefix(1);
                    zero_written = true;
                }
                const std::u32string_view local = after_area(m.substr(close + 1));
                if (area.size() >= 2 && area.size() <= 7 && hi_all_digits(area) && local_ok(local, 10 - area.size()))
                    push(area, local, zero_written);
            }
        }
        // Grouped: "011-23456789", or no separator at all.
        for (std::size_t length = 2; length <= 7; ++length)
            for (std::size_t b = 1; b <= std::min(number.size(), length + 1); ++b) {
                // b counts the written area with its optional zero, hence the upper limit of
                // length + 1. In "011-23456789", length 2 and b = 3 give area "11" and local part
                // "23456789". Without a separator several cuts can fit: "1123456789" is read with
                // areas 11, 112, 1123 and 112345, as the local part then starts with 2, 3, 4 or 6.
                std::u32string_view area = number.substr(0, b);
                const bool zero = hi_is_zero_digit(area[0]);
                if (zero)
                    area.remove_prefix(1);
                if (area.size() != length || !hi_all_digits(area))
                    continue;
                const std::u32string_view local = after_area(number.substr(b));
                if (local_ok(local, 10 - length))
                    push(area, local, zero);
            }
    }

    std::u32string_view span_;
    std::size_t end_;
    ReadingSink& sink_;
};

} // namespace

void hi_read_telephone(std::u32string_view span, std::size_t end, ReadingSink& sink)
{
    TelephoneReader(span, end, sink).read();
}

} // namespace tavro::normaliser::hi
