#include "tavro/ui/diff_text.hpp"

#include "tavro/ui/tavro_theme.hpp"

#include <glib.h>
#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <tavro_platform/ui/line_wrap.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

namespace tavro::ui {

using editor::DiffOp;
using editor::DiffSegment;

namespace {

// Reading font: Literata at 16 px (12 pt at the desktop's 96 dpi), with a
// line height of 1.5.
constexpr const char* kParagraphOpen = "<span font_family=\"Literata\" size=\"12288\" line_height=\"1.5\"";
// How long one pass may lay pieces out before the window may draw again.
constexpr auto kDrawBudget = std::chrono::milliseconds(30);
// A width to guess heights by before the text has one.
constexpr int kGuessedWidth = 600;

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

bool isSpaceAt(const std::string& text, std::size_t at) { return g_unichar_isspace(g_utf8_get_char(text.data() + at)); }

// Whether a piece may end before the character at `at`: not inside a
// character, and not between a letter and the mark or joiner that goes with it.
bool mayEndBefore(const std::string& text, std::size_t at) {
  if (at == 0 || at >= text.size()) return true;
  if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) return false;
  const gunichar next = g_utf8_get_char(text.data() + at);
  const gunichar before = g_utf8_get_char(g_utf8_find_prev_char(text.data(), text.data() + at));
  // A joiner, a variation selector, a skin tone or a tag belongs to what
  // comes before it.
  const bool joinsBefore = next == 0x200D || (next >= 0xFE00 && next <= 0xFE0F) ||
                           (next >= 0xE0100 && next <= 0xE01EF) || (next >= 0x1F3FB && next <= 0x1F3FF) ||
                           (next >= 0xE0020 && next <= 0xE007F);
  return !g_unichar_ismark(next) && !joinsBefore && before != 0x200D;
}

// Where a piece of the shown text that starts at `from` ends.
std::size_t pieceEnd(const std::string& text, std::size_t from) {
  const std::size_t most = from + kDiffPieceBytes;
  if (most >= text.size()) return text.size();
  // After white space in the piece's last half, so that the cut falls
  // between words where the text has any.
  for (std::size_t at = most; at > from + kDiffPieceBytes / 2; --at) {
    if (mayEndBefore(text, at) && isSpaceAt(text, at - 1) && !isSpaceAt(text, at)) return at;
  }
  std::size_t at = most;
  while (at > from + 1 && !mayEndBefore(text, at)) --at;
  if (at > from + 1) return at;
  at = most;  // a mark running on far: cut within the run, between characters
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

}  // namespace

std::vector<std::vector<DiffSegment>> diffPieces(const std::vector<DiffSegment>& segments) {
  const std::string shown = shownText(segments);
  std::vector<std::vector<DiffSegment>> pieces;
  std::size_t segment = 0, within = 0;  // where the next piece starts
  for (std::size_t from = 0; from < shown.size();) {
    const std::size_t to = pieceEnd(shown, from);
    std::vector<DiffSegment>& piece = pieces.emplace_back();
    for (std::size_t left = to - from; left > 0;) {
      const DiffSegment& whole = segments[segment];
      const std::size_t take = std::min(left, whole.text.size() - within);
      piece.push_back(DiffSegment{whole.op, whole.text.substr(within, take)});
      left -= take;
      within += take;
      if (within == whole.text.size()) ++segment, within = 0;
    }
    from = to;
  }
  return pieces;
}

DiffText::DiffText(std::vector<DiffSegment> segments)
    : DiffText(segments, diffPieces(segments), spokenText(segments)) {}

DiffText::DiffText(std::vector<DiffSegment> segments, std::vector<std::vector<DiffSegment>> pieces,
                   const std::string& spoken)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), segments_(std::move(segments)), pieces_(std::move(pieces)) {
  drawnWith_ = colors(*this);
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    auto* slot = Gtk::make_managed<Gtk::Box>();
    slots_.push_back(slot);
    pack_start(*slot, Gtk::PACK_SHRINK);
  }
  keepHeights(kGuessedWidth);
  get_accessible()->set_name(spoken);
  show_all();
  drawNearViewSoon();
}

DiffText::~DiffText() {
  scrolled_.disconnect();
  soon_.disconnect();
}

std::size_t DiffText::piecesDrawn() const {
  std::size_t drawn = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) drawn += pieceDrawn(i) ? 1 : 0;
  return drawn;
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
  Gtk::Box::on_style_updated();
  // A new look brings new colours; redraw only when they changed.
  if (colors(*this) != drawnWith_) redraw();
}

void DiffText::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // The pieces are looked at once the window is through allocating.
  drawNearViewSoon();
}

void DiffText::on_hierarchy_changed(Gtk::Widget* previous) {
  Gtk::Box::on_hierarchy_changed(previous);
  scrolled_.disconnect();
  auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
  if (scroller) scrolled_ = scroller->get_vadjustment()->signal_value_changed().connect([this] { drawNearViewSoon(); });
  drawNearViewSoon();
}

void DiffText::redraw() {
  drawnWith_ = colors(*this);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const std::vector<Gtk::Widget*> children = slots_[i]->get_children();
    if (auto* label = children.empty() ? nullptr : dynamic_cast<Gtk::Label*>(children.front())) {
      label->set_markup(markup(pieces_[i], drawnWith_));
    }
  }
}

// A piece not laid out yet takes the height of the lines its letters would
// fill at this width, so that the scroll bar and what follows sit about
// where they will.
void DiffText::keepHeights(int width) {
  widthKept_ = width;
  const Glib::RefPtr<Pango::Layout> sample = create_pango_layout("");
  sample->set_markup(std::string(kParagraphOpen) + ">the quick brown fox jumps over a lazy dog</span>");
  int sampleWidth = 0, lineHeight = 0;
  sample->get_pixel_size(sampleWidth, lineHeight);
  const double letterWidth = std::max(1.0, sampleWidth / 41.0);
  const double perLine = std::max(1.0, width / letterWidth);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i]->get_children().empty()) continue;
    const std::string shown = shownText(pieces_[i]);
    const auto breaks = static_cast<double>(std::count(shown.begin(), shown.end(), '\n'));
    const double letters = static_cast<double>(g_utf8_strlen(shown.data(), static_cast<gssize>(shown.size())));
    slots_[i]->set_size_request(-1, static_cast<int>((std::ceil(letters / perLine) + breaks) * lineHeight));
  }
}

void DiffText::drawNearViewSoon() {
  if (soon_.connected()) return;
  // Called again while pieces near the view wait for the next pass.
  soon_ = Glib::signal_idle().connect([this] { return drawNearView(); }, Glib::PRIORITY_DEFAULT_IDLE);
}

bool DiffText::drawNearView() {
  if (!get_mapped()) return false;  // shown again, it is allocated and looks again
  const int width = get_allocated_width();
  if (width > 1 && width != widthKept_) keepHeights(width);
  // The view's span, a window's height either side, in the coordinates of
  // the scrolled window's view, where the view's top is 0.
  double top = -1e12, bottom = 1e12;
  int offset = 0;  // where this text starts in the view
  auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
  Gtk::Widget* view = scroller ? scroller->get_child() : nullptr;
  if (view) {
    const double page = view->get_allocated_height();
    top = -page;
    bottom = 2 * page;
    int x = 0;
    if (!translate_coordinates(*view, 0, 0, x, offset)) return false;
  }
  const int ownTop = get_allocation().get_y();
  const auto started = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Gtk::Box& slot = *slots_[i];
    const Gtk::Allocation box = slot.get_allocation();
    const double y = offset + (box.get_y() - ownTop);
    // A piece not allocated yet is looked at once it is.
    if (box.get_height() <= 1 || y + box.get_height() < top || y > bottom || !slot.get_children().empty()) continue;
    if (std::chrono::steady_clock::now() >= started + kDrawBudget) return true;
    auto* label = Gtk::make_managed<platform::ui::ParagraphLabel>(shownText(pieces_[i]));
    label->set_xalign(0);
    label->set_selectable(false);
    label->set_markup(markup(pieces_[i], drawnWith_));
    slot.set_size_request(-1, -1);
    slot.pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    label->show();
  }
  return false;
}

}  // namespace tavro::ui
