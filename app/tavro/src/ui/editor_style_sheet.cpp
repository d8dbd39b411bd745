/*
 * Builds a function that gives the text style for a block's type and the attributions on its text.
 * It starts from the kit's standard style and overrides it in turn: font and size, then the
 * block's sides and spacing, then speaker and spoken marks, then reading and partial text. A later
 * step replaces what an earlier one set, so their order matters. Spacing that belongs to the whole
 * text view is set apart, on the widget itself.
 */
#include "tavro/ui/editor_style_sheet.hpp"

#include <tavro/editor/editor_ops.hpp>
#include <tavro/editor/speaker_marks.hpp>
#include <tavro/editor/spoken_marks.hpp>

#include <gtkmm/textview.h>

namespace tavro::ui {
namespace {

namespace view = editor_kit::view;

view::Rgba rgbaOf(const editor::MarkColor& color) { return {color.red, color.green, color.blue, color.alpha}; }

std::optional<view::Decoration> decorationOf(const std::optional<editor::MarkLine>& line) {
  if (!line) return std::nullopt;
  return view::Decoration{rgbaOf(line->color), line->thickness,
                          line->dotted ? view::LineStyle::dotted : view::LineStyle::solid};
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
  // The page's own side is taken off each distance, so that kPageSide and the inset together come
  // to 120 here.
  if (blockType == "character") style.leftInset = 120 - kPageSide;
  if (blockType == "parenthetical") style.leftInset = 90 - kPageSide;
  if (blockType == "dialogue") {
    style.leftInset = 60 - kPageSide;
    style.rightInset = 40 - kPageSide;
  }
  if (blockType == "transition") style.alignment = view::Alignment::end;
  if (blockType == "sceneBreak") style.alignment = view::Alignment::centre;
}

// The space above and below each kind of block, in pixels; none for the
// kinds not named.
void spaceBlock(const std::string& blockType, view::TextStyle& style) {
  struct Space {
    const char* blockType;
    int above;
    int below;
  };
  static constexpr Space kSpaces[] = {
      {"paragraph", kParagraphTop, 0}, {"header1", 28, 6},      {"header2", 24, 4}, {"header3", 20, 0},
      {"sceneBreak", 22, 8},           {"sceneHeading", 24, 0}, {"action", 12, 0},  {"character", 16, 0},
      {"transition", 16, 0},           {"shot", 16, 0},
  };
  // Cleared first, so that a kind missing from the table does not keep the standard style's
  // spacing.
  style.spaceAbove = 0;
  style.spaceBelow = 0;
  for (const Space& space : kSpaces) {
    if (blockType != space.blockType) continue;
    style.spaceAbove = space.above;
    style.spaceBelow = space.below;
  }
}

}  // namespace

// The look is copied into the sheet, so a changed look needs a new sheet.
view::StyleSheet editorStyleSheet(EditorLook look) {
  return [look](const std::string& blockType, const editor_kit::AttributionSet& attributions) {
    view::TextStyle style = view::standardStyle(blockType, attributions);
    style.family = look.script ? "monospace" : "Literata";
    // With a fontScale of 1.2, a header2 comes to 18 * 1.2 * 1.25 = 27 points.
    style.sizePoints = kBaseSizePoints * look.fontScale * sizeFactor(blockType);
    layOutScriptBlock(blockType, style);
    spaceBlock(blockType, style);
    editor::MarkStyle marks = editor::applySpeakerStyle(attributions, {}, look.showSpeakers);
    marks = editor::applySpokenStyle(attributions, marks, look.bodyColor);
    // A line that the marks leave unset keeps whatever the standard style gave.
    if (marks.underline) style.underline = decorationOf(marks.underline);
    if (marks.overline) style.overline = decorationOf(marks.overline);
    for (const auto& attribution : attributions) {
      if (attribution->id() == editor::kReadingAttribution) style.background = rgbaOf(look.readingColor);
      if (attribution->id() == editor::kPartialAttribution) {
        style.italic = true;
        style.foreground = rgbaOf(look.partialColor);
      }
    }
    return style;
  };
}

void setPageSpacing(Gtk::TextView& text) {
  text.set_top_margin(0);
  // The same constant gives a paragraph block its space above in the sheet, which keeps the two
  // equal.
  text.set_pixels_above_lines(kParagraphTop);
  text.set_bottom_margin(kDocumentBottom);
}

}  // namespace tavro::ui
