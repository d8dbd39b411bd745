#pragma once

#include "tavro_rtf/model.hpp"
#include "tavro_rtf/tokenizer.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavro::rtf {

// Groups nested deeper than this share the state of the group at this depth:
// their text is kept, and their formatting holds until that group closes, so
// that a run of unclosed braces costs no memory per brace.
inline constexpr std::size_t kMaxGroupDepth = 256;

// A document of more paragraphs than this is refused whole: each paragraph
// costs a few hundred bytes however short it is, so a file of nothing but
// paragraph breaks would otherwise take a hundred times its size.
inline constexpr std::size_t kMaxParagraphs = 200'000;
static_assert(kMaxParagraphs % 1000 == 0, "the refusal names the limit in thousands");

// Everything one decoder run produces.
struct DecodedBody {
  DecodedUnits units;
  std::map<std::int64_t, RtfObject> objects;  // by unit index
  std::vector<ParagraphRecord> records;
  std::vector<RtfPropertyMap> styles;
  std::vector<RtfCharStyle> charStyles;  // derived from styles, same index
  CodePageState codePages;
  std::optional<RtfRefusal> refusal;
  std::size_t mostGroupStates = 0;  // the most group states the walk held at once
};

// Walks the tokens once. The property maps in the result view into bytes,
// which must outlive it. A paragraph longer than the limits allow ends the
// walk there, and the body is refused whole.
DecodedBody decodeBody(std::span<const std::uint8_t> bytes, const RtfTokens& tokens, const RtfReadLimits& limits = {});

// Tokenises and decodes; an input too long to tokenise is refused whole.
DecodedBody decodeDocument(std::span<const std::uint8_t> bytes, const RtfReadLimits& limits = {});

// A body of one empty paragraph over the whole input, refused.
DecodedBody unreadableBody(RefusalCode code, std::string message, std::int64_t size);

}  // namespace tavro::rtf
