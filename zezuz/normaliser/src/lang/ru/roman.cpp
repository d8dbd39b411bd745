/*
 * Finds Roman numerals in Russian text and reads them aloud, in two passes that share no state
 * beyond a candidate's end. ru_roman_propose walks tries over the code points and appends an end
 * for each numeral beside a word or sign that says what it counts. ru_roman_token_text later gets
 * the chosen span as UTF-8, tries the patterns in turn and returns the first phrase found. Both
 * passes take numeral values from the same trie, but each checks limits and neighbouring words
 * itself, so a pattern changed in one has to change in the other.
 */
#include "lang/ru/roman.h"

#include "built_once.h"
#include "lang/common/letters.h"
#include "lang/common/numbers.h"
#include "lang/common/one_space.h"
#include "lang/ru/char_trie.h"
#include "lang/ru/chars.h"
#include "lang/ru/number.h"
#include "lang/ru/tables.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ru {
namespace {

// Ceilings for each pattern, used by both passes. XL (40) is read before a century noun, where 50
// is the most, but not after a ruler's name, where 39 is.
constexpr unsigned largest_numeral = 100;
constexpr unsigned largest_after_noun = 50;
constexpr unsigned largest_ruler = 39;
constexpr unsigned largest_in_range = 30;
// noun_flag serves both word tries. ruler_flag occurs only in the lead trie and
// plural_century_flag only in the context trie, so the two can share the value 2.
constexpr std::uint64_t noun_flag = 1;
constexpr std::uint64_t ruler_flag = 2;
constexpr std::uint64_t plural_century_flag = 2;

// The three spellings a noun is matched in: as listed, its first letter in
// capitals, all in capitals.
std::array<std::string, 3> spellings(const std::string& word)
{
    // The order matters: noun_after pairs written[s] with spoken[s], so a word in capitals is
    // answered in capitals.
    return {word, capitalize_first(word), to_upper(word)};
}

// Here a node's flags hold the numeral's value, not bits: the node for IV carries 4. Counting
// starts at 1 because flags of 0 mark a node that ends no word.
CharTrie numeral_trie()
{
    CharTrie trie;
    for (unsigned n = 1; n <= largest_numeral; ++n)
        trie.insert(to_code_points(roman_standard_form(n)), n);
    return trie;
}

CharTrie lead_trie()
{
    CharTrie trie;
    for (const TsvRow& row : ru_roman_words_before())
        for (const std::string& spelled : spellings(row[0]))
            trie.insert(to_code_points(spelled), noun_flag);
    // Rulers' names get two spellings, not three; ruler() has to try the same two.
    for (const TsvRow& row : ru_roman_ruler_names()) {
        trie.insert(to_code_points(row[0]), ruler_flag);
        trie.insert(to_code_points(to_upper(row[0])), ruler_flag);
    }
    return trie;
}

CharTrie context_trie()
{
    CharTrie trie;
    for (const TsvRow& row : ru_roman_words_after())
        for (const std::string& spelled : spellings(row[0]))
            trie.insert(to_code_points(spelled), noun_flag);
    // Inserted in lower case only, and matched by the same four literals in century_range.
    for (std::string_view word : {"вв.", "веков", "века", "веках"})
        trie.insert(to_code_points(word), plural_century_flag);
    return trie;
}

const CharTrie& numerals()
{
    return built_once<CharTrie, numeral_trie>();
}

const CharTrie& leads()
{
    return built_once<CharTrie, lead_trie>();
}

const CharTrie& contexts()
{
    return built_once<CharTrie, context_trie>();
}

// Keeps a match from stopping inside a longer word, such as "век" in "века".
bool word_ends(std::span<const char32_t> chars, std::size_t at)
{
    return at == chars.size() || !is_alnum_any_script(chars[at]);
}

// The text stays empty until the tagger renders the chosen candidate, and the tagger adds its
// class code to the rank of 0.
void push(std::vector<SpanCandidate>& out, std::size_t end)
{
    out.push_back({std::string(), static_cast<std::uint32_t>(end), ru_roman_weight, 0});
}

// Walks a trie from pos and calls visit(end, flags) at every node that
// ends a word.
template <class Visit>
void walk(const CharTrie& trie, std::span<const char32_t> chars, std::size_t pos, Visit&& visit)
{
    std::uint32_t node = CharTrie::root;
    for (std::size_t i = pos; i < chars.size();) {
        const auto next = trie.child(node, chars[i]);
        if (!next)
            return;
        node = *next;
        ++i;
        // Shorter matches are visited too: "XIV" gives 10 after X, 11 after XI and 14 after XIV.
        // The visitor has to check what follows each end.
        if (trie.flags(node) != 0)
            visit(i, trie.flags(node));
    }
}

void context_word_spans(std::span<const char32_t> chars, std::size_t pos, std::uint64_t mask,
                        std::vector<SpanCandidate>& out)
{
    walk(contexts(), chars, pos, [&](std::size_t end, std::uint64_t flags) {
        if ((flags & mask) != 0 && word_ends(chars, end))
            push(out, end);
    });
}

bool is_dash(char32_t c)
{
    return c == U'-' || c == U'\u2013';
}

// A remainder of one letter that names no numeral after a word: C, D, L, M.
bool reserved_single_letter(std::string_view text)
{
    // Only the whole remainder counts, so "LX" is still 60. The proposer refuses L and C by their
    // values, 50 and 100; D and M lie beyond the trie.
    return text == "C" || text == "D" || text == "L" || text == "M";
}

std::optional<unsigned> valid_up_to(std::string_view text, unsigned most)
{
    const auto value = ru_roman_value(text);
    if (value && *value >= 1 && *value <= most)
        return value;
    return std::nullopt;
}

std::optional<std::string> noun_before(std::string_view span)
{
    for (const TsvRow& row : ru_roman_words_before())
        for (const std::string& spelled : spellings(row[0])) {
            // The size test comes first so that the index after it stays in bounds. The space
            // keeps a listed word from matching the start of a longer one.
            if (!span.starts_with(spelled) || span.size() <= spelled.size() || span[spelled.size()] != ' ')
                continue;
            const std::string_view rest = span.substr(spelled.size() + 1);
            if (reserved_single_letter(rest))
                continue;
            // The word is returned as it was written. Column 1 must hold an integer, the form of
            // the ordinal, since std::stoi throws on anything else.
            if (const auto value = valid_up_to(rest, largest_numeral))
                return spelled + ' ' + ru_ordinal_words(*value, std::stoi(row[1]));
        }
    return std::nullopt;
}

std::optional<std::string> paragraph(std::string_view span)
{
    constexpr std::string_view sign = "§";
    if (!span.starts_with(sign))
        return std::nullopt;
    // Sizes are in bytes here: the sign takes two in UTF-8, though the proposer steps over it as
    // one code point.
    std::string_view rest = span.substr(sign.size());
    rest = drop_one_leading_space(rest);
    if (reserved_single_letter(rest))
        return std::nullopt;
    const auto value = valid_up_to(rest, largest_numeral);
    if (!value)
        return std::nullopt;
    return "параграф " + ru_ordinal_words(*value, 0);
}

std::optional<std::string> century_range(std::string_view span)
{
    // "XIX–XX вв." splits into "XIX–XX" and "вв."; the dash is found at byte 3 and takes three
    // bytes, so the right side starts at byte 6, giving 19 and 20, and "вв." is spoken as "веков".
    const std::size_t space = span.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view left = span.substr(0, space);
    const std::string_view word = span.substr(space + 1);
    std::string_view spoken;
    if (word == "веков" || word == "веках" || word == "века")
        spoken = word;
    else if (word == "вв.")
        spoken = "веков";
    else
        return std::nullopt;
    for (std::string_view dash : {"-", "\u2013"}) {
        const std::size_t at = left.find(dash);
        if (at == std::string_view::npos)
            continue;
        const auto a = valid_up_to(left.substr(0, at), largest_in_range);
        const auto b = valid_up_to(left.substr(at + dash.size()), largest_in_range);
        if (a && b)
            return ru_ordinal_words(*a, 4) + ' ' + ru_ordinal_words(*b, 4) + ' ' + std::string(spoken);
    }
    return std::nullopt;
}

// "в." stands for every case of "век": after a preposition of the
// prepositional or of the dative it is read in that case, else in the
// genitive ("до XX в.", "с XV в.").
std::optional<std::string> abbreviated_century(unsigned value, std::u32string_view before)
{
    // The comparison is exact, so each preposition is listed with a small and a capital first
    // letter.
    static constexpr std::array<std::u32string_view, 10> prepositional{U"в",  U"В",  U"во", U"Во",  U"о",
                                                                       U"О",  U"об", U"Об", U"при", U"При"};
    static constexpr std::array<std::u32string_view, 4> dative{U"к", U"К", U"ко", U"Ко"};
    if (std::find(prepositional.begin(), prepositional.end(), before) != prepositional.end())
        return ru_ordinal_words(value, 8) + " веке";
    if (std::find(dative.begin(), dative.end(), before) != dative.end())
        return ru_ordinal_words(value, 6) + " веку";
    // No value means no case was settled here, and noun_after goes on to its table.
    return std::nullopt;
}

std::optional<std::string> noun_after(std::string_view span, std::u32string_view before)
{
    const std::size_t space = span.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const auto value = valid_up_to(span.substr(0, space), largest_after_noun);
    if (!value)
        return std::nullopt;
    const std::string_view word = span.substr(space + 1);
    // Has to come before the table, which knows nothing of the preceding word: "к XX в." gives 20
    // in form 6 and "веку".
    if (word == "в.")
        if (auto in_case = abbreviated_century(*value, before))
            return in_case;
    for (const TsvRow& row : ru_roman_words_after()) {
        // Column 0 is the word as written, column 1 the ordinal's form and column 2 the word as
        // spoken.
        const auto written = spellings(row[0]);
        const auto spoken = spellings(row[2]);
        for (std::size_t s = 0; s < written.size(); ++s)
            if (word == written[s])
                return ru_ordinal_words(*value, std::stoi(row[1])) + ' ' + spoken[s];
    }
    return std::nullopt;
}

std::optional<std::string> ruler(std::string_view span)
{
    for (const TsvRow& row : ru_roman_ruler_names())
        for (const std::string& name : {row[0], to_upper(row[0])}) {
            if (!span.starts_with(name) || span.size() <= name.size() || span[name.size()] != ' ')
                continue;
            // A numeral that fails here does not end the search; later names are still tried.
            if (const auto value = valid_up_to(span.substr(name.size() + 1), largest_ruler))
                return name + ' ' + ru_ordinal_words(*value, std::stoi(row[1]));
        }
    return std::nullopt;
}

} // namespace

std::optional<unsigned> ru_roman_value(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::uint32_t node = CharTrie::root;
    for (char c : text) {
        // Numerals are ASCII, so going by bytes is enough. The cast keeps the bytes of Cyrillic
        // letters in 128 to 255, where no numeral has a child, even if char is signed.
        const auto next = numerals().child(node, static_cast<unsigned char>(c));
        if (!next)
            return std::nullopt;
        node = *next;
    }
    const std::uint64_t value = numerals().flags(node);
    if (value == 0)
        return std::nullopt;
    return static_cast<unsigned>(value);
}

void ru_roman_propose(std::span<const char32_t> chars, std::size_t start, std::vector<SpanCandidate>& out)
{
    // A span never starts inside a word. The caller must pass a start below chars.size(), as
    // chars[start] is read unchecked.
    if (start > 0 && is_alnum_any_script(chars[start - 1]))
        return;
    if (chars[start] == U'§') {
        std::size_t at = start + 1;
        if (at < chars.size() && chars[at] == U' ')
            ++at;
        walk(numerals(), chars, at, [&](std::size_t end, std::uint64_t value) {
            if (value != 50 && value != 100 && word_ends(chars, end))
                push(out, end);
        });
        return;
    }
    walk(leads(), chars, start, [&](std::size_t lead_end, std::uint64_t flags) {
        // The lead needs a space and at least one character after it; the space also proves that
        // the lead word has ended.
        if (lead_end + 1 >= chars.size() || chars[lead_end] != U' ')
            return;
        walk(numerals(), chars, lead_end + 1, [&](std::size_t end, std::uint64_t value) {
            // After a noun "LX" passes and a lone "L" does not; after a ruler's name 39 is the
            // last value accepted.
            const bool acceptable = (flags & noun_flag) != 0 ? value != 50 && value != 100
                                                             : (flags & ruler_flag) != 0 && value <= largest_ruler;
            if (acceptable && word_ends(chars, end))
                push(out, end);
        });
    });
    // A numeral's end is proved by the space or dash after it, so the X and XI visited within "XIV
    // век" lead to nothing.
    walk(numerals(), chars, start, [&](std::size_t end, std::uint64_t value) {
        if (value > largest_after_noun || end >= chars.size())
            return;
        if (chars[end] == U' ' && end + 1 <= chars.size())
            context_word_spans(chars, end + 1, noun_flag, out);
        // Both ends of a range are held to 30 and no spaces are allowed around the dash, as
        // century_range expects.
        if (value <= largest_in_range && is_dash(chars[end]) && end + 1 < chars.size())
            walk(numerals(), chars, end + 1, [&](std::size_t second_end, std::uint64_t second) {
                if (second <= largest_in_range && second_end < chars.size() && chars[second_end] == U' ')
                    context_word_spans(chars, second_end + 1, plural_century_flag, out);
            });
    });
}

std::string ru_roman_token_text(std::string_view span, std::u32string_view before)
{
    // The readers compare the span to its last byte, so it must be passed exactly as proposed,
    // without trailing text.
    std::optional<std::string> phrase = noun_before(span);
    if (!phrase)
        phrase = paragraph(span);
    if (!phrase)
        phrase = century_range(span);
    if (!phrase)
        phrase = noun_after(span, before);
    if (!phrase)
        phrase = ruler(span);
    if (!phrase)
        return {};
    // An empty result can also mean that name_field gave no token for the phrase.
    return name_field(*phrase).value_or("");
}

} // namespace tavro::normaliser::ru
