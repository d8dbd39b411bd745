#include "tavro/ui/editor_style_sheet.hpp"

#include <tavro/editor/editor_ops.hpp>
#include <tavro/editor/speaker_marks.hpp>
#include <tavro/editor/spoken_marks.hpp>

namespace tavro::ui {
namespace {

namespace view = editor_kit::view;

view::Rgba rgbaOf(const editor::MarkColor& color) { return {color.red, color.green, color.blue, color.alpha}; }

std::optional<view::Decoration> decorationOf(const std::optional<editor::MarkLine>& line) {
  if (!line) return std::nullopt;
  return view::Decoration{rgbaOf(line->color), line->thickness, line->dotted ? view::LineStyle::dotted : view::LineStyle::solid};
}

// Heading sizes as multiples of the base size.
double sizeFactor(const std::string& blockType) {
  if (blockType == "header1") return 1.45;
  if (blockType == "header2") return 1.25;
  if (blockType == "header3") return 1.1;
  return 1.0;
}

constexpr double kBaseSizePoints = 18.0;

// The sides of a script's blocks that differ from the page's own, and the
// blocks set to one side.
void layOutScriptBlock(const std::string& blockType, view::TextStyle& style) {
  if (blockType == "character") style.leftInset = 120 - kPageSide;
  if (blockType == "parenthetical") style.leftInset = 90 - kPageSide;
  if (blockType == "dialogue") {
    style.leftInset = 60 - kPageSide;
    style.rightInset = 40 - kPageSide;
  }
  if (blockType == "transition") style.alignment = view::Alignment::end;
  if (blockType == "sceneBreak") style.alignment = view::Alignment::centre;
}

}  // namespace

view::StyleSheet editorStyleSheet(EditorLook look) {
  return [look](const std::string& blockType, const editor_kit::AttributionSet& attributions) {
    view::TextStyle style = view::standardStyle(blockType, attributions);
    style.family = look.script ? "monospace" : "Literata";
    style.sizePoints = kBaseSizePoints * look.fontScale * sizeFactor(blockType);
    layOutScriptBlock(blockType, style);
    editor::MarkStyle marks = editor::applySpeakerStyle(attributions, {}, look.showSpeakers);
    marks = editor::applySpokenStyle(attributions, marks, look.bodyColor);
    if (marks.underline) style.underline = decorationOf(marks.underline);
    if (marks.overline) style.overline = decorationOf(marks.overline);
    for (const auto& attribution : attributions) {
      if (attribution->id() == editor::kPartialAttribution) {
        style.italic = true;
        style.foreground = rgbaOf(look.partialColor);
      }
    }
    return style;
  };
}

}  // namespace tavro::ui
