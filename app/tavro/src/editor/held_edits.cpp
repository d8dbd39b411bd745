#include "tavro/editor/held_edits.hpp"

#include "tavro/editor/word_diff.hpp"

#include <tavro_editor_kit/log.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace tavro::editor {
namespace {

// Where each place of a paragraph's old text lies in its new text, word by
// word: a place inside a word that changed lies after the word's new form,
// as a caret there would be once the word was rewritten.
class PlaceMap {
 public:
  PlaceMap(const std::u16string& from, const std::u16string& to) {
    if (from == to) return;
    for (const DiffSegment& segment : diffWords(platform::toUtf8(from), platform::toUtf8(to))) {
      segments_.push_back({segment.op, static_cast<int>(platform::toUtf16(segment.text).size())});
    }
  }

  int operator()(int offset) const {
    if (segments_.empty()) return offset;
    int from = 0;
    int to = 0;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
      const auto [op, length] = segments_[i];
      if (op == DiffOp::added) {
        to += length;
      } else if (op == DiffOp::same) {
        if (offset <= from + length) return to + (offset - from);
        from += length;
        to += length;
      } else if (offset == from) {
        return to;
      } else if (offset < from + length) {
        for (std::size_t j = i + 1; j < segments_.size() && segments_[j].op == DiffOp::added; ++j) {
          to += segments_[j].length;
        }
        return to;
      } else {
        from += length;
      }
    }
    return to;
  }

 private:
  struct Segment {
    DiffOp op;
    int length;
  };
  std::vector<Segment> segments_;
};

using Place = std::function<int(int)>;

struct Carried {
  kit::Node node;
  Place place;  // a place in the author's text, in the carried text
};

// The author's paragraph `mine`, edited from `before`, on the writer's
// `theirs`: the author's edited middle in place of the same stretch of the
// writer's text, which keeps its own words around it.
Carried carriedNode(const kit::Node& before, const kit::Node& mine, const kit::Node& theirs) {
  kit::Node node = theirs;
  if (before.kind != mine.kind || !kit::sameMetadata(before.metadata, mine.metadata)) {
    node.kind = mine.kind;
    node.metadata = mine.metadata;
  }
  const std::u16string& old = before.text.text();
  const std::u16string& typed = mine.text.text();
  auto toTheirs = std::make_shared<const PlaceMap>(old, theirs.text.text());
  if (mine.text == before.text) return {std::move(node), [toTheirs](int offset) { return (*toTheirs)(offset); }};
  if (theirs.text == before.text) {
    node.text = mine.text;
    return {std::move(node), [](int offset) { return offset; }};
  }
  const int shorter = static_cast<int>(std::min(old.size(), typed.size()));
  int prefix = 0;
  while (prefix < shorter && old[prefix] == typed[prefix]) ++prefix;
  int suffix = 0;
  while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == typed[typed.size() - 1 - suffix]) ++suffix;
  const int oldEnd = static_cast<int>(old.size()) - suffix;
  const int typedEnd = static_cast<int>(typed.size()) - suffix;
  const int start = (*toTheirs)(prefix);
  const int end = std::max(start, (*toTheirs)(oldEnd));
  kit::AttributedText text = theirs.text.copyText(0, start);
  text.append(mine.text.copyText(prefix, typedEnd));
  text.append(theirs.text.copyText(end));
  node.text = std::move(text);
  const int middle = typedEnd - prefix;
  return {std::move(node), [=](int offset) {
            if (offset <= prefix) return (*toTheirs)(offset);
            if (offset <= typedEnd) return start + (offset - prefix);
            return start + middle + (*toTheirs)(offset - typedEnd + oldEnd) - end;
          }};
}

// An edit the editor refuses (a paragraph grown past its bound) is left
// out; the rest goes on.
void run(kit::Editor& editor, kit::RequestPtr request) {
  try {
    editor.execute(std::move(request));
  } catch (const kit::EditRefused& refused) {
    kit::logWarning(std::string("carrying an edit: ") + refused.what());
  }
}

void removeNode(kit::Editor& onto, const std::string& id) {
  const kit::Document& document = onto.document();
  const std::optional<std::size_t> index = document.indexOf(id);
  if (!index || *index == 0 || !document.nodeAt(*index).isText || !document.nodeAt(*index - 1).isText) return;
  const kit::Node& previous = document.nodeAt(*index - 1);
  run(onto, std::make_shared<kit::DeleteContentRequest>(kit::DocumentRange{
                {previous.id, previous.text.length()}, {id, document.nodeAt(*index).text.length()}}));
}

}  // namespace

void carryEdits(const std::vector<kit::NodePtr>& before, const kit::Document& after,
                const std::optional<kit::DocumentSelection>& selection, kit::Editor& onto) {
  const std::vector<kit::NodePtr>& now = after.nodes();
  // Only the stretch between the nodes both share at the start and the end
  // was edited.
  std::size_t head = 0;
  while (head < before.size() && head < now.size() && before[head] == now[head]) ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < now.size() - head &&
         before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) {
    ++tail;
  }
  std::unordered_map<std::string, const kit::Node*> was;
  for (std::size_t i = head; i < before.size() - tail; ++i) was.emplace(before[i]->id, before[i].get());
  std::unordered_set<std::string> kept;
  for (std::size_t i = head; i < now.size() - tail; ++i) kept.insert(now[i]->id);

  std::unordered_map<std::string, Place> places;
  kit::Editor::Transaction edit(onto);
  for (const auto& [id, node] : was) {
    if (!kept.contains(id)) removeNode(onto, id);
  }
  // A paragraph the writer's text lacks goes after the nearest earlier one
  // it holds, or first.
  std::string previous;
  for (std::size_t i = head; i > 0 && previous.empty(); --i) {
    if (onto.document().nodeById(now[i - 1]->id) != nullptr) previous = now[i - 1]->id;
  }
  for (std::size_t i = head; i < now.size() - tail; ++i) {
    const kit::Node& mine = *now[i];
    const auto old = was.find(mine.id);
    const kit::Node* theirs = onto.document().nodeById(mine.id);
    if (theirs == nullptr) {
      // The writer removed it: kept only when the author made it or typed
      // into it, as the author left it.
      if (old == was.end() || !(mine == *old->second)) {
        run(onto, std::make_shared<kit::InsertNodeRequest>(previous, mine));
      }
    } else if (old == was.end()) {
      run(onto, std::make_shared<kit::ReplaceNodeRequest>(mine));
    } else if (old->second != &mine) {
      Carried carried = carriedNode(*old->second, mine, *theirs);
      if (!(carried.node == *theirs)) run(onto, std::make_shared<kit::ReplaceNodeRequest>(carried.node));
      places.emplace(mine.id, std::move(carried.place));
    }
    if (onto.document().nodeById(mine.id) != nullptr) previous = mine.id;
  }
  if (selection) {
    // The caret where it was: in the author's paragraphs as carried, in the
    // others as the writer changed them.
    const auto placed = [&](const kit::DocumentPosition& position) -> std::optional<kit::DocumentPosition> {
      const kit::Node* shown = onto.document().nodeById(position.nodeId);
      if (shown == nullptr) return std::nullopt;
      const auto carried = places.find(position.nodeId);
      if (carried != places.end()) return kit::DocumentPosition{position.nodeId, carried->second(position.offset)};
      const kit::Node* mine = after.nodeById(position.nodeId);
      if (mine == nullptr || mine->text.text() == shown->text.text()) return position;
      return kit::DocumentPosition{position.nodeId, PlaceMap(mine->text.text(), shown->text.text())(position.offset)};
    };
    const auto base = placed(selection->base);
    const auto extent = placed(selection->extent);
    if (base && extent) {
      run(onto, std::make_shared<kit::ChangeSelectionRequest>(kit::DocumentSelection{*base, *extent},
                                                              kit::SelectionReason::contentChange));
    }
  }
  edit.commit();
}

}  // namespace tavro::editor
