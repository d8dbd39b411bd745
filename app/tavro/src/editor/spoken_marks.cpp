#include "tavro/editor/spoken_marks.hpp"

#include "mark_spans.hpp"
#include "tavro/editor/editor_text.hpp"
#include "tavro/editor/mark_json.hpp"
#include "tavro/editor/node_ids.hpp"

#include <nlohmann/json.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <map>

namespace tavro::editor {
namespace {

bool isSpoken(const kit::Attribution& attribution) {
  return dynamic_cast<const SpokenAttribution*>(&attribution) != nullptr;
}

class SetSpokenCommand final : public kit::EditCommand {
 public:
  explicit SetSpokenCommand(SetSpokenRequest request) : request_(std::move(request)) {}
  void execute(kit::EditContext& context) override {
    const kit::Node* node = context.document().textNode(request_.nodeId);
    if (node == nullptr || node->text.empty() || request_.start >= request_.end) return;
    const int n = node->text.length();
    const int s = std::clamp(request_.start, 0, n - 1);
    const int e = std::clamp(request_.end - 1, s, n - 1);
    kit::Node changed = *node;
    // A mark that reaches into the range goes whole, not just its part inside.
    for (const auto& span : changed.text.spansInRange(s, e, isSpoken)) {
      changed.text.removeAttribution(*span.attribution, span.start, span.end);
    }
    if (request_.say) {
      const std::u16string say(trimmed(*request_.say));
      if (!say.empty()) changed.text.addAttribution(std::make_shared<SpokenAttribution>(say, request_.style), s, e);
    }
    context.replaceNode(std::make_shared<const kit::Node>(std::move(changed)));
    context.report(kit::NodeChange{request_.nodeId});
  }

 private:
  SetSpokenRequest request_;
};

// Whole marks of a text node that touch [from, to).
std::vector<SpokenMark> spokenMarksOf(const kit::Node& node, int from, int to) {
  std::vector<SpokenMark> marks;
  if (node.text.empty() || from >= to) return marks;
  const int n = node.text.length();
  for (const auto& span : node.text.spansInRange(std::clamp(from, 0, n - 1), std::clamp(to - 1, 0, n - 1), isSpoken)) {
    marks.push_back({span.start, span.end + 1, std::static_pointer_cast<const SpokenAttribution>(span.attribution)});
  }
  return marks;
}

}  // namespace

const std::string& SpokenAttribution::id() const {
  static const std::string id = "spoken";
  return id;
}

bool SpokenAttribution::equals(const kit::Attribution& other) const {
  const auto* spoken = dynamic_cast<const SpokenAttribution*>(&other);
  return spoken != nullptr && spoken->say_ == say_ && spoken->style_ == style_;
}

SpokenSpan SpokenSpan::fromJson(const nlohmann::json& json) {
  SpokenSpan span{mark_json::requiredString(json, "para"),
                  mark_json::requiredInteger(json, "start"),
                  mark_json::requiredInteger(json, "end"),
                  platform::toUtf16(mark_json::requiredString(json, "say")),
                  std::nullopt,
                  std::nullopt};
  auto optionalString = [&](const char* key) -> std::optional<std::string> {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw std::invalid_argument(std::string("A mark span's \"") + key + "\" is not a string.");
    return found->get<std::string>();
  };
  if (const auto emotion = optionalString("emotion")) span.emotion = speechEmotionByName(*emotion);
  span.engine = optionalString("engine");
  return span;
}

nlohmann::json SpokenSpan::toJson() const {
  nlohmann::json json{{"para", para}, {"start", start}, {"end", end}, {"say", platform::toUtf8(say)}};
  if (emotion) json["emotion"] = std::string(speechEmotionName(*emotion));
  if (engine) json["engine"] = *engine;
  return json;
}

kit::CommandPtr setSpokenHandler(kit::Editor&, const kit::EditRequest& request) {
  if (const auto* typed = dynamic_cast<const SetSpokenRequest*>(&request)) {
    return std::make_shared<SetSpokenCommand>(*typed);
  }
  return nullptr;
}

std::vector<SpokenMark> SpokenOps::spokenMarksIn(const std::string& nodeId, int from, int to) const {
  const kit::Node* node = ops_.document().textNode(nodeId);
  if (node == nullptr) return {};
  return spokenMarksOf(*node, from, to);
}

std::vector<SpokenText> SpokenOps::spokenIn(const std::string& nodeId, int from, int to) const {
  std::vector<SpokenText> texts;
  for (const auto& mark : spokenMarksIn(nodeId, from, to)) {
    texts.push_back({mark.start, mark.end, speechStyled(mark.attribution->say(), mark.attribution->style())});
  }
  return texts;
}

std::optional<SpokenTarget> SpokenOps::spokenTarget() const {
  const auto selection = ops_.selection();
  const kit::DocumentPosition a = selection ? selection->extent : ops_.caret();
  const kit::Node* node = ops_.document().textNode(a.nodeId);
  if (node == nullptr || node->text.empty()) return std::nullopt;
  const int length = node->text.length();
  auto targetOf = [&](int start, int end, const SpokenAttributionPtr& mark) {
    return SpokenTarget{node->id,
                        start,
                        end,
                        node->text.text().substr(start, end - start),
                        mark ? std::optional(mark->say()) : std::nullopt,
                        mark ? mark->style() : SpeechStyle{}};
  };
  if (selection && !selection->isCollapsed() && selection->base.nodeId == selection->extent.nodeId) {
    const int b = std::clamp(selection->base.offset, 0, length);
    const int e = std::clamp(selection->extent.offset, 0, length);
    const int start = std::min(b, e);
    const int end = std::max(b, e);
    const auto marks = spokenMarksIn(node->id, start, end);
    return targetOf(start, end, marks.empty() ? nullptr : marks.front().attribution);
  }
  for (const int offset : {a.offset, a.offset - 1}) {
    if (offset < 0 || offset >= length) continue;
    for (const auto& span : node->text.spansInRange(offset, offset, isSpoken)) {
      return targetOf(span.start, span.end + 1, std::static_pointer_cast<const SpokenAttribution>(span.attribution));
    }
  }
  return std::nullopt;
}

void SpokenOps::setSpoken(const SpokenTarget& target, std::optional<std::u16string> say, SpeechStyle style) {
  ops_.editor().execute(
      std::make_shared<SetSpokenRequest>(target.nodeId, target.start, target.end, std::move(say), std::move(style)));
}

std::vector<SpokenSpan> SpokenOps::collectSpoken(DocumentMapping& mapping) const {
  std::vector<SpokenSpan> spans;
  const auto taken = nodeIds(ops_.document());
  for (const auto& node : ops_.document().nodes()) {
    auto own = spokenSpansOf(*node);
    if (own.empty()) continue;
    const std::string paragraphId = mapping.paragraphIdFor(node->id, taken);
    for (auto& span : own) {
      span.para = paragraphId;
      spans.push_back(std::move(span));
    }
  }
  return spans;
}

std::vector<SpokenSpan> spokenSpansOf(const kit::Node& node) {
  std::vector<SpokenSpan> spans;
  if (!node.isText) return spans;
  for (const auto& mark : spokenMarksOf(node, 0, node.text.length())) {
    const auto& style = mark.attribution->style();
    spans.push_back({{}, mark.start, mark.end, mark.attribution->say(), style.emotion, style.engine});
  }
  return spans;
}

std::u16string speakable(const std::u16string& text, int from, int to, std::vector<SpokenText> marks) {
  std::stable_sort(marks.begin(), marks.end(),
                   [](const SpokenText& a, const SpokenText& b) { return a.start < b.start; });
  const int length = static_cast<int>(text.size());
  from = std::clamp(from, 0, length);
  to = std::clamp(to, from, length);
  auto piece = [&](int start, int end) { return text.substr(start, std::max(0, end - start)); };
  std::u16string result;
  int pos = from;
  for (const auto& mark : marks) {
    if (mark.end <= pos || mark.start >= to) continue;
    if (mark.start > pos) result += piece(pos, mark.start);
    if (mark.start >= from) result += mark.text;
    pos = std::min(mark.end, length);
  }
  if (pos < to) result += piece(pos, to);
  return result;
}

kit::Document withSpoken(const kit::Document& document, const std::vector<SpokenSpan>& spans,
                         const DocumentMapping& mapping) {
  std::map<std::string, std::vector<const SpokenSpan*>> byNode;
  for (const auto& span : spans) byNode[mapping.nodeIdForParagraph(span.para)].push_back(&span);
  return withMarkSpans(document, byNode, [](const SpokenSpan& span) {
    return std::make_shared<SpokenAttribution>(span.say, SpeechStyle{span.emotion, span.engine});
  });
}

MarkStyle applySpokenStyle(const kit::AttributionSet& attributions, MarkStyle style, const MarkColor& color) {
  const bool spoken = std::any_of(attributions.begin(), attributions.end(),
                                  [](const kit::AttributionPtr& attribution) { return isSpoken(*attribution); });
  if (!spoken) return style;
  const std::optional<MarkLine> own = style.underline ? style.underline : style.overline;
  const MarkLine line{own ? own->color : color, own ? own->thickness : 2.0, true};
  // One line style for all of the text's lines: an underline goes dotted too.
  if (style.underline) style.underline = line;
  style.overline = line;
  return style;
}

}  // namespace tavro::editor
