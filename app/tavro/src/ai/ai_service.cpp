#include "tavro/ai/ai_service.hpp"

#include "ai_text.hpp"
#include "tavro/ai/ai_command.hpp"

#include <tavro_ai/llm/llm_exception.hpp>
#include <tavro_ai/para_id.hpp>
#include <tavro_format/codex_entry.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavro::ai {

using platform::Task;

namespace {

AiModePolicy policyOf(services::AiMode mode) {
  switch (mode) {
    case services::AiMode::full: return AiModePolicy::full;
    case services::AiMode::editing: return AiModePolicy::editing;
    case services::AiMode::off: break;
  }
  return AiModePolicy::off;
}

// The cap in the unit the model bills in: dollars on the author's own key
// or server, credits (a cent each) on the relay's models.
std::string capIn(double usd, const ModelInfo& model) {
  if (!model.provider) {
    const long long credits = startedCents(usd);
    return std::to_string(credits) + (credits == 1 ? " credit" : " credits");
  }
  char text[32];
  std::snprintf(text, sizeof text, "US$%.2f", usd);
  return text;
}

}  // namespace

AiService::AiService(std::shared_ptr<RoutingLlmClient> client, data::ProjectSession& session, SettingsReader settings,
                     ModelsReader models, EditorText editorText, platform::Clock& clock)
    : client_(std::move(client)),
      session_(session),
      settings_(std::move(settings)),
      models_(std::move(models)),
      editorText_(std::move(editorText)),
      clock_(clock) {}

void AiService::setRules(std::optional<Humaniser> rules) {
  rules_ = rules ? std::make_shared<const Humaniser>(std::move(*rules)) : nullptr;
}

ModelInfo AiService::model() const {
  const std::vector<ModelInfo> models = models_();
  const ModelInfo* chosen = chosenModel(models, settings_().aiModelId);
  if (!chosen) throw LlmException("No AI model is available.");
  return *chosen;
}

bool AiService::usesRelay() const {
  try {
    const ModelInfo current = model();
    return !current.provider && !current.freeLocal;
  } catch (const LlmException&) {
    return false;  // no model: nothing is sent anywhere
  }
}

AiModePolicy AiService::mode() const { return policyOf(settings_().aiMode); }

std::int64_t AiService::replyTokens() const {
  const services::AppSettings settings = settings_();
  return services::tokensFor(settings.aiReplyLength, model(), settings.aiReasoning);
}

const Humaniser* AiService::rulesIfHumanising() const { return settings_().aiHumanising ? rules_.get() : nullptr; }

std::optional<ModelInfo> AiService::fuzzerModel() const {
  const std::optional<std::string> id = settings_().aiFuzzerModelId;
  if (!id) return std::nullopt;
  const std::vector<ModelInfo> models = models_();
  if (const ModelInfo* found = findModel(models, *id)) return *found;
  return std::nullopt;
}

bool AiService::canFuzz() const { return mode() == AiModePolicy::full && fuzzerModel().has_value(); }

std::optional<Fuzzer> AiService::fuzzer() const {
  if (!canFuzz()) return std::nullopt;
  const std::string instructions = aiCommand("fuzz").text();
  if (detail::isBlank(instructions)) return std::nullopt;
  return Fuzzer{client_, *fuzzerModel(), instructions, 16000};
}

CostGuard AiService::newGuard() const {
  const services::AppSettings settings = settings_();
  return CostGuard(settings.aiCapUsd, settings.aiWarnUsd);
}

Task<std::vector<ContextBlock>> AiService::paragraphContext(std::string docId, std::string paraId,
                                                            int recentParagraphs) {
  Task<void> refusal = refuseKeptOut(docId);
  co_await refusal;
  const ModelInfo current = model();
  AppContextSource source(
      session_, [this](std::string id) { return textOf(std::move(id)); }, rules_, settings_().aiHumanising);
  DefaultContextAssembler assembler(source);
  Task<std::vector<ContextBlock>> assembly =
      assembler.assemble(docId, modelFamilyName(current.family()), paraId, recentParagraphs);
  co_return co_await assembly;
}

ChatRequest AiService::paragraphRequest(const std::vector<ContextBlock>& blocks, const std::string& instruction) const {
  const ModelInfo current = model();
  return ParagraphRequest::build(blocks, current.family(), rulesIfHumanising(), instruction, replyTokens(), mode(),
                                 current.id);
}

std::string AiService::describeRequest(const std::vector<ContextBlock>& blocks, const std::string& instruction) const {
  const ChatRequest request = paragraphRequest(blocks, instruction);
  std::vector<std::string> parts;
  for (const ChatMessage& message : request.messages) {
    std::string role = chatRoleName(message.role);
    std::transform(role.begin(), role.end(), role.begin(), [](unsigned char c) { return std::toupper(c); });
    parts.push_back(role + "\n" + message.content);
  }
  return detail::joined(parts, "\n\n");
}

CostEstimate AiService::estimateParagraph(const std::vector<ContextBlock>& blocks,
                                          const std::string& instruction) const {
  // The reply budget is the one the request will be sent with, so the
  // estimate never promises what the cost cap then refuses.
  const ChatRequest request = fitToCap(paragraphRequest(blocks, instruction));
  std::u16string target;
  for (const ContextBlock& block : blocks) {
    if (block.kind == ContextKind::target) target += platform::toUtf16(block.text);
  }
  const std::int64_t promptTokens = estimateRequestTokens(request);
  const std::int64_t quarters = static_cast<std::int64_t>((target.size() + 3) / 4);
  const std::int64_t expected = std::clamp<std::int64_t>(2 * quarters, 80, 1200);
  const std::int64_t replyCap = std::min<std::int64_t>(request.maxTokens, 16000);
  return withinCap(estimateCost(promptTokens, replyCap, model(), expected));
}

Task<ParagraphOutcome> AiService::runParagraph(std::vector<ContextBlock> blocks, std::string instruction,
                                               std::optional<CancelToken> cancel, std::optional<std::string> docId) {
  if (docId) {
    Task<void> refusal = refuseKeptOut(*docId);
    co_await refusal;
  }
  const ModelInfo current = model();
  const ChatRequest fitted = fitToCap(paragraphRequest(blocks, instruction));
  Task<ChatResponse> sending = client_->send(fitted, cancel);
  const ChatResponse response = co_await sending;
  std::optional<std::string> target;
  for (const ContextBlock& block : blocks) {
    if (block.kind == ContextKind::target) {
      target = block.text;
      break;
    }
  }
  ParagraphOutcome outcome;
  outcome.reply = ParagraphRequest::parseReply(response.content, rules_.get(), mode(), target);
  CostGuard guard = newGuard();
  guard.record(response.usage, current);
  outcome.credits = credits(guard.spentUsd());
  // The limit named is the one the model was sent, thinking budget and all.
  if (response.stopReason == StopReason::maxTokens)
    outcome.cutOffLimit = response.replyLimit.value_or(fitted.maxTokens);
  co_return outcome;
}

Task<std::string> AiService::fuzzRequest(std::string instruction, ScopeKind scopeKind, std::optional<std::string> docId,
                                         std::optional<std::string> paraId) {
  std::optional<std::string> address;
  if (docId) {
    Task<void> refusal = refuseKeptOut(*docId);
    co_await refusal;
  }
  if (docId && paraId) {
    Task<format::DocumentText> reading = textOf(*docId);
    const format::DocumentText document = co_await reading;
    const auto& paragraphs = document.paragraphs();
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
      if (paragraphs[i].id() == *paraId) {
        address = formatParaId(i, detail::paragraphText(paragraphs[i]));
        break;
      }
    }
  }
  std::string sentence;
  if (address) {
    sentence = "Fuzz only paragraph " + *address + " of document " + *docId + ": call fuzz once with uuid \"" + *docId +
               "\" and para_ids [\"" + *address + "\"].";
  } else if (scopeKind == ScopeKind::scene && docId) {
    sentence = "Fuzz the whole of document " + *docId + ": call fuzz once with uuid \"" + *docId + "\".";
  } else {
    sentence = "Fuzz every scene in scope: call fuzz once for each, with its uuid.";
  }
  co_return instruction + "\n\n" + sentence + " Then finish.";
}

Task<format::DocumentText> AiService::textOf(std::string docId) {
  if (editorText_) {
    Task<std::optional<format::DocumentText>> reading = editorText_(docId);
    std::optional<format::DocumentText> open = co_await reading;
    if (open) co_return std::move(*open);
  }
  Task<format::DocumentText> reading = readSaved(docId);
  co_return co_await reading;
}

Task<format::DocumentText> AiService::readSaved(std::string docId) {
  const std::shared_ptr<format::ProjectFolder> held = session_.heldFolder();
  format::ProjectFolder& folder = *held;
  if (isNoteUuid(docId)) {
    Task<std::vector<format::PlanNoteRef>> indexRead = folder.readNotesIndex();
    const std::vector<format::PlanNoteRef> notes = co_await indexRead;
    for (const format::PlanNoteRef& note : notes) {
      if (note.id != noteIdOf(docId)) continue;
      Task<format::DocumentText> textRead = folder.readText(note.file);
      co_return co_await textRead;
    }
    co_return format::DocumentText();
  }
  if (isCodexUuid(docId)) {
    Task<std::vector<format::CodexEntry>> codexRead = folder.readCodex();
    const std::vector<format::CodexEntry> entries = co_await codexRead;
    for (const format::CodexEntry& entry : entries) {
      if (entry.id == codexIdOf(docId)) co_return entry.body;
    }
    co_return format::DocumentText();
  }
  if (!session_.current()) throw data::NoProjectOpen();
  const format::BinderNode* node = session_.current()->structure.find(docId);
  if (!node || !node->file) co_return format::DocumentText();
  Task<format::DocumentText> textRead = folder.readText(*node->file);
  co_return co_await textRead;
}

Task<void> AiService::refuseKeptOut(std::string docId) {
  if (isCodexUuid(docId)) {
    const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
    Task<std::vector<format::CodexEntry>> codexRead = folder->readCodex();
    const std::vector<format::CodexEntry> entries = co_await codexRead;
    for (const format::CodexEntry& entry : entries) {
      if (entry.id == codexIdOf(docId) && entry.keepOutOfAi) throw LlmException(kKeptOut);
    }
    co_return;
  }
  if (!isNoteUuid(docId) && session_.current() && keptOutOfAi(session_.current()->structure, docId)) {
    throw LlmException(kKeptOut);
  }
}

ChatRequest AiService::fitToCap(const ChatRequest& request) const {
  const CostGuard guard = newGuard();
  const std::optional<std::int64_t> budget = guard.fitOutput(model(), request);
  if (!budget) {
    throw CostCapException(
        "This request alone would pass your cost cap of " + capIn(guard.capUsd(), model()) +
        ". Raise \u201cStop each request at\u201d in Settings \u25b8 AI, or ask about less of the book.");
  }
  if (*budget == request.maxTokens) return request;
  ChatRequest fitted;
  fitted.model = request.model;
  fitted.messages = request.messages;
  fitted.maxTokens = *budget;
  return fitted;
}

CostEstimate AiService::withinCap(const CostEstimate& estimate) const {
  const double cap = settings_().aiCapUsd;
  if (estimate.high <= cap) return estimate;
  return CostEstimate{std::min(estimate.low, cap), cap};
}

long long AiService::credits(double usd) const {
  const ModelInfo current = model();
  if (current.provider || current.freeLocal || usd <= 0) return 0;
  return startedCents(usd);
}

std::optional<long long> AiService::recordedCredits(std::optional<long long> credits) const {
  return usesRelay() ? credits : std::nullopt;
}

long long startedCents(double usd) { return static_cast<long long>(std::ceil(usd * 100.0 - 1e-9)); }

}  // namespace tavro::ai
