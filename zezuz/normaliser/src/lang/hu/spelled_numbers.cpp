/*
 * Decides whether a text is a whole number or ordinal typed in Hungarian words and gives the
 * weight of that reading. The lookup tables are built once from the word rows and shared by all
 * checks. spelled_number_cost walks the scales from the largest down to the units, keeping a small
 * set of partial parses that groups_at extends. spelled_ordinal_cost turns an ordinal back into
 * its possible cardinals and passes them to that parser. The first-letter, last-letter and length
 * checks are quick filters for scanners that try many positions.
 */
#include "lang/hu/spelled_numbers.h"

#include "built_once.h"
#include "lang/hu/numbers.h"
#include "lang/hu/tables.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <stdexcept>
#include <vector>

namespace tavro::normaliser::hu {
namespace {

constexpr std::size_t levels = 8; // units, then the groups of ezer .. trilliárd
static_assert(most_placeholders == levels - 2, "one \"{word}\" for each level from the millions up");
// Has to equal the step in number_adjustment, so that a number weighs the same in words and in
// digits.
constexpr std::int64_t group_of_one = -1000;
// Room for the longest word a spelled ordinal may hold (it is checked on
// first use).
constexpr std::size_t max_word = 320;

// A group of 1..999 as it may be written before a scale word (or alone, for
// the units): its value, and whether its last "kettő" was written "két".
struct GroupForm {
    unsigned value = 0;
    bool short_two = false;
};

struct SpelledTables {
    WordTable groups;                      // every written form of 1..999
    // Found by the offset of the matched entry in groups.entries, so forms and entries must be
    // filled in step and in the same order.
    std::vector<GroupForm> forms;          // by entry of groups
    std::array<std::u32string, levels> scale_words;
    std::vector<std::u32string> large_ones;    // "{word}" for a group of one from the millions up
    std::vector<std::u32string> thousand_ones; // "ezer" and its forms with "egy"
    std::vector<std::pair<std::u32string, std::u32string>> endings;   // cardinal, ordinal
    std::vector<std::pair<std::u32string, std::u32string>> exceptions; // cardinal, ordinal
    std::vector<char32_t> initials;
    std::vector<std::u32string> ordinal_tails; // the last two letters of every ordinal form
    std::vector<char32_t> word_finals; // the last letters of number words, scale words and "{word}"
    std::size_t longest_ordinal = 0;
};

std::string with_short_two(const std::string& form)
{
    // The last "kettő" is the one to shorten: "kettőszázkettő" becomes "kettőszázkét". The caller
    // must pass a form that holds the word.
    const std::size_t at = form.rfind("kettő");
    return form.substr(0, at) + "két" + form.substr(at + std::string_view("kettő").size());
}

void add_group_forms(unsigned value, std::vector<WordTableEntry>& entries, std::vector<GroupForm>& forms)
{
    std::string words;
    words_below_thousand(value, words);
    std::vector<std::string> written = {words};
    if (value >= 100 && value < 200) {
        const std::string rest = words.substr(std::string_view("száz").size());
        // The forms with a leading space carry their own separator, so they also match where the
        // parser itself may not skip one: "ezer száz" is read as "ezer" and " száz".
        for (std::string_view hundred : {"egyszáz", "egy száz", " egyszáz", " egy száz", " száz"})
            written.push_back(std::string(hundred) + rest);
    } else if (value >= 200 && value < 300) {
        written.push_back("kettőszáz" + words.substr(std::string_view("kétszáz").size()));
    }
    // Marks where the forms with "két" begin; from this index on short_two is set. For 102 there
    // are six plain forms and six short ones.
    const std::size_t plain = written.size();
    if (value % 100 == 2)
        for (std::size_t i = 0; i < plain; ++i)
            written.push_back(with_short_two(written[i]));
    for (std::size_t i = 0; i < written.size(); ++i) {
        // The table entry holds only the written form; its value goes into forms at the same
        // index.
        entries.push_back({written[i], std::string(), 0});
        forms.push_back({value, i >= plain});
    }
}

std::size_t longest(const std::vector<std::u32string>& texts)
{
    std::size_t most = 0;
    for (const std::u32string& text : texts)
        most = std::max(most, text.size());
    return most;
}

SpelledTables build_tables()
{
    SpelledTables t;
    std::vector<WordTableEntry> entries;
    for (unsigned value = 1; value < 1000; ++value)
        add_group_forms(value, entries, t.forms);
    t.groups = word_table_build(std::move(entries));
    for (const TsvRow& row : scale_word_rows())
        t.scale_words.at(static_cast<std::size_t>(row.at(0).at(0) - '0')) = code_point_string(row.at(1));
    // The placeholder does not say which scale it stands for, so groups_at accepts these at each
    // level from the millions up.
    for (std::u32string_view one : {U"{word}", U"egy{word}", U"egy {word}", U" egy{word}", U" egy {word}", U" {word}"})
        t.large_ones.emplace_back(one);
    for (std::u32string_view one : {U"ezer", U"egyezer", U"egy ezer", U" egyezer", U" egy ezer", U" ezer"})
        t.thousand_ones.emplace_back(one);
    for (const TsvRow& row : ordinal_ending_rows())
        t.endings.emplace_back(code_point_string(row.at(0)), code_point_string(row.at(1)));
    for (const TsvRow& row : ordinal_exception_rows())
        t.exceptions.emplace_back(code_point_string(row.at(0)), code_point_string(row.at(1)));

    // substr throws if an ordinal form has fewer than two letters, so the table rows must not be
    // shorter.
    for (const auto& [cardinal, ordinal] : t.endings)
        t.ordinal_tails.push_back(ordinal.substr(ordinal.size() - 2));
    for (const auto& [cardinal, ordinal] : t.exceptions)
        t.ordinal_tails.push_back(ordinal.substr(ordinal.size() - 2));
    std::sort(t.ordinal_tails.begin(), t.ordinal_tails.end());
    t.ordinal_tails.erase(std::unique(t.ordinal_tails.begin(), t.ordinal_tails.end()), t.ordinal_tails.end());

    // Forms with a leading space are left out, because a number may not begin with a space.
    // Ordinal forms are added since an ordinal may begin with another letter than its cardinal.
    std::vector<std::u32string> firsts = {U"nulla", U"{word}"};
    for (unsigned value = 1; value < 1000; ++value) {
        std::string words;
        words_below_thousand(value, words);
        firsts.push_back(code_point_string(words));
    }
    // front() here and back() below need a word for each level from 1 to 7.
    for (std::size_t level = 1; level < levels; ++level)
        firsts.push_back(t.scale_words[level]);
    for (const auto& [cardinal, ordinal] : t.exceptions)
        firsts.push_back(ordinal);
    for (const auto& [cardinal, ordinal] : t.endings)
        firsts.push_back(ordinal);
    for (const std::u32string& text : firsts)
        t.initials.push_back(text.front());
    std::sort(t.initials.begin(), t.initials.end());
    t.initials.erase(std::unique(t.initials.begin(), t.initials.end()), t.initials.end());
    t.word_finals = {U'}'};
    for (const WordTableEntry& entry : t.groups.entries)
        t.word_finals.push_back(code_point_string(entry.written).back());
    for (std::size_t level = 1; level < levels; ++level)
        t.word_finals.push_back(t.scale_words[level].back());
    std::sort(t.word_finals.begin(), t.word_finals.end());
    t.word_finals.erase(std::unique(t.word_finals.begin(), t.word_finals.end()), t.word_finals.end());

    // The longest number: the longest piece of every level, each after a
    // space or hyphen; its ordinal adds at most the longest growth of an
    // ending.
    std::size_t longest_group = 0;
    for (const WordTableEntry& entry : t.groups.entries)
        longest_group = std::max(longest_group, to_code_points(entry.written).size());
    std::size_t longest_number = 0;
    for (std::size_t level = 0; level < levels; ++level) {
        // Adds the longest group to the scale word although the two need not occur together. The
        // bound may be too high but must not be too low, because scans stop at it.
        std::size_t piece = longest_group + t.scale_words[level].size();
        if (level == 1)
            piece = std::max(piece, longest(t.thousand_ones));
        if (level >= 2)
            piece = std::max({piece, longest(t.large_ones), t.scale_words[level].size()});
        longest_number += 1 + piece;
    }
    std::size_t growth = 0;
    // The min keeps the unsigned subtraction from wrapping when the ordinal form is shorter than
    // its cardinal; the growth is then zero.
    for (const auto& [cardinal, ordinal] : t.endings)
        growth = std::max(growth, ordinal.size() - std::min(ordinal.size(), cardinal.size()));
    for (const auto& [cardinal, ordinal] : t.exceptions)
        growth = std::max(growth, ordinal.size() - std::min(ordinal.size(), cardinal.size()));
    t.longest_ordinal = longest_number + growth;
    // made_of_number_words uses a bitset of max_word bits and sets the bit at the word's own
    // length, so the limit itself is already too long. Longer table words make the first use throw
    // here instead of writing out of bounds.
    if (t.longest_ordinal >= max_word)
        throw std::logic_error("a spelled ordinal may be longer than a word is checked for");
    return t;
}

const SpelledTables& tables()
{
    return built_once<SpelledTables, build_tables>();
}

// One way the text may have been read so far.
struct ParseState {
    std::size_t position = 0;
    bool group_read = false;
    // Set once a thousands group of one is read. It stays with the state because it forbids a
    // separator before the units.
    bool thousands_one = false;
    std::int64_t cost = 0;
};

void keep_cheapest(std::vector<ParseState>& states, const ParseState& next)
{
    // States that agree in these three fields can go on in the same ways, so only the lowest cost
    // matters and the list stays short.
    for (ParseState& s : states)
        if (s.position == next.position && s.group_read == next.group_read && s.thousands_one == next.thousands_one) {
            s.cost = std::min(s.cost, next.cost);
            return;
        }
    states.push_back(next);
}

// Every group of one level that stands at start: where it ends, its value.
template <class Visit>
void groups_at(std::u32string_view text, std::size_t start, std::size_t level, Visit&& visit)
{
    const SpelledTables& t = tables();
    const std::span<const char32_t> chars(text.data(), text.size());
    const std::u32string& scale = t.scale_words[level];
    PrefixWalk walk = word_table_prefix_walk(t.groups, chars, start);
    while (const auto match = word_table_prefix_next(walk)) {
        const GroupForm& form = t.forms[static_cast<std::size_t>(match->entry - t.groups.entries.data())];
        // A bare "két" is accepted only as units: "kétezer" is no thousands group, but
        // "százkétezer" is, since its value is 102.
        if (form.short_two && level != 0 && form.value < 100)
            continue;
        if (form.value == 1 && level != 0)
            continue; // written by the lists of ones below
        const std::size_t end = start + match->consumed;
        // The units have no scale word, so their scale is empty and adds nothing to the end.
        if (level == 0 || holds_at(chars, end, scale))
            visit(end + scale.size(), form.value);
    }
    if (level == 1)
        for (const std::u32string& one : t.thousand_ones)
            if (holds_at(chars, start, one))
                visit(start + one.size(), 1U);
    if (level >= 2) {
        // The scale word alone is a group of one, as "millió" is in "millió-kettő".
        if (holds_at(chars, start, scale))
            visit(start + scale.size(), 1U);
        for (const std::u32string& one : t.large_ones)
            if (holds_at(chars, start, one))
                visit(start + one.size(), 1U);
    }
}

} // namespace

bool starts_spelled_number(char32_t c)
{
    // The binary search relies on build_tables having sorted the letters; word_finals is searched
    // the same way.
    const std::vector<char32_t>& initials = tables().initials;
    return std::binary_search(initials.begin(), initials.end(), c);
}

bool in_spelled_number(char32_t c) { return is_hu_letter(c) || c == ' ' || c == '-' || c == '{' || c == '}'; }

bool made_of_number_words(std::u32string_view word)
{
    const SpelledTables& t = tables();
    if (word.empty() || !starts_spelled_number(word.front()) ||
        !std::binary_search(t.word_finals.begin(), t.word_finals.end(), word.back()))
        return false;
    const std::span<const char32_t> chars(word.data(), word.size());
    // Must come before the bitset is used: build_tables keeps this length below max_word, so no
    // index below can leave it.
    if (word.size() > longest_spelled_ordinal())
        return false;
    // reached[i] says that the first i characters split into number words. In "kettőezer", "kettő"
    // sets bit 5 and "ezer" then sets bit 9, the whole length.
    std::bitset<max_word> reached;
    reached[0] = true;
    const auto reach_after = [&](std::size_t at, std::u32string_view atom) {
        if (holds_at(chars, at, atom))
            reached[at + atom.size()] = true;
    };
    for (std::size_t at = 0; at < word.size(); ++at) {
        if (!reached[at])
            continue;
        PrefixWalk walk = word_table_prefix_walk(t.groups, chars, at);
        while (const auto match = word_table_prefix_next(walk))
            if (match->entry->written.front() != ' ')
                reached[at + match->consumed] = true;
        // Any order of pieces passes, even "ezermillió". This is a looser test than
        // spelled_number_cost and cannot replace it.
        for (std::size_t level = 1; level < levels; ++level)
            reach_after(at, t.scale_words[level]);
        reach_after(at, U"{word}");
    }
    return reached[word.size()];
}

std::optional<std::int64_t> spelled_number_cost(std::u32string_view text)
{
    if (text.empty() || text.front() == ' ' || text.front() == '-' || text.back() == ' ' || text.back() == '-')
        return std::nullopt;
    // Zero is a number only by itself and is part of no group form, so it is settled before the
    // levels are tried.
    if (text == U"nulla")
        return 0;
    // From the largest scale down, each level read once or left out.
    std::vector<ParseState> states = {ParseState{}};
    for (std::size_t level = levels; level-- > 0;) {
        // Starting from a copy keeps the parses that leave this level out. New ones go into next,
        // so no level is read twice in one parse.
        std::vector<ParseState> next = states;
        for (const ParseState& s : states) {
            // One space or hyphen may be skipped, but only after a group. After a thousands group
            // of one the units must follow directly: "ezeregy" is a number and "ezer egy" is not.
            const bool may_separate = s.group_read && !(level == 0 && s.thousands_one) &&
                                      s.position < text.size() && (text[s.position] == ' ' || text[s.position] == '-');
            for (std::size_t start : {s.position, s.position + 1}) {
                if (start != s.position && !may_separate)
                    break;
                groups_at(text, start, level, [&](std::size_t end, unsigned value) {
                    // In "kettőezer-huszonegy" level 1 ends at 9, and level 0 skips the hyphen and
                    // ends at 19, at cost 0. In "millió-kettő" level 2 adds -1000.
                    keep_cheapest(next, {end, true, s.thousands_one || (level == 1 && value == 1),
                                         s.cost + (level >= 2 && value == 1 ? group_of_one : 0)});
                });
            }
        }
        states = std::move(next);
    }
    std::optional<std::int64_t> best;
    for (const ParseState& s : states)
        if (s.position == text.size() && s.group_read)
            best = std::min(best.value_or(s.cost), s.cost);
    return best;
}

std::optional<std::int64_t> spelled_ordinal_cost(std::u32string_view text)
{
    if (text.empty())
        return std::nullopt;
    // A text that ends in the placeholder has no ordinal ending to undo, so it is weighed as a
    // cardinal.
    if (text.back() == '}')
        return spelled_number_cost(text);
    const SpelledTables& t = tables();
    // Most words that end in "k" or "ő" end unlike any ordinal.
    if (text.size() < 2 || std::none_of(t.ordinal_tails.begin(), t.ordinal_tails.end(), [&](const std::u32string& tail) {
            return text.ends_with(tail);
        }))
        return std::nullopt;
    std::optional<std::int64_t> best;
    const auto check = [&](std::u32string_view cardinal) {
        if (const auto cost = spelled_number_cost(cardinal))
            best = std::min(best.value_or(*cost), *cost);
    };
    // Irregular ordinals are matched whole: "első" leads back to "egy", which is then weighed.
    for (const auto& [cardinal, ordinal] : t.exceptions)
        if (text == ordinal)
            check(cardinal);
    for (const auto& [cardinal_ending, ordinal_ending] : t.endings) {
        if (!text.ends_with(ordinal_ending))
            continue;
        // Undoes the ending: "huszonegyedik" gives "huszonegy". Several endings may fit one text,
        // so each candidate is checked and the lowest cost kept.
        std::u32string cardinal(text.substr(0, text.size() - ordinal_ending.size()));
        cardinal += cardinal_ending;
        // Only a cardinal whose ordinal is this text again ("egyedik" is none).
        if (code_point_string(ordinal_word(to_utf8(cardinal))) == text)
            check(cardinal);
    }
    return best;
}

std::size_t longest_spelled_ordinal() { return tables().longest_ordinal; }

} // namespace tavro::normaliser::hu
