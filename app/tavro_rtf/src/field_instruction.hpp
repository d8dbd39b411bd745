#pragma once

#include "tavro_rtf/model.hpp"

#include <string>
#include <string_view>

namespace tavro::rtf {

struct FieldMeaning {
  AtomKind kind = AtomKind::field;
  std::u16string target;
};

// What a field's instruction makes of it: a HYPERLINK to a Scrivener comment
// or binder item, any other hyperlink, or a plain field whose target is the
// trimmed instruction.
FieldMeaning classifyFieldInstruction(std::u16string_view instruction);

bool isRtfSpace(char16_t c);
std::u16string_view trimRtfSpace(std::u16string_view text);

}  // namespace tavro::rtf
