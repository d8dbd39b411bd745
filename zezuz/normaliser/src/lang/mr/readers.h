#pragma once
// The Marathi readers the tagger runs at a span end. Each reads the span's
// UTF-8 text and appends a candidate per reading with the span's end, its
// weight and its kind; while the thread only proposes the texts stay empty,
// and rendering runs the reader of the chosen kind again and takes the
// candidate with the chosen end, weight and kind.

#include "language.h"
#include "lang/mr/numbers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::mr {

using Candidates = std::vector<SpanCandidate>;

// The kinds of Marathi candidates, which also break ties on the lattice.
namespace kind {
inline constexpr std::int32_t name = 0;
inline constexpr std::int32_t cardinal = 1;
inline constexpr std::int32_t decimal = 2;
inline constexpr std::int32_t fraction = 3;
inline constexpr std::int32_t date = 4;
inline constexpr std::int32_t time = 5;
inline constexpr std::int32_t measure = 6;
inline constexpr std::int32_t money = 7;
inline constexpr std::int32_t telephone = 8;
inline constexpr std::int32_t ordinal = 9;
inline constexpr std::int32_t electronic = 10;
inline constexpr std::int32_t serial = 11;
inline constexpr std::int32_t roman = 12;
inline constexpr std::int32_t plain_word = 13;
} // namespace kind

// Appends a candidate whose text build() writes only when text is wanted.
template <class Build>
void mr_push(Candidates& out, std::uint32_t end, std::int64_t weight, std::int32_t rank, Build&& build)
{
    out.push_back({mr_wants_text() ? std::string(build()) : std::string(), end, weight, rank});
}


// Abbreviations, ©/®/™, "No."/"§" forms and initials.
void mr_tag_phrase(std::string_view phrase, std::uint32_t end, Candidates& out);
// Cardinals, signed numbers, ranges, decimals, scale-word numbers, ordinals.
void mr_tag_numeric(std::string_view text, std::uint32_t end, Candidates& out);
// Fractions: the words of the common ones, दीड, अडीच, सव्वा, साडे and पावणे
// forms, numerator over denominator with an optional whole part.
void mr_tag_fraction(std::string_view text, std::uint32_t end, Candidates& out);
// Dates in digits or with a written month, years with an era, decades and
// ranges of years.
void mr_tag_date(std::string_view text, std::uint32_t end, Candidates& out);
// Clock times and ranges of them.
void mr_tag_time(std::string_view text, std::uint32_t end, Candidates& out);
// Amounts of money.
void mr_money_candidates(std::string_view text, std::uint32_t end, Candidates& out);
// Telephone, mobile, landline, card and PIN numbers with their cue words.
void mr_telephone_candidates(std::string_view text, std::uint32_t end, Candidates& out);
// Tab, line feed, carriage return, space, ",", ".", U+00A0 and "।": what
// parts the words of an address.
bool mr_is_address_separator(char32_t c);
// Whether a known place name stands in the text as a whole word.
bool mr_mentions_place(std::string_view text);
// Addresses that end with a known place name and an optional PIN code.
void mr_tag_place_address(std::string_view text, std::uint32_t end, Candidates& out);
// Codes of letters and digits, versions and powers, spoken as a name.
void mr_tag_serial(std::string_view text, std::uint32_t end, Candidates& out);
// The serial readings of the spans that grow from one start, proposed one
// end at a time. A text of four or more parts split by "-" alone or by "/"
// alone is scored from the parts already read, and one of five or more
// dotted digit groups at once; any other text goes to mr_tag_serial, as
// does every text while words are written.
class MrSerialWalk {
public:
    // Takes the span's next character; text is the span so far, ending
    // with it.
    void add(std::string_view text, char32_t c);
    // Whether a longer span may still have a serial reading: none does once
    // a dotted text holds a character besides digits (after a leading "v"),
    // or once a text holds two "^".
    bool may_grow() const { return !refused_; }
    void propose(std::string_view text, std::uint32_t end, Candidates& out) const;

private:
    std::size_t count_ = 0; // characters so far
    std::size_t hyphens_ = 0;
    std::size_t slashes_ = 0;
    std::size_t dots_ = 0;
    std::size_t carets_ = 0;
    bool other_ = false;      // a character besides digits, code letters, "-", "/" and "."
    bool non_letter_ = false; // a character besides ASCII letters, "-" and "/"
    bool letter_ = false;     // an ASCII letter
    bool version_ = false;    // led by "v" or "V"
    bool digits_and_dots_ = true; // every character after a leading "v"
    bool empty_piece_ = false;    // a "." first after a leading "v", or after another "."
    bool last_dot_ = false;
    std::optional<std::int64_t> part_score(std::string_view text) const;

    struct PartScore {
        std::size_t end = 0; // byte; 0 before any part is read
        std::optional<std::int64_t> score;
    };
    mutable PartScore last_part_;
    bool parts_read_ = true; // every part before the last separator has a reading
    std::int64_t parts_score_ = 0;
    std::size_t part_start_ = 0; // byte
    bool refused_ = false;
};
// Roman numerals next to Marathi words, and Roman ordinals.
void mr_tag_roman(std::string_view text, std::uint32_t end, Candidates& out);
// Whether a text is Marathi words apart by single spaces or hyphens.
bool mr_is_marathi_words(std::string_view text);
// The cardinal words of a standard Roman numeral of I to C in capitals.
std::optional<std::string> mr_roman_value_words(std::string_view numeral);
// Where the first address keyword of a text ends, and how far the five
// words after it reach (byte offsets).
struct KeywordWindow {
    std::size_t keyword_end;
    std::size_t window_end;
};
std::optional<KeywordWindow> mr_find_address_keyword(std::string_view text);
// Addresses around an address keyword, cut into their cheapest segments.
void mr_tag_keyword_address(std::string_view text, std::uint32_t end, Candidates& out);
// E-mail and web addresses, paths, dotted quads, host and file names and
// chemical formulas, each the whole span.
void mr_tag_electronic(std::string_view text, std::uint32_t end, Candidates& out);
// The electronic readings of the spans that grow from one start, proposed
// one end at a time. The walk follows, character by character, whether
// each kind of address may still read the span. E-mail addresses, paths,
// host and file names are decided from the characters already seen; while
// a web address, dotted quad or formula may still read the span, it goes to
// mr_tag_electronic, as does every span while words are written; once no
// address can, the walk stops.
class MrElectronicWalk {
public:
    // Takes the span's next character; text is the span so far, ending
    // with it.
    void add(std::string_view text, char32_t c);
    bool may_grow() const { return others_ || path_possible(); }
    void propose(std::string_view text, std::uint32_t end, Candidates& out) const;

private:
    bool path_possible() const { return windows_ || rooted_ || split_ || backslashed_; }

    std::size_t count_ = 0; // characters so far
    std::uint32_t prefixes_ = 0; // the web prefixes the span may still start with
    bool email_ = true;
    bool at_sign_ = false;
    bool host_ = true;
    bool host_slash_ = false; // a "/" ended the host name
    bool file_ = true;
    bool file_dot_ = false;
    bool quad_ = true;
    bool formula_ = true;
    bool others_ = true;    // a reading besides a path may still hold the span
    bool undecided_ = true; // a reading the walk leaves to the reader may still hold it
    bool last_dot_ = false;
    bool last_at_ = false;
    std::size_t label_start_ = 0; // byte after the last "."
    bool windows_ = true;     // "C:\" and then path characters
    bool rooted_ = true;      // "/" and then path characters
    bool split_ = true;       // path characters around a "/" not first
    bool slash_seen_ = false;
    bool backslashed_ = true; // "\" and then path characters
};
// An electronic text spoken: digits and marks as Marathi words, Latin
// letters as written or named; none for a character with no word.
std::optional<std::string> mr_spell_electronic_text(std::string_view text, bool name_letters);
// The fields of an electronic token spoken, or none.
std::optional<std::string> mr_verbalize_electronic(const FieldList& fields);
// Numbers with units, dimensions (with times_flag) and time units.
void mr_tag_measure(std::string_view text, std::uint32_t end, bool times_flag, Candidates& out);

// Whether the text before byte position ends with a written currency form
// or a scale word.
bool mr_money_may_end_at(std::string_view text, std::size_t position);

} // namespace tavro::normaliser::mr
