/*
 * Builds further spoken forms of Czech text by finding a phrase and adding a copy with it
 * replaced. The two expanding walks scan a list that grows under them, so replacements combine.
 * cs_reading_substitutions picks numeral runs out of the written token, works out their usual and
 * digit-by-digit words, and swaps one for the other in the candidate text through
 * cs_substitute_reading.
 */
#include "lang/cs/alternatives.h"

#include "lang/cs/graph_utils.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

#include <algorithm>

namespace tavro::normaliser::cs {
namespace {

// Whether the character ending before byte at (or starting at it) is
// alphabetic; none there is not.
bool alphabetic_before(std::string_view text, std::size_t at)
{
    if (at == 0)
        return false;
    // Steps back over continuation bytes to the character's first byte; after "ů", two bytes long,
    // a single step would land in its middle.
    std::size_t start = at - 1;
    while (start > 0 && is_continuation_byte(text[start]))
        --start;
    std::size_t length = 0;
    return is_alphabetic(decode_at(text, start, length));
}

bool alphabetic_at(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return false;
    std::size_t length = 0;
    return is_alphabetic(decode_at(text, at, length));
}

// The variant walk: every entry, new ones included, has each occurrence of
// from replaced once; a text already listed is dropped.
void expand(std::vector<std::string>& texts, std::string_view from, std::string_view to, bool whole_words)
{
    // The size is read anew at each pass, so appended variants are walked too: a text with two
    // occurrences ends as four entries, the variant with both replaced being reached twice and
    // listed once. A replacement that itself contained from as a match would keep the list
    // growing.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t at = texts[i].find(from); at != std::string::npos;
             at = texts[i].find(from, at + from.size())) {
            // Bound afresh for each occurrence, since push_back may move the strings; variant is
            // complete before the push.
            const std::string& entry = texts[i];
            if (whole_words && (alphabetic_before(entry, at) || alphabetic_at(entry, at + from.size())))
                continue;
            std::string variant = entry.substr(0, at) + std::string(to) + entry.substr(at + from.size());
            if (std::find(texts.begin(), texts.end(), variant) == texts.end())
                texts.push_back(std::move(variant));
        }
    }
}

// The scored counterpart of expand: a variant costs 0.1 more than the reading it came from.
// Matching is by plain substring, with no test for word boundaries.
void expand_scored(std::vector<ScoredReading>& readings, std::string_view from, std::string_view to)
{
    for (std::size_t i = 0; i < readings.size(); ++i)
        for (std::size_t at = readings[i].text.find(from); at != std::string::npos;
             at = readings[i].text.find(from, at + from.size())) {
            const ScoredReading& entry = readings[i];
            add_reading(readings, {entry.text.substr(0, at) + std::string(to) + entry.text.substr(at + from.size()),
                                   entry.score + 0.1});
        }
}

bool decimal_char(char32_t c)
{
    return is_ascii_digit(c) || c == ',' || c == '.';
}

// The maximal runs of characters that keep, left to right.
std::vector<std::string_view> maximal_runs(std::string_view token, bool (*keep)(char32_t))
{
    std::vector<std::string_view> runs;
    // Works byte by byte, so keep must accept ASCII characters alone; a byte of a longer UTF-8
    // character then ends the run.
    for (std::size_t i = 0; i < token.size();) {
        if (!keep(token[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < token.size() && keep(token[end]))
            ++end;
        runs.push_back(token.substr(i, end - i));
        i = end;
    }
    return runs;
}

} // namespace

std::vector<ScoredReading> cs_optional_one_alternatives(std::string_view text)
{
    std::vector<ScoredReading> readings{{std::string(text), 0.0}};
    // The second call also walks what the first added, so "jedna miliarda jeden milion" gets a
    // variant with both words dropped as well as one for each.
    expand_scored(readings, "jeden milion", "milion");
    expand_scored(readings, "jedna miliarda", "miliarda");
    return readings;
}

std::vector<std::string> cs_clock_alternatives(std::string_view words)
{
    std::vector<std::string> texts{std::string(words)};
    expand(texts, "půlnoc", "nula nula nula", false);
    return texts;
}

std::optional<std::string> cs_zero_led_digit_reading(std::string_view numeral)
{
    std::string prefix;
    if (const auto rest = after_minus(numeral)) {
        prefix = "mínus ";
        numeral = *rest;
    }
    if (numeral.size() < 3 || numeral[0] != '0' || !all_ascii_digits(numeral))
        return std::nullopt;
    // At least two digits must follow the leading zeros: "012" passes, while "007" leaves one
    // digit and "000" none.
    const std::size_t zeros = numeral.find_first_not_of('0');
    if (zeros == std::string_view::npos || numeral.size() - zeros < 2)
        return std::nullopt;
    std::string digits = cs_digit_words(numeral);
    if (cs_signed_cardinal(numeral) == digits)
        return std::nullopt;
    return prefix + digits;
}

std::vector<ScoredReading> cs_decimal_digit_alternative(std::string_view numeral)
{
    const auto reading = cs_decimal_reading(numeral);
    if (!reading)
        return {};
    if (const auto rest = after_minus(numeral))
        numeral = *rest;
    const std::size_t separator = numeral.find_last_of(",.");
    if (separator == std::string_view::npos)
        return {};
    const std::string_view fraction = numeral.substr(separator + 1);
    if (fraction.size() < 2 || !all_ascii_digits(fraction))
        return {};
    // A two-digit fraction from 20 up is read as one number, such as "25"; "05", "14" and "125"
    // are read digit by digit.
    const std::string words = fraction.size() == 2 && fraction[0] >= '2'
                                  ? cs_signed_cardinal(fraction).value_or(std::string())
                                  : cs_digit_words(fraction);
    for (const std::string_view word : {" celá ", " celé ", " celých "}) {
        const std::size_t at = reading->text.find(word);
        if (at == std::string::npos)
            continue;
        // Keeps the whole part and the word for the decimal mark and replaces everything after
        // them, so closing words of the usual reading go too.
        std::string variant = reading->text.substr(0, at) + std::string(word) + words;
        if (variant == reading->text)
            return {};
        return {{std::move(variant), reading->score}};
    }
    return {};
}

void cs_substitute_reading(std::vector<std::string>& texts, std::string_view from, std::string_view to)
{
    // An occurrence touching a letter is skipped, so "sedm" inside "sedmdesát" stays; a space or
    // digit beside it is no obstacle.
    expand(texts, from, to, true);
}

std::vector<std::string> cs_reading_substitutions(std::string_view token, const std::string& text)
{
    std::vector<std::string> texts{text};
    const bool keep_spaces = text.starts_with("date {");
    // The searched words must be spaced as text is, or nothing matches: plain spaces where it
    // opens with "date {", no-break spaces elsewhere.
    const auto spaced = [&](const std::string& words) { return keep_spaces ? words : no_break_spaces(words); };
    for (const std::string_view run : maximal_runs(token, is_ascii_digit)) {
        if (run.size() < 3 || run[0] != '0')
            continue;
        const auto cardinal = cs_signed_cardinal(run);
        const auto digits = cs_zero_led_digit_reading(run);
        if (cardinal && digits)
            cs_substitute_reading(texts, spaced(*cardinal), spaced(*digits));
    }
    if (find_either(token, ',', '.') != std::string_view::npos) {
        std::vector<std::string> expanded;
        for (const std::string& entry : texts) {
            // Variants grow from one entry at a time and are then merged without duplicates, so
            // decimal forms combine with the zero-led ones found above.
            std::vector<std::string> fresh{entry};
            for (const std::string_view run : maximal_runs(token, decimal_char))
                if (const auto reading = cs_decimal_reading(run))
                    for (const ScoredReading& variant : cs_decimal_digit_alternative(run))
                        cs_substitute_reading(fresh, no_break_spaces(reading->text), no_break_spaces(variant.text));
            for (std::string& text_variant : fresh)
                if (std::find(expanded.begin(), expanded.end(), text_variant) == expanded.end())
                    expanded.push_back(std::move(text_variant));
        }
        texts = std::move(expanded);
    }
    std::vector<std::string> out;
    for (std::string& entry : texts)
        if (entry != text && std::find(out.begin(), out.end(), entry) == out.end())
            out.push_back(std::move(entry));
    return out;
}

} // namespace tavro::normaliser::cs
