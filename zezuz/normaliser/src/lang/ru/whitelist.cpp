/*
 * Proposes weighted spans for one start position and later turns a chosen span back into token
 * text. Proposing and writing both walk one shared table, a trie over the written forms whose
 * flags lead to the spoken alternatives. A candidate carries an alternative's index instead of
 * words, so the table's order must not change between the two steps. Runs of ASCII letters take
 * the index -1 and are spelled by letter name. Plain words are proposed separately, at a far
 * larger weight, and their text comes from the span itself.
 */
#include "lang/ru/whitelist.h"

#include "built_once.h"
#include "lang/common/letters.h"
#include "lang/common/mark_run.h"
#include "lang/common/span_matcher.h"
#include "lang/common/span_white.h"
#include "lang/ru/char_trie.h"
#include "lang/ru/chars.h"
#include "lang/ru/tables.h"
#include "lang/ru/units.h"
#include "text_scratch.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <map>
#include <set>

namespace tavro::normaliser::ru {
namespace {

struct Alternative {
    std::string spoken;
    std::int64_t weight;
};

// A trie flag minus one is the index into both vectors, so they must grow together.
struct Whitelist {
    std::vector<std::string> written;                 // by key index
    std::vector<std::vector<Alternative>> alternatives; // by key index
    CharTrie trie;                                     // flags: key index + 1
    std::int32_t max_alternative = 0;
};

Whitelist build_whitelist()
{
    Whitelist list;
    std::map<std::string, std::size_t> index;
    std::set<std::string> met;
    const auto add = [&](const std::string& written, std::string spoken, std::int64_t weight) {
        // The size is read before the insertion, so a new form gets the index of the slot pushed
        // next. A form already known keeps its slot and gains one more alternative.
        auto [at, added] = index.try_emplace(written, list.written.size());
        if (added) {
            list.written.push_back(written);
            list.alternatives.emplace_back();
        }
        list.alternatives[at->second].push_back({std::move(spoken), weight});
    };
    for (const TsvRow& row : ru_whitelist_rows()) {
        if (row.size() < 2)
            continue;
        std::vector<std::string> variants;
        // A row already in lower case gives the same string twice here. Without the check it would
        // add its spoken form twice to one key, the second time at the later weight.
        for (std::string variant : {to_lower(row[0]), row[0], capitalize_first(row[0])})
            if (std::find(variants.begin(), variants.end(), variant) == variants.end())
                variants.push_back(std::move(variant));
        for (const std::string& variant : variants) {
            // The set spans all rows, so the first row to give a form gets 1010000 and a later row
            // with the same form gets 1110000, as alternative 1.
            const bool first = met.insert(variant).second;
            add(variant, row[1], first ? ru_first_alternative_weight : ru_later_alternative_weight);
        }
    }
    // Units come after the rows, so on a shared key their alternative has the higher index, though
    // still the first weight. Keys of a single Cyrillic letter are left out.
    for (const UnitEntry& unit : ru_units())
        if (!(unit.key_chars.size() == 1 && is_cyrillic(unit.key_chars[0])))
            add(unit.key, unit.forms[0], ru_first_alternative_weight);
    for (std::size_t key = 0; key < list.written.size(); ++key) {
        // The index is stored plus one because a flag of 0 means that no form ends at the node.
        list.trie.insert(to_code_points(list.written[key]), key + 1);
        list.max_alternative = std::max(list.max_alternative, static_cast<std::int32_t>(list.alternatives[key].size()) - 1);
    }
    return list;
}

const Whitelist& whitelist()
{
    return built_once<Whitelist, build_whitelist>();
}

bool ends_word(std::span<const char32_t> chars, std::size_t at)
{
    return at == chars.size() || !is_alnum_any_script(chars[at]);
}

} // namespace

void ru_propose_whitelist(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out)
{
    // No candidate starts inside a word: "кг" gives none at its second letter.
    if (pos > 0 && is_alnum_any_script(chars[pos - 1]))
        return;
    const Whitelist& list = whitelist();
    std::uint32_t node = CharTrie::root;
    for (std::size_t i = pos; i < chars.size() && list.trie.has_children(node);) {
        const auto next = list.trie.child(node, chars[i]);
        if (!next)
            break;
        node = *next;
        ++i;
        const std::uint64_t key = list.trie.flags(node);
        // The walk goes on after a match, so a form and a longer one that begins with it are both
        // proposed if each stops at a word end.
        if (key != 0 && ends_word(chars, i)) {
            const auto& alternatives = list.alternatives[key - 1];
            for (std::size_t k = 0; k < alternatives.size(); ++k)
                out.push_back({std::string(), static_cast<std::uint32_t>(i), alternatives[k].weight, static_cast<std::int32_t>(k)});
        }
    }
    // This reads chars[pos] unchecked, so pos must lie inside the text.
    if (!is_ascii_letter(chars[pos]))
        return;
    std::size_t end = pos;
    while (end < chars.size() && is_ascii_letter(chars[end]))
        ++end;
    // A letter run that goes on with a digit or a letter of another script is not spelled: "abc1"
    // gives no candidate here.
    if (end < chars.size() && is_alnum_any_script(chars[end]))
        return;
    out.push_back({std::string(), static_cast<std::uint32_t>(end), ru_first_alternative_weight, ru_latin_letters_class});
}

std::int32_t ru_whitelist_max_alternative()
{
    return whitelist().max_alternative;
}

std::string ru_whitelist_token_text(std::span<const char32_t> span, std::int32_t alternative)
{
    // The span must match a form exactly, from the root to a flagged node. If it does not, or the
    // index is too large, control falls through to the letter spelling below.
    if (alternative >= 0) {
        const Whitelist& list = whitelist();
        std::uint32_t node = CharTrie::root;
        bool found = true;
        for (char32_t c : span) {
            const auto next = list.trie.child(node, c);
            if (!next) {
                found = false;
                break;
            }
            node = *next;
        }
        const std::uint64_t key = found ? list.trie.flags(node) : 0;
        if (key != 0 && list.alternatives[key - 1].size() > static_cast<std::size_t>(alternative))
            return name_field(list.alternatives[key - 1][static_cast<std::size_t>(alternative)].spoken).value_or("");
    }
    if (span.empty() || !std::all_of(span.begin(), span.end(), is_ascii_letter))
        return {};
    std::string names;
    for (char32_t c : span) {
        const auto name = ru_first_letter_name(c);
        // A letter without a name is skipped and adds no space.
        if (!name)
            continue;
        if (!names.empty())
            names += ' ';
        names += *name;
    }
    return name_field(names).value_or("");
}

void ru_propose_plain_words(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out)
{
    if (is_span_white(chars[pos]))
        return;
    // Past a run of marks longer than any reading holds, a plain word ends
    // only where a reading could start: the ends deep in the run cost n²
    // spans. The run's end is kept for every start inside it.
    auto ahead = text_scratch<MarkRunAhead>(pos);
    MarkRun marks(default_span_matcher().members(), {}, &*ahead);
    bool readable = true;
    // The end a is exclusive, so the shortest span is one character. In "ab, c" the ends from 0
    // are 2 and 3, and the space then stops the loop.
    for (std::size_t a = pos + 1; a <= chars.size(); ++a) {
        if (is_span_white(chars[a - 1]))
            return;
        // The mark run takes each character before the word-end test, so its state covers the
        // whole span up to a.
        readable = marks.take(chars[a - 1]);
        if (!ends_word(chars, a))
            continue;
        if (!readable && !marks.worth_ending(chars, a))
            continue;
        out.push_back({std::string(), static_cast<std::uint32_t>(a), ru_plain_word_weight, 0});
    }
}

std::string ru_plain_word_token_text(std::span<const char32_t> span)
{
    return name_field(span).value_or("");
}

} // namespace tavro::normaliser::ru
