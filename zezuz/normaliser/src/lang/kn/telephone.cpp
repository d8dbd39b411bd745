// Card, account and PIN numbers beside their keywords, numbers written
// with "+", and Indian telephone numbers: every digit spoken by its word.

#include "lang/kn/graph_utils.h"
#include "lang/common/code_points.h"
#include "lang/kn/numeric.h"
#include "lang/kn/other.h"
#include "lang/kn/tables.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/utf8.h"

#include <algorithm>
#include <vector>

namespace tavro::normaliser::kn {
namespace {

// Shared by the keyword, "+" and landline readings; only the mobile shape has a weight of its own.
constexpr std::int64_t keyword_number_weight = 1'100'000;
constexpr std::int64_t mobile_weight = 900'000;
// These two are lower bounds, not exact lengths. Both kinds of keyword accept up to
// most_keyword_digits, so seven digits beside a PIN word are read as well.
constexpr std::size_t card_digits = 16;
constexpr std::size_t pin_digits = 6;
constexpr std::size_t most_keyword_digits = 19;

// "+" is left out on purpose of the callers: the entry function admits it separately, and
// telephone_numbers thereby turns down any chunk that has one.
bool is_group_char(char32_t c) { return kn_is_digit(c) || c == ' ' || c == '(' || c == ')' || c == '-' || c == '.'; }

// The digits of a text as written, everything else dropped.
std::string digits_of(std::string_view text)
{
    // Kannada digits keep their own bytes here, so the length of the result must be counted in
    // code points.
    std::string out;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length)
        if (kn_is_digit(decode_at(text, i, length)))
            out += text.substr(i, length);
    return out;
}

// Works on single bytes, which is sound in both directions because an ASCII byte never occurs
// inside a multi-byte UTF-8 character.
bool skippable(char c) { return c == ' ' || c == '-' || c == ':'; }

bool holds_digit_or_space(std::string_view text)
{
    return !every_code_point(text, [](char32_t c) { return !kn_is_digit(c) && c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != 0xA0; });
}

// The value can carry text of the chunk around the keyword, so it is tested before it is put
// between quotes.
void add_number_part(KnReadings& out, std::int64_t weight, const std::string& value)
{
    if (!quotable(value))
        return;
    out.add(weight, 0, KnHead::other, [&] { return "telephone { number_part: \"" + value + "\" }"; });
}

// Expects a chunk that starts with "+" and offers each split into a country code of one to three
// digits and a number. "+919876543210" gives 9 with 11 digits, 91 with 10 and 919 with 9, all at
// equal weight and priority, and then the undivided name reading.
void plus_numbers(std::string_view chunk, std::size_t digit_count, KnReadings& out)
{
    const std::string_view q = chunk.substr(1);
    if (every_code_point(q, [](char32_t c) { return kn_is_digit(c) || c == ' ' || c == '-' || c == '.'; }))
        for (std::size_t k = 1; k <= 3; ++k) {
            const auto points = to_code_points(q);
            if (points.size() < k)
                break;
            std::string cc;
            bool digits = true;
            for (std::size_t i = 0; i < k; ++i) {
                digits &= kn_is_digit(points[i]);
                append_utf8(cc, points[i]);
            }
            // A longer code would contain the same non-digit, so no further split can work: in
            // "+91 98765 43210" the third character is a space and the splits end at 91.
            if (!digits)
                break;
            // cc.size() is in bytes, so the cut is right for Kannada digits too.
            const std::string rest = digits_of(q.substr(cc.size()));
            const std::size_t m = code_point_count(rest);
            // Goes on instead of stopping, since the rest shrinks as the code grows: of 14 digits
            // a one-digit code leaves 13, too many, but a two-digit code leaves 12.
            if (m < 6 || m > 12)
                continue;
            // Both texts are non-empty and hold digits only by now; the text builder relies on
            // this when it dereferences the results.
            const auto cc_words = kn_read_digit_by_digit(cc);
            const auto m_words = kn_read_digit_by_digit(rest);
            out.add(keyword_number_weight, 0, KnHead::other, [&] {
                return "telephone { country_code: \"ಪ್ಲಸ್ " + *cc_words + " \" number_part: \"" + *m_words + " \" }";
            });
        }
    // This reading also takes parentheses, which the splits above do not. Its head is a name, so
    // it is left out after an approximation sign, and its priority differs from theirs by one.
    if (digit_count >= 7 && digit_count <= 15 &&
        every_code_point(q, [](char32_t c) { return kn_is_digit(c) || c == ' ' || c == '(' || c == ')' || c == '-' || c == '.'; })) {
        const auto words = kn_read_digit_by_digit(digits_of(chunk));
        out.add(keyword_number_weight, -1, KnHead::name, [&] { return kn_name_token("ಪ್ಲಸ್ " + *words); });
    }
}

// Tries every keyword on both sides of the number, looking at its first occurrence only. The
// keyword and the separators stay in the value as written; only the digits become words.
void keyword_numbers(std::string_view chunk, KnReadings& out)
{
    for (const auto& [keywords, least] : {std::pair{&kn_card_words(), card_digits}, std::pair{&kn_pin_words(), pin_digits}})
        for (const std::string& keyword : *keywords) {
            if (keyword.empty())
                continue;
            const std::size_t p = chunk.find(keyword);
            if (p == std::string_view::npos)
                continue;
            const std::size_t q = p + keyword.size();
            // Number after the keyword: what stands before the keyword may be letters joined to
            // it, but no digit or space.
            if (!holds_digit_or_space(chunk.substr(0, p))) {
                std::size_t from = q;
                while (from < chunk.size() && skippable(chunk[from]))
                    ++from;
                const std::string_view rest = chunk.substr(from);
                const std::size_t count = code_point_count(rest);
                // from > q asks for at least one separator, so digits glued to the keyword are not
                // read. With a keyword K, "K: 560001" skips ": " and leaves six digits, just
                // enough for a PIN.
                if (from > q && count >= least && count <= most_keyword_digits)
                    if (const auto words = kn_read_digit_by_digit(rest))
                        add_number_part(out, keyword_number_weight, std::string(chunk.substr(0, from)) + *words);
            }
            // Number before the keyword, the mirror case: in "560001 K" p is 7 and to steps back
            // to 6, so the words of the six digits are followed by " K".
            if (p > 0 && (q == chunk.size() || !holds_digit_or_space(chunk.substr(q)))) {
                std::size_t to = p;
                while (to > 0 && skippable(chunk[to - 1]))
                    --to;
                const std::string_view digits = chunk.substr(0, to);
                const std::size_t count = code_point_count(digits);
                if (to < p && count >= least && count <= most_keyword_digits)
                    if (const auto words = kn_read_digit_by_digit(digits))
                        add_number_part(out, keyword_number_weight, *words + std::string(chunk.substr(to)));
            }
        }
}

void telephone_numbers(std::string_view chunk, const std::string& digits, KnReadings& out)
{
    if (!every_code_point(chunk, is_group_char))
        return;
    const std::size_t n = code_point_count(digits);
    // Parentheses do not count as separators.
    const std::size_t separators = static_cast<std::size_t>(std::count_if(chunk.begin(), chunk.end(), [](char c) {
        return c == ' ' || c == '-' || c == '.';
    }));
    // A mobile number has ten digits (eleven after a trunk 0), a landline two groups.
    if (n != 10 && n != 11 && separators != 1)
        return;
    const auto points = to_code_points(digits);
    // digits must not be empty here; the caller returns early when it is.
    const bool z = *kn_digit(points[0]) == 0;
    const bool trunk = n == 11 && z;
    // The leading digit is judged after the trunk 0: "09876543210" has 9 as its lead.
    const std::uint8_t lead = trunk ? *kn_digit(points[1]) : *kn_digit(points[0]);
    const std::vector<std::string_view> groups = split_at_any(chunk, " -.");
    // A trunk 0 lengthens the first group by one, so "98765 43210" and "098765 43210" both fit the
    // shape of five and five.
    const std::size_t t = trunk ? 1 : 0;
    const auto size = [&](std::size_t g) { return code_point_count(groups[g]); };
    bool shape = false;
    if (groups.size() == 1)
        shape = true;
    else if (groups.size() == 2)
        shape = size(0) == 5 + t && size(1) == 5;
    else if (groups.size() == 3)
        shape = size(0) == 3 + t && size(1) == 3 && size(2) == 4;
    const bool parentheses = chunk.find_first_of("()") != std::string_view::npos;
    // A lambda, so the digits are put into words only when the token text is built.
    const auto words = [&] { return *kn_read_digit_by_digit(digits) + " "; };
    // The return inside keeps a mobile number from being read a second time as a landline.
    if ((n == 10 || trunk) && lead >= 6 && shape && !parentheses) {
        out.add(mobile_weight, 0, KnHead::other, [&] { return "telephone { number_part: \"" + words() + "\" }"; });
        return;
    }
    if (groups.size() != 2 || !z)
        return;
    // "(080) 23456789" loses its parentheses here and leaves the area "080" with eight digits
    // after it. It fails the mobile shape above, as its first group counts five characters with
    // the parentheses and not six.
    std::string_view area = groups[0];
    if (area.size() >= 2 && area.starts_with('(') && area.ends_with(')'))
        area = area.substr(1, area.size() - 2);
    // The area counts its leading 0, so two to five digits are allowed. The all-digit tests also
    // refuse parentheses left anywhere else.
    const std::size_t area_size = code_point_count(area);
    if (area_size < 2 || area_size > 5 || !kn_all_digits(area) || size(1) < 6 || size(1) > 8 || !kn_all_digits(groups[1]))
        return;
    out.add(keyword_number_weight, 0, KnHead::other, [&] { return "telephone { number_part: \"" + words() + "\" }"; });
}

} // namespace

void kn_telephone_readings(std::string_view chunk, KnReadings& out)
{
    // Also stops an empty chunk, which makes chunk[0] valid further down.
    if (!kn_has_digit(chunk))
        return;
    const bool card = chunk.find("ಕಾರ್ಡ್") != std::string_view::npos || chunk.find("ಖಾತೆ") != std::string_view::npos;
    const bool pin = !card && chunk.find("ಪಿನ್") != std::string_view::npos;
    if (!card && !pin) {
        const char c0 = chunk[0];
        const bool numeric_shape = every_code_point(chunk, [](char32_t c) { return is_group_char(c) || c == '+'; });
        // An opening "(" or "+" needs only the right characters; a leading digit also needs more
        // than eight characters in all, and any other start is refused.
        if (c0 == '(' || c0 == '+') {
            if (!numeric_shape)
                return;
        } else if (!kn_is_digit(first_code_point(chunk)) || code_point_count(chunk) <= 8 || !numeric_shape) {
            return;
        }
    }
    // Without "+" or a keyword only a telephone number reads: one to three
    // groups, and ten digits (eleven after a trunk 0) unless two groups.
    if (!card && !pin && chunk[0] != '+') {
        const auto separators = std::count_if(chunk.begin(), chunk.end(), [](char c) { return c == ' ' || c == '-' || c == '.'; });
        const auto digit_count = std::count_if(chunk.begin(), chunk.end(), is_ascii_digit);
        // Kannada digits begin with these two bytes in UTF-8. digit_count sees ASCII digits only,
        // so for such chunks the ten or eleven digit test is left to telephone_numbers.
        const bool kannada_digits = chunk.find("\xE0\xB3") != std::string_view::npos;
        if (separators > 2 || (separators != 1 && !kannada_digits && digit_count != 10 && digit_count != 11))
            return;
    }
    const std::string digits = digits_of(chunk);
    if (digits.empty())
        return;
    if (chunk.starts_with('+'))
        plus_numbers(chunk, code_point_count(digits), out);
    // Every keyword holds "ಕಾರ್ಡ್", "ಖಾತೆ" or "ಪಿನ್".
    if (card || pin)
        keyword_numbers(chunk, out);
    // Runs for keyword and "+" chunks as well, but gives nothing there, since letters and "+" are
    // not group characters.
    telephone_numbers(chunk, digits, out);
}

} // namespace tavro::normaliser::kn
