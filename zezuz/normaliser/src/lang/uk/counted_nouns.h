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

} // namespace tavro::normaliser::uk
