#pragma once
// Bulgarian cardinal numbers: the spellers every reader speaks digits with,
// and the cardinal readers of the tagger with their lazy render.

#include "lang/bg/graph_utils.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::bg {

// Gender of the words for one and two.
enum class BgGender : std::uint8_t { neuter = 0, masculine = 1, feminine = 2 };

// Appends the words of one group of three digits (0 appends nothing).
void bg_group_words(std::string& out, std::uint32_t value, BgGender gender);
// 1 to 12 ASCII digits without a leading zero ("0" is "нула").
std::optional<std::string> bg_number_words(std::string_view digits, BgGender gender);
// The same, or a number written in groups of three digits apart by space,
// U+00A0, "," or ".".
std::optional<std::string> bg_grouped_number_words(std::string_view text, BgGender gender);
// Every digit on its own.
std::optional<std::string> bg_digit_words(std::string_view digits);

// The cardinal readers of one span. Lazy candidates go straight to out;
// the readings are returned for the tagger to turn into candidates.
BgReadings bg_cardinal_readers(std::string_view span, std::uint32_t end, std::vector<SpanCandidate>& out);
// No cardinal reader reads a span of more characters: a range of two
// numbers of four groups with a space on each side of its dash.
inline constexpr std::size_t bg_longest_cardinal = 33;
// No grouped number is longer: a group of up to three digits and four of
// three, each after its separator.
inline constexpr std::size_t bg_longest_grouped_number = 3 + 4 * 4;
// Whether the span's characters let the cardinal readers run.
bool bg_cardinal_gate(std::string_view span, char32_t first, bool non_digits_allowed);
// The words of a lazy cardinal candidate; none leaves it empty.
std::optional<std::string> bg_cardinal_render(std::string_view span);

// The gender the noun after a number asks of its "one" and "two" ("една
// котка", "двадесет и една котки", "два дни"); singular where the number is
// one alone. None for a word that counts nothing ("от", a Latin word).
std::optional<BgGender> bg_counted_noun_gender(std::string_view noun, bool singular);
// The words with the "едно" or "две" that ends each number (at the end or
// before "до") in the gender ("две до три" is "два до три" before "дни").
std::string bg_number_words_in_gender(std::string_view words, BgGender gender);

} // namespace tavro::normaliser::bg
