#pragma once
// The pieces the Gujarati readers share: digits of both scripts, the number
// speller, the word tables and their indexes, the reading classes and the
// readers the tagger runs. A reader reports every reading of one span
// through a GuSink; while the tagger proposes, no token text is built, and
// when it renders, the reader runs again on the chosen span.

#include "lang/common/code_points.h"
#include "lang/common/field_text.h"
#include "lang/common/reading_sink.h"
#include "lang/common/span_matcher.h"
#include "tag/token_text.h"
#include "text/char_keyed_index.h"
#include "text/word_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tavro::normaliser::gu {

// The reader behind a candidate (its rank); render runs that reader again.
enum GuClass : std::int32_t {
    class_cardinal = 0, // cardinals and the word reader
    class_decimal = 1,
    class_fraction = 2,
    class_date = 4,
    class_time = 5,
    class_measure = 6, // measures and addresses
    class_money = 7,
    class_telephone = 8,
    class_ordinal = 9,
    class_electronic = 10,
    class_serial = 11,
    class_roman = 12,
    class_plain_word = 13,
};

inline constexpr std::int64_t plain_word_weight = 100000000;
inline constexpr std::int64_t span_matcher_weight = 2100000;
// The 28 marks of the span matcher and of the tagger's word boundaries.
inline constexpr std::string_view gu_punctuation = "!#%&'()*+,-./:;<=>?@^_`{|}~\"";

// ---- output ------------------------------------------------------------

// One spoken reading of a number or code: words (empty when no text is
// wanted) and a weight, lower preferred.
struct GuReading {
    std::string words;
    std::int64_t weight = 0;
};
using GuReadings = std::vector<GuReading>;

// A candidate with its text, for readers that read other readers' tokens.
struct GuToken {
    std::string text;
    std::int64_t weight = 0;
    std::int32_t order = 0;
};

// Where a reader puts the candidates of one span (all end at the span's
// end): the tagger's ReadingSink, or a list that always gets the text.
class GuSink {
public:
    GuSink(ReadingSink& sink, std::size_t end) : sink_(&sink), end_(end) {}
    // with_text false: the tokens get no text (a reader that only weighs).
    explicit GuSink(std::vector<GuToken>& tokens, bool with_text = true) : tokens_(&tokens), with_text_(with_text) {}
    // Whether token text (and so the words of readings) is wanted.
    bool text() const { return tokens_ != nullptr ? with_text_ : sink_->wants_text(); }
    template <class Build>
    void push(std::int64_t weight, std::int32_t order, Build&& build)
    {
        if (tokens_ != nullptr)
            tokens_->push_back({with_text_ ? build() : std::string(), weight, order});
        else
            sink_->emit(end_, weight, order, std::forward<Build>(build));
    }

private:
    ReadingSink* sink_ = nullptr;
    std::vector<GuToken>* tokens_ = nullptr;
    bool with_text_ = true;
    std::size_t end_ = 0;
};

// ---- characters and digits -------------------------------------------------

inline constexpr char32_t gujarati_zero = 0x0AE6;
std::optional<std::uint8_t> gu_digit(char32_t c);
inline bool gu_is_digit(char32_t c) { return gu_digit(c).has_value(); }
inline bool gu_is_capital(char32_t c) { return c >= U'A' && c <= U'Z'; }
// One of the 91 Gujarati letters, signs and digits of the letter table.
bool gu_is_letter(char32_t c);
std::string_view gu_digit_word(unsigned value);

std::string gu_utf8(std::u32string_view text);
// Whether the text holds a clock time or a year before a postposition,
// which make the sentence around a street word no address.
bool gu_holds_time_or_year(std::string_view text);
// ASCII digits and the English ending that fits them ("21st", "42nd",
// "13th").
bool gu_english_ordinal_shape(std::string_view span);
bool gu_all_digits(std::u32string_view text);   // false for the empty text

// ---- number speller ----------------------------------------------------

// Every digit's word, joined by spaces; none for an empty text or one with
// a character that is no digit. Empty words when no text is wanted.
std::optional<std::string> gu_spell_digits(std::string_view text, bool words);
// Every reading of 1 to 13 digits (the caller checks they are digits).
void gu_spell_cardinal(std::u32string_view digits, bool words, GuReadings& out);
GuReadings gu_cardinal_readings(std::string_view text, bool words);
// Digits with optional Western or Indian comma groups; a leading zero adds
// the digit-by-digit reading.
GuReadings gu_number_readings(std::string_view text, bool words);
// The quarter words' own readings of a whole number: "પોણા" with the next
// number's word, three quarters short of it ("પોણા બે" is 1¾; none without
// a next word), and the one word of a number and a half ("દોઢ" is 1½, "અઢી"
// 2½; none for another number).
std::optional<std::string> gu_three_quarters_short_of(std::string_view whole);
std::optional<std::string_view> gu_and_a_half_word(std::string_view whole);
// Fewer than four characters: the cardinal readings; four or more: the
// digits one by one at weight 0.
GuReadings gu_digit_group_readings(std::string_view text, bool words);
// The readings of a number with an optional decimal part ("2.5").
GuReadings gu_read_decimal(std::string_view text, bool words);

// ---- tables --------------------------------------------------------------

// Written form to spoken form; the first row of a written form answers.
class GuTable {
public:
    GuTable(std::string_view tsv, const TsvOptions& options);
    std::optional<std::string_view> find(std::string_view written) const;
    const std::vector<std::pair<std::string_view, std::string_view>>& rows() const { return rows_; }

private:
    std::vector<TsvRow> storage_;
    std::vector<std::pair<std::string_view, std::string_view>> rows_;
    std::unordered_map<std::string_view, std::string_view> first_;
};

using GuWordIndex = CharKeyedIndex<std::string_view>;
using GuPairIndex = CharKeyedIndex<std::pair<std::string_view, std::string_view>>;
inline constexpr char32_t gujarati_block = 0x0A80;

const std::array<std::string_view, 200>& gu_two_digit_words();
const GuTable& gu_ordinal_suffixes();
const GuTable& gu_scale_words();
const GuTable& gu_ordinal_words();
const GuTable& gu_fraction_words();
const GuTable& gu_next_number_words();
const GuTable& gu_minute_words();
const GuTable& gu_hour_words();
const GuTable& gu_day_numbers();
const GuTable& gu_month_numbers();
const GuTable& gu_month_forms();
const GuTable& gu_era_words();
const GuTable& gu_url_symbol_names();
const GuTable& gu_subscript_digits();
const GuTable& gu_file_extensions();
const GuTable& gu_electronic_symbol_names();
const GuTable& gu_protocol_words();
const GuTable& gu_letter_names();
const GuTable& gu_symbol_names();
const GuTable& gu_power_words();
const GuTable& gu_abbreviations();
const GuTable& gu_prefix_signs();
const GuTable& gu_time_zones();
const GuTable& gu_roman_cardinals();
const GuTable& gu_roman_ordinals();
const GuTable& gu_currency_names();
const GuTable& gu_currency_names_singular();
const GuTable& gu_minor_currency_names();
const GuTable& gu_money_scale_abbreviations();
const GuTable& gu_per_unit_suffixes();
const GuTable& gu_year_unit();
const GuTable& gu_address_symbol_names();
const GuTable& gu_mobile_words();
const GuTable& gu_landline_words();
const GuTable& gu_card_words();
const GuTable& gu_pin_words();
const GuTable& gu_street_word_list();
const GuTable& gu_city_names();
const GuTable& gu_state_names();

// The contexts a symbol of an electronic address may stand in.
enum GuSymbolContext : std::uint8_t { ctx_email = 1, ctx_url = 2, ctx_unix = 4, ctx_windows = 8, ctx_chem = 16 };
bool gu_symbol_in_context(char32_t c, std::uint8_t context);

std::optional<std::string_view> gu_latin_letter_name(char32_t c);
std::optional<std::string_view> gu_month_name(std::string_view text);
std::optional<std::string_view> gu_roman_cardinal_word(std::string_view numeral);

// Word indexes by first character, in filing order.
const GuWordIndex& gu_suffix_scale_index();     // ordinal endings, scale words
const GuWordIndex& gu_ordinal_fraction_index(); // written ordinals, fractions
const GuWordIndex& gu_date_word_index();
const GuWordIndex& gu_street_words();
const GuWordIndex& gu_number_context_words(); // the four telephone lists
const GuWordIndex& gu_abbreviation_index();
const GuWordIndex& gu_place_names_by_initial(); // cities, then states
// Pairs (written, spoken) by the last character of the written form.
const GuPairIndex& gu_measure_units();
const GuPairIndex& gu_time_units();
const GuPairIndex& gu_per_unit_index();
// Currency rows: plural rows, then singular rows.
struct GuCurrency {
    std::string_view written;
    std::string_view spoken;
    bool singular;
};
const std::vector<GuCurrency>& gu_currencies();
const CharKeyedIndex<std::uint32_t>& gu_currency_first_index();
const CharKeyedIndex<std::uint32_t>& gu_currency_last_index();
bool gu_is_written_ordinal(std::string_view text);

// Character sets the tagger tests one character at a time.
const CharSet& gu_date_char_set();
const CharSet& gu_measure_char_set();
const CharSet& gu_money_chars();
const CharSet& gu_money_last_chars();
const CharSet& gu_roman_chars();

// ---- readers ---------------------------------------------------------------

bool gu_is_numeric_char(char32_t c);
void gu_numeric_candidates(std::string_view span, GuSink& out);
// The ordinal candidates of gu_numeric_candidates alone, in the same order.
void gu_ordinal_candidates(std::string_view span, GuSink& out);
// No written ordinal is longer: a table form, or a number of seven digits
// with its two commas and an ending of three characters.
inline constexpr std::size_t longest_ordinal = 12;
void gu_date_candidates(std::string_view span, GuSink& out);
void gu_electronic_candidates(std::string_view span, GuSink& out);
// The cheapest street reading's cost at every position of a text (none:
// no reading reaches it).
using GuStreetCosts = std::vector<std::optional<std::int64_t>>;
GuStreetCosts gu_street_costs(std::u32string_view chars);
// street_costs: those of a text the span begins, for proposing without
// reading the span again.
void gu_address_measure_candidates(std::string_view span, GuSink& out, bool allow_pin, bool street_hint,
                                   bool has_times_sign, const GuStreetCosts* street_costs = nullptr);
void gu_measure_stage(std::string_view span, GuSink& out, bool has_times_sign);
void gu_money_candidates(std::string_view span, GuSink& out);
void gu_roman_candidates(std::string_view span, GuSink& out);
void gu_read_word(std::string_view span, GuSink& out);
void gu_read_serial(std::string_view span, GuSink& out);
void gu_read_time(std::string_view span, GuSink& out);
// The readings of one clock time: its fields, each followed by a space.
GuReadings gu_time_readings(std::string_view text, bool words);
void gu_read_telephone(std::string_view span, GuSink& out, bool all_phone_chars);

// (start, end) in bytes of the street word and the words around it that
// count as the address; none without one in the first six words.
std::optional<std::pair<std::size_t, std::size_t>> gu_find_street_keyword(std::string_view text);
// A place name with a six-digit PIN code at the start: the bytes matched.
std::optional<std::size_t> gu_match_keyword_pin(std::string_view text, std::string_view keyword);
// Where the first telephone context word found in the text ends (bytes).
std::optional<std::size_t> gu_find_phone_context(std::string_view text);
// Up to five words, none starting with a separator.
bool gu_is_short_phrase(std::string_view text);
std::string_view gu_trim_leading_separators(std::string_view text);

// A leading "-", "−", "~" or "±": the rest and the `negative` field text.
struct GuSignSplit {
    std::string_view rest;
    std::string_view field; // empty, or `negative: "…" ` with its space
};
GuSignSplit gu_split_sign_prefix(std::string_view text);

// The readings of a code of letters and digits (a flat or plot number).
GuReadings gu_serial_group_readings(std::string_view text, bool words);

// ---- verbalising -----------------------------------------------------------

std::optional<std::string> gu_verbalize_token(const FieldList& fields);
std::optional<std::string> gu_verbalize_electronic(const FieldList& fields);
std::optional<std::string> gu_spell_electronic(std::string_view value, bool name_letters);

// Every space written as U+00A0, so that words stay one name value.
std::string gu_no_break_spaces(std::string_view text);

} // namespace tavro::normaliser::gu
