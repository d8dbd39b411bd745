/*
 * Keeps list candidates free of duplicates, writes quoted fields, and tests or copies spans of
 * code points.
 */
#include "lang/ko/graph_utils.h"

#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::ko {

void ko_add_candidate(KoList& list, std::size_t end, std::string text, std::int64_t weight)
{
    for (KoListCandidate& item : list) {
        if (item.end == end && item.text == text) {
            item.weight = std::min(item.weight, weight);
            return;
        }
    }
    list.push_back({std::move(text), end, weight});
}

void ko_write_field(std::string& out, std::string_view key, std::string_view value)
{
    // Wrapping the value selects the template overload, which adds the quotes; passing the view
    // itself would call this function again.
    ko_write_field(out, key, ko_text_writer(value));
}

std::size_t ko_skip_space(Chars text, std::size_t pos)
{
    while (pos < text.size() && ko_is_space_or_nbsp(text[pos]))
        ++pos;
    return pos;
}

bool ko_starts_with(Chars text, std::size_t pos, std::u32string_view word)
{
    // Testing pos first keeps the unsigned subtraction from wrapping.
    return pos <= text.size() && text.size() - pos >= word.size() &&
           std::equal(word.begin(), word.end(), text.begin() + static_cast<std::ptrdiff_t>(pos));
}

void ko_append_utf8(std::string& out, Chars text, std::size_t start, std::size_t end)
{
    for (std::size_t i = start; i < end; ++i)
        append_utf8(out, text[i]);
}

} // namespace tavro::normaliser::ko
