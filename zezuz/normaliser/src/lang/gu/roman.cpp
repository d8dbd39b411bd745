// Roman numerals that the context marks as numbers: beside a Gujarati word
// ("પ્રકરણ IV", "IV-પ્રકરણ") or with an ordinal ending ("IVથો", "XIIમો").
// A numeral standing alone is never read.

#include "lang/common/code_points.h"
#include "lang/gu/gujarati.h"

namespace tavro::normaliser::gu {
namespace {

// Proposes readings for a span that pairs a Roman numeral with Gujarati text and pushes each into
// the sink with a weight. The span is first cut at each space or hyphen to find a numeral beside a
// word; it is then tried as a numeral plus ordinal ending, with optional words after a space.
// is_letter_text guards the word side in both passes, refusing empty text and leading, trailing or
// doubled separators. push_roman puts the fields of either pass in the same frame.
bool is_letter_text(std::string_view text)
{
    if (text.empty())
        return false;
    bool piece_empty = true;
    for (char32_t c : code_point_string(text)) {
        if (c == U' ' || c == U'-') {
            if (piece_empty)
                return false;
            piece_empty = true;
            continue;
        }
        if (!gu_is_letter(c))
            return false;
        piece_empty = false;
    }
    return !piece_empty;
}

void push_roman(GuSink& out, std::int64_t weight, const std::string& fields)
{
    out.push(weight, class_roman, [&] { return "roman { preserve_order: true " + fields + " }"; });
}

} // namespace

void gu_roman_candidates(std::string_view text, GuSink& out)
{
    const bool words = out.text();
    // Without text the fields stay empty, yet the same pushes with the same weights still happen,
    // so both modes agree on the candidates.
    const auto field = [&](std::string_view key, std::string_view value) {
        return words ? field_text(key, gu_no_break_spaces(value)) : std::string();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ' && text[i] != '-')
            continue;
        const std::string_view left = text.substr(0, i);
        const std::string_view right = text.substr(i + 1);
        if (is_letter_text(left) && gu_roman_cardinal_word(right))
            push_roman(out, 1100000, field("key_cardinal", left) + " " + field("integer", right));
        if (gu_roman_cardinal_word(left) && is_letter_text(right))
            push_roman(out, 1100000, field("integer", left) + " " + field("key_cardinal", right));
    }
    // The first split keeps the whole text as head; the others move letter words after a space
    // into the tail, so "IVથો પ્રકરણ" also gives "IVથો" and "પ્રકરણ".
    std::vector<std::pair<std::string_view, std::string_view>> splits{{text, {}}};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == ' ' && is_letter_text(text.substr(i + 1)))
            splits.emplace_back(text.substr(0, i), text.substr(i + 1));
    const auto& numerals = gu_roman_cardinals().rows();
    for (const auto& [head, tail] : splits) {
        const std::string tail_field = tail.empty() ? std::string() : " " + field("key_cardinal", tail);
        // numerals.size() means no row has matched yet; of rows equal in length the first stays.
        std::size_t longest = numerals.size();
        for (std::size_t p = 0; p < numerals.size(); ++p)
            if (head.starts_with(numerals[p].first) &&
                (longest == numerals.size() || numerals[p].first.size() > numerals[longest].first.size()))
                longest = p;
        const std::optional<std::string_view> ordinal = gu_roman_ordinals().find(head);
        for (std::size_t p = 0; p < numerals.size(); ++p) {
            const std::string_view numeral = numerals[p].first, cardinal = numerals[p].second;
            if (!head.starts_with(numeral))
                continue;
            const std::string_view rest = head.substr(numeral.size());
            // The ordinal was looked up for the whole head, so only the longest matching row may
            // use it; shorter prefixes such as X in "XIIમો" would push it again.
            const std::optional<std::string_view> w = p == longest ? ordinal : std::nullopt;
            const auto table_ordinal = [&] {
                push_roman(out, 1000000, field("integer", numeral) + " " + field("default_ordinal", *w) + tail_field);
            };
            // Row order in the cardinal table matters: rows 0 to 5 are read only through the
            // ordinal table, while later rows need a rest equal to a listed ending and can build
            // the ordinal as cardinal plus ending.
            if (p >= 6) {
                for (const auto& [ending, same] : gu_ordinal_suffixes().rows()) {
                    if (ending != rest)
                        continue;
                    if (w)
                        table_ordinal();
                    else
                        push_roman(out, 1100000,
                                   field("integer", numeral) + " " +
                                       field("default_ordinal", std::string(cardinal) + std::string(ending)) +
                                       tail_field);
                }
                continue;
            }
            if (w)
                table_ordinal();
        }
    }
}

} // namespace tavro::normaliser::gu
