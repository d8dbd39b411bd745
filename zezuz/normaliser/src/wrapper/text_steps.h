#pragma once
// Text steps around the lattice: the preparation that sets sentence marks off
// numbers and undoes language habits before tagging, and the re-attachment of
// marks after verbalising. Each step gives none when it changes nothing.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace tavro::normaliser {

using StepResult = std::optional<std::string>;

// Marks that close a sentence's last word: quotes and brackets.
inline constexpr std::u32string_view closing_marks = U"\"')]\u00BB\u201D\u2019";

struct MathWords;

// Chooses and runs the preparation steps of a language code.
std::string prepare_text(std::string_view text, std::string_view code);

StepResult separate_number_punctuation(std::string_view text, std::u32string_view marks);
StepResult de_separate_final_period(std::string_view text);
StepResult de_separate_year_period(std::string_view text);
StepResult pt_space_before_word_punctuation(std::string_view text);
StepResult pt_space_after_bracket(std::string_view text);
StepResult cjk_join_spaces(std::string_view text);
StepResult remove_space_before_punctuation(std::string_view text, std::u32string_view marks, bool runs_allowed);
StepResult remove_space_after_bracket(std::string_view text);

// English only: fixed slash pairs and pairs adding up to one hundred become
// two numbers; currency amounts with a k suffix are written out.
StepResult en_split_number_pairs(std::string_view text);
StepResult en_expand_thousands_suffix(std::string_view text);
// A run of decimal digits of any script: its value and digit count.
std::pair<std::uint64_t, std::size_t> parse_digit_value(std::span<const char32_t> digits);

// The preparation of the languages that have MathWords: native digits,
// arithmetic read aloud, number signs, ordinal full stops and sentence marks.
std::string prepare_math_text(std::string_view text, std::string_view code, const MathWords& words);

// The two passes that end prepare_math_text.
std::string mark_ordinal_periods(std::string_view text, std::string_view code);
std::string space_number_punctuation(std::string_view text);

// A run equals a lowercase word when each code point lower-cases to the
// word's character (long s and dotted or dotless I allowed).
bool matches_ignoring_case(std::span<const char32_t> run, std::u32string_view word);

// Spacing of MathWords output: spaces before sentence marks and no-break
// spaces; quotes and brackets spaced as in the input.
StepResult math_punctuation_spacing(std::string_view output);
StepResult math_quote_spacing(std::string_view output, std::string_view input);
// The spaces the output has inside quotes and brackets where the input had
// none: after an opening mark before a letter or digit ("«1 mesa»" spoken
// "« una mesa»"), before a closing one ("(doce )").
StepResult quote_spacing_as_written(std::string_view output, std::string_view input);

} // namespace tavro::normaliser
