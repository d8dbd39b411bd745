// Known abbreviations and symbols read as their words ("kb." → "körülbelül",
// "Ft-ot" → "forintot"), longest first.

#include "built_once.h"
#include "lang/hu/graph_utils.h"
#include "lang/hu/numbers.h"
#include "lang/hu/tables.h"
#include "lang/hu/taggers/taggers.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::hu {
namespace {

void add_inflected(FormPairs& pairs, const Rows& rows, bool without_plural)
{
    for (const TsvRow& row : rows) {
        pairs.emplace_back(row.at(0), row.at(1));
        if (row[1].find(' ') == std::string::npos)
            for (auto& form : inflect(row[0], row[1], without_plural))
                pairs.push_back(std::move(form));
    }
}

WordTable build_whitelist()
{
    FormPairs pairs;
    for (const TsvRow& row : whitelist_plain_rows())
        pairs.emplace_back(row.at(0), row.at(1));
    add_inflected(pairs, whitelist_inflected_rows(), false);
    add_inflected(pairs, whitelist_place_rows(), true);
    return first_wins_table(pairs);
}

// The text with its first letter small ("Kb." → "kb."), the rest as it is.
std::string map_lower_first(std::string_view text)
{
    std::size_t length = 0;
    const char32_t first = text.empty() ? 0 : decode_at(text, 0, length);
    std::string out;
    append_utf8(out, hu_lower(first));
    out.append(text.substr(length));
    return out;
}

bool ends_in_letter(const std::string& written)
{
    const CodePoints chars = to_code_points(written);
    return !chars.empty() && is_hu_letter(chars.back());
}

} // namespace

const WordTable& whitelist_table()
{
    return built_once<WordTable, build_whitelist>();
}

void whitelist_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size())
        return;
    // Every written form that starts the text at pos, shortest first.
    std::array<PrefixMatch, 16> matches{};
    std::size_t count = 0;
    PrefixWalk walk = word_table_prefix_walk(whitelist_table(), chars, pos);
    while (auto match = word_table_prefix_next(walk))
        if (count < matches.size())
            matches[count++] = *match;
    for (std::size_t i = count; i-- > 0;) {
        const std::size_t end = pos + matches[i].consumed;
        if (end < chars.size() && is_hu_letter(chars[end]) && ends_in_letter(matches[i].entry->written))
            continue;
        sink.emit(end, whitelist_weight, 0, [&] {
            // "Kb." opening a sentence, where "kb." is its form inside one,
            // says "Körülbelül".
            const std::string& written = matches[i].entry->written;
            if (opens_sentence_capitalised(chars, pos) &&
                word_table_get(whitelist_table(), map_lower_first(written)).next() != nullptr)
                return *name_field(with_capital(matches[i].entry->spoken));
            return *name_field(matches[i].entry->spoken);
        });
    }
}

} // namespace tavro::normaliser::hu
