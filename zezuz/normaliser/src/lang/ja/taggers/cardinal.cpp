// Negative numbers ("-5", マイナス5). A positive number standing alone is
// read by the date class as a bare year.

#include "lang/common/reading_sink.h"
#include "lang/ja/number_words.h"
#include "lang/ja/taggers/sentence_tagger.h"
#include "lang/ja/taggers/signs.h"
#include "tag/fields.h"

#include <array>
#include <cctype>
#include <optional>

namespace tavro::normaliser::ja {
namespace {

// Below a number's weight, so that a telephone number's groups read as one.
constexpr std::int64_t telephone_weight = 1000000;
constexpr std::int32_t telephone_kind = 2;

bool ascii_digit(Chars chars, std::size_t i)
{
    return i < chars.size() && chars[i] >= U'0' && chars[i] <= U'9';
}

// The end of a telephone number at p: "0" and one to four more digits,
// then two groups after "-", the last of three or four digits, ten or
// eleven digits in all ("090-1234-5678", "03-1234-5678", "0120-123-456").
std::optional<std::size_t> telephone_end(Chars chars, std::size_t p)
{
    if (!ascii_digit(chars, p) || chars[p] != U'0' || (p > 0 && ascii_digit(chars, p - 1)))
        return std::nullopt;
    std::size_t at = p;
    std::size_t digits = 0;
    std::array<std::size_t, 3> sizes{};
    for (std::size_t group = 0; group < sizes.size(); ++group) {
        if (group > 0) {
            if (at >= chars.size() || chars[at] != U'-')
                return std::nullopt;
            ++at;
        }
        while (ascii_digit(chars, at)) {
            ++at;
            ++sizes[group];
        }
        digits += sizes[group];
    }
    if (sizes[0] < 2 || sizes[0] > 5 || sizes[1] < 1 || sizes[1] > 4 || sizes[2] < 3 || sizes[2] > 4 ||
        digits < 10 || digits > 11 || (at < chars.size() && chars[at] == U'-'))
        return std::nullopt;
    return at;
}

// A telephone number read digit by digit, its groups joined by の.
void telephone_read(Chars chars, std::size_t p, ReadingSink& sink)
{
    const std::optional<std::size_t> end = telephone_end(chars, p);
    if (!end)
        return;
    sink.emit(*end, telephone_weight, telephone_kind, [&] {
        std::string words;
        for (std::size_t i = p; i < *end; ++i) {
            if (chars[i] == U'-')
                words += "の";
            else
                ja_kanji_number(chars.subspan(i, 1), words);
        }
        return name_field(words).value_or(std::string());
    });
}

} // namespace

void ja_cardinal_read(const JaSentenceTagger&, Chars chars, std::size_t p, ReadingSink& sink)
{
    telephone_read(chars, p, sink);
    const std::size_t s = ja_after_sign(chars, p);
    if (s == p || !ja_digit_at(chars, s))
        return;
    const std::size_t limit = ja_number_limit(chars, s);
    // A minus after no digit or letter, or written out, is said マイナス; one
    // between numbers ("1-2-3-4") stays a dash.
    const bool spoken = s - p > 1 || p == 0 ||
                        !(ascii_digit(chars, p - 1) || (chars[p - 1] < 0x80 && std::isalpha(static_cast<int>(chars[p - 1])) != 0));
    for (std::size_t e = s + 1; e <= limit; ++e)
        sink.emit(e, ja_w_cardinal, 1, [&] {
            std::string text = spoken ? "cardinal { negative: \"マイナス\" integer: \"" : "cardinal { negative: \"-\" integer: \"";
            ja_kanji_number(chars.subspan(s, e - s), text);
            return text + "\" }";
        });
}

} // namespace tavro::normaliser::ja
