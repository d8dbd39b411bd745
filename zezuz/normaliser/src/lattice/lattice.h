#pragma once
// The sentence lattice: the cheapest sequence of proposed spans that covers a
// sentence and that the language's segmentation profile allows, written as
// token text (one tokens { } item per token or punctuation span).

#include "language.h"

#include <optional>
#include <span>
#include <string>

namespace tavro::normaliser {

std::optional<std::string> run_lattice(const Language& language, std::span<const char32_t> chars);

} // namespace tavro::normaliser
