#pragma once
// Telephone numbers in the shapes a country writes them ("91 234 56 78",
// "06 1234 5678", "138 0013 8000"), with or without "+" and a country code,
// read digit by digit as one word run: no reader of cardinals then takes
// their groups for thousands or millions.

#include "language.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser {

// Below the cardinals' weight, so that a number's groups read as one.
inline constexpr std::int64_t telephone_shape_weight = 1000000;

struct TelephoneShapes {
    // Each shape: the digits a number may start with, a colon, and the
    // sizes of its groups apart by spaces ("6789:2 3 2 2"), or "=" and the
    // digits it starts with, "-" for any gap ("=555-01:3 4"); "+:*" is any three or more groups
    // of one to four digits after a country code.
    std::span<const std::string_view> shapes;
    std::array<std::string_view, 10> digit_words;
    std::string_view plus_word;
    std::string_view gap; // between words: " ", or "" for Chinese
    std::int64_t weight;
    // The words of a country code where the language reads it as a number
    // ("treinta y cuatro"); none: digit by digit.
    std::optional<std::string> (*country_code_words)(std::string_view digits) = nullptr;
    // The words of one group where the language reads it as a number
    // ("23" is "vingt-trois" in French); none: digit by digit.
    std::optional<std::string> (*group_words)(std::string_view digits) = nullptr;
};

// Proposes name { "…" } with the number's words at each number of one of
// the shapes; groups are apart by a space, a no-break space, "-" or ".".
class TelephoneShapeTagger final : public Tagger {
public:
    explicit TelephoneShapeTagger(const TelephoneShapes& shapes);

    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;

private:
    struct Shape {
        std::u32string first_digits; // empty: any groups after a country code
        std::u32string prefix; // the digits the number starts with, if any
        std::vector<std::size_t> groups;
    };
    // The end of the groups of shape from pos, or none.
    std::optional<std::size_t> shape_end(const Shape& shape, std::span<const char32_t> chars, std::size_t pos) const;
    std::vector<Shape> shapes_;
    TelephoneShapes words_;
};

} // namespace tavro::normaliser
