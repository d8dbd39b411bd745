#pragma once

#include "tavro_rtf/model.hpp"
#include "tavro_rtf/tokenizer.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace tavro::rtf {

// Everything one decoder run produces.
struct DecodedBody {
  DecodedUnits units;
  std::map<std::int64_t, RtfObject> objects;  // by unit index
  std::vector<ParagraphRecord> records;
  std::vector<RtfPropertyMap> styles;
  std::vector<RtfCharStyle> charStyles;  // derived from styles, same index
  CodePageState codePages;
  std::optional<RtfRefusal> refusal;
};

// Walks the tokens once. The property maps in the result view into bytes,
// which must outlive it.
DecodedBody decodeBody(std::span<const std::uint8_t> bytes, const std::vector<RtfToken>& tokens);

}  // namespace tavro::rtf
