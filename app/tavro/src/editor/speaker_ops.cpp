#include "tavro/editor/editor_text.hpp"
#include "tavro/editor/node_ids.hpp"
#include "tavro/editor/speaker_marks.hpp"

#include <tavro_platform/text/regex.hpp>

#include <algorithm>

namespace tavro::editor {
namespace {

// A quotation: an opening quote, its words, and the closing quote if there is one.
const platform::Regex& quotation() {
  static const platform::Regex pattern(u"[\u201C\"][^\u201D\"]+[\u201D\"]?");
  return pattern;
}

}  // namespace

std::optional<SpeakerTarget> SpeakerOps::speakerTarget() const {
  const kit::Document& document = ops_.document();
  const auto selection = ops_.selection();
  if (selection && !selection->isCollapsed() && selection->base.nodeId == selection->extent.nodeId) {
    const kit::Node* node = document.textNode(selection->base.nodeId);
    if (node == nullptr) return std::nullopt;
    const int length = node->text.length();
    const int a = std::clamp(selection->base.offset, 0, length);
    const int b = std::clamp(selection->extent.offset, 0, length);
    const int start = std::min(a, b);
    const int end = std::max(a, b);
    return SpeakerTarget{node->id, start, end, node->text.text().substr(start, end - start)};
  }
  const auto index = document.indexOf(ops_.caret().nodeId);
  if (!index) return std::nullopt;
  for (std::size_t i = *index + 1; i-- > 0;) {
    const kit::Node& node = document.nodeAt(i);
    if (!node.isText) continue;
    const auto core = trimmed(node.text.text());
    if (core.empty() || core == ops_.sceneSeparator()) continue;
    const auto matches = quotation().allMatches(node.text.text());
    if (matches.empty()) return SpeakerTarget{node.id, 0, node.text.length(), node.text.text()};
    const auto& last = matches.back().span;
    return SpeakerTarget{node.id, static_cast<int>(last.start), static_cast<int>(last.end),
                         node.text.text().substr(last.start, last.length())};
  }
  return std::nullopt;
}

SpeakerAttributionPtr SpeakerOps::speakerAtCaret() const {
  const auto caret = ops_.caret();
  const kit::Node* node = ops_.document().textNode(caret.nodeId);
  if (node == nullptr || node->text.empty() || caret.offset < 0 || caret.offset > node->text.length()) return nullptr;
  return speakerAt(node->text, std::clamp(caret.offset, 0, node->text.length() - 1));
}

bool SpeakerOps::tagSpeakerAtCaret(const std::string& id, Argb color) {
  const auto target = speakerTarget();
  if (!target) return false;
  ops_.editor().execute(std::make_shared<SetSpeakerRequest>(target->nodeId, target->start, target->end,
                                                            std::make_shared<SpeakerAttribution>(id, color)));
  return true;
}

void SpeakerOps::clearSpeakerAtCaret() {
  const kit::Node* node = ops_.document().textNode(ops_.caret().nodeId);
  if (node == nullptr) return;
  ops_.editor().execute(std::make_shared<SetSpeakerRequest>(node->id, 0, node->text.length(), nullptr));
}

std::vector<SpeakerSpan> SpeakerOps::collectSpeakers(DocumentMapping& mapping) const {
  std::vector<SpeakerSpan> spans;
  const auto taken = nodeIds(ops_.document());
  for (const auto& node : ops_.document().nodes()) {
    auto own = speakerSpansOf(*node);
    if (own.empty()) continue;
    const std::string paragraphId = mapping.paragraphIdFor(node->id, taken);
    for (auto& span : own) {
      span.para = paragraphId;
      spans.push_back(std::move(span));
    }
  }
  return spans;
}

std::vector<SpeakerSpan> speakerSpansOf(const kit::Node& node) {
  std::vector<SpeakerSpan> spans;
  if (!node.isText || node.text.empty()) return spans;
  for (const auto& span : node.text.spans()) {
    const auto* speaker = dynamic_cast<const SpeakerAttribution*>(span.attribution.get());
    if (speaker != nullptr) spans.push_back(SpeakerSpan{{}, span.start, span.end + 1, speaker->speakerId()});
  }
  return spans;
}

std::vector<SpeakerRun> SpeakerOps::speakerRuns(const std::string& nodeId, int from, int to) const {
  std::vector<SpeakerRun> runs;
  const kit::Node* node = ops_.document().textNode(nodeId);
  if (node == nullptr || from >= to) return runs;
  auto speakerIdAt = [&](int offset) -> std::optional<std::string> {
    if (const auto speaker = speakerAt(node->text, offset)) return speaker->speakerId();
    return std::nullopt;
  };
  for (int offset = from; offset < to; ++offset) {
    const auto speaker = speakerIdAt(offset);
    if (runs.empty() || runs.back().speaker != speaker) {
      runs.push_back(SpeakerRun{offset, offset + 1, speaker});
    } else {
      runs.back().end = offset + 1;
    }
  }
  return runs;
}

}  // namespace tavro::editor
