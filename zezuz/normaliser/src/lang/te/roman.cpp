// Roman numerals I to XCIX where the context says how to read them: next
// to a word such as "అధ్యాయం" (chapter), or followed by the ordinal "వ".

#include "lang/te/roman.h"

#include "lang/te/tables.h"
#include "lang/te/telugu.h"
#include "lang/common/spaces.h"

#include <string>

namespace tavro::normaliser::te {
namespace {

// Offers readings for a span that joins a Roman numeral to a context word, in either order, or to
// the ordinal suffix. te_roman_tagger checks these shapes one after another without stopping at
// the first match, and looks numerals up in tables instead of working out their value. What fits
// goes to the sink at one shared weight as a "roman" token, whose fields follow the order of the
// span.
constexpr std::int64_t roman_weight = 1100000;

bool is_context_word(std::string_view text)
{
    for (const std::string_view word : te_roman_context_words)
        if (text == word)
            return true;
    return false;
}

bool is_numeral(std::string_view text)
{
    return te_roman_cardinals().contains(std::string(text));
}

// The fields come out in the order given, so each caller lists them as the span has them.
std::string roman_token(std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    std::string out = "roman { preserve_order: true";
    for (const auto& [key, value] : fields)
        te_push_field(out, key, value);
    out += " }";
    return out;
}

} // namespace

const std::array<std::string_view, 17> te_roman_context_words{
    "అధ్యాయం", "భాగం", "చంద్రయాన్", "ప్రపంచ యుద్ధం", "యుద్ధం", "తరగతి", "ఖండం", "అంకం", "సర్గ",
    "సర్గం",   "విభాగం", "సంపుటి", "శతాబ్దం",       "శతాబ్దము", "దశ",    "పాఠం", "కాండం",
};

std::optional<std::string_view> te_roman_cardinal_lookup(std::string_view numeral)
{
    const TeMap& cardinals = te_roman_cardinals();
    const auto found = cardinals.find(std::string(numeral));
    if (found == cardinals.end())
        return std::nullopt;
    return found->second;
}

void te_roman_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    // A context word, then the numeral.
    for (const std::string_view word : te_roman_context_words) {
        // At least one byte must follow the word and its separator, which also keeps the index
        // below within the span.
        if (span.size() <= word.size() + 1 || !span.starts_with(word))
            continue;
        // The separator test also tells apart words that begin alike: for "సర్గం V" the word
        // "సర్గ" matches, but a byte of "ం" stands here and the numeral is not read.
        const char separator = span[word.size()];
        const std::string_view numeral = span.substr(word.size() + 1);
        if ((separator == ' ' || separator == '-') && is_numeral(numeral))
            sink.emit(end, roman_weight, class_roman,
                      [&] { return roman_token({{"key_cardinal", no_break_spaces(word)}, {"integer", numeral}}); });
    }
    // The numeral, then a context word.
    std::size_t separator = span.find(' ');
    // A space is tried before a hyphen. "II ప్రపంచ యుద్ధం" is cut after "II", and the second space
    // stays inside the context word.
    if (separator == std::string_view::npos)
        separator = span.find('-');
    if (separator != std::string_view::npos) {
        const std::string_view numeral = span.substr(0, separator);
        const std::string_view word = span.substr(separator + 1);
        if (is_numeral(numeral) && is_context_word(word))
            sink.emit(end, roman_weight, class_roman,
                      [&] { return roman_token({{"integer", numeral}, {"key_cardinal", no_break_spaces(word)}}); });
    }
    // The numeral with "వ", alone or before a context word.
    const std::size_t space = span.find(' ');
    // Without a space, substr takes the whole span, so "IVవ" is its own head and leaves the
    // numeral "IV".
    const std::string_view head = span.substr(0, space);
    if (!head.ends_with(te_ordinal_suffix))
        return;
    const std::string_view numeral = head.substr(0, head.size() - te_ordinal_suffix.size());
    const TeMap& ordinals = te_roman_ordinals();
    const auto ordinal = ordinals.find(std::string(numeral));
    if (ordinal == ordinals.end())
        return;
    if (space == std::string_view::npos) {
        sink.emit(end, roman_weight, class_roman,
                  [&] { return roman_token({{"integer", numeral}, {"default_ordinal", ordinal->second}}); });
        return;
    }
    const std::string_view tail = span.substr(space + 1);
    if (is_context_word(tail))
        sink.emit(end, roman_weight, class_roman, [&] {
            return roman_token(
                {{"integer", numeral}, {"default_ordinal", ordinal->second}, {"key_cardinal", no_break_spaces(tail)}});
        });
}

} // namespace tavro::normaliser::te
