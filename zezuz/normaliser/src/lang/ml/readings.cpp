#include "lang/ml/readings.h"
#include "lang/common/spaces.h"

namespace tavro::normaliser::ml {

std::string ml_name_text(std::string_view words) { return "name: \"" + no_break_spaces(words) + '"'; }

} // namespace tavro::normaliser::ml
