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

}  // namespace

view::StyleSheet editorStyleSheet(EditorLook look) {
  return [look](const std::string& blockType, const editor_kit::AttributionSet& attributions) {
    view::TextStyle style = view::standardStyle(blockType, attributions);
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
