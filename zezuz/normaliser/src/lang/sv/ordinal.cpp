// Ordinals written with digits and a mark: "5.", "21:a", "3 kap".

#include "lang/sv/taggers.h"
#include "lang/common/letters.h"
#include "text/ascii_chars.h"

#include <stdexcept>

namespace tavro::normaliser::sv {
namespace {

// Where the ordinal mark after digits ending at `end` ends, and whether it
// is a chapter word; none for no mark.
struct Mark {
    std::size_t end;
    bool chapter;
};

// `digits` must not be empty, since the blank case reads its first character; sv_tag_ordinal
// checks this before calling.
std::optional<Mark> ordinal_mark(SvText text, std::size_t end, std::string_view digits)
{
    if (end >= text.size())
        return std::nullopt;
    // A single "0" is not zero-led, so "0." gets past this test while "07." does not; before a
    // blank, both are refused.
    const bool zero_led = digits.size() > 1 && digits.front() == '0';
    switch (text[end]) {
    case U'.':
        if (zero_led)
            return std::nullopt;
        return Mark{end + 1, false};
    case U':':
        if (end + 1 < text.size() && sv_ordinal_suffix_ok(digits, text[end + 1]))
            return Mark{end + 2, false};
        return std::nullopt;
    case U' ': {
        if (digits.front() == '0')
            return std::nullopt;
        const std::size_t word = end + 1;
        if (sv_text_at(text, word, U"kapitlet"))
            return Mark{word + 8, true};
        if (sv_text_at(text, word, U"kap")) {
            // The character after "kap" must not be a letter or digit of a non-ASCII script or an
            // ASCII letter, so "3 kap" has a mark but "3 kapten" has none.
            const std::size_t after = word + 3;
            if (after >= text.size() || !(is_ascii_letter(text[after]) || (text[after] >= 0x80 && is_alnum_any_script(text[after]))))
                return Mark{after, true};
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

bool sv_ordinal_suffix_ok(std::string_view digits, char32_t letter)
{
    if (digits.empty() || digits.size() > sv_most_digits || (digits.size() > 1 && digits.front() == '0'))
        return false;
    // The last two digits choose the letter: 1 and 2 take "a" unless the tens digit is 1. So
    // "21:a" and "2:a" fit, while 11 has tens '1' and takes "e", as does 5. A single digit counts
    // as having tens '0'.
    const char last = digits.back();
    const char tens = digits.size() > 1 ? digits[digits.size() - 2] : '0';
    const bool first_or_second = (last == '1' || last == '2') && tens != '1';
    if (letter == U'a' || letter == U'A')
        return first_or_second;
    if (letter == U'e' || letter == U'E')
        return !first_or_second;
    return false;
}

void sv_tag_ordinal(SvText text, std::size_t pos, ReadingSink& sink)
{
    std::size_t end = pos;
    // The loop takes up to 25 digits, one over the limit, so that a longer run is refused below
    // instead of being read as its first 24.
    while (end < text.size() && is_ascii_digit(text[end]) && end - pos <= sv_most_digits)
        ++end;
    const std::string digits = sv_ascii_digits(text.subspan(pos, end - pos));
    if (digits.empty() || digits.size() > sv_most_digits || !sv_ordinal_groups_ok(digits))
        return;
    const auto mark = ordinal_mark(text, end, digits);
    if (!mark)
        return;
    // The callback holds `digits` and `mark` by reference, so it must not outlive this call. It
    // throws if sv_ordinal_groups_ok accepts digits that sv_ordinal_words can't read: the two have
    // to agree. For "3 kap" the integer is "tredje kapitlet".
    sink.emit(mark->end, sv_number_weight, sv_ordinal_code, [&] {
        const auto words = sv_ordinal_words(digits);
        if (!words)
            throw std::logic_error("validated ordinal");
        return "ordinal { integer: \"" + *words + (mark->chapter ? " kapitlet" : "") + "\" }";
    });
}

} // namespace tavro::normaliser::sv
