#include "buffer_mirror.hpp"

#include "tavro_platform/text/long_runs.hpp"
#include "tavro_text/offsets.hpp"
#include "tavro_text/utf.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace tavro::editor_kit::view {
namespace {

// Paragraph text as the buffer shows it: a line break inside a paragraph
// must not end the buffer line.
std::string shownText(const std::u16string& text) {
  if (text.find(u'\n') == std::u16string::npos) return text::utf16ToUtf8(text);
  std::u16string shown = text;
  std::replace(shown.begin(), shown.end(), u'\n', u'\u2028');
  return text::utf16ToUtf8(shown);
}

int charactersBefore(const std::u16string& text, int offset) {
  return static_cast<int>(text::codePointsBefore(text, static_cast<std::size_t>(std::max(offset, 0))));
}

int unitsBefore(const std::u16string& text, int characters) {
  return static_cast<int>(text::unitsOfCodePoints(text, static_cast<std::size_t>(std::max(characters, 0))));
}

Gdk::RGBA toGdk(const Rgba& c) {
  Gdk::RGBA color;
  color.set_rgba(c.red, c.green, c.blue, c.alpha);
  return color;
}

}  // namespace

BufferMirror::BufferMirror(Glib::RefPtr<Gtk::TextBuffer> buffer, StyleSheet styles)
    : buffer_(std::move(buffer)), styles_(std::move(styles)) {}

void BufferMirror::clear() {
  buffer_->set_text("");
  lines_ = 0;
  complete_ = false;
}

bool BufferMirror::loadMore(const Document& document, std::size_t maxUnits) {
  // One insertion for the step's text, then the styles line by line.
  const std::size_t from = lines_;
  std::size_t to = from;
  std::size_t units = 0;
  std::string text;
  text.reserve(maxUnits + maxUnits / 2);
  while (to < document.size() && (to == from || units < maxUnits)) {
    if (to > 0) text += '\n';
    const std::u16string& shown = document.nodeAt(to).text.text();
    text += shownText(shown);
    units += shown.size() + 1;
    ++to;
  }
  buffer_->insert(buffer_->end(), text.data(), text.data() + text.size());
  lines_ = to;
  Gtk::TextIter line = buffer_->get_iter_at_line(static_cast<int>(from));
  for (std::size_t i = from; i < to; ++i, line.forward_line()) {
    styleRange(document.nodeAt(i), line);
    chooseWrap(document.nodeAt(i), line);
  }
  complete_ = lines_ == document.size();
  return complete_;
}

void BufferMirror::update(const Document& document, const std::vector<EditEvent>& changes) {
  // Inserted nodes come in as empty lines and are drawn with the others the
  // edit touched, from the document as it is now. Nodes not shown yet are
  // left to the loading.
  for (const auto& step : structureSteps(changes)) {
    if (step.insertion && (step.index < lines_ || (complete_ && step.index == lines_))) {
      insertEmptyLines(step.index, step.count);
    } else if (!step.insertion && step.index < lines_) {
      removeLines(step.index, std::min(step.count, lines_ - step.index));
    }
  }
  // A node whose only change is one insertion or deletion of text (a key)
  // has just that done to its line; others are drawn again whole.
  std::unordered_map<std::string, int> changesOf;
  for (const auto& change : changes) {
    std::visit(
        [&](const auto& event) {
          if constexpr (requires { event.nodeId; }) ++changesOf[event.nodeId];
        },
        change);
  }
  for (const auto& change : changes) {
    const std::string* id = nullptr;
    if (const auto* inserted = std::get_if<TextInsertion>(&change)) id = &inserted->nodeId;
    if (const auto* deleted = std::get_if<TextDeletion>(&change)) id = &deleted->nodeId;
    if (id == nullptr || changesOf[*id] != 1) continue;
    const auto index = document.indexOf(*id);
    if (index && *index < lines_ && applyInPlace(document.nodeAt(*index), *index, change)) changesOf[*id] = 0;
  }
  for (const auto& id : touchedNodeIds(changes)) {
    const auto index = document.indexOf(id);
    if (index && *index < lines_ && changesOf[id] != 0) renderLine(document, *index);
  }
}

bool BufferMirror::applyInPlace(const Node& node, std::size_t index, const EditEvent& change) {
  // The text before the change's offset is as it was, so offsets counted in
  // the node's text now hold for the line as it is.
  const std::u16string& text = node.text.text();
  const int line = static_cast<int>(index);
  if (const auto* inserted = std::get_if<TextInsertion>(&change)) {
    const int end = inserted->offset + static_cast<int>(inserted->text.size());
    if (inserted->offset < 0 || end > static_cast<int>(text.size()) || !tavro::text::isValidUtf16(inserted->text)) {
      return false;
    }
    // Text put inside a tagged range takes its tags; the node's own styles
    // of the new text replace them.
    const int from = charactersBefore(text, inserted->offset);
    buffer_->insert(buffer_->get_iter_at_line_offset(line, from), shownText(inserted->text));
    buffer_->remove_all_tags(buffer_->get_iter_at_line_offset(line, from),
                             buffer_->get_iter_at_line_offset(line, charactersBefore(text, end)));
    styleRange(node, buffer_->get_iter_at_line(line), inserted->offset, end);
    chooseWrap(node, buffer_->get_iter_at_line(line));
    return true;
  }
  const auto& deleted = std::get<TextDeletion>(change);
  if (deleted.offset < 0 || deleted.offset > static_cast<int>(text.size()) ||
      !tavro::text::isValidUtf16(deleted.text)) {
    return false;
  }
  const int from = charactersBefore(text, deleted.offset);
  const int count = charactersBefore(deleted.text, static_cast<int>(deleted.text.size()));
  Gtk::TextIter start = buffer_->get_iter_at_line_offset(line, from);
  Gtk::TextIter end = start;
  end.forward_chars(count);
  buffer_->erase(start, end);
  chooseWrap(node, buffer_->get_iter_at_line(line));
  return true;
}

void BufferMirror::insertEmptyLines(std::size_t at, std::size_t count) {
  if (at > 0 && at < lines_) {
    // The breaks go at the end of the line before: text put before a line's
    // start makes the text view lay that line out again, and the line before
    // is most often the one just split and drawn again anyway. Styles end
    // with a line's text, so the breaks take none.
    Gtk::TextIter end = buffer_->get_iter_at_line(static_cast<int>(at - 1));
    if (!end.ends_line()) end.forward_to_line_end();
    buffer_->insert(end, Glib::ustring(count, '\n'));
  } else if (at < lines_) {
    buffer_->insert(buffer_->get_iter_at_line(static_cast<int>(at)), Glib::ustring(count, '\n'));
  } else if (lines_ == 0) {
    buffer_->insert(buffer_->begin(), Glib::ustring(count - 1, '\n'));
  } else {
    buffer_->insert(buffer_->end(), Glib::ustring(count, '\n'));
  }
  lines_ += count;
}

void BufferMirror::removeLines(std::size_t from, std::size_t count) {
  // The lines go with one line break next to them.
  Gtk::TextIter start = buffer_->get_iter_at_line(static_cast<int>(from));
  Gtk::TextIter end;
  if (from + count < lines_) {
    end = buffer_->get_iter_at_line(static_cast<int>(from + count));
  } else {
    end = buffer_->end();
    if (from > 0) start.backward_char();
  }
  buffer_->erase(start, end);
  lines_ -= count;
}

void BufferMirror::renderLine(const Document& document, std::size_t index) {
  Gtk::TextIter start = buffer_->get_iter_at_line(static_cast<int>(index));
  Gtk::TextIter end = start;
  if (!end.ends_line()) end.forward_to_line_end();
  const int line = start.get_line();
  start = buffer_->erase(start, end);
  buffer_->insert(start, shownText(document.nodeAt(index).text.text()));
  styleRange(document.nodeAt(index), buffer_->get_iter_at_line(line));
  chooseWrap(document.nodeAt(index), buffer_->get_iter_at_line(line));
}

void BufferMirror::styleRange(const Node& node, const Gtk::TextIter& lineStart, int from, int to) {
  const std::u16string& text = node.text.text();
  const std::string blockType = node.blockTypeId();
  if (text.empty()) return;
  for (const auto& stretch : node.text.collapseSpans()) {
    const int stretchFrom = std::max(stretch.start, from);
    const int stretchTo = std::min(stretch.end + 1, to);
    if (stretchFrom >= stretchTo) continue;
    const TextStyle style = styles_(blockType, stretch.attributions);
    if (style == TextStyle{}) continue;
    // Within the line, without looking the line up again.
    Gtk::TextIter start = lineStart;
    start.set_line_offset(charactersBefore(text, stretchFrom));
    Gtk::TextIter end = lineStart;
    end.set_line_offset(charactersBefore(text, stretchTo));
    buffer_->apply_tag(tagFor(style), start, end);
  }
}

// A paragraph holding a long run with no place to break wraps between
// characters, which lays it out in time linear in its length; the text
// view takes a line's wrap from the tags of its first character, and the
// whole line carries the tag so that text typed at its start keeps it.
void BufferMirror::chooseWrap(const Node& node, const Gtk::TextIter& lineStart) {
  const std::u16string& text = node.text.text();
  // A character takes at least one UTF-16 unit.
  const bool between = text.size() > platform::kLongestRunWrappedAtWords &&
                       platform::holdsRunTooLongToWrapAtWords(shownText(text));
  if (!between && (!betweenCharacters_ || !lineStart.has_tag(betweenCharacters_))) return;
  Gtk::TextIter lineEnd = lineStart;
  if (!lineEnd.ends_line()) lineEnd.forward_to_line_end();
  if (!between) {
    buffer_->remove_tag(betweenCharacters_, lineStart, lineEnd);
    return;
  }
  if (!betweenCharacters_) {
    betweenCharacters_ = buffer_->create_tag();
    betweenCharacters_->property_wrap_mode() = Gtk::WRAP_CHAR;
  }
  buffer_->apply_tag(betweenCharacters_, lineStart, lineEnd);
}

Glib::RefPtr<Gtk::TextTag> BufferMirror::tagFor(const TextStyle& style) {
  // A document has few looks, so a look is found by comparing: no key to
  // build for each stretch of a long document.
  const auto found = std::ranges::find(tags_, style, &StyledTag::style);
  if (found != tags_.end()) return found->tag;
  auto tag = buffer_->create_tag();
  if (style.family) tag->property_family() = *style.family;
  if (style.sizePoints) tag->property_size_points() = *style.sizePoints;
  if (style.bold) tag->property_weight() = Pango::WEIGHT_BOLD;
  if (style.italic) tag->property_style() = Pango::STYLE_ITALIC;
  if (style.strikethrough) tag->property_strikethrough() = true;
  if (style.foreground) tag->property_foreground_rgba() = toGdk(*style.foreground);
  if (style.background) tag->property_background_rgba() = toGdk(*style.background);
  setSides(tag, style);
  if (style.spaceAbove) tag->property_pixels_above_lines() = *style.spaceAbove;
  if (style.spaceBelow) tag->property_pixels_below_lines() = *style.spaceBelow;
  if (style.alignment == Alignment::centre) tag->property_justification() = Gtk::JUSTIFY_CENTER;
  if (style.alignment == Alignment::end) tag->property_justification() = Gtk::JUSTIFY_RIGHT;
  // Underlines and overlines are drawn by the view, in any colour and width.
  tags_.push_back({style, tag});
  stylesByTag_.emplace(tag.get(), style);
  hasDecorations_ = hasDecorations_ || style.underline || style.overline;
  return tag;
}

// A tag's margin replaces the view's, so an inset paragraph's tag follows
// the view's margins.
void BufferMirror::setSides(const Glib::RefPtr<Gtk::TextTag>& tag, const TextStyle& style) const {
  if (style.leftInset != 0) tag->property_left_margin() = pageLeft_ + style.leftInset;
  if (style.rightInset != 0) tag->property_right_margin() = pageRight_ + style.rightInset;
}

void BufferMirror::setPageSides(int left, int right) {
  if (left == pageLeft_ && right == pageRight_) return;
  pageLeft_ = left;
  pageRight_ = right;
  for (const auto& [style, tag] : tags_) setSides(tag, style);
}

const TextStyle* BufferMirror::styleOfTag(const Glib::RefPtr<Gtk::TextTag>& tag) const {
  const auto found = stylesByTag_.find(tag.get());
  return found == stylesByTag_.end() ? nullptr : &found->second;
}

Gtk::TextIter BufferMirror::iterAt(const Document& document, const DocumentPosition& position) const {
  const auto index = document.indexOf(position.nodeId);
  if (!index || *index >= lines_) return buffer_->end();
  const std::u16string& text = document.nodeAt(*index).text.text();
  return buffer_->get_iter_at_line_offset(static_cast<int>(*index), charactersBefore(text, position.offset));
}

std::optional<DocumentPosition> BufferMirror::positionAt(const Document& document, const Gtk::TextIter& iter) const {
  const auto line = static_cast<std::size_t>(iter.get_line());
  if (line >= lines_ || line >= document.size()) return std::nullopt;
  const Node& node = document.nodeAt(line);
  return DocumentPosition{node.id, unitsBefore(node.text.text(), iter.get_line_offset())};
}

}  // namespace tavro::editor_kit::view
