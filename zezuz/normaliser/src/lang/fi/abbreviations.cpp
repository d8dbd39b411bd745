#include "lang/fi/abbreviations.h"

#include "lang/fi/number_words.h"
#include "lang/fi/tables.h"
#include "lang/fi/text_parts.h"
#include "tables/abbreviation_maps.h"
#include "text/utf8.h"

namespace tavro::normaliser::fi {
namespace {

constexpr std::u32string_view nordic_letters = U"äöåšžÄÖÅŠŽ";
constexpr std::string_view cent_sign = "¢";

std::optional<std::string> cardinal_words(std::string_view text)
{
    const auto spelled = fi_spell_cardinal(text);
    return spelled ? std::optional<std::string>(spelled->words) : std::nullopt;
}

// "~5 km": the number before one of the approximate units.
std::optional<std::string> read_approximate_measure(std::string_view rest)
{
    for (const FiPair& unit : fi_approximate_units()) {
        const auto number = fi_before_suffix(rest, unit.written);
        if (const auto words = number ? cardinal_words(*number) : std::nullopt)
            return "noin " + *words + " " + unit.words;
    }
    return std::nullopt;
}

std::optional<std::string> read_prefixed_number(std::string_view text)
{
    for (const FiPrefix& prefix : fi_prefix_words()) {
        if (!text.starts_with(prefix.written))
            continue;
        std::string_view rest = text.substr(prefix.written.size());
        if (prefix.space_may_follow && rest.starts_with(' '))
            rest.remove_prefix(1);
        if (prefix.written == "~")
            if (auto measure = read_approximate_measure(rest))
                return measure;
        if (const auto words = cardinal_words(rest))
            return prefix.words + " " + *words;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string_view> fi_whitelist_lookup(std::string_view text)
{
    static const TextMap& map = fi_abbreviation_map();
    return look_up(map, text);
}

std::optional<std::string> fi_spell_abbreviation(std::string_view text)
{
    if (const auto words = fi_whitelist_lookup(text))
        return std::string(*words);
    if (auto prefixed = read_prefixed_number(text))
        return prefixed;
    const auto number = text.size() >= 2 ? fi_before_suffix(text, cent_sign) : std::nullopt;
    const auto words = number ? cardinal_words(*number) : std::nullopt;
    return words ? std::optional<std::string>(*words + " senttiä") : std::nullopt;
}

bool fi_is_short_letter_word(std::string_view text)
{
    const CodePoints chars = to_code_points(text);
    if (chars.empty() || chars.size() > 3)
        return false;
    for (char32_t c : chars) {
        const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!ascii && nordic_letters.find(c) == std::u32string_view::npos)
            return false;
    }
    return true;
}

} // namespace tavro::normaliser::fi
