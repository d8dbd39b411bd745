/*
 * Works out a text's look from its attributions first and its block type second, so a header's
 * bold does not depend on the attributions.
 */
#include "tavro_editor_kit_view/text_style.hpp"

namespace tavro::editor_kit::view {

TextStyle standardStyle(const std::string& blockType, const AttributionSet& attributions) {
  TextStyle style;
  style.bold = containsAttribution(attributions, *styles::bold());
  style.italic = containsAttribution(attributions, *styles::italics());
  style.strikethrough = containsAttribution(attributions, *styles::strikethrough());
  if (containsAttribution(attributions, *styles::underline())) style.underline = Decoration{};
  if (blockType == "header1") style.sizePoints = 22;
  if (blockType == "header2") style.sizePoints = 18;
  if (blockType == "header3") style.sizePoints = 15;
  // The prefix also matches header types without a size above, which become bold at the default
  // size.
  if (blockType.starts_with("header")) style.bold = true;
  return style;
}

}  // namespace tavro::editor_kit::view
