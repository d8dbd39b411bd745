/*
 * Proposes "name" fields for fixed written forms: symbols and abbreviations listed in tables, and
 * runs of capital initials joined into one word. The first character decides whether a position is
 * worth trying: a capital may open a run of initials, and any other character must begin a table
 * key. For each candidate end the table is asked first, and initials is tried only if it has no
 * entry.
 */
#include "built_once.h"
#include "lang/common/span_white.h"
#include "lang/pt/tables.h"
#include "lang/pt/taggers/taggers.h"
#include "tag/fields.h"
#include "text/table_index.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::pt {
namespace {

// Bounds the words scanned for a run of initials, so a long run of single capitals costs limited
// work at each position.
constexpr std::size_t most_initials = 64;

struct PtWhitelistIndex {
    WordTable words;
    // Counted in code points like the spans it is compared with, not in UTF-8 bytes. Longer spans
    // skip the conversion and lookup.
    std::size_t longest_key = 0;
    std::vector<char32_t> first_chars;
};

// The symbol names except "/", which is left to the other readers, and the
// forms of address.
PtWhitelistIndex build_whitelist()
{
    std::vector<WordTableEntry> entries;
    for (const TsvRow& row : pt_symbol_words_rows())
        if (row.size() >= 2 && row[0] != "/")
            entries.push_back({row[0], row[1], 0});
    for (const TsvRow& row : pt_abbreviation_rows())
        if (row.size() >= 2)
            entries.push_back({row[0], row[1], 0});
    PtWhitelistIndex index;
    index.words = word_table_build(std::move(entries));
    for (const WordTableEntry& e : index.words.entries)
        index.longest_key = std::max(index.longest_key, to_code_points(e.written).size());
    index.first_chars = first_char_index(index.words);
    return index;
}

const PtWhitelistIndex& whitelist()
{
    return built_once<PtWhitelistIndex, build_whitelist>();
}

bool is_capital(char32_t c)
{
    return c >= 'A' && c <= 'Z';
}

// "E.U.A", "E.U.A.", "J. R. R.": three capitals or more, each after the
// first behind "." (and, in the spaced shape, one space).
std::optional<std::string> initials(Chars s)
{
    // The whole span must keep to one shape, so the mixed "E.U. A." matches neither. The caller
    // guarantees a capital at s[0], which is why the cast to char loses nothing.
    for (bool spaced : {false, true}) {
        std::string letters(1, static_cast<char>(s[0]));
        std::size_t i = 1;
        while (i < s.size() && s[i] == '.') {
            std::size_t next = i + 1;
            if (spaced) {
                if (next >= s.size() || s[next] != ' ')
                    break;
                ++next;
            }
            if (next >= s.size() || !is_capital(s[next]))
                break;
            letters += static_cast<char>(s[next]);
            i = next + 1;
        }
        // A last period is taken only where it ends the span: "E.U.A." stops at index 5, steps to
        // 6 and yields "EUA".
        if (i < s.size() && s[i] == '.' && i + 1 == s.size())
            ++i;
        if (i == s.size() && letters.size() >= 3)
            return letters;
    }
    return std::nullopt;
}

bool is_initial_word(Chars word)
{
    return (word.size() == 1 && is_capital(word[0])) || (word.size() == 2 && is_capital(word[0]) && word[1] == '.');
}

} // namespace

void PtWhitelistTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const char32_t c = chars[pos];
    if (is_span_white(c))
        return;
    const PtWhitelistIndex& index = whitelist();
    std::size_t spans = 1;
    if (is_capital(c)) {
        std::size_t count = 0;
        for (std::size_t at = pos; count < most_initials && at < chars.size(); ++count) {
            const std::size_t end = pt_word_end(chars, at);
            if (!is_initial_word(chars.subspan(at, end - at)))
                break;
            at = pt_skip_space(chars, end);
        }
        // A capitalised word such as "Dr." leaves count at 0, yet its own span must still be tried
        // against the table.
        spans = std::max<std::size_t>(count, 1);
    } else if (!in_char_index(index.first_chars, c)) {
        return;
    }
    for (std::size_t end : pt_word_ends(chars, pos, spans)) {
        const Chars s = chars.subspan(pos, end - pos);
        std::optional<std::string> value;
        if (s.size() <= index.longest_key)
            if (auto spoken = pt_table_lookup(index.words, pt_utf8(s)))
                value = *spoken;
        if (!value && is_capital(c))
            value = initials(s);
        if (!value)
            continue;
        if (auto field = name_field(*value))
            out.push_back({std::move(*field), static_cast<std::uint32_t>(end), weight_, 0});
    }
}

} // namespace tavro::normaliser::pt
