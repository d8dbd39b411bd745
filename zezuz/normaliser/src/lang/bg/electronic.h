#pragma once
// Bulgarian electronic addresses: IPv4 addresses, bare domains, e-mail and
// web addresses, spoken with the Latin letters of names kept as written;
// and the spellers of codes and short domains they use.

#include "lang/bg/numeric.h"

namespace tavro::normaliser::bg {

// Letters kept, digits one by one, "-" "." "/" ":" "_" as words; a space
// between letter and digit runs when spaced is set. None for anything else.
std::optional<std::string> bg_spell_alphanumeric(std::string_view text, bool spaced);
// "abc точка com" for letters, one "." and a known ending.
std::optional<std::string> bg_short_domain_words(std::string_view text);

// The cost of a web address's reading.
inline constexpr double bg_web_address_cost = 0.95;

// A span led by a web address's prefix, followed as it grows a character
// at a time: whether the address reader reads it, where the reader spells
// its whole path again at every end.
class BgWebAddressRun {
public:
    // Takes the span's next character, with the span's text after it.
    void add(char32_t c, std::string_view span);
    // Whether the reader's one reading of the span, if any, is its web
    // address's: the span is led by a prefix whose host has ended (at ":"
    // or "/", which no short domain or IPv4 address holds; before it the
    // reader looks no further than a host that reads), holds no "@" and is
    // not of "localhost" (which reads twice).
    bool follows() const;
    // Whether the reader reads the span as a web address (when it follows).
    bool reads() const;

private:
    // Where the span's last character stands: in what may still become a
    // prefix, past a start that is none, in the host, after the port's ":",
    // in its digits, after the path's first "/", in the path, or past a
    // character no address holds there.
    enum class Place { lead, unled, host, port_mark, port, path_mark, path, broken };

    std::size_t after_ = 0; // bytes of the prefix
    Place place_ = Place::lead;
    bool host_read_ = false;
    bool localhost_ = false;
    bool at_ = false;
};

BgReadings bg_electronic_reader(std::string_view span);
// The same of a span the tagger knows holds an "@" or not, where looking
// for one went over a long span at every end.
BgReadings bg_electronic_reader(std::string_view span, bool holds_at);

} // namespace tavro::normaliser::bg
