#pragma once
// A span without white space led by a web address's prefix ("https://",
// "http://", "www."), after "~" or "±" too, followed as it grows one
// character at a time: which readings the electronic reader gives it, found
// in constant time at each end, where the analyser reads the whole span
// again at every end however long it grows.

#include "lang/uk/analyser.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tavro::normaliser::uk {

class UkWebAddressRun {
public:
    // Takes the span's next character, with the span's text after it.
    void add(char32_t c, std::string_view text);
    // Whether the span is led by a prefix and holds no "@", so that the
    // electronic reader reads it as an address led by its prefix or as a
    // domain alone, never as a mail address.
    bool follows() const { return led_row_.has_value() && !at_; }
    // Puts the electronic reader's readings of the span, without their
    // words, where the analyser gives them among the others' readings of a
    // span no other reader reads but as written or as a code: before them,
    // or led by a sign after the whole as written, as readings of the rest
    // (the whole, led by "~" or "±", is neither a domain nor led by a
    // prefix). text is the span, as taken.
    void insert_readings(std::vector<SpanReading>& readings, std::string_view text) const;

private:
    void add_byte(char b, std::size_t at);

    std::size_t chars_ = 0;
    bool sign_led_ = false;
    std::size_t body_from_ = 0; // after the sign and its one space
    bool at_ = false;
    // The prefix that leads the body (no prefix begins another) and whether
    // what follows it is spelled, a character at a time.
    std::optional<std::size_t> led_row_;
    std::size_t rest_bytes_ = 0;
    bool rest_spelled_ = true;
    // As a domain: its labels apart by ".", each spelled, the last one its
    // top-level part.
    std::size_t points_ = 0;
    bool labels_spelled_ = true;
    std::size_t label_from_ = 0;
    bool label_spelled_ = true;
};

} // namespace tavro::normaliser::uk
