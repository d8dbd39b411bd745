// The word reader: listed abbreviations, the signs "©", "®" and "™", a sign
// or abbreviation before a number ("§ 12", "નં. 5") and dotted capitals
// ("U.S.A."), each as a plain word.

#include "lang/gu/gujarati.h"

namespace tavro::normaliser::gu {
namespace {

// Added to a number's own weight when a sign stands before it, and used alone for the fixed names.
constexpr std::int64_t word_weight = 1010000;

void push_name(GuSink& out, std::int64_t weight, const std::string& spoken)
{
    out.push(weight, class_cardinal, [&] { return "name: \"" + gu_no_break_spaces(spoken) + "\""; });
}

// Drops at most one space, plain, no-break or narrow no-break. With two spaces after "§" the
// second stays in front of the number.
std::string_view after_sign(std::string_view rest)
{
    for (std::string_view space : {std::string_view(" "), std::string_view("\u00A0"), std::string_view("\u202F")})
        if (rest.starts_with(space))
            return rest.substr(space.size());
    return rest;
}

// The letters of "U.S.A." or "U. S. A.", run together; none otherwise.
std::optional<std::string> dotted_capitals(std::string_view text)
{
    std::string letters;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!gu_is_capital(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        letters += text[i++];
        // The last dot is optional, so "U.S.A" gives "USA" just as "U.S.A." does.
        if (i == text.size())
            break;
        if (text[i] != '.')
            return std::nullopt;
        ++i;
        if (i < text.size() && text[i] == ' ')
            ++i;
    }
    // At least three letters are needed: "U.S." yields two and is refused, as is empty text.
    if (letters.size() < 3)
        return std::nullopt;
    return letters;
}

} // namespace

void gu_read_word(std::string_view span, GuSink& out)
{
    const bool words = out.text();
    for (const auto& [written, spoken] : gu_abbreviations().rows())
        if (written == span)
            push_name(out, word_weight, std::string(spoken));
    for (const auto& [sign, spoken] :
         {std::pair<std::string_view, std::string_view>{"©", "કૉપિરાઇટ"}, {"®", "નોંધાયેલ"}, {"™", "ટ્રેડમાર્ક"}})
        if (span == sign)
            push_name(out, word_weight, std::string(spoken));
    // The loop goes on after a match, so if one listed sign begins another, both are tried on what
    // follows them.
    for (const auto& [sign, spoken] : gu_prefix_signs().rows()) {
        if (!span.starts_with(sign))
            continue;
        // Each reading of the number gives one name, and adding its weight keeps the readings'
        // differences. Without words the text stays empty and just the weight counts.
        for (const GuReading& r : gu_number_readings(after_sign(span.substr(sign.size())), words))
            push_name(out, r.weight + word_weight, words ? std::string(spoken) + " " + r.words : std::string());
    }
    if (auto letters = dotted_capitals(span))
        push_name(out, word_weight, *letters);
}

} // namespace tavro::normaliser::gu
