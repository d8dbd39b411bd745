#pragma once

#include <nlohmann/json.hpp>
#include <tavro_editor_kit/attributed_text.hpp>
#include <tavro_format/document_text.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_platform/async/task.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Marks kept as offsets into paragraphs (the speaker and spoken spans) follow
// a document's text when it is replaced outside the editor, by a change set
// or a restore, as they follow typing in the editor: the change is made word
// by word from a comparison of the two texts, and each mark moves, shrinks
// or grows with its words; a mark whose words or paragraph are gone is
// dropped.
namespace tavro::editor {

namespace kit = editor_kit;

// Turns one paragraph's text into another word by word, on an attributed
// text holding the first: what stays keeps its attributions; what replaces
// words that one attribution covered throughout takes that attribution, and
// text put in where nothing went takes the attributions on both sides of
// it, as text typed inside a mark joins it.
void retext(kit::AttributedText& text, std::u16string_view after);

namespace detail {

// One span's place in the attributed text while it is carried.
class CarriedSpan final : public kit::Attribution {
 public:
  explicit CarriedSpan(std::size_t index) : index_(index), id_("carried" + std::to_string(index)) {}
  const std::string& id() const override { return id_; }
  bool equals(const kit::Attribution& other) const override { return &other == this; }
  std::size_t index() const { return index_; }

 private:
  std::size_t index_;
  std::string id_;
};

}  // namespace detail

// The spans of a document whose text went from `before` to `after`, each
// with `para`, `start` and `end` (UTF-16 offsets into the paragraph, end
// exclusive) and whatever else it holds kept as it is.
template <class Span>
std::vector<Span> carrySpans(const format::DocumentText& before, const format::DocumentText& after,
                             const std::vector<Span>& spans) {
  std::map<std::string, std::u16string> oldTexts;
  for (const format::Paragraph& paragraph : before.paragraphs()) oldTexts.emplace(paragraph.id(), paragraph.plainText());
  std::map<std::string, std::u16string> newTexts;
  for (const format::Paragraph& paragraph : after.paragraphs()) newTexts.emplace(paragraph.id(), paragraph.plainText());
  std::map<std::string, std::vector<std::size_t>> byParagraph;
  for (std::size_t i = 0; i < spans.size(); ++i) byParagraph[spans[i].para].push_back(i);

  std::vector<Span> carried;
  for (const auto& [para, indices] : byParagraph) {
    const auto now = newTexts.find(para);
    const auto then = oldTexts.find(para);
    if (now == newTexts.end() || then == oldTexts.end()) continue;
    if (now->second == then->second) {
      for (const std::size_t i : indices) carried.push_back(spans[i]);
      continue;
    }
    kit::AttributedText text(then->second);
    for (const std::size_t i : indices) {
      const int start = std::max(spans[i].start, 0);
      const int end = std::min(spans[i].end, text.length());
      if (start < end) text.addAttribution(std::make_shared<const detail::CarriedSpan>(i), start, end - 1);
    }
    retext(text, now->second);
    for (const kit::AttributionSpan& piece : text.spans()) {
      const auto* mark = dynamic_cast<const detail::CarriedSpan*>(piece.attribution.get());
      if (!mark) continue;
      Span moved = spans[mark->index()];
      moved.start = piece.start;
      moved.end = piece.end + 1;
      carried.push_back(std::move(moved));
    }
  }
  return carried;
}

// A document's text before and after a change made outside the editor.
struct TextChange {
  std::string docId;
  format::DocumentText before;
  format::DocumentText after;
};

// The marks files (by meta file name) as they read, and what each of them
// holds once its spans follow the changes: only the files that change. A
// file that does not read as marks is left as it is.
std::map<std::string, nlohmann::json> carriedMarkFiles(
    const std::map<std::string, std::optional<nlohmann::json>>& files, const std::vector<TextChange>& changes);

// The marks files of the project by name, as they read; a file that is not
// JSON is left out.
platform::Task<std::map<std::string, std::optional<nlohmann::json>>> readMarkFiles(format::ProjectFolder& folder);

// Reads the project's marks files, carries their spans through the changes
// and writes those that changed.
platform::Task<void> carryMarks(format::ProjectFolder& folder, std::vector<TextChange> changes);

}  // namespace tavro::editor
