#pragma once

#include "decoder.hpp"

#include <map>
#include <vector>

namespace tavro::rtf {

// Finds Scrivener's constructs written as ordinary characters (style tags,
// inline notes, image links) and the decoder's objects in the body text,
// appends one atom per accepted element to atoms, and gives per paragraph
// index the spans of units those atoms replace, in text order.
std::map<std::int64_t, std::vector<AtomSpan>> scanDialect(const DecodedBody& body, std::vector<RtfAtom>& atoms);

}  // namespace tavro::rtf
