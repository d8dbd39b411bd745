#pragma once
// Protected markup tags (<b>, </b>, <b/>, <b />) pass through the normaliser
// verbatim; the text between them is normalised piece by piece.

#include "language.h"

#include <optional>
#include <string>
#include <vector>

namespace tavro::normaliser {

// None when the text holds no complete protected tag.
std::optional<std::string> normalise_around_tags(const std::string& prepared, const std::vector<std::string>& tags,
                                                 const Language& language);

} // namespace tavro::normaliser
