/*
 * Changes a spoken Hungarian number ending in "kettő" to its form before a counted noun, and gives
 * no value when nothing is to change.
 */
#include "lang/hu/agreement.h"

#include "lang/common/counted_noun.h"

#include <array>

namespace tavro::normaliser::hu {
namespace {

// Words that follow a number without being counted by it ("kettő maradt").
constexpr std::array<std::string_view, 24> not_counted = {
    "van",  "volt", "lesz", "lett", "maradt", "jött", "kell", "is",   "sem",    "vagy", "és",  "meg",
    "még",  "már",  "pedig", "az",  "a",      "nem",  "lehet", "ment", "jutott", "ért",  "óta", "után"};

} // namespace

std::optional<std::string> hu_counted_form(std::string_view number, std::string_view noun)
{
    if (noun.empty())
        return std::nullopt;
    // Accepts an ASCII letter or a UTF-8 lead byte, so a digit or punctuation mark is not taken
    // for a noun.
    const unsigned char first = static_cast<unsigned char>(noun.front());
    if ((first < 'a' || first > 'z') && (first < 'A' || first > 'Z') && first < 0xC0)
        return std::nullopt;
    if (!number.ends_with("kettő") || is_listed(not_counted, ascii_lower_first(noun)))
        return std::nullopt;
    // "huszonkettő" loses the 6 bytes of "kettő" and becomes "huszonkét".
    return std::string(number.substr(0, number.size() - std::string_view("kettő").size())) + "két";
}

} // namespace tavro::normaliser::hu
