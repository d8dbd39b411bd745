#pragma once
// The pieces the Hindi readers share: digits of both scripts, number words
// in the Indian system, the word tables, the reading ranks and the readers
// the tagger runs. Every reader reports through a ReadingSink: while the
// tagger proposes, no token text is built; when it renders, the reader runs
// again and builds the text of the chosen reading only.

#include "lang/common/code_points.h"
#include "lang/common/reading_sink.h"
#include "tag/token_text.h"
#include "text/word_table.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser::hi {

// The reader behind a candidate; render finds the reader again by it.
enum HindiRank : std::int32_t {
    rank_whitelist = 0,
    rank_cardinal = 1,
    rank_decimal = 2,
    rank_fraction = 3,
    rank_date = 4,
    rank_time = 5,
    rank_measure = 6,
    rank_money = 7,
    rank_telephone = 8,
    rank_ordinal = 9,
    rank_electronic = 10,
    rank_serial = 11,
    rank_roman = 12,
    rank_plain_word = 13,
};

// Calls add(left, right) at the first place of each range dash ("-", "–",
// "—") in the text, the two sides without one space next to the dash.
template <class Add>
void hi_each_range(std::u32string_view text, Add&& add)
{
    for (const char32_t dash : {U'-', U'\u2013', U'\u2014'}) {
        const std::size_t at = text.find(dash);
        if (at == std::u32string_view::npos)
            continue;
        std::u32string_view left = text.substr(0, at);
        std::u32string_view right = text.substr(at + 1);
        if (!left.empty() && left.back() == U' ')
            left.remove_suffix(1);
        if (!right.empty() && right.front() == U' ')
            right.remove_prefix(1);
        add(left, right);
    }
}

inline constexpr std::int64_t plain_word_weight = 100000000;
inline constexpr std::int64_t span_matcher_weight = 2100000;

// ---- digits ----------------------------------------------------------

struct HindiDigit {
    std::uint8_t value;
    bool devanagari;
};
// An ASCII digit or a Devanagari digit U+0966..U+096F.
inline std::optional<HindiDigit> hi_digit(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return HindiDigit{static_cast<std::uint8_t>(c - U'0'), false};
    if (c >= 0x0966 && c <= 0x096F)
        return HindiDigit{static_cast<std::uint8_t>(c - 0x0966), true};
    return std::nullopt;
}
inline bool hi_is_digit(char32_t c) { return (c >= U'0' && c <= U'9') || (c >= 0x0966 && c <= 0x096F); }

// A token value cannot hold a double quote (a quote followed by a space
// ends the value), so a reading that copies such text is not offered.
inline bool holds_quote(std::u32string_view text) { return text.find(U'"') != std::u32string_view::npos; }
bool hi_all_digits(std::u32string_view text); // false for the empty text
inline bool hi_is_zero_digit(char32_t c) { return c == U'0' || c == 0x0966; }
// The unit word of a digit of either script ("शून्य" … "नौ").
std::string_view hi_digit_char_word(char32_t c);

// ---- number words ----------------------------------------------------

// One reading of a digit string: static words and a score (0 or a negative
// multiple of 100,000, added to a candidate's weight).
struct NumberWords {
    std::array<std::string_view, 20> words{};
    std::uint8_t count = 0;
    std::int64_t score = 0;
    void push(std::string_view word) { words[count++] = word; }
    std::string text() const; // joined by single spaces
};

// The one reading of 1 to 19 digits without a leading zero and without a
// pair of mixed scripts; none otherwise.
std::optional<NumberWords> hi_number_words(std::u32string_view digits);
// A static word and its score for one digit, or a same-script pair 10..99.
std::optional<std::pair<std::string_view, std::int64_t>> hi_digit_word(std::u32string_view digits);
// A lone digit 1..9 or a same-script pair 10..99 (never zero).
std::optional<std::pair<std::string_view, std::int64_t>> hi_digit_text_word(std::u32string_view digits);
// Four digits read in hundreds ("उन्नीस सौ चौरासी").
struct YearWords {
    std::string_view head;
    std::string_view tail; // empty for a round hundred
    std::int64_t score;
    std::string text() const;
};
std::optional<YearWords> hi_year_words(std::u32string_view digits);
// The unit word of every digit, joined by spaces; empty for no digits.
std::string hi_spell_digits(std::u32string_view digits);

// A leading sign marker: the rest and the marker value ("true", "approx",
// "plus_minus", "section", "copyright"), or the whole text and no marker.
struct SignSplit {
    std::u32string_view rest;
    std::string_view marker; // empty: none
};
SignSplit hi_split_sign_prefix(std::u32string_view text);
// The money and measure readers know only the first three markers.
SignSplit hi_amount_sign_prefix(std::u32string_view text);
// The digits of a Western or Indian comma-grouped number, or none.
std::optional<std::u32string> hi_strip_group_commas(std::u32string_view text);

// A reading of an amount: number words, or digits spelled one by one.
struct AmountReading {
    NumberWords words;
    std::u32string_view spelled; // non-empty: these digits spelled
    std::int64_t score = 0;
    std::string text() const;
};
// At most two readings (the number, and a zero-led run spelled at 500,000).
struct AmountReadings {
    std::array<AmountReading, 2> items{};
    std::size_t size = 0;
    const AmountReading* begin() const { return items.data(); }
    const AmountReading* end() const { return items.data() + size; }
    bool empty() const { return size == 0; }
};
// Digits (either script, comma groups allowed) read as numbers.
AmountReadings hi_cardinal_readings(std::u32string_view text);

// ---- word trie ---------------------------------------------------------

// Words over code points, for the prefix tests of a growing span.
class HindiTrie {
public:
    explicit HindiTrie(const std::vector<std::u32string>& words);
    // Whether some word begins text (the whole text included).
    bool has_key_prefix(std::u32string_view text) const { return shortest_key_prefix(text).has_value(); }
    // The length of the shortest word that begins text, or none.
    std::optional<std::size_t> shortest_key_prefix(std::u32string_view text) const;
    // Whether text is one of the words.
    bool is_key(std::u32string_view text) const;
    // Whether some word occurs anywhere in text.
    bool contains_key(std::u32string_view text) const;
    // Where the last occurrence of a word begins, or none.
    std::optional<std::size_t> find_last(std::u32string_view text) const;

    // A walk from the root, one character at a time: whether the text so
    // far is the beginning of a word, whether it is a whole word, and
    // whether a whole word was passed.
    struct Walk {
        std::uint32_t node = 0;
        bool on_path = true;
        bool at_word = false;
        bool passed_word = false;
    };
    void step(Walk& walk, char32_t c) const;

private:
    struct Node {
        std::vector<std::pair<char32_t, std::uint32_t>> edges; // sorted by character
        bool word_end = false;
    };
    std::optional<std::uint32_t> child(std::uint32_t node, char32_t c) const;
    std::optional<std::uint32_t> node_of(std::u32string_view text) const; // none: off every word
    // ASCII and the Devanagari block answered at the root by index.
    static std::optional<std::size_t> root_slot(char32_t c);
    std::vector<Node> nodes_;
    std::array<std::uint32_t, 256> root_children_{}; // 0: no edge (no edge leads to the root)
};

// ---- tables ----------------------------------------------------------

using HindiMap = std::unordered_map<std::string, std::string>;
struct HindiPair {
    std::string written;
    std::string spoken;
    std::u32string key; // written, as code points
};
struct HindiCurrency {
    std::string key;
    std::string plural;
    std::string singular;
};

// The most code points a key of the table holds: a longer text is none.
std::size_t hi_longest_key(const HindiMap& map);
const HindiMap& hi_hour_words();
const HindiMap& hi_minute_words();
const HindiMap& hi_next_number_words();
const HindiMap& hi_fraction_words();
const HindiMap& hi_ordinal_words();
const HindiMap& hi_whitelist();
const HindiMap& hi_currency_minor_units();
const std::vector<HindiPair>& hi_power_of_ten_words();
// (ending, normal form): "वां", "वीं", "वें" and their other spellings.
const std::vector<HindiPair>& hi_ordinal_suffixes();
const std::vector<HindiCurrency>& hi_currency_symbols();
const std::vector<HindiCurrency>& hi_currency_codes();
const std::vector<HindiPair>& hi_per_unit_suffixes();
const std::vector<HindiPair>& hi_units();
const std::vector<HindiPair>& hi_count_units();
const std::vector<HindiPair>& hi_months();          // month number in both scripts, name
const std::vector<std::string>& hi_month_names();   // the twelve names in byte order
const std::vector<HindiPair>& hi_era_abbreviations();
const std::vector<std::string>& hi_postpositions(); // each with its leading space
const std::vector<std::string>& hi_year_words();
const std::vector<std::string>& hi_digit_words();   // the words for 1..9
// The same lists as code points.
using HindiKeys = std::vector<std::u32string>;
const HindiKeys& hi_postposition_keys();
const HindiKeys& hi_year_word_keys();
const HindiKeys& hi_month_name_keys();
const std::vector<std::string>& hi_phone_words();
const std::vector<std::string>& hi_phone_line_words();
const std::vector<std::string>& hi_card_words();
const std::vector<std::string>& hi_pin_words();
const HindiKeys& hi_phone_word_keys();
const HindiKeys& hi_phone_line_word_keys();
const HindiKeys& hi_card_word_keys();
const HindiKeys& hi_pin_word_keys();
const std::vector<HindiPair>& hi_latin_letter_names();
const std::vector<HindiPair>& hi_symbol_names();
const std::vector<HindiPair>& hi_power_words();
// The Devanagari letters and signs, the nukta letters as two characters.
const HindiTrie& hi_letter_trie();
// The name of a Latin letter of either case, or none.
std::optional<std::string_view> hi_latin_letter_name(char32_t c);
const HindiMap& hi_roman_numerals();
const HindiMap& hi_roman_ordinals();
const std::vector<HindiPair>& hi_electronic_separators();
const std::vector<HindiPair>& hi_character_names();
const std::vector<HindiPair>& hi_subscript_digits();
const std::vector<HindiPair>& hi_protocols();
const std::vector<std::string>& hi_address_words();
const std::vector<std::string>& hi_state_names();
const std::vector<std::string>& hi_capital_names();
const HindiKeys& hi_address_word_keys();
const HindiKeys& hi_place_name_keys(); // the states, then the capitals
const HindiTrie& hi_address_word_trie(); // the address words alone
const std::vector<HindiPair>& hi_serial_separators();
// States, capitals and address words.
const HindiTrie& hi_address_trie();
// The cue words of a telephone number: the four lists above as one.
const HindiTrie& hi_number_context_trie();
// The two-digit words 10..99 of one script, by value (slots 0..9 empty).
const std::array<std::string, 100>& hi_two_digit_words(bool devanagari);
// The word of the number after a number 0..99 written in either script.
std::optional<std::string_view> hi_next_number_word(std::u32string_view number);

// ---- readers ---------------------------------------------------------

// The cheapest cut of a span into address pieces: its weight at every
// position and, when text is wanted, its words (of equal weights the first
// found, the one the lattice keeps). A position's weight does not depend on
// what follows it, so a span that grows from one start, as the tagger
// proposes at each end, goes on from the cut it has.
class HindiAddressCuts {
public:
    explicit HindiAddressCuts(bool want_text) : want_text_(want_text) {}
    // Cuts span: from the last span cut if span begins with it, else afresh.
    void grow(std::u32string_view span);
    std::optional<std::int64_t> weight() const; // none: no cut
    const std::string& text() const { return text_.back(); }

private:
    static constexpr std::int64_t unreached = std::numeric_limits<std::int64_t>::max();
    void add(std::size_t p, std::size_t q, std::int64_t weight, auto text);
    std::string words(std::u32string_view text) const;
    void segments_at(std::size_t p);
    void serial_codes(std::size_t p, std::size_t word_end);

    bool want_text_;
    std::u32string_view span_;
    std::size_t settled_ = 0; // positions whose weight is final
    std::vector<std::int64_t> weight_;
    std::vector<std::string> text_;
};

// Each reports every reading of the whole span text, all ending at end.
void hi_read_whitelist(std::u32string_view span, std::size_t end, ReadingSink& sink);
void hi_read_numeric(std::u32string_view span, std::size_t end, ReadingSink& sink);
void hi_read_time(std::u32string_view span, std::size_t end, ReadingSink& sink);
void hi_read_money(std::u32string_view span, std::size_t end, ReadingSink& sink);
// What the tagger knows of a measure span growing from one start while it
// proposes: whether an address word or place name lies inside the span,
// and the address cut it grows.
struct HindiMeasureWalk {
    bool holds_address_key = false;
    HindiAddressCuts* cuts = nullptr;
};
void hi_read_measure(std::u32string_view span, std::size_t end, ReadingSink& sink,
                     const HindiMeasureWalk* walk = nullptr);
void hi_read_date(std::u32string_view span, std::size_t end, ReadingSink& sink);
void hi_read_telephone(std::u32string_view span, std::size_t end, ReadingSink& sink);
void hi_read_serial(std::u32string_view span, std::size_t end, ReadingSink& sink);
void hi_read_address(std::u32string_view span, std::size_t end, ReadingSink& sink, HindiAddressCuts* cuts = nullptr);
void hi_read_electronic(std::u32string_view span, std::size_t end, ReadingSink& sink);
void hi_read_roman(std::u32string_view span, std::size_t end, ReadingSink& sink);
// The most Devanagari letter entries the text is cut into; 0 when it is
// not made of them.
std::size_t hi_letter_entries(std::u32string_view text);

// Spoken words and a weight or score; the words are built only when text
// is wanted (the scores and the number of readings are the same).
struct SpokenReading {
    std::string text;
    std::int64_t score = 0;
};
// A code read piece by piece, or none.
std::optional<SpokenReading> hi_serial_readings(std::u32string_view text, bool want_text);
// Digits read as a number (one to three) or spelled (four or more), or none.
std::optional<SpokenReading> hi_digits_or_number_words(std::u32string_view digits, bool want_text);
// The ordinal readings of a text: spoken words (built when want_text is
// set) and the weight the numeric reader gives them.
std::vector<SpokenReading> hi_ordinal_readings(std::u32string_view text, bool want_text);

// Whether a money or measure span may still grow into a reading, and
// whether one ends here; the tagger's gates.
bool hi_money_prefix_viable(std::u32string_view after_amount);
bool hi_money_has_currency(std::u32string_view text);
bool hi_money_key_start(char32_t c); // a currency sign or code begins with c
const HindiTrie& hi_unit_trie();           // unit symbols and time words
const HindiTrie& hi_ordinal_suffix_trie(); // the endings after an ordinal's digits
bool hi_ends_with_unit(std::u32string_view text);
bool hi_whitelist_prefix(std::u32string_view text);
// Date words: the start of a date written in words, and the words a date
// in digits may go on with.
const HindiTrie& hi_date_start_trie();
const HindiTrie& hi_date_context_trie();

// ---- verbalising -----------------------------------------------------

std::optional<std::string> hi_verbalize_token(const FieldList& fields);
std::optional<std::string> hi_verbalize_electronic(const FieldList& fields);
std::optional<std::string> hi_verbalize_roman(const FieldList& fields);
std::string hi_postprocess(std::string text);

// Token text helpers.
std::string to_text(std::u32string_view text);
void push_field(std::string& out, std::string_view key, std::string_view value);

} // namespace tavro::normaliser::hi
