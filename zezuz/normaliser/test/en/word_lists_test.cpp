// The English word lists and the pieces the newer readers are built from:
// the whitelist and its two-character screen, states, first names, upper
// case, street endings, operators, telephone patterns and the address
// speller.

#include "lang/en/address_speller.h"
#include "lang/en/taggers/phone_patterns.h"
#include "lang/en/taggers/serial.h"
#include "lang/en/taggers/street_address.h"
#include "lang/en/whitelist_tables.h"
#include "tagger_support.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::en::test {
namespace {

// Gathers the spoken form of each entry found for a key, in the order the lookup gives them.
// Repeats are kept, so comparing with a list also checks how many entries match, and an empty
// result means that the table lacks the key.
std::vector<std::string> spoken_forms(const WordTable& table, std::string_view written)
{
    std::vector<std::string> out;
    // The lookup is a cursor: each next() moves on by one entry, and a null pointer ends the loop.
    WordLookup lookup = word_table_get(table, written);
    while (const WordTableEntry* e = lookup.next())
        out.push_back(e->spoken);
    return out;
}

using Forms = std::vector<std::string>;

TEST(WordLists, WhitelistKeepsItsQuotedRowsInOrder)
{
    const auto& rows = en_whitelist_pairs();
    // This has to stop the test on failure, because the fixed index 9 and the subtraction of 3
    // from the size below would otherwise reach outside a short table.
    ASSERT_GE(rows.size(), 30u);
    EXPECT_EQ(rows.front(), (TsvRow{"Ph.D.", "PHD"}));
    EXPECT_EQ(rows[9], (TsvRow{"vs.", "versus"}));
    EXPECT_EQ(rows[rows.size() - 3], (TsvRow{"401k", "four oh one k"}));
    EXPECT_EQ(rows.back(), (TsvRow{"401 (k)", "four oh one k"}));
    for (const TsvRow& row : rows)
        EXPECT_EQ(row.size(), 2u) << row.at(0);
    // Two rows give κ the same reading and both must survive, so the table may not merge equal
    // entries.
    EXPECT_EQ(spoken_forms(en_whitelist_table(), "κ"), (Forms{"kappa", "kappa"}));
    EXPECT_EQ(spoken_forms(en_whitelist_table(), "Δ"), (Forms{"delta"}));
    EXPECT_EQ(spoken_forms(en_whitelist_table(), "C#"), (Forms{"c sharp"}));
}

TEST(WordLists, SymbolWhitelistLeavesOutTheSlash)
{
    const WordTable& symbols = en_symbol_whitelist_table();
    // The exact count makes any added or dropped symbol show up here, even one that the lookups
    // below do not name.
    EXPECT_EQ(symbols.entries.size(), 22u);
    EXPECT_TRUE(spoken_forms(symbols, "/").empty());
    EXPECT_EQ(spoken_forms(symbols, "#"), (Forms{"hash"}));
    EXPECT_EQ(spoken_forms(symbols, "%"), (Forms{"percent"}));
    // The degree sign and the masculine ordinal indicator look alike but are different characters,
    // so each needs its own entry.
    EXPECT_EQ(spoken_forms(symbols, "°"), (Forms{"degree"}));
    EXPECT_EQ(spoken_forms(symbols, "º"), (Forms{"degree"}));
}

TEST(WordLists, FirstPairsSortAKeyOfOneCharacterLast)
{
    const auto& pairs = en_whitelist_first_pairs();
    // Comparing each pair with the one before it is enough to prove the order of the whole list.
    // Where the first characters are equal the second must grow strictly, which also rules out
    // duplicates.
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        const auto& a = pairs[i - 1];
        const auto& b = pairs[i];
        ASSERT_LE(a.first, b.first);
        if (a.first == b.first) {
            // Only the last pair of a group with the same first character may lack a second one,
            // so two bare pairs for one character fail here as well.
            ASSERT_TRUE(a.second.has_value()) << "a pair without a second character must come last";
            ASSERT_TRUE(!b.second || *a.second < *b.second);
        }
    }
    // The search needs the very order the list is sorted by. The built-in comparison of
    // std::optional ranks an empty value before any other, the opposite of what this list does, so
    // the rule is spelled out by hand.
    EXPECT_TRUE(std::binary_search(pairs.begin(), pairs.end(), WhitelistPair{U'&', std::nullopt},
                                   [](const WhitelistPair& x, const WhitelistPair& y) {
                                       if (x.first != y.first)
                                           return x.first < y.first;
                                       // A present second character goes before an absent one. Two
                                       // absent ones compare as equal, which a strict ordering
                                       // requires.
                                       if (!x.second || !y.second)
                                           return x.second.has_value() && !y.second.has_value();
                                       return *x.second < *y.second;
                                   }));
}

TEST(WordLists, PairBitsScreenStartPositions)
{
    const auto& rows = en_whitelist_pair_bits();
    // One row for each ASCII first character. Within a row, bit 0 means that the character is a
    // key by itself, and bit 128 takes a second character beyond ASCII, such as the ü of Zürich.
    ASSERT_EQ(rows.size(), 128u);
    EXPECT_TRUE(rows['&'].test(0));  // "&" alone is a key
    EXPECT_TRUE(rows['C'].test('#')); // C#
    EXPECT_TRUE(rows['Z'].test(128)); // Zürich
    // C begins keys such as C# but is no key alone, so its bit 0 stays clear.
    EXPECT_FALSE(rows['C'].test(0));
    EXPECT_FALSE(rows['q'].test('q'));
    EXPECT_TRUE(en_whitelist_pair_known(U'&', 0));
    // A key of one character has to pass the screen whatever follows it: κ is known here although
    // the next character is a space.
    EXPECT_TRUE(en_whitelist_pair_known(U'κ', U' '));
    EXPECT_TRUE(en_whitelist_pair_known(U'P', U'h'));
    EXPECT_FALSE(en_whitelist_pair_known(U'q', U'q'));
    EXPECT_FALSE(en_whitelist_pair_known(U'ж', U'ж'));
}

TEST(WordLists, StateCodesAndTheirDottedForms)
{
    const WordTable& states = en_us_state_table();
    EXPECT_EQ(en_us_state_pairs().size(), 49u);
    // Each of the 49 pairs yields two entries, the plain code and one with a dot after its first
    // letter, which makes 98. IND therefore gives I.ND, while I.N.D is not in the table.
    EXPECT_EQ(states.entries.size(), 98u);
    EXPECT_EQ(spoken_forms(states, "AL"), (Forms{"Alabama"}));
    EXPECT_EQ(spoken_forms(states, "IND"), (Forms{"Indiana"}));
    EXPECT_EQ(spoken_forms(states, "TENN"), (Forms{"Tennessee"}));
    EXPECT_EQ(spoken_forms(states, "I.ND"), (Forms{"Indiana"}));
    EXPECT_EQ(spoken_forms(states, "T.ENN"), (Forms{"Tennessee"}));
    EXPECT_TRUE(spoken_forms(states, "I.N.D").empty());
    EXPECT_TRUE(spoken_forms(states, "OH").empty());
}

TEST(WordLists, FirstNamesAsWrittenAndInCapitals)
{
    const FirstNames& names = en_first_names();
    EXPECT_EQ(en_male_first_names().back().at(0), "Vibhu");
    EXPECT_EQ(en_female_first_names().back().at(0), "Geeta");
    // Sorted order also matters for the last check of this test: adjacent_find notices a repeated
    // name only when equal forms are neighbours.
    EXPECT_TRUE(std::is_sorted(names.forms.begin(), names.forms.end()));
    for (const char* name : {"Anne-Marie", "ANNE-MARIE", "Aaron", "AARON", "Geeta", "GEETA"})
        EXPECT_TRUE(names.find(name).has_value()) << name;
    // Only the written form and the all-capitals form are stored, so lower case fails. Aaro fails
    // because a mere prefix of Aaron is not a match.
    for (const char* name : {"anne-marie", "Aaro", "aaron"})
        EXPECT_FALSE(names.find(name).has_value()) << name;
    // Names in both lists are kept once.
    EXPECT_EQ(std::adjacent_find(names.forms.begin(), names.forms.end()), names.forms.end());
}

TEST(WordLists, UpperCaseUsesTheFullMapping)
{
    // The full mapping can lengthen a word, which a mapping of one character to one character
    // cannot do: ß becomes SS, and ŉ becomes an apostrophe letter followed by N. The final sigma ς
    // and the dotless ı map to the ordinary capitals.
    const std::pair<const char*, const char*> cases[] = {
        {"Aaron", "AARON"}, {"Straße", "STRASSE"}, {"Éloïse", "ÉLOÏSE"}, {"ı", "I"},
        {"ς", "Σ"},         {"Ёлка", "ЁЛКА"},      {"ŉ", "ʼN"},          {"ÿ", "Ÿ"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(en_upper_case(in), out) << in;
}

TEST(WordLists, PhraseTablesOfAddressesAndNumbers)
{
    // The lower-case phrase is found twice with the same spoken form, and both entries are
    // expected. The spoken text has SSN in capitals even though the key does not.
    EXPECT_EQ(spoken_forms(en_ssn_phrase_table(), "ssn is"), (Forms{"SSN is", "SSN is"}));
    EXPECT_EQ(spoken_forms(en_ssn_phrase_table(), "SSN"), (Forms{"SSN"}));
    EXPECT_EQ(spoken_forms(en_ip_phrase_table(), "IP address is"), (Forms{"IP address is"}));
    const WordTable& suffixes = en_street_suffix_table();
    EXPECT_EQ(suffixes.entries.size(), 56u);
    // The abbreviation with and without its full stop, in either case, and the full word must each
    // find exactly one entry.
    for (const char* key : {"st", "St", "St.", "st.", "Street"})
        EXPECT_EQ(spoken_forms(suffixes, key), (Forms{"Street"})) << key;
    EXPECT_EQ(spoken_forms(suffixes, "Blvd."), (Forms{"Boulevard"}));
    EXPECT_EQ(spoken_forms(en_math_operator_table(), "÷"), (Forms{"divided"}));
    EXPECT_EQ(spoken_forms(en_math_operator_table(), "·"), (Forms{"times"}));
}

TEST(PhonePatterns, AreaCodesAndSubscriberNumbers)
{
    struct Case {
        const char* text;
        std::vector<std::uint64_t> ends;
    };
    // An end is the index just past the match, and an empty list means no match. The area code
    // needs three digits and a separator after it, so 21-555-1234 and 2125551234 fail. The seven
    // digits that follow may be grouped freely, as in 55-51-234. A hyphen after the last digit
    // belongs to the match, which is why the second case ends at 13 and not at 12.
    const Case cases[] = {
        {"(212) 555-1234", {14}},
        {"212-555-1234-", {13}},
        {"212-555-12", {}},
        {"21-555-1234", {}},
        {"212-55-51-234", {13}},
        {"2125551234", {}},
        {"212-5551234", {11}},
    };
    for (const Case& c : cases) {
        const CodePoints chars = to_code_points(c.text);
        std::vector<std::uint64_t> ends;
        for (const PhoneAreaMatch& m : en_phone_area_number_matches(chars, 0))
            ends.push_back(m.end);
        EXPECT_EQ(ends, c.ends) << c.text;
    }
    const CodePoints bracketed = to_code_points("(212) 555-1234");
    const auto matches = en_phone_area_number_matches(bracketed, 0);
    ASSERT_EQ(matches.size(), 1u);
    // Both positions point at digits: 1 skips the opening bracket, and 6 skips the closing bracket
    // and the space.
    EXPECT_EQ(matches[0].area_start, 1u);
    EXPECT_EQ(matches[0].number_start, 6u);
}

TEST(PhonePatterns, CountryCodesAndExtensions)
{
    // A comparable copy of what the callback receives. The code covers the characters from start
    // up to but not including end, and after is where reading goes on.
    struct Found {
        std::size_t after;
        std::uint32_t start, end;
        std::uint8_t plus;
        bool operator==(const Found&) const = default;
    };
    // In "+1 212-555-1234" the sign is at 0 and the digit at 1, so the code runs from 1 to 2 and
    // plus is 1. The separator is not consumed: after equals the end of the code. A leading number
    // is not always reported, as +44 before (20) gives nothing while 44 before (207) does.
    const std::pair<const char*, std::vector<Found>> cases[] = {
        {"1 212-555-1234", {{1, 0, 1, 0}}},
        {"1-212-555-1234", {{1, 0, 1, 0}}},
        {"+1 212-555-1234", {{2, 1, 2, 1}}},
        {"+44 (20) 555-1234", {}},
        {"44 (207) 555-1234", {{2, 0, 2, 0}}},
    };
    for (const auto& [text, expected] : cases) {
        const CodePoints chars = to_code_points(text);
        std::vector<Found> found;
        en_phone_country_codes(chars, 0, 0, 0, [&](std::size_t after, const PhoneCodeInfo& code) {
            found.push_back({after, code.code_start, code.code_end, code.plus});
        });
        EXPECT_EQ(found, expected) << text;
    }
    const CodePoints chars = to_code_points("555-123-4567-89");
    std::vector<PhoneMatch> matches;
    en_phone_collect_after_code(chars, 0, {}, matches);
    std::vector<std::pair<std::uint64_t, std::uint8_t>> ends_and_kinds;
    for (const PhoneMatch& m : matches)
        ends_and_kinds.emplace_back(m.end, m.kind);
    // Several ends are reported for one start. The first, 13, lies just past the hyphen that
    // follows 4567, and the other two take in one and then both of the last digits, with a
    // different kind.
    EXPECT_EQ(ends_and_kinds, (std::vector<std::pair<std::uint64_t, std::uint8_t>>{{13, 2}, {14, 1}, {15, 1}}));
    std::string words;
    const CodePoints digits = to_code_points("207");
    // Each digit is spoken separately, with zero for 0, and the words are joined by single spaces
    // with none at either end.
    en_append_digit_words(words, digits, 0, 3);
    EXPECT_EQ(words, "two zero seven");
}

struct Spelled {
    std::string text;
    std::int64_t cost;
};

// Runs the speller over the whole text and returns the best path that ends at the last character,
// or nothing if none gets there. The cells are indexed by position, so the entry at chars.size()
// holds the paths that used up all the input. The text and the cost are taken from the same slot
// and so describe the same path.
std::optional<Spelled> best_path(const char* text, bool domain_mode)
{
    const CodePoints chars = to_code_points(text);
    const AddressCells cells = en_address_segment(chars, 0, domain_mode);
    const auto slot = en_address_best_slot(cells, chars.size());
    if (!slot)
        return std::nullopt;
    return Spelled{en_address_backtrack(cells, chars.size(), *slot), cells[chars.size()][*slot].cost};
}

TEST(AddressSpeller, SegmentsIntoWordsSymbolsEndingsAndLetters)
{
    struct Case {
        const char* text;
        bool domain_mode;
        const char* spelled; // null: no path reaches the end
        std::int64_t cost;
    };
    // The mode alone can decide the outcome: 1abc has no path outside domain mode and becomes 1ABC
    // inside it. The costs are compared as well, so a change of weights fails even when the
    // spelling stays the same.
    const Case cases[] = {
        {"abcde.com", true, "ABCDE.com", -100},
        {"ruvido.com", true, "RUVIDO.com", -200},
        {"earlyaccess", true, "early access", -300},
        {"john.smith", false, "john.smith", 0},
        {"1abc", false, nullptr, 0},
        {"1abc", true, "1ABC", 0},
        {"ab:cd", true, nullptr, 0},
        {"ab#cd", false, nullptr, 0},
    };
    for (const Case& c : cases) {
        const auto found = best_path(c.text, c.domain_mode);
        // A null expectation has to be settled here, since the comparison below would read a
        // string through the null pointer.
        if (c.spelled == nullptr) {
            EXPECT_FALSE(found.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(found.has_value()) << c.text;
        EXPECT_EQ(found->text, c.spelled) << c.text;
        EXPECT_EQ(found->cost, c.cost) << c.text;
    }
}

TEST(AddressSpeller, DomainEndsOnlyAfterALetterDigitOrSlash)
{
    const CodePoints chars = to_code_points("ab.c.");
    std::vector<std::size_t> ends;
    en_address_domain_ends(chars, 0, [&](std::size_t end, std::int64_t, const std::string&) { ends.push_back(end); });
    // End 2 follows b and end 4 follows c. Ends 3 and 5 would follow a full stop and are refused,
    // and 1, in the middle of ab, is not reported either.
    EXPECT_EQ(ends, (std::vector<std::size_t>{2, 4}));
}

TEST(SerialReading, SpacedCopyAndItsLimits)
{
    // A null value means that no serial reading is expected. The accepted texts have a digit next
    // to a letter or to the hash sign; digits with only a hyphen between them, or letters without
    // a digit, are refused. In 12AB the digits are read together as twelve.
    const std::pair<const char*, const char*> cases[] = {
        {"A1", "A one"}, {"12AB", "twelve AB"}, {"#1", "hash one"}, {"12-34", nullptr}, {"A", nullptr},
        {"w/o", nullptr}, {"a-b", nullptr},
    };
    for (const auto& [text, value] : cases) {
        const CodePoints chars = to_code_points(text);
        // The scope object has a name so that it lives until the end of the pass and covers the
        // read below. An unnamed temporary would be destroyed before the call.
        const ReadingModeScope text_mode(false, std::nullopt, 0);
        const auto reading = en_serial_read(chars);
        if (value == nullptr) {
            EXPECT_FALSE(reading.has_value()) << text;
            continue;
        }
        ASSERT_TRUE(reading.has_value()) << text;
        EXPECT_EQ(reading->value, value) << text;
    }
}

} // namespace
} // namespace tavro::normaliser::en::test
