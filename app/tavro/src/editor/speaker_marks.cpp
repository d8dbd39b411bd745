#include "tavro/editor/speaker_marks.hpp"

#include "mark_spans.hpp"
#include "tavro/editor/mark_json.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tavro::editor {
namespace {

bool isSpeaker(const kit::Attribution& attribution) {
  return dynamic_cast<const SpeakerAttribution*>(&attribution) != nullptr;
}

kit::NodePtr share(kit::Node node) { return std::make_shared<const kit::Node>(std::move(node)); }

class SetSpeakerCommand final : public kit::EditCommand {
 public:
  explicit SetSpeakerCommand(SetSpeakerRequest request) : request_(std::move(request)) {}
  void execute(kit::EditContext& context) override {
    const kit::Node* node = context.document().textNode(request_.nodeId);
    if (node == nullptr || node->text.empty()) return;
    const int n = node->text.length();
    const int s = std::clamp(request_.start, 0, n - 1);
    const int e = std::clamp(request_.end - 1, s, n - 1);
    kit::Node changed = *node;
    changed.text.removeAttributions(isSpeaker, s, e);
    if (request_.attribution) changed.text.addAttribution(request_.attribution, s, e);
    context.replaceNode(share(std::move(changed)));
    context.report(kit::NodeChange{request_.nodeId});
  }

 private:
  SetSpeakerRequest request_;
};

}  // namespace

SpeakerAttribution::SpeakerAttribution(std::string speakerId, Argb color)
    : speakerId_(std::move(speakerId)), color_(color), id_("speaker-" + speakerId_) {}

bool SpeakerAttribution::equals(const kit::Attribution& other) const {
  const auto* speaker = dynamic_cast<const SpeakerAttribution*>(&other);
  return speaker != nullptr && speaker->speakerId_ == speakerId_;
}

SpeakerSpan SpeakerSpan::fromJson(const nlohmann::json& json) {
  return SpeakerSpan{mark_json::requiredString(json, "para"), mark_json::requiredInteger(json, "start"),
                     mark_json::requiredInteger(json, "end"), mark_json::requiredString(json, "speaker")};
}

nlohmann::json SpeakerSpan::toJson() const {
  return nlohmann::json{{"para", para}, {"start", start}, {"end", end}, {"speaker", speaker}};
}

kit::CommandPtr setSpeakerHandler(kit::Editor&, const kit::EditRequest& request) {
  if (const auto* typed = dynamic_cast<const SetSpeakerRequest*>(&request)) {
    return std::make_shared<SetSpeakerCommand>(*typed);
  }
  return nullptr;
}

SpeakerAttributionPtr speakerAt(const kit::AttributedText& text, int offset) {
  if (offset < 0 || offset >= text.length()) return nullptr;
  for (const auto& attribution : text.attributionsAt(offset)) {
    if (auto speaker = std::dynamic_pointer_cast<const SpeakerAttribution>(attribution)) return speaker;
  }
  return nullptr;
}

void KeepSpeakerReaction::react(kit::Editor& editor, const std::vector<kit::EditEvent>& changes) {
  std::vector<kit::RequestPtr> requests;
  for (const auto& change : changes) {
    const auto* insertion = std::get_if<kit::TextInsertion>(&change);
    if (insertion == nullptr) continue;
    const kit::Node* node = editor.document().textNode(insertion->nodeId);
    if (node == nullptr) continue;
    const auto& text = node->text;
    const int n = text.length();
    const int o = insertion->offset;
    const int e = o + static_cast<int>(insertion->text.size());
    if (o <= 0 || e >= n) continue;
    const auto speaker = speakerAt(text, o - 1);
    const auto after = speakerAt(text, e);
    if (!speaker || !after || !after->equals(*speaker)) continue;
    bool someUnmarked = false;
    bool otherSpeaker = false;
    for (int i = o; i < e; ++i) {
      const auto inside = speakerAt(text, i);
      if (!inside)
        someUnmarked = true;
      else if (!inside->equals(*speaker))
        otherSpeaker = true;
    }
    if (!someUnmarked || otherSpeaker) continue;
    auto hasSpeaker = [&](int offset) {
      const auto at = speakerAt(text, offset);
      return at && at->equals(*speaker);
    };
    int start = o - 1;
    while (start > 0 && hasSpeaker(start - 1)) --start;
    int end = e + 1;
    while (end < n && hasSpeaker(end)) ++end;
    requests.push_back(std::make_shared<SetSpeakerRequest>(insertion->nodeId, start, end, speaker));
  }
  if (!requests.empty()) editor.execute(requests);
}

kit::Document withSpeakers(const kit::Document& document, const std::vector<SpeakerSpan>& spans,
                           const DocumentMapping& mapping, const std::map<std::string, Argb>& colors) {
  std::map<std::string, std::vector<const SpeakerSpan*>> byNode;
  for (const auto& span : spans) {
    if (colors.find(span.speaker) == colors.end()) continue;
    byNode[mapping.nodeIdForParagraph(span.para)].push_back(&span);
  }
  return withMarkSpans(document, byNode, [&](const SpeakerSpan& span) {
    return std::make_shared<SpeakerAttribution>(span.speaker, colors.at(span.speaker));
  });
}

MarkStyle applySpeakerStyle(const kit::AttributionSet& attributions, MarkStyle style, bool show) {
  if (!show) return style;
  for (const auto& attribution : attributions) {
    if (const auto* speaker = dynamic_cast<const SpeakerAttribution*>(attribution.get())) {
      MarkColor color = MarkColor::fromArgb(speaker->color());
      color.alpha = 0.75;
      style.underline = MarkLine{color, 2.0, false};
      return style;
    }
  }
  return style;
}

}  // namespace tavro::editor
