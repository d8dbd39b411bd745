#include "lang/de/taggers/taggers.h"

#include "lang/common/span_white.h"
#include "lang/de/tagger_set.h"
#include "lang/de/taggers/cardinal.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace tavro::normaliser::de {
namespace {

constexpr std::array<std::u32string_view, 5> de_ordinal_suffixes{U"ter", U"tes", U"tem", U"te", U"ten"};
// "3.. Mai": the ordinal's full stop and one more weigh as much as the
// number and the two stops; the ordinal is preferred.
constexpr std::int64_t doubled_stop_preference = 1;

// Exactly two full stops at i, then whitespace or the end ("3..5" is a
// range, "3..." an ellipsis).
bool doubled_stop(Text text, std::size_t i)
{
    return i + 1 < text.size() && text[i] == '.' && text[i + 1] == '.' &&
           (i + 2 == text.size() || is_span_white(text[i + 2]));
}

} // namespace

bool DeOrdinalTagger::can_start(char32_t c) const
{
    return is_ascii_digit(c);
}

void DeOrdinalTagger::tag(Text text, std::size_t pos, ReadingSink& sink) const
{
    if (!is_ascii_digit(text[pos]))
        return;
    const std::size_t i = digit_run_end(text, pos, de_max_digits + 1);
    if (i - pos > de_max_digits || i >= text.size() || (text[i] != 't' && text[i] != '.'))
        return;
    const Text digits = text.subspan(pos, i - pos);
    const auto cost = de_cardinal_cost(digits);
    if (!cost)
        return;
    const auto build = [&] {
        std::string out = "ordinal { integer: \"";
        if (!de_number_words(digits, out))
            throw std::logic_error("ordinal");
        out += "\" }";
        return out;
    };
    if (text[i] == '.')
        sink.emit(i + 1, 1100000 + *cost - (doubled_stop(text, i) ? doubled_stop_preference : 0), build);
    for (std::u32string_view suffix : de_ordinal_suffixes)
        if (de_text_has(text, i, suffix))
            sink.emit(i + suffix.size(), 1100100 + *cost, build);
}

} // namespace tavro::normaliser::de
