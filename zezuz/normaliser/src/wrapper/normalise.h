#pragma once
// From one text in one language to spoken words: the marker-span guard, the
// piece driver with its sentence-by-sentence fallback, and the sentence
// driver. None of them fails: what cannot be normalised comes back as given.

#include "language.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser {

// Keeps the speech engine's U+E000 ... U+E001 spans verbatim.
std::string normalize_guarded(const Language& language, std::string_view text);
// The whole piece as one sentence, else sentence by sentence.
std::string normalize_piece(const Language& language, std::string_view piece);
// One sentence, or none when it cannot be normalised.
std::optional<std::string> normalize_sentence(const Language& language, std::string_view text);

// The same, with the language looked up by code (none or the text as given
// for a code that has no language).
std::string normalize_guarded(std::string_view text, std::string_view code);
std::optional<std::string> normalize_sentence(std::string_view text, std::string_view code);

} // namespace tavro::normaliser
