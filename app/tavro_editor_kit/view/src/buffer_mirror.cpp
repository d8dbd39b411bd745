#include "buffer_mirror.hpp"

#include "tavro_text/offsets.hpp"
#include "tavro_text/utf.hpp"

#include <algorithm>
#include <set>
#include <sstream>

namespace tavro::editor_kit::view {
namespace {

// Paragraph text as the buffer shows it: a line break inside a paragraph
// must not end the buffer line.
Glib::ustring shownText(const std::u16string& text) {
  std::u16string shown = text;
  std::replace(shown.begin(), shown.end(), u'\n', u'\u2028');
  return Glib::ustring(text::utf16ToUtf8(shown));
}

int charactersBefore(const std::u16string& text, int offset) {
  return static_cast<int>(text::codePointsBefore(text, static_cast<std::size_t>(std::max(offset, 0))));
}

int unitsBefore(const std::u16string& text, int characters) {
  return static_cast<int>(text::unitsOfCodePoints(text, static_cast<std::size_t>(std::max(characters, 0))));
}

std::string keyOf(const TextStyle& style) {
  std::ostringstream key;
  auto rgba = [&](const std::optional<Rgba>& c) {
    if (c) key << c->red << ',' << c->green << ',' << c->blue << ',' << c->alpha;
    key << ';';
  };
  auto line = [&](const std::optional<Decoration>& d) {
    if (d) {
      rgba(d->color);
      key << d->thickness << static_cast<int>(d->style);
    }
    key << '|';
  };
  key << style.family.value_or("") << ';' << style.sizePoints.value_or(0) << ';' << style.bold << style.italic
      << style.strikethrough << ';';
  rgba(style.foreground);
  rgba(style.background);
  line(style.underline);
  line(style.overline);
  return key.str();
}

Gdk::RGBA toGdk(const Rgba& c) {
  Gdk::RGBA color;
  color.set_rgba(c.red, c.green, c.blue, c.alpha);
  return color;
}

}  // namespace

BufferMirror::BufferMirror(Glib::RefPtr<Gtk::TextBuffer> buffer, StyleSheet styles)
    : buffer_(std::move(buffer)), styles_(std::move(styles)) {}

void BufferMirror::load(const Document& document) {
  buffer_->set_text("");
  ids_.clear();
  if (document.empty()) return;
  insertNodes(buffer_->begin(), document, 0, document.size(), false, false);
}

void BufferMirror::insertNodes(Gtk::TextIter at, const Document& document, std::size_t from, std::size_t to,
                               bool leadingBreak, bool trailingBreak) {
  // One insertion for all the text, then the styles line by line.
  Glib::ustring text;
  if (leadingBreak) text += "\n";
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) text += "\n";
    text += shownText(document.nodeAt(i).text.text());
  }
  if (trailingBreak) text += "\n";
  const int firstLine = at.get_line() + (leadingBreak ? 1 : 0);
  buffer_->insert(at, text);
  std::vector<std::string> ids;
  for (std::size_t i = from; i < to; ++i) ids.push_back(document.nodeAt(i).id);
  ids_.insert(ids_.begin() + firstLine, ids.begin(), ids.end());
  for (std::size_t i = from; i < to; ++i) {
    styleRange(document.nodeAt(i), buffer_->get_iter_at_line(firstLine + static_cast<int>(i - from)));
  }
}

void BufferMirror::update(const Document& document, const std::vector<EditEvent>& changes) {
  // The nodes whose place changed are found by comparing the id lists; the
  // middle that differs is rebuilt, other touched nodes are redrawn in place.
  std::size_t prefix = 0;
  const std::size_t oldSize = ids_.size();
  const std::size_t newSize = document.size();
  while (prefix < oldSize && prefix < newSize && ids_[prefix] == document.nodeAt(prefix).id) ++prefix;
  std::size_t suffix = 0;
  while (suffix < oldSize - prefix && suffix < newSize - prefix &&
         ids_[oldSize - 1 - suffix] == document.nodeAt(newSize - 1 - suffix).id) {
    ++suffix;
  }
  if (prefix != oldSize || prefix != newSize) {
    replaceLines(document, prefix, oldSize - suffix, prefix, newSize - suffix);
  }
  std::set<std::string> touched;
  for (const auto& change : changes) {
    std::visit(
        [&](const auto& event) {
          using Event = std::decay_t<decltype(event)>;
          if constexpr (std::is_same_v<Event, TextInsertion> || std::is_same_v<Event, TextDeletion> ||
                        std::is_same_v<Event, NodeChange>) {
            touched.insert(event.nodeId);
          }
        },
        change);
  }
  for (const auto& id : touched) {
    const auto index = document.indexOf(id);
    if (index && (*index < prefix || *index >= newSize - suffix)) renderLine(document, *index);
  }
}

void BufferMirror::replaceLines(const Document& document, std::size_t oldFrom, std::size_t oldTo,
                                std::size_t newFrom, std::size_t newTo) {
  const std::size_t oldSize = ids_.size();
  // Remove the old lines together with one line break next to them.
  if (oldFrom < oldTo) {
    Gtk::TextIter start = buffer_->get_iter_at_line(static_cast<int>(oldFrom));
    Gtk::TextIter end;
    if (oldTo < oldSize) {
      end = buffer_->get_iter_at_line(static_cast<int>(oldTo));
    } else {
      end = buffer_->end();
      if (oldFrom > 0) start.backward_char();
    }
    buffer_->erase(start, end);
    ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(oldFrom), ids_.begin() + static_cast<std::ptrdiff_t>(oldTo));
  }
  if (newFrom < newTo) {
    const bool atEnd = newFrom >= ids_.size();
    Gtk::TextIter at = atEnd ? buffer_->end() : buffer_->get_iter_at_line(static_cast<int>(newFrom));
    insertNodes(at, document, newFrom, newTo, atEnd && !ids_.empty(), !atEnd);
  }
}

void BufferMirror::renderLine(const Document& document, std::size_t index) {
  Gtk::TextIter start = buffer_->get_iter_at_line(static_cast<int>(index));
  Gtk::TextIter end = start;
  if (!end.ends_line()) end.forward_to_line_end();
  const int line = start.get_line();
  start = buffer_->erase(start, end);
  buffer_->insert(start, shownText(document.nodeAt(index).text.text()));
  styleRange(document.nodeAt(index), buffer_->get_iter_at_line(line));
}

void BufferMirror::styleRange(const Node& node, const Gtk::TextIter& lineStart) {
  const std::u16string& text = node.text.text();
  const std::string blockType = node.blockTypeId();
  const int line = lineStart.get_line();
  if (text.empty()) return;
  for (const auto& stretch : node.text.collapseSpans()) {
    const TextStyle style = styles_(blockType, stretch.attributions);
    if (style == TextStyle{}) continue;
    const auto start = buffer_->get_iter_at_line_offset(line, charactersBefore(text, stretch.start));
    const auto end = buffer_->get_iter_at_line_offset(line, charactersBefore(text, stretch.end + 1));
    buffer_->apply_tag(tagFor(style), start, end);
  }
}

Glib::RefPtr<Gtk::TextTag> BufferMirror::tagFor(const TextStyle& style) {
  const std::string key = keyOf(style);
  if (auto found = tagsByKey_.find(key); found != tagsByKey_.end()) return found->second;
  auto tag = buffer_->create_tag();
  if (style.family) tag->property_family() = *style.family;
  if (style.sizePoints) tag->property_size_points() = *style.sizePoints;
  if (style.bold) tag->property_weight() = Pango::WEIGHT_BOLD;
  if (style.italic) tag->property_style() = Pango::STYLE_ITALIC;
  if (style.strikethrough) tag->property_strikethrough() = true;
  if (style.foreground) tag->property_foreground_rgba() = toGdk(*style.foreground);
  if (style.background) tag->property_background_rgba() = toGdk(*style.background);
  // Underlines and overlines are drawn by the view, in any colour and width.
  tagsByKey_.emplace(key, tag);
  stylesByTag_.emplace(tag.get(), style);
  return tag;
}

const TextStyle* BufferMirror::styleOfTag(const Glib::RefPtr<Gtk::TextTag>& tag) const {
  const auto found = stylesByTag_.find(tag.get());
  return found == stylesByTag_.end() ? nullptr : &found->second;
}

Gtk::TextIter BufferMirror::iterAt(const Document& document, const DocumentPosition& position) const {
  const auto index = document.indexOf(position.nodeId);
  if (!index || *index >= ids_.size()) return buffer_->end();
  const std::u16string& text = document.nodeAt(*index).text.text();
  return buffer_->get_iter_at_line_offset(static_cast<int>(*index), charactersBefore(text, position.offset));
}

std::optional<DocumentPosition> BufferMirror::positionAt(const Document& document, const Gtk::TextIter& iter) const {
  const auto line = static_cast<std::size_t>(iter.get_line());
  if (line >= ids_.size()) return std::nullopt;
  const Node* node = document.nodeById(ids_[line]);
  if (node == nullptr) return std::nullopt;
  return DocumentPosition{node->id, unitsBefore(node->text.text(), iter.get_line_offset())};
}

}  // namespace tavro::editor_kit::view
