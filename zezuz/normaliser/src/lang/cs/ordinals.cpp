#include "lang/cs/ordinals.h"

#include "lang/cs/graph_utils.h"
#include "lang/cs/numbers.h"
#include "lang/cs/tables.h"
#include "text/utf8.h"

#include <charconv>

namespace tavro::normaliser::cs {
namespace {

const std::string& ordinal_word(std::uint64_t v)
{
    return cs_ordinal_table().at(v);
}

// Every word ending in "ý" ends in ending instead.
std::optional<std::string> with_ending(std::optional<std::string> words, std::string_view ending)
{
    if (!words)
        return std::nullopt;
    constexpr std::string_view y_acute = "ý";
    std::string out;
    std::size_t start = 0;
    while (start <= words->size()) {
        std::size_t end = words->find(' ', start);
        if (end == std::string::npos)
            end = words->size();
        std::string_view word(words->data() + start, end - start);
        if (!out.empty())
            out += ' ';
        if (word.ends_with(y_acute)) {
            out.append(word.substr(0, word.size() - y_acute.size()));
            out.append(ending);
        } else {
            out.append(word);
        }
        start = end + 1;
    }
    return out;
}

// The upper case of the lower-case letters Czech words begin with: ASCII,
// Latin-1 and the pairs of Latin Extended-A.
char32_t upper_of(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    if (c >= 0x100 && c <= 0x137 && c % 2 == 1)
        return c - 1;
    if (c >= 0x139 && c <= 0x148 && c % 2 == 0)
        return c - 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 1)
        return c - 1;
    if (c == 0x17A || c == 0x17C || c == 0x17E)
        return c - 1;
    return c;
}

std::optional<std::uint64_t> digits_value(std::string_view text)
{
    if (text.empty() || !all_ascii_digits(text))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{})
        return std::nullopt;
    return value;
}

std::string_view without_final_point(std::string_view text)
{
    if (text.ends_with('.'))
        text.remove_suffix(1);
    return text;
}

std::optional<std::string> name_and_numeral(std::string_view token)
{
    const std::size_t space = token.rfind(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const auto v = cs_roman_value(without_final_point(token.substr(space + 1)));
    if (!v)
        return std::nullopt;
    const std::string name(token.substr(0, space));
    const auto& regnal = cs_regnal_names();
    if (const auto found = regnal.find(name); found != regnal.end()) {
        if (found->second == 'm' && *v <= 16)
            return name + " " + capitalize_first(*cs_ordinal_words(*v));
        if (found->second == 'f' && *v <= 3)
            return name + " " + capitalize_first(*cs_ordinal_words_feminine(*v));
    }
    if (cs_section_words().contains(name) && *v <= 12)
        return name + " " + (*v == 2 ? std::string("dvě") : cs_below_thousand_words(*v, false));
    return std::nullopt;
}

std::optional<std::string> ordinal_and_noun(std::string_view token)
{
    const std::size_t space = token.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view first = token.substr(0, space);
    const std::string_view noun = token.substr(space + 1);
    const std::string_view number = without_final_point(first);
    std::optional<std::uint64_t> v;
    if (const auto roman = cs_roman_value(number))
        v = *roman;
    else
        v = digits_value(number);
    if (!v || *v == 0)
        return std::nullopt;
    const std::string_view noun_stem = without_final_point(noun);
    const bool single = first.size() == 1;
    if ((noun_stem == "st" || noun_stem == "st." || noun_stem == "stoleti" || noun_stem == "století") &&
        ((single && *v < 23) || (*v >= 1 && *v <= 10) || (*v >= 19 && *v <= 22)))
        return *cs_ordinal_words_neuter(*v) + " století";
    if (noun == "patro" && *v <= 5)
        return *cs_ordinal_words_neuter(*v) + " patro";
    if (noun == "místo" && !single && *v <= 5)
        return *cs_ordinal_words_neuter(*v) + " místo";
    if (noun == "třída" && !single && *v <= 9)
        return *cs_ordinal_words_feminine(*v) + " třída";
    return std::nullopt;
}

} // namespace

std::optional<std::string> cs_ordinal_words(std::uint64_t v)
{
    if (v == 0 || v >= 4000)
        return std::nullopt;
    if (v < 20)
        return ordinal_word(v);
    if (v < 100) {
        std::string words = ordinal_word(v / 10 * 10);
        if (v % 10 != 0)
            words += " " + ordinal_word(v % 10);
        return words;
    }
    if (v < 1000) {
        if (v % 100 == 0)
            return ordinal_word(v);
        return cs_below_thousand_words(static_cast<unsigned>(v - v % 100), false) + " " + *cs_ordinal_words(v % 100);
    }
    if (v == 1000 || v == 2000)
        return ordinal_word(v);
    const auto rest = cs_ordinal_words(v % 1000);
    if (!rest)
        return std::nullopt;
    static constexpr std::string_view prefixes[] = {"", "tisíc", "dva tisíce", "tři tisíce"};
    return std::string(prefixes[v / 1000]) + " " + *rest;
}

std::optional<std::string> cs_ordinal_words_neuter(std::uint64_t v)
{
    return with_ending(cs_ordinal_words(v), "é");
}

std::optional<std::string> cs_ordinal_words_feminine(std::uint64_t v)
{
    return with_ending(cs_ordinal_words(v), "á");
}

std::string capitalize_first(std::string_view text)
{
    if (text.empty())
        return {};
    std::size_t length = 1;
    const char32_t first = decode_at(text, 0, length);
    std::string out;
    append_utf8(out, upper_of(first));
    out.append(text.substr(length));
    return out;
}

std::optional<unsigned> cs_roman_value(std::string_view text)
{
    if (text.empty() || text.find_first_not_of("IVX") != std::string_view::npos)
        return std::nullopt;
    const auto& values = cs_roman_values();
    if (const auto found = values.find(std::string(text)); found != values.end())
        return found->second;
    return std::nullopt;
}

bool cs_is_roman_or_title_word(std::string_view text)
{
    const std::string_view rest = without_final_point(text);
    if (!rest.empty() && rest.find_first_not_of("IVX") == std::string_view::npos)
        return true;
    return cs_title_words().contains(std::string(text));
}

std::optional<std::string> cs_ordinal_phrase_reading(std::string_view token)
{
    if (token == "XL")
        return "X L";
    if (token == "CD")
        return "C D";
    if (token == "MIX")
        return "M I X";
    if (token == "Sekce C" || token == "Sekce L" || token == "Section C" || token == "Section L")
        return std::string(token);
    if (auto words = name_and_numeral(token))
        return words;
    if (auto words = ordinal_and_noun(token))
        return words;
    if (token.size() >= 2 && token.ends_with('.') && token[0] != '0') {
        if (const auto value = digits_value(token.substr(0, token.size() - 1)))
            return cs_ordinal_words(*value);
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::cs
