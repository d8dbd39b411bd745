#pragma once
// The pieces telephone numbers are read with: the phrases that announce a
// number, an area code with its seven-character subscriber number, the
// country codes in front of an area code, and digit words.

#include "lang/en/text_scan.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tavro::normaliser::en {

// "call me at", "my number is", ... each spoken as written.
const WordTable& en_phone_cue_table();

struct PhoneCodeInfo {
    std::uint16_t how = 2; // 0 code at the start, 1 code after a phrase, 2 no code
    std::uint16_t cue_row = 0;
    std::uint32_t code_start = 0;
    std::uint32_t code_end = 0; // equal to code_start: a phrase without a code
    std::uint8_t plus = 0;
};

struct PhoneAreaMatch {
    std::uint64_t end;
    char32_t separator; // '-' or '.'
    std::uint32_t area_start;
    std::uint32_t number_start;
};

// Kinds in the order the telephone tagger prefers them on one end: extension
// digits read at the start (0) before those after a code (1), a number after
// a code (2) before one read at the start (3).
struct PhoneMatch {
    std::uint64_t end;
    std::uint8_t kind;
    std::uint32_t has_extension = 0;
    std::uint32_t extension_start = 0;
    char32_t separator;
    std::uint32_t area_start;
    std::uint32_t number_start;
    PhoneCodeInfo code;
};

// Sorted by end, one per end (the first found).
std::vector<PhoneAreaMatch> en_phone_area_number_matches(Chars chars, std::size_t pos);

// Calls found (position after the code, code info) for every country code
// at start (or after a "+" there) that an area code follows.
void en_phone_country_codes(Chars chars, std::size_t start, std::uint16_t how, std::uint16_t cue_row,
                            const std::function<void(std::size_t, const PhoneCodeInfo&)>& found);
// Appends the numbers (kind 2) and their extension readings (kind 1) that
// follow a code ending at pos.
void en_phone_collect_after_code(Chars chars, std::size_t pos, const PhoneCodeInfo& code,
                                 std::vector<PhoneMatch>& out);
// Appends a number (kind 3 or 2) and its readings with one to four
// extension digits (kind 0 or 1).
void en_phone_add_with_extensions(Chars chars, const PhoneAreaMatch& m, const PhoneCodeInfo& code, bool after_code,
                                  std::vector<PhoneMatch>& out);

// The digit words of count ASCII digits from start, one space between.
void en_append_digit_words(std::string& out, Chars chars, std::size_t start, std::size_t count);

} // namespace tavro::normaliser::en
