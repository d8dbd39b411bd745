// Telephone, mobile, landline, card and PIN numbers, spoken digit by digit,
// with the cue words ("फोन", "नंबर", "पिन", ...) before or after the number
// copied into the token as written.

#include "lang/mr/readers.h"
#include "lang/common/code_points.h"
#include "lang/common/field_text.h"
#include "lang/common/one_space.h"
#include "lang/common/span_white.h"
#include "lang/mr/tables.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavro::normaliser::mr {
namespace {

constexpr std::int64_t bare_plus_weight = 2100000;
constexpr std::int64_t mobile_weight = 1800000;
constexpr std::int64_t landline_weight = 1900000;
// digit_code adds 1.1 to the factor and multiplies by a million: 0.9 becomes 2000000 and the PIN
// factor 1.0 becomes 2100000, which puts cards between landlines and the bare plus form.
constexpr double card_factor = 0.9;
constexpr double pin_factor = 1.0;
constexpr std::size_t longest_short_phrase = 5;

using Cues = std::vector<TsvRow>;

char32_t char_at(std::string_view text, std::size_t at, std::size_t& length)
{
    return decode_at(text, at, length);
}

// The byte offset after count digits at at, or none.
std::optional<std::size_t> digits_at(std::string_view text, std::size_t at, std::size_t count)
{
    // Steps by the byte length of each decoded character, since an ASCII digit takes one byte and
    // a Devanagari digit three. It looks no further than count digits: a longer run also succeeds,
    // so callers have to test what follows the returned offset.
    for (std::size_t i = 0; i < count; ++i) {
        if (at >= text.size())
            return std::nullopt;
        std::size_t length = 0;
        if (!mr_is_digit(char_at(text, at, length)))
            return std::nullopt;
        at += length;
    }
    return at;
}

std::size_t skip_white(std::string_view text, std::size_t at)
{
    while (at < text.size()) {
        std::size_t length = 0;
        if (!is_span_white(char_at(text, at, length)))
            break;
        at += length;
    }
    return at;
}

// The words of the digits of a text, separators left out.
std::string spoken_digits(std::string_view text)
{
    std::string digits;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        if (mr_is_digit(char_at(text, at, length)))
            digits.append(text.substr(at, length));
        at += length;
    }
    return mr_spell_digits(digits).value_or(std::string());
}

bool starts_with_zero(std::string_view text)
{
    return text.starts_with("0") || text.starts_with("०");
}

// Call it after starts_with_zero has said yes. The choice is between one byte for "0" and three
// for "०" in UTF-8; another start would lose three bytes, and a text shorter than that would
// throw.
std::string_view without_zero(std::string_view text)
{
    return text.substr(text.starts_with("0") ? 1 : 3);
}

// Up to five words, none holding a digit or white space.
bool short_phrase(std::string_view text)
{
    if (text.empty())
        return true;
    std::size_t pieces = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = text.find(' ', start);
        const std::string_view piece = text.substr(start, space == std::string_view::npos ? space : space - start);
        // An empty piece means a leading, trailing or doubled space, and the phrase is refused.
        // The counter goes up before the comparison, so the fifth word passes and the sixth fails.
        if (piece.empty() || ++pieces > longest_short_phrase)
            return false;
        for (const char32_t c : code_point_string(piece))
            if (mr_is_digit(c) || is_span_white(c))
                return false;
        if (space == std::string_view::npos)
            return true;
        start = space + 1;
    }
}

// A weaker test than cue_before: no space or phrase after the cue is checked. It serves as a cheap
// gate, as a text that fails here has no split with a non-empty cue text in front.
bool led_by_cue(std::string_view text, const Cues& cues)
{
    return std::any_of(cues.begin(), cues.end(), [&](const TsvRow& row) { return text.starts_with(row[0]); });
}

// A cue word first, then the number directly or after up to five words.
bool cue_before(std::string_view text, const Cues& cues)
{
    if (text.empty())
        return true;
    for (const TsvRow& row : cues) {
        const std::string& word = row[0];
        if (!text.starts_with(word) || text.size() <= word.size() || text[word.size()] != ' ')
            continue;
        // Two shapes pass: the cue and one space, or the cue, a space, a phrase and a last space.
        // For a cue of 9 bytes in a text of 21 the phrase has 10. The first test also keeps that
        // subtraction from going below zero.
        if (text.size() == word.size() + 1 ||
            (text.back() == ' ' && short_phrase(text.substr(word.size() + 1, text.size() - word.size() - 2))))
            return true;
    }
    return false;
}

// After the number: a space, up to five words and a cue word last.
bool cue_after(std::string_view text, const Cues& cues)
{
    if (text.empty())
        return true;
    if (text.front() != ' ')
        return false;
    const std::string_view rest = text.substr(1);
    for (const TsvRow& row : cues) {
        const std::string& word = row[0];
        if (rest == word)
            return true;
        // The size test protects the index of the character before the cue, which has to be a
        // space so that a cue is not found inside a longer word. If the phrase fails, the loop
        // goes on, as another row may match the same ending.
        if (rest.size() > word.size() && rest.ends_with(word) && rest[rest.size() - word.size() - 1] == ' ' &&
            short_phrase(rest.substr(0, rest.size() - word.size() - 1)))
            return true;
    }
    return false;
}

// Byte offsets of every character boundary of a text, its end included.
std::vector<std::size_t> boundaries(std::string_view text)
{
    std::vector<std::size_t> out;
    for (std::size_t at = 0; at < text.size();) {
        out.push_back(at);
        std::size_t length = 0;
        char_at(text, at, length);
        at += length;
    }
    out.push_back(text.size());
    return out;
}

bool all_white(std::string_view text)
{
    return skip_white(text, 0) == text.size();
}

std::string_view without_trailing_white(std::string_view text)
{
    const std::vector<std::size_t> starts = boundaries(text);
    std::size_t end = text.size();
    for (std::size_t i = starts.size() - 1; i > 0; --i) {
        std::size_t length = 0;
        if (!is_span_white(char_at(text, starts[i - 1], length)))
            break;
        end = starts[i - 1];
    }
    return text.substr(0, end);
}

// What a candidate of one span shares: the copied cue text must hold no
// double quote, which would end the field's value.
class PhoneSink {
public:
    PhoneSink(std::uint32_t end, Candidates& out) : end_(end), out_(out) {}

    // build runs inside the callback handed to mr_push, after the quote test, so a refused
    // candidate costs no text. copied lists the parts of the input that build puts in unchanged; a
    // caller that copies another part has to add it, or a quote in it would go unnoticed.
    template <class Build>
    void push(std::int64_t weight, std::initializer_list<std::string_view> copied, Build&& build)
    {
        for (const std::string_view text : copied)
            if (text.find('"') != std::string_view::npos)
                return;
        mr_push(out_, end_, weight, kind::telephone, [&] { return "telephone { " + build() + "  }"; });
    }

private:
    std::uint32_t end_;
    Candidates& out_;
};

// Handles a whole text of plus, country code and number, with no cue words. Each code length from
// 1 to 3 is tried, so one text can give several readings: "+91 9876543210" passes as code 91 with
// ten digits and also as code 9 with the eleven digits 1 9876543210.
void bare_plus(std::string_view text, PhoneSink& sink)
{
    if (!text.starts_with('+'))
        return;
    for (std::size_t n = 1; n <= 3; ++n) {
        const auto code_end = digits_at(text, 1, n);
        if (!code_end)
            continue;
        const std::string_view rest = text.substr(*code_end);
        const std::string_view trimmed = rest.starts_with('-') || rest.starts_with(' ') ? rest.substr(1) : rest;
        // The untrimmed rest fails when it begins with a separator, because after_digit starts as
        // false; the trimmed one then gets its chance.
        for (const std::string_view variant : {rest, trimmed}) {
            std::size_t digits = 0;
            bool after_digit = false;
            bool fits = !variant.empty();
            for (std::size_t at = 0; fits && at < variant.size();) {
                std::size_t length = 0;
                const char32_t c = char_at(variant, at, length);
                if (mr_is_digit(c)) {
                    ++digits;
                    after_digit = true;
                } else {
                    fits = after_digit && (c == U' ' || c == U'-' || c == U'.');
                    after_digit = false;
                }
                at += length;
            }
            if (!fits || !after_digit || digits < 6 || digits > 12)
                continue;
            sink.push(bare_plus_weight, {}, [&] {
                return field_text("country_code", "प्लस " + spoken_digits(text.substr(1, *code_end - 1))) + ' ' +
                       field_text("number_part", spoken_digits(variant));
            });
        }
    }
}

// The trunk zero is said where it is written ("09876543210"), not before a
// number without it ("9876543210").
void mobile(std::string_view before, std::optional<std::string_view> code, std::string_view number,
            std::string_view rest, bool zero_written, PhoneSink& sink)
{
    const Cues& cues = mr_phone_cues().rows();
    // Each cut of the rest into a cue text and a remainder is tried. The first cut, 0, has no cue
    // text and passes cue_after, which covers a number that ends the span or goes straight on to
    // an extension.
    for (const std::size_t k : boundaries(rest)) {
        const std::string_view after = rest.substr(0, k);
        if (!cue_after(after, cues))
            continue;
        const auto fields = [&] {
            // The space after the digits stands even when no cue text follows, so the field can
            // end in a space; verbalize_telephone takes one off.
            const std::string spoken = spoken_digits(number) + ' ' + std::string(drop_one_leading_space(after));
            if (code)
                return field_text("country_code", std::string(before) + "प्लस " + spoken_digits(*code) + ' ') + ' ' +
                       field_text("number_part", spoken);
            return field_text("number_part", std::string(before) + (zero_written ? "शून्य " : "") + spoken);
        };
        const std::string_view remainder = rest.substr(k);
        if (all_white(remainder)) {
            sink.push(mobile_weight, {before, after}, fields);
            continue;
        }
        // What remains has to be an extension of one to three digits, with optional cue words and
        // white space behind it. No space is required before it: "9876543210123" is read as ten
        // digits and extension 123. With n of 1 the tail "23" is left, which is neither cue text
        // nor white space, so that try fails.
        const std::size_t start = skip_white(remainder, 0);
        for (std::size_t n = 1; n <= 3; ++n) {
            const auto extension_end = digits_at(remainder, start, n);
            if (!extension_end)
                continue;
            const std::string_view extension = remainder.substr(start, *extension_end - start);
            const std::string_view tail = remainder.substr(*extension_end);
            for (const std::size_t j : boundaries(tail)) {
                const std::string_view after_extension = tail.substr(0, j);
                if (!cue_after(after_extension, cues) || !all_white(tail.substr(j)))
                    continue;
                sink.push(mobile_weight, {before, after, after_extension}, [&] {
                    return fields() + ' ' +
                           field_text("extension", spoken_digits(extension) + ' ' +
                                                     std::string(drop_one_leading_space(after_extension)));
                });
            }
        }
    }
}

void mobiles_after(std::string_view before, std::string_view rest, PhoneSink& sink)
{
    const auto try_variant = [&](std::optional<std::string_view> code, std::string_view variant, bool zero_written) {
        const auto number_end = digits_at(variant, 0, 10);
        if (!number_end)
            return;
        // The digit is there, as digits_at has just read ten, so its value can be used without a
        // test.
        const auto first = mr_digit(first_code_point(variant));
        if (*first < 6)
            return;
        mobile(before, code, variant.substr(0, *number_end), variant.substr(*number_end), zero_written, sink);
    };
    if (rest.starts_with('+')) {
        // With "+919876543210" a code of 9 leaves a number starting with 1 and a code of 919
        // leaves nine digits, so just the code 91 passes.
        for (std::size_t n = 1; n <= 3; ++n) {
            const auto code_end = digits_at(rest, 1, n);
            if (!code_end)
                continue;
            const std::string_view code = rest.substr(1, *code_end - 1);
            const std::string_view after = rest.substr(*code_end);
            std::size_t length = 0;
            const bool white = !after.empty() && is_span_white(char_at(after, 0, length));
            try_variant(code, after, false);
            try_variant(code, white ? after.substr(length) : after, false);
        }
        return;
    }
    // At most one of these two tries passes: a rest that starts with zero fails the test of the
    // first digit here, and goes on without it below.
    try_variant(std::nullopt, rest, false);
    if (starts_with_zero(rest))
        try_variant(std::nullopt, without_zero(rest), true);
}

void landline(std::string_view before, std::string_view rest, bool in_parentheses, PhoneSink& sink)
{
    const Cues& cues = mr_landline_cues().rows();
    std::array<std::string_view, 2> variants{rest, {}};
    const std::size_t count = starts_with_zero(rest) ? 2 : 1;
    if (count == 2)
        variants[1] = without_zero(rest);
    for (std::size_t v = 0; v < count; ++v) {
        const std::string_view variant = variants[v];
        // Area code and subscriber number share ten digits. "020-23456789" fails as written,
        // because code 020 takes seven digits and leaves a 9 that is no cue text; without the
        // zero, code 20 and eight digits fit. An unbroken run may pass for several h: 2023456789
        // does for 2, 3, 4 and 6.
        for (std::size_t h = 2; h <= 7; ++h) {
            const auto code_end = digits_at(variant, 0, h);
            if (!code_end)
                continue;
            std::size_t at = *code_end;
            if (in_parentheses) {
                at = skip_white(variant, at);
                if (at >= variant.size() || variant[at] != ')')
                    continue;
                ++at;
            }
            if (at < variant.size() && (variant[at] == '-' || variant[at] == '.'))
                ++at;
            at = skip_white(variant, at);
            const auto subscriber_end = digits_at(variant, at, 10 - h);
            if (!subscriber_end)
                continue;
            // This test is on the subscriber number, not the area code. At least three digits have
            // been read there, so the first one exists.
            const auto first = *mr_digit(first_code_point(variant.substr(at)));
            if (first != 2 && first != 3 && first != 4 && first != 6)
                continue;
            const std::string_view after = variant.substr(*subscriber_end);
            if (!cue_after(after, cues))
                continue;
            const std::string_view code = variant.substr(0, *code_end);
            const std::string_view subscriber = variant.substr(at, *subscriber_end - at);
            sink.push(landline_weight, {before, after}, [&] {
                const std::string_view trunk = v == 1 ? "शून्य " : "";
                return field_text("number_part", std::string(before) + std::string(trunk) + spoken_digits(code) + ' ' +
                                                   spoken_digits(subscriber) + ' ' +
                                                   std::string(drop_one_leading_space(after)));
            });
        }
    }
}

void landlines_after(std::string_view before, std::string_view rest, PhoneSink& sink)
{
    landline(before, rest, false, sink);
    const std::size_t open = skip_white(rest, 0);
    if (open < rest.size() && rest[open] == '(')
        landline(before, rest.substr(skip_white(rest, open + 1)), true, sink);
    // The same test again for a zero written in front of the parenthesis, as in "0(20) 23456789";
    // a zero inside, "(020)", is left to the variants of landline.
    if (starts_with_zero(rest)) {
        const std::string_view after_zero = without_zero(rest);
        const std::size_t paren = skip_white(after_zero, 0);
        if (paren < after_zero.size() && after_zero[paren] == '(')
            landline(before, after_zero.substr(skip_white(after_zero, paren + 1)), true, sink);
    }
}

// Card and PIN numbers share this path and differ in cue list, factor and least number of digits.
// The cue is optional on both sides, so six bare digits pass as a card number at 2000000 and as a
// PIN at 2100000, while four pass as a card number alone.
void digit_code(std::string_view before, std::string_view rest, const Cues& cues, double factor,
                std::size_t minimum, PhoneSink& sink)
{
    if (!cue_before(before, cues))
        return;
    std::size_t run_end = 0;
    std::size_t digits = 0;
    while (run_end < rest.size()) {
        std::size_t length = 0;
        if (!mr_is_digit(char_at(rest, run_end, length)))
            break;
        run_end += length;
        ++digits;
    }
    if (digits < minimum)
        return;
    const std::string_view after = without_trailing_white(rest.substr(run_end));
    if (!cue_after(after, cues))
        return;
    // Rounded, because the product in binary floating point may lie just under the whole number,
    // which a bare cast would cut down by one.
    sink.push(static_cast<std::int64_t>(std::lround((factor + 1.1) * 1000000)), {before, after}, [&] {
        return field_text("number_part", std::string(before) + spoken_digits(rest.substr(0, run_end)) + ' ' +
                                           std::string(drop_one_leading_space(after)));
    });
}

} // namespace

// Tries the cuts of the text into words before the number and the rest, so the readers below can
// expect the number at the start of rest. A cut at the very end leaves an empty rest, in which
// they find no digits.
void mr_telephone_candidates(std::string_view text, std::uint32_t end, Candidates& out)
{
    PhoneSink sink(end, out);
    bare_plus(text, sink);
    // A text before the number passes a cue test only when empty or led by
    // a cue word of the list: a text led by none has the number at its start.
    const Cues& phone = mr_phone_cues().rows();
    const Cues& landline_cues = mr_landline_cues().rows();
    const Cues& card = mr_card_cues().rows();
    const Cues& pin = mr_pin_cues().rows();
    const bool led = led_by_cue(text, phone) || led_by_cue(text, landline_cues) || led_by_cue(text, card) ||
                     led_by_cue(text, pin);
    for (const std::size_t b : boundaries(text)) {
        if (b > 0 && !led)
            break;
        // A cue text before the number ends with a space.
        if (b > 0 && text[b - 1] != ' ')
            continue;
        const std::string_view before = text.substr(0, b);
        const std::string_view rest = text.substr(b);
        if (cue_before(before, phone))
            mobiles_after(before, rest, sink);
        if (cue_before(before, landline_cues))
            landlines_after(before, rest, sink);
        digit_code(before, rest, card, card_factor, 4, sink);
        digit_code(before, rest, pin, pin_factor, 6, sink);
    }
}

} // namespace tavro::normaliser::mr
