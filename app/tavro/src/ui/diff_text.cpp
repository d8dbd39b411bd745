#include "tavro/ui/diff_text.hpp"

#include "tavro/ui/tavro_theme.hpp"

#include <glibmm/markup.h>
#include <tavro_platform/ui/line_wrap.hpp>

#include <cctype>

namespace tavro::ui {

using editor::DiffOp;
using editor::DiffSegment;

namespace {

// Reading font: Literata at 16 px (12 pt at the desktop's 96 dpi), with a
// line height of 1.5.
constexpr const char* kParagraphOpen = "<span font_family=\"Literata\" size=\"12288\" line_height=\"1.5\"";

std::string changedSpan(const std::string& text, Rgb colour, const char* decoration) {
  const std::string hex = cssColor(colour);
  return "<span foreground=\"" + hex + "\" background=\"" + hex + "\" bgalpha=\"8%\" " + decoration + ">" +
         Glib::Markup::escape_text(text) + "</span>";
}

// The text as it shows, removed and added words alike.
std::string shownText(const std::vector<DiffSegment>& segments) {
  std::string shown;
  for (const DiffSegment& segment : segments) shown += segment.text;
  return shown;
}

}  // namespace

DiffText::DiffText(std::vector<DiffSegment> segments) : segments_(std::move(segments)) {
  platform::ui::wrapParagraphLabel(*this, shownText(segments_));
  set_xalign(0);
  set_selectable(false);
  get_accessible()->set_name(spokenText(segments_));
  redraw();
}

std::string DiffText::markup(const std::vector<DiffSegment>& segments, const TavroColors& colours) {
  std::string out = std::string(kParagraphOpen) + " foreground=\"" + cssColor(colours.ink) + "\">";
  for (const DiffSegment& segment : segments) {
    switch (segment.op) {
      case DiffOp::same: out += Glib::Markup::escape_text(segment.text); break;
      case DiffOp::added: out += changedSpan(segment.text, colours.blue, "underline=\"single\""); break;
      case DiffOp::removed: out += changedSpan(segment.text, colours.red, "strikethrough=\"true\""); break;
    }
  }
  return out + "</span>";
}

std::string DiffText::spokenText(const std::vector<DiffSegment>& segments) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\t'; };
  std::string out;
  bool afterChange = false;
  for (const DiffSegment& segment : segments) {
    const bool change = segment.op != DiffOp::same;
    std::string piece = segment.op == DiffOp::added     ? "added: " + segment.text
                        : segment.op == DiffOp::removed ? "removed: " + segment.text
                                                        : segment.text;
    // A change is a word of its own to a listener: "removed: lamp added:
    // lantern", never "removed: lampadded: lantern".
    const bool wordAfterChange =
        afterChange && !piece.empty() && std::isalnum(static_cast<unsigned char>(piece.front()));
    if ((change || wordAfterChange) && !out.empty() && !piece.empty() && !isSpace(out.back()) &&
        !isSpace(piece.front())) {
      out += ' ';
    }
    out += piece;
    afterChange = change;
  }
  return out;
}

void DiffText::on_style_updated() {
  Gtk::Label::on_style_updated();
  // A new look brings new colours; redraw only when they changed.
  if (colors(*this) != drawnWith_) redraw();
}

void DiffText::redraw() {
  drawnWith_ = colors(*this);
  set_markup(markup(segments_, drawnWith_));
}

}  // namespace tavro::ui
