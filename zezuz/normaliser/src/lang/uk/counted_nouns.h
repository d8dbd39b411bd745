#pragma once
// The one or two that ends a written number in the gender and case of the
// noun after it ("одна сестра", "одну статтю", "одне місто", "дві книги").

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::uk {

// The words of digits as the noun one space after end wants them, or none
// to keep words.
std::optional<std::string> uk_counted_words(std::string_view digits, const std::string& words,
                                            std::span<const char32_t> chars, std::size_t end);

// The ordinal of digits before a noun of a place in an order in the
// locative or genitive singular ("у 5 класі" is "у п'ятому класі", "з 3
// поверху" "з третього поверху"), or none.
std::optional<std::string> uk_ordinal_before_noun(std::string_view digits, std::span<const char32_t> chars,
                                                  std::size_t end);

} // namespace tavro::normaliser::uk
