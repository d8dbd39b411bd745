#pragma once
// The ten class readers of the Russian tagger. Each reads one whole span
// (its UTF-8 text, ending at end) and reports its readings to the sink
// with their weights and sub-codes: collected bare while proposing, and
// run again to write the token text of the one the lattice chose, so that
// the writer reads every span the proposer accepted.

#include "lang/common/reading_sink.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavro::normaliser::ru {

using ClassReader = void (*)(std::string_view span, std::size_t end, ReadingSink& sink);

void ru_time_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_fraction_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_date_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_decimal_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_measure_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_cardinal_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_ordinal_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_money_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_telephone_readings(std::string_view span, std::size_t end, ReadingSink& sink);
void ru_electronic_readings(std::string_view span, std::size_t end, ReadingSink& sink);

// What the electronic reader needs to know of a span to rule it out
// without reading it, followed as the span grows.
struct AddressRun {
    std::size_t first_point = std::string_view::npos; // bytes before the first "."
    bool at_or_path = false;                           // an "@", "/" or "?"
    bool at = false;                                   // an "@"

    // Takes the span's next character, bytes_before bytes into it.
    void add(char32_t c, std::size_t bytes_before);
};
// False only where the electronic reader reads nothing of span: no "@",
// "/" or "?", no web address's scheme or "www." first, and after the
// first full stop more than any bare domain's ending (or no full stop).
bool ru_electronic_may_read(std::string_view span, const AddressRun& run);

// A span led by a web address's scheme or "www.", or by a bare domain's
// host and a path, followed as it grows: what the electronic reader reads
// of it without "@", found without reading the span again (its pieces
// between separators, known words or spelled, the last one read at the
// end).
class WebAddressRun {
public:
    // Takes the span's next character, with the span's text after it.
    void add(char32_t c, std::string_view text);
    bool led() const { return first_.has_value() || bare_ == Bare::yes; }
    // The electronic reader's readings of the span (its text, no "@").
    void readings(std::string_view span, std::size_t end, ReadingSink& sink) const;

private:
    // The address's body after its scheme or "www.", from the byte from.
    struct Body {
        std::size_t piece_from = 0;
        std::int64_t weight = 0;
        bool ok = true;
        bool written = false;
        bool piece_spelled = true;

        static constexpr std::int64_t unread = INT64_MAX;

        void add(char32_t c, std::string_view text);
        bool end_piece(std::string_view piece);
        // The body's weight when the span (its text) ends here, or unread.
        std::int64_t weight_of(std::string_view text) const;
    };
    std::size_t scheme_ = 0;
    std::optional<Body> first_;  // after the scheme or "www."
    std::optional<Body> second_; // after the scheme and "www."
    // Whether what comes before the first "/" or "?" is a bare domain's
    // host, and every byte of the path since one of a path.
    enum class Bare { unknown, no, yes } bare_ = Bare::unknown;
    bool path_bytes_ = true;
    Body whole_; // the span whole, as a bare domain's body
};

// A span of ASCII digits and the marks ". - /" alone, or of digits and
// commas, longer than this is read by the cardinal reader alone, as a code
// or a list: no other class reads one.
inline constexpr std::size_t ru_longest_unread_dotted_run = 64;
// What every class reads of such a span with points full stops and dashes
// "-" or "/", found without walking it: the code group by group, when it
// has two marks or more, all full stops or none; the list, where the span
// is a list of short numbers.
void ru_long_dotted_run_readings(std::string_view span, std::size_t end, std::size_t points, std::size_t dashes,
                                 bool list, ReadingSink& sink);

// A cardinal reading but a code or a list holds at most this many counted
// characters (ru_is_counted_in_numbers): a number of twelve digits after
// "±" and "-". A span holding more, of other characters than those of a
// code or a list, is read by no cardinal reading, nor is any span it starts.
inline constexpr std::size_t ru_most_counted_in_cardinals = 14;

// A letter of an alphanumeric code: Russian, or a Latin letter with a name.
bool ru_is_code_letter(char32_t c);
// What the cardinal reader reads of a span longer than
// ru_longest_unread_dotted_run of ASCII digits, code letters and ". - /"
// alone with a digit after a letter, found without walking it: the code
// letter by letter, dotted_letter_pieces pieces after a full stop holding
// a letter; or, word_code, the word and the two digits after its hyphen.
void ru_long_letter_code_readings(std::string_view span, std::size_t end, std::size_t dotted_letter_pieces,
                                  bool word_code, ReadingSink& sink);

} // namespace tavro::normaliser::ru
