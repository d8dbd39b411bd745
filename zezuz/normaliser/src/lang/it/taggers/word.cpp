#include "lang/it/currency.h"
#include "lang/common/span_white.h"
#include "lang/common/word_start.h"
#include "lang/it/taggers/taggers.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::it {
namespace {

// A piece cut out of a word spans at most this many characters; the whole
// rest of the word is always offered, so every character stays readable
// and a long hyphenated run stays linear.
constexpr std::size_t longest_cut_piece = 256;

// Whether the word before s holds a digit or a currency key: then word
// readings may also start inside the word at s ("5 kg/h").
bool previous_word_has_number(std::span<const char32_t> chars, std::size_t s)
{
    std::size_t t = s;
    while (t > 0 && is_span_white(chars[t - 1]))
        --t;
    std::size_t b = t;
    while (b > 0 && !is_span_white(chars[b - 1]))
        --b;
    for (std::size_t k = b; k < t; ++k)
        if (is_ascii_digit(chars[k]) || it_money_key_in(chars, k, k))
            return true;
    return false;
}

// The word around a position, kept for the text being read: every start
// inside one long word finds the word's bounds, and whether the word before
// it holds a number, at once, where each walked back to the word's start
// and on to its end. from is the word's first character.
struct ItWordAround : KeptRun {
    bool after_number = false;
};

ItWordAround word_around(std::span<const char32_t> chars, std::size_t pos)
{
    auto known = text_scratch<ItWordAround>(pos);
    if (known->text == chars.data() && known->size == chars.size() && known->from <= pos && pos < known->end)
        return *known;
    std::size_t s = pos;
    while (s > 0 && !is_span_white(chars[s - 1]))
        --s;
    std::size_t w = pos;
    while (w < chars.size() && !is_span_white(chars[w]))
        ++w;
    *known = {{chars.data(), chars.size(), s, w}, s > 0 && previous_word_has_number(chars, s)};
    return *known;
}

} // namespace

void it_word_begin_text() { text_scratch<ItWordAround>(0); }

void ItWordTagger::read(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink) const
{
    if (is_span_white(chars[pos]))
        return;
    const ItWordAround word = word_around(chars, pos);
    if (pos > word.from && !word.after_number)
        return;
    const auto offer = [&](std::size_t e) {
        const auto piece = chars.subspan(pos, e - pos);
        // A piece that could not stand between the quotes is left to others.
        if (quotable(piece))
            sink.emit(e, it_word_weight, [&] { return name_field(piece).value(); });
    };
    const std::size_t w = word.end;
    for (std::size_t e = pos + 1; e < w && e - pos <= longest_cut_piece; ++e)
        if (chars[e] == '-' || (is_ascii_digit(chars[e]) && !is_ascii_digit(chars[e - 1])) ||
            it_money_key_in(chars, e, e))
            offer(e);
    offer(w);
}

} // namespace tavro::normaliser::it
