/*
 * Replaces a lone "1" with "en" where the next word is a name the tables count only with "en". One
 * pass over the text tests the characters around each "1" first, and only then looks the following
 * word up in a sorted list of names built once from the unit and currency tables. The result is
 * created at the first replacement, so none means that the text stays as it was.
 */
#include "lang/sv/one_before_names.h"

#include "built_once.h"
#include "lang/common/word_before.h"
#include "lang/sv/tables.h"
#include "lang/sv/text_chars.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace tavro::normaliser::sv {
namespace {

// The names of one word counted with "en" and never with "ett", sorted.
std::vector<CodePoints> build_common_names()
{
    // The neuter names are gathered first because a spoken name found in both kinds of table must
    // stay out of the list.
    std::vector<CodePoints> neuter;
    for (const WordTable* table : {&sv_neuter_units(), &sv_neuter_currency_symbols()})
        for (const WordTableEntry& entry : table->entries)
            neuter.push_back(to_code_points(entry.spoken));
    std::vector<CodePoints> names;
    for (const WordTable* table : {&sv_units(), &sv_currency_symbols()})
        for (const WordTableEntry& entry : table->entries) {
            CodePoints name = to_code_points(entry.spoken);
            // The word after "1" is scanned as a run of Swedish letters, so a name holding a blank
            // or a sign could never equal it.
            if (!name.empty() && std::all_of(name.begin(), name.end(), sv_is_swedish_letter) &&
                std::find(neuter.begin(), neuter.end(), name) == neuter.end())
                names.push_back(std::move(name));
        }
    // Sorting serves the binary search below and also puts equal names side by side, which unique
    // needs to drop them.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

const std::vector<CodePoints>& common_names()
{
    return built_once<std::vector<CodePoints>, build_common_names>();
}

// Words after which "1" names a part or a place in an order ("kapitel 1").
constexpr auto label_words = std::to_array<std::u32string_view>(
    {U"kapitel", U"kap", U"del", U"avsnitt", U"artikel", U"paragraf", U"sida", U"s", U"nummer", U"nr", U"steg",
     U"punkt", U"linje", U"buss", U"rum", U"version", U"vers", U"bild", U"figur", U"tabell", U"plats", U"akt"});

// Whether "1" at `at` counts alone: after the text's start, a space or "(",
// before one space, and not after a word that makes it a label.
bool lone_one_at(std::span<const char32_t> chars, std::size_t at)
{
    return chars[at] == U'1' && at + 1 < chars.size() && chars[at + 1] == U' ' &&
           (at == 0 || chars[at - 1] == U' ' || chars[at - 1] == U'(') &&
           !word_one_space_before_is(chars, at, label_words);
}

} // namespace

std::optional<CodePoints> sv_one_before_common_names(std::span<const char32_t> chars)
{
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    // The bound leaves room for "1", a space and at least one character of a word.
    for (std::size_t at = 0; at + 2 < chars.size(); ++at) {
        if (!lone_one_at(chars, at))
            continue;
        std::size_t end = at + 2;
        while (end < chars.size() && sv_is_swedish_letter(chars[end]))
            ++end;
        const CodePoints word(chars.begin() + static_cast<std::ptrdiff_t>(at + 2),
                              chars.begin() + static_cast<std::ptrdiff_t>(end));
        const std::vector<CodePoints>& names = common_names();
        if (word.empty() || !std::binary_search(names.begin(), names.end(), word))
            continue;
        if (!out)
            out.emplace();
        // `copied` is the first source character not yet in `out`. In "om 1 minut" the "1" is at
        // 3: "om " is copied, "en" added, and `copied` becomes 4, so that the tail " minut"
        // follows after the loop.
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(at));
        out->push_back(U'e');
        out->push_back(U'n');
        copied = at + 1;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

} // namespace tavro::normaliser::sv
