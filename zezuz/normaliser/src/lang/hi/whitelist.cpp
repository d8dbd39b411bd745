/*
 * Reads a span of Hindi text as a fixed written form, either by looking it up in the whitelist
 * table or by joining spaced-out Latin initials. hi_read_whitelist emits a reading for each way
 * that fits, with the same weight and rank. hi_whitelist_prefix answers from the table's keys
 * alone and knows nothing of initials.
 */
#include "built_once.h"
#include "lang/hi/hindi.h"
#include "tag/fields.h"
#include "text/utf8.h"

namespace tavro::normaliser::hi {
namespace {

constexpr std::int64_t whitelist_weight = 1010000;

// Three or more capitals "A".."Z" apart by separator, one final full stop
// allowed: the capitals, or none.
std::optional<std::string> dotted_capitals(std::u32string_view text, std::u32string_view separator)
{
    // "U.S.A." loses its last stop and splits into U, S, A, giving "USA". A second final stop
    // would leave an empty last piece, which is refused, as is an empty text.
    if (!text.empty() && text.back() == U'.')
        text.remove_suffix(1);
    std::string letters;
    std::size_t pieces = 0;
    while (true) {
        const std::size_t cut = text.find(separator);
        const std::u32string_view piece = text.substr(0, cut);
        if (piece.size() != 1 || piece[0] < U'A' || piece[0] > U'Z')
            return std::nullopt;
        letters += static_cast<char>(piece[0]);
        ++pieces;
        if (cut == std::u32string_view::npos)
            break;
        text.remove_prefix(cut + separator.size());
    }
    if (pieces < 3)
        return std::nullopt;
    return letters;
}

const std::vector<std::u32string>& whitelist_keys()
{
    // Keys are decoded once into code points so that prefixes compare character by character with
    // the span, not byte by byte.
    static const BuiltOnce<std::vector<std::u32string>> keys(+[] {
        std::vector<std::u32string> out;
        for (const auto& [written, spoken] : hi_whitelist()) {
            const CodePoints chars = to_code_points(written);
            out.emplace_back(chars.begin(), chars.end());
        }
        return out;
    });
    return keys.get();
}

} // namespace

bool hi_whitelist_prefix(std::u32string_view text)
{
    // An empty text is a prefix of whichever key comes first.
    for (const std::u32string& key : whitelist_keys())
        if (key.starts_with(text))
            return true;
    return false;
}

void hi_read_whitelist(std::u32string_view span, std::size_t end, ReadingSink& sink)
{
    const auto& table = hi_whitelist();
    if (const auto found = table.find(to_text(span)); found != table.end())
        sink.emit(end, whitelist_weight, rank_whitelist, [&] { return name_field(found->second).value_or(""); });
    for (const std::u32string_view separator : {std::u32string_view(U"."), std::u32string_view(U". ")})
        if (const auto letters = dotted_capitals(span, separator))
            sink.emit(end, whitelist_weight, rank_whitelist, [&] { return *name_field(*letters); });
}

} // namespace tavro::normaliser::hi
