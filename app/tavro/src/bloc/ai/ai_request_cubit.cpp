/*
 * Carries one AI request from its wording to a result the author can accept, with the phase in the
 * state deciding which calls have effect. Starting or editing leads through refresh(), which reads
 * the paragraph's context or sizes the project brief, and on to estimate(). send() makes its
 * checks in order and hands over to a paragraph run or a project run. Awaits let other calls in,
 * so cancel tokens, a refresh counter and isClosed() tell whether a continuation may still touch
 * the state. Whoever cancels a token sets the next state; the cancelled run does not.
 */
#include "tavro/bloc/ai/ai_request_cubit.hpp"

#include "suggestion_bounds.hpp"

#include <tavro_ai/llm/api_provider.hpp>
#include <tavro_ai/llm/llm_exception.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <cctype>

namespace tavro::bloc {

using platform::Task;

namespace {

constexpr const char* kAccepted = "Suggestion accepted. Undo puts your words back.";
constexpr const char* kRejected = "Suggestion rejected. Your paragraph is unchanged.";
constexpr const char* kCancelledNotice = "Cancelled. Nothing was changed.";
constexpr const char* kNoTarget = "Couldn\u2019t read that paragraph. Put the cursor in it and ask again.";

// The cast matters: std::isspace is undefined for negative values, and bytes of UTF-8 text above
// 127 can be negative as char.
bool isBlankByte(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string trimmedText(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isBlankByte(text[begin])) ++begin;
  while (end > begin && isBlankByte(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The first 120 characters and "…", for the run log.
std::string head(const std::string& text) {
  const std::u16string wide = platform::toUtf16(text);
  // Counted in UTF-16 units, not bytes, so accented text is not cut earlier than plain text. The
  // cut goes through clampOffset() so that it does not split a surrogate pair.
  if (wide.size() <= 120) return text;
  return platform::toUtf8(wide.substr(0, platform::clampOffset(wide, 120))) + "\u2026";
}

std::string capitalised(const std::string& text) {
  if (text.empty()) return text;
  const std::u16string wide = platform::toUtf16(text);
  // An offset of 1 clamped to 0 means that the text opens with a surrogate pair, so both units are
  // upper-cased together.
  const std::size_t first = platform::clampOffset(wide, 1) == 0 ? std::min<std::size_t>(2, wide.size()) : 1;
  return platform::toUtf8(platform::toUpperCase(wide.substr(0, first)) + wide.substr(first));
}

const char* scopeName(ai::ScopeKind kind) {
  switch (kind) {
    case ai::ScopeKind::scene: return "scene";
    case ai::ScopeKind::chapter: return "chapter";
    case ai::ScopeKind::book: return "book";
    // Not a scope, only the size of the enum; it falls through to "chapter".
    case ai::ScopeKind::count: break;
  }
  return "chapter";
}

ai::AiModePolicy policyOf(services::AiMode mode) {
  switch (mode) {
    case services::AiMode::off: return ai::AiModePolicy::off;
    case services::AiMode::editing: return ai::AiModePolicy::editing;
    case services::AiMode::full: return ai::AiModePolicy::full;
  }
  // A value outside the enum gets the policy that allows least.
  return ai::AiModePolicy::off;
}

// The mind-map idea whose new ideas the request asks for, if it does: the
// branch command shown in place on the mind map.
std::optional<std::string> branchOf(const AiRequestState& request) {
  static constexpr std::string_view kMindMap = "mindmap:";
  // A bare "mindmap:" names no idea and is turned down; "mindmap:n7" gives "n7".
  if (!request.command || request.command->id != "fleshOutBranch" || !request.inlineTag ||
      !request.inlineTag->starts_with(kMindMap) || request.inlineTag->size() == kMindMap.size()) {
    return std::nullopt;
  }
  return request.inlineTag->substr(kMindMap.size());
}

}  // namespace

AiRequestCubit::AiRequestCubit(ai::AiService& service, CreditsCubit& credits, ai::EditorAiPort& editor,
                               data::AiHistory& history, services::AiRunLog& log, SettingsReader settings,
                               platform::Clock& clock)
    : platform::Cubit<AiRequestState>(AiRequestState{}),
      service_(service),
      credits_(credits),
      editor_(editor),
      history_(history),
      log_(log),
      settings_(std::move(settings)),
      clock_(clock) {}

// Trims the text and drops one leading "edit" in any case: "Edit make it shorter" becomes "make it
// shorter". "editor" stays, as its fifth character is not blank, and so does "edit" alone, being
// no longer than four. Since the text is trimmed first, something always follows the dropped word.
std::string AiRequestCubit::clean(const std::string& text) {
  std::string cleaned = trimmedText(text);
  if (cleaned.size() > 4) {
    std::string word = cleaned.substr(0, 4);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    if (word == "edit" && isBlankByte(cleaned[4])) cleaned = trimmedText(cleaned.substr(4));
  }
  return cleaned;
}

// The change is made on a copy, so state() still shows the old values while it runs. References
// taken from state() earlier should not be used after this call.
void AiRequestCubit::update(const std::function<void(AiRequestState&)>& change) {
  AiRequestState next = state();
  change(next);
  emit(std::move(next));
}

void AiRequestCubit::log(const std::string& event, nlohmann::ordered_json fields) {
  try {
    log_.add(event, fields);
  } catch (const std::exception&) {
    // The run log is a record for the author's reports; a failed write never
    // stops a request.
  }
}

// Starting and composing.

void AiRequestCubit::start(AiStart request) { platform::detach(begin(std::move(request))); }

Task<void> AiRequestCubit::begin(AiStart request) {
  const services::AppSettings settings = settings_();
  // With AI off the call is ignored before anything is cancelled, so the present state stays as it
  // is.
  if (settings.aiMode == services::AiMode::off) co_return;
  // Must come before the new state is emitted, because logDropped() writes only while the phase is
  // still running.
  logDropped("a new request was started");
  if (token_) token_->cancel();

  const std::optional<std::string> openDoc = editor_.openDocId();
  const std::optional<std::string> docId = request.docId ? request.docId : openDoc;
  std::optional<std::string> paraId;
  std::string paraText;
  // The caret belongs to the open document. A request for another one gets no paragraph, and
  // send() then refuses it if it is a paragraph request.
  if (docId && docId == openDoc) {
    if (auto caret = editor_.caretParagraph()) {
      paraId = caret->first;
      paraText = caret->second;
    }
  }
  const std::string text = clean(request.text);
  ai::RequestKind kind;
  // A command settles the kind whatever its text says, then an explicit project-wide request, and
  // only then is the text classified.
  if (request.command) {
    kind = request.command->needsFullAi && settings.aiMode != services::AiMode::full ? ai::RequestKind::needsFullAi
                                                                                     : ai::RequestKind::projectWide;
  } else if (request.projectWide) {
    kind = ai::RequestKind::projectWide;
  } else {
    kind = ai::classifyRequest(text, policyOf(settings.aiMode));
  }

  // Built from a default state, so attempts, change sets, errors and removed chips of the previous
  // request are gone.
  AiRequestState next;
  next.phase = AiPhase::composing;
  next.mode = settings.aiMode;
  next.text = text;
  next.kind = kind;
  next.kindPinned = request.projectWide || request.command.has_value();
  next.projectId = openProject_;
  next.docId = docId;
  next.paraId = paraId;
  next.paraText = paraText;
  next.scopeKind = request.scope;
  next.includePlan = request.includePlan;
  next.voice = request.voice;
  next.command = request.command;
  next.inlineTag = request.inlineTag;
  // A new number also makes a new brief key in refresh(), so the brief is built again for each
  // request even when its scope is the same.
  next.seq = state().seq + 1;
  emit(std::move(next));

  // The balance lives on the relay: an author on an own key or a local
  // server never has the relay told that they use the AI.
  if (service_.usesRelay()) platform::detach(credits_.refresh());
  // Awaited before sending, because send() reads the estimate and the cap refusal that this works
  // out.
  Task<void> refreshing = refresh();
  co_await refreshing;
  if (request.send) {
    Task<void> sending = send();
    co_await sending;
  }
}

// Keeps a kind that was chosen, with one exception: text that needs Full AI overrides the choice.
// Once such text is edited back, the current kind is needsFullAi and the fresh classification is
// used, so the request does not stay stuck there. Commands keep their kind throughout.
ai::RequestKind AiRequestCubit::kindFor(const std::string& text) const {
  const AiRequestState& current = state();
  if (current.command) return current.kind;
  const ai::RequestKind classified = ai::classifyRequest(text, policyOf(current.mode));
  if (!current.kindPinned || classified == ai::RequestKind::needsFullAi) return classified;
  if (current.kind == ai::RequestKind::needsFullAi) return classified;
  return current.kind;
}

void AiRequestCubit::setText(const std::string& text) {
  // Edits count only before sending or after a failure; a failed request goes back to composing
  // and loses its error.
  if (state().phase != AiPhase::composing && state().phase != AiPhase::failed) return;
  const std::string cleaned = clean(text);
  const ai::RequestKind kind = kindFor(cleaned);
  update([&](AiRequestState& s) {
    s.text = cleaned;
    s.kind = kind;
    // The scene is offered only while the request can run over it.
    if (s.kind == ai::RequestKind::projectWide && s.scopeKind == ai::ScopeKind::scene && !s.sceneRuns() && s.paraId) {
      s.kind = ai::RequestKind::paragraph;
    }
    s.phase = AiPhase::composing;
    s.error.reset();
    s.insufficientCredits = false;
  });
  platform::detach(refresh());
}

void AiRequestCubit::setTarget(std::optional<ai::ScopeKind> scope) {
  // Choosing another target does not lift the need for Full AI; only other text or a new request
  // does.
  if (state().kind == ai::RequestKind::needsFullAi) return;
  update([&](AiRequestState& s) {
    if (scope) {
      s.kind = ai::RequestKind::projectWide;
      s.scopeKind = *scope;
    } else {
      s.kind = ai::RequestKind::paragraph;
    }
    // Pinned so that kindFor() does not undo the choice at the next keystroke.
    s.kindPinned = true;
  });
  platform::detach(refresh());
}

void AiRequestCubit::setIncludePlan(bool include) {
  update([&](AiRequestState& s) { s.includePlan = include; });
  platform::detach(refresh());
}

void AiRequestCubit::toggleChip(int index) {
  update([&](AiRequestState& s) {
    // erase() returns 0 when the chip was not in the set, and then it is added: one call removes
    // the chip, the next brings it back.
    if (!s.removed.erase(index)) s.removed.insert(index);
  });
  // The blocks are already loaded and only the kept ones change, so a new estimate is enough.
  estimate();
}

void AiRequestCubit::runningInBackground() {
  if (state().phase != AiPhase::running) return;
  update([](AiRequestState& s) {
    s.notice = "Still working on it (the bar at the bottom shows it). The result opens when it\u2019s ready.";
  });
}

void AiRequestCubit::noticeShown() {
  if (!state().notice) return;
  update([](AiRequestState& s) { s.notice.reset(); });
}

std::string AiRequestCubit::fullRequest() const {
  const std::string& text = state().text;
  // An ellipsis stands in for the request while nothing has been typed, so the author can still
  // see what would surround it.
  return service_.describeRequest(state().keptBlocks(), text.empty() ? "\u2026" : text);
}

Task<void> AiRequestCubit::refresh() {
  // Each call takes a number and a newer call makes older ones stale: if call 4 is waiting when
  // call 5 starts, 4 finds 5 in refreshes_ and stops without estimating.
  const long long mine = ++refreshes_;
  // A copy, since the state can be replaced during the awaits below.
  const AiRequestState current = state();
  // Read only while there are no blocks. A failed read leaves them empty, so the next refresh
  // tries again.
  if (current.kind == ai::RequestKind::paragraph && current.blocks.empty() && current.docId && current.paraId) {
    Task<void> reading = paragraphContext();
    co_await reading;
    if (refreshes_ != mine || isClosed()) co_return;
  }
  if (current.kind == ai::RequestKind::projectWide) {
    // Looks like "3|chapter|null|true". The text is not part of it, so typing reuses the size
    // already measured and only the estimate is redone.
    const std::string key = std::to_string(current.seq) + "|" + scopeName(current.scopeKind) + "|" +
                            current.docId.value_or("null") + "|" + (current.includePlan ? "true" : "false");
    if (key == briefKey_) {
      estimate();
      co_return;
    }
    briefKey_ = key;
    std::int64_t tokens = 0;
    try {
      Task<std::optional<std::string>> briefing =
          service_.projectBrief(service_.scopeFor(current.scopeKind, current.docId, current.includePlan));
      const std::optional<std::string> brief = co_await briefing;
      const std::size_t chars = brief ? platform::toUtf16(*brief).size() : 0;
      // Counts four UTF-16 units as one token, rounded up: 10 units give 13 / 4 = 3 and an empty
      // brief gives 0.
      tokens = static_cast<std::int64_t>((chars + 3) / 4);
    } catch (const std::exception&) {
      tokens = 0;  // a brief that cannot be built counts as empty
    }
    briefTokens_ = tokens;
    if (refreshes_ == mine && !isClosed()) estimate();
    co_return;
  }
  estimate();
}

// Makes sure that one read per paragraph is under way. A second caller for the same document and
// paragraph queues a completer and is resumed when that read ends, whether it worked or not.
Task<void> AiRequestCubit::paragraphContext() {
  const std::string key = state().docId.value_or("null") + "|" + state().paraId.value_or("null");
  if (contextRead_ && contextRead_->key == key) {
    platform::Completer<void> joined;
    contextRead_->waiting.push_back(joined);
    Task<void> waiting = joined.task();
    co_await waiting;
    co_return;
  }
  if (!state().docId || !state().paraId) co_return;
  // Registered before the await, so a caller that arrives meanwhile joins this read.
  contextRead_ = std::make_shared<ContextRead>(ContextRead{key, {}});
  Task<void> reading = readContext(*state().docId, *state().paraId, key);
  co_await reading;
}

Task<void> AiRequestCubit::readContext(std::string docId, std::string paraId, std::string key) {
  update([](AiRequestState& s) { s.loadingContext = true; });
  contextFailure_.reset();
  // Holds an exception not derived from std::exception until the waiters have been released;
  // rethrowing it at once would leave them suspended.
  std::exception_ptr other;
  // The blocks stay as they were when the read fails; sending then says why.
  const auto failedBecause = [&](std::string why) {
    // A failure for a paragraph the request has since left is dropped; otherwise it would later be
    // given as the reason for the wrong one.
    if (!isClosed() && state().docId == docId && state().paraId == paraId) contextFailure_ = std::move(why);
  };
  try {
    Task<std::vector<ai::ContextBlock>> reading = service_.paragraphContext(docId, paraId);
    std::vector<ai::ContextBlock> blocks = co_await reading;
    if (!isClosed() && state().docId == docId && state().paraId == paraId) {
      update([&](AiRequestState& s) { s.blocks = std::move(blocks); });
    }
  } catch (const ai::LlmException& error) {
    failedBecause(error.message());
  } catch (const std::exception& error) {
    failedBecause(std::string("Couldn\u2019t read what goes with that paragraph to the AI: ") + error.what());
  } catch (...) {
    other = std::current_exception();
  }
  std::shared_ptr<ContextRead> read = contextRead_;
  // Only the read still registered under its key clears the loading flag, so one for another
  // paragraph that has taken over keeps it lit until it ends.
  if (read && read->key == key) {
    if (!isClosed()) update([](AiRequestState& s) { s.loadingContext = false; });
    // Cleared before the waiters resume, so one that asks again starts a new read and does not
    // join a finished one.
    contextRead_.reset();
    for (auto& waiter : read->waiting) waiter.complete();
  }
  if (other) std::rethrow_exception(other);
}

// Works out cost, payer, warning and cap refusal without awaiting, then puts them into the state
// in one update. No text, a need for Full AI, or a paragraph without blocks gives no cost, which
// differs from a cost of zero.
void AiRequestCubit::estimate() {
  if (isClosed()) return;
  const AiRequestState& current = state();
  std::optional<ai::CostEstimate> cost;
  std::optional<std::string> billedBy;
  // Starts from the value shown now, so it survives when no model can be found below.
  bool priceKnown = current.priceKnown;
  bool warn = false;
  std::optional<std::string> capRefusal;
  try {
    const bool none = trimmedText(current.text).empty() || current.kind == ai::RequestKind::needsFullAi ||
                      (current.kind == ai::RequestKind::paragraph && current.blocks.empty());
    if (!none) {
      if (current.kind == ai::RequestKind::paragraph) {
        cost = service_.estimateParagraph(current.keptBlocks(), current.text);
      } else {
        cost = service_.estimateProject(
            current.text, service_.scopeFor(current.scopeKind, current.docId, current.includePlan), briefTokens_);
      }
    }
  } catch (const ai::CostCapException& refusal) {
    cost.reset();
    // A cap refusal is remembered because send() stops on it. Other model errors only leave the
    // estimate empty.
    capRefusal = refusal.message();
  } catch (const ai::LlmException&) {
    cost.reset();
  }
  try {
    const ai::ModelInfo model = service_.model();
    const std::optional<ai::ApiProvider> provider = model.provider ? ai::providerByName(*model.provider) : std::nullopt;
    if (provider) {
      billedBy = *provider == ai::ApiProvider::custom ? std::string("your own server")
                                                      : std::string(ai::providerInfo(*provider).label);
    }
    priceKnown = model.priceKnown;
    // The upper end of the estimate is compared, so the warning comes as soon as the request could
    // pass the limit.
    warn = cost && cost->high > service_.newGuard().warnUsd();
  } catch (const ai::LlmException&) {
    // No model to bill: the estimate stays as worked out.
  }
  // The cap's refusal shows while composing, as sending would give it.
  const std::optional<std::string> shownRefusal = capRefusal_;
  capRefusal_ = capRefusal;
  update([&](AiRequestState& s) {
    if (capRefusal && s.phase == AiPhase::composing) {
      s.error = capRefusal;
    } else if (!capRefusal && shownRefusal && s.error == shownRefusal) {
      s.error.reset();
    }
    s.estimate = cost;
    s.billedBy = billedBy;
    s.priceKnown = priceKnown;
    s.warn = warn;
    s.overCap = capRefusal.has_value();
  });
}

// Sending and running.

Task<void> AiRequestCubit::send() {
  // Works on a copy, so the whole check judges one version of the request. The order matters: the
  // author sees the first reason that applies, and the request enters the history only after all
  // the checks have passed.
  const AiRequestState current = state();
  if (current.phase != AiPhase::composing && current.phase != AiPhase::failed) co_return;
  const auto fail = [this](const std::string& error, bool credits = false) {
    update([&](AiRequestState& s) {
      s.phase = AiPhase::failed;
      s.error = error;
      if (credits) s.insufficientCredits = true;
    });
  };
  if (trimmedText(current.text).empty()) {
    // Stays in composing, since an empty text is a prompt to type and not a failed request.
    update([](AiRequestState& s) {
      s.phase = AiPhase::composing;
      s.error = "Say or type what you would like first.";
    });
    co_return;
  }
  if (current.kind == ai::RequestKind::needsFullAi) co_return;
  const bool fuzz = ai::isFuzzRequest(current.text);
  if (fuzz && !service_.canFuzz()) {
    fail("Fuzzing needs a Fuzzer model. Pick one in Settings \u25b8 AI, then ask again.");
    co_return;
  }
  // Scene writing is one call without tools, so it runs with every model.
  const bool sceneWrite =
      current.kind == ai::RequestKind::projectWide && current.scopeKind == ai::ScopeKind::scene && current.sceneRuns();
  // Ideas for a mind-map branch are one request without tools, so they
  // too run with every model.
  const bool branchIdeas = !fuzz && branchOf(current).has_value();
  // Only runs that go through the tool loop ask whether the model can do project work. Fuzzing
  // asks as well, even when it targets a paragraph.
  if ((current.kind == ai::RequestKind::projectWide || fuzz) && !sceneWrite && !branchIdeas) {
    std::optional<std::string> unavailable;
    try {
      unavailable = service_.projectRequestsUnavailable();
    } catch (const ai::LlmException& error) {
      // A model that cannot be looked up is reported as the reason, in the same way as one that
      // cannot do the work.
      unavailable = error.message();
    }
    if (unavailable) {
      fail(*unavailable);
      co_return;
    }
  }
  if (capRefusal_) {
    fail(*capRefusal_);
    co_return;
  }
  if (current.kind == ai::RequestKind::paragraph && (!current.docId || !current.paraId)) {
    fail("Put the cursor in the paragraph you want help with, then ask again.");
    co_return;
  }
  long long needed = 0;
  // No billedBy means that the request is paid in credits. An estimate of zero at its upper end
  // needs none. Otherwise the lower end is used and raised to at least 1, and a missing estimate
  // also asks for 1.
  if (!current.billedBy && !(current.estimate && current.estimate->high == 0)) {
    needed = current.estimate ? std::max(1LL, ai::startedCents(current.estimate->low)) : 1;
  }
  const std::optional<long long> balance = credits_.state().balance;
  // A balance not yet known does not stop the request; only a known one that is too small does.
  if (balance && *balance < needed) {
    fail("This request needs about " + std::to_string(needed) + (needed == 1 ? " credit" : " credits") +
             " and you have " + std::to_string(*balance) +
             ". Tavro can\u2019t sell credits yet: to send it, add your own key in Settings \u25b8 AI \u25b8 Your own "
             "API keys.",
         true);
    co_return;
  }
  Task<void> remembering = history_.add(current.text);
  co_await remembering;
  if (isClosed()) co_return;
  if (current.kind == ai::RequestKind::projectWide || fuzz) {
    Task<void> running = runProject(fuzz, sceneWrite);
    co_await running;
  } else {
    Task<void> running = runParagraph();
    co_await running;
  }
}

Task<void> AiRequestCubit::runParagraph() {
  // Each run has its own token, and token_ holds a copy so that cancel(), dismiss(), close() or a
  // newer request can stop it. The local copy still tells this run about itself after token_ has
  // moved on.
  const ai::CancelToken token;
  token_ = token;
  // projectChanged() cancels only project runs, so a paragraph run carries on when another project
  // is opened and its result is marked as away.
  projectRunning_ = false;
  update([](AiRequestState& s) {
    s.phase = AiPhase::running;
    s.progress = "Writing a suggestion\u2026";
    s.error.reset();
  });
  // Reached when composing loaded nothing, for example after a failed read. This second try either
  // fills the blocks or leaves the reason in contextFailure_.
  if (state().blocks.empty()) {
    Task<void> reading = paragraphContext();
    co_await reading;
  }
  if (isClosed() || token.isCancelled()) co_return;
  const std::vector<ai::ContextBlock> kept = state().keptBlocks();
  // The target can be missing because its chip was removed or because the read failed; the message
  // prefers the recorded read failure.
  const bool hasTarget = std::any_of(kept.begin(), kept.end(),
                                     [](const ai::ContextBlock& b) { return b.kind == ai::ContextKind::target; });
  if (!hasTarget) {
    failed(ai::LlmException(contextFailure_.value_or(kNoTarget)), token);
    co_return;
  }
  try {
    Task<ai::ParagraphOutcome> running = service_.runParagraph(kept, state().text, token, state().docId);
    const ai::ParagraphOutcome outcome = co_await running;
    if (isClosed()) co_return;
    // Done before the cancel check: a reply that arrived after cancelling may still have used
    // credits, and the balance must show it.
    if (outcome.credits > 0) {
      Task<void> reading = credits_.spent();
      co_await reading;
    }
    if (token.isCancelled() || isClosed()) co_return;
    const ai::ParagraphReply& reply = outcome.reply;
    if (!reply.refusal && !trimmedText(reply.text).empty()) {
      if (const std::optional<std::string> unshowable = unshowableSuggestion(reply.text)) {
        failed(ai::LlmException(*unshowable), token);
        co_return;
      }
      update([&](AiRequestState& s) {
        // A reply that was cut off but has text is still offered; the warning travels with that
        // attempt.
        std::optional<std::string> cutShort;
        if (outcome.cutOffLimit) {
          cutShort =
              "The reply was cut short at its limit of " + std::to_string(*outcome.cutOffLimit) +
              " tokens, so its end may be missing. Raise Longest reply in Settings \u25b8 AI, or lower Thinking.";
        }
        s.attempts.push_back(ParagraphAttempt{reply.text, reply.issues, outcome.credits, cutShort});
        s.phase = AiPhase::proposal;
        s.acceptBlocked.reset();
        // Earlier attempts are kept and the newest is selected: the second attempt is at index 1.
        s.selected = static_cast<int>(s.attempts.size()) - 1;
        s.progress.reset();
        s.seq += 1;
      });
      co_return;
    }
    std::string error;
    // The model's own refusal explains an empty result best, then a used-up reply budget, and the
    // general message is left for the rest.
    if (reply.refusal) {
      error = *reply.refusal;
    } else if (outcome.cutOffLimit) {
      error = "The model used its whole reply budget (" + std::to_string(*outcome.cutOffLimit) +
              " tokens) before writing anything. Raise Longest reply in Settings \u25b8 AI, or lower Thinking.";
    } else {
      error = "The AI sent back nothing to use. Try again?";
    }
    update([&](AiRequestState& s) {
      s.phase = AiPhase::failed;
      s.progress.reset();
      s.error = error;
    });
  } catch (const ai::LlmCancelledException&) {
    // Whoever cancelled has set the state.
  } catch (const ai::NeedsFullAiException&) {
    if (!token.isCancelled()) {
      // Goes back to composing and not to failed. send() does nothing for this kind, so the author
      // has to change the text or the mode first.
      update([](AiRequestState& s) {
        s.phase = AiPhase::composing;
        s.kind = ai::RequestKind::needsFullAi;
        s.progress.reset();
      });
    }
  } catch (const ai::LlmException& error) {
    failed(error, token);
  } catch (const std::exception& error) {
    // The raw text is passed as detail too, which failed() writes to the run log.
    failed(ai::LlmException(std::string("Something went wrong with the request: ") + error.what(), std::nullopt,
                            error.what()),
           token);
  }
}

// Builds a line such as "Step 2 · Reading “Dawn”… · 14 s". Step 0 is left out, as is the credit
// part when there is no estimate above zero.
std::string AiRequestCubit::progressLine(int step, const std::string& status, platform::Duration elapsed,
                                         double spentUsd, std::optional<long long> creditsEstimated,
                                         const std::function<std::string(const std::string&)>& titleOf) {
  // Every id between "Reading " and "…" is named by its title.
  static const std::string kReading = "Reading ";
  static const std::string kEllipsis = "\u2026";
  std::string named;
  std::size_t at = 0;
  while (true) {
    const std::size_t found = status.find(kReading, at);
    if (found == std::string::npos) break;
    const std::size_t idStart = found + kReading.size();
    std::size_t idEnd = idStart;
    // Stops at a blank or at the ellipsis, which is compared as a string because it takes several
    // bytes in UTF-8.
    while (idEnd < status.size() && !isBlankByte(status[idEnd]) &&
           status.compare(idEnd, kEllipsis.size(), kEllipsis) != 0) {
      ++idEnd;
    }
    named += status.substr(at, idStart - at);
    const std::string id = status.substr(idStart, idEnd - idStart);
    // Only a word that runs straight into the ellipsis is looked up. In "Reading the plan…" the
    // word "the" ends at a blank and is copied as it stands.
    if (idEnd > idStart && status.compare(idEnd, kEllipsis.size(), kEllipsis) == 0) {
      const std::string title = titleOf ? titleOf(id) : id;
      // A title equal to the id means that there is nothing better to show, so it gets no quotes.
      named += title != id ? "\u201c" + title + "\u201d" : id;
    } else {
      named += id;
    }
    // Goes on from the end of the id, so the ellipsis and what follows are copied by the next
    // round or by the tail after the loop.
    at = idEnd;
  }
  named += status.substr(at);

  std::vector<std::string> parts;
  if (step > 0) parts.push_back("Step " + std::to_string(step));
  parts.push_back(named);
  // The cast drops fractions: 14.9 seconds show as 14.
  parts.push_back(std::to_string(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()) + " s");
  if (creditsEstimated && *creditsEstimated > 0) {
    parts.push_back(std::to_string(ai::startedCents(spentUsd)) + " of ~" + std::to_string(*creditsEstimated) +
                    " credits");
  }
  std::string line;
  for (const std::string& part : parts) line += (line.empty() ? "" : " \u00b7 ") + part;
  return line;
}

std::string AiRequestCubit::line() const {
  return progressLine(progress_.step, progress_.status, clock_.now() - progress_.started, progress_.spent,
                      progress_.creditsEstimated, [this](const std::string& id) { return service_.titleOf(id); });
}

// Starts one timer whose callback refreshes the elapsed seconds and starts the next. The chain
// ends when the phase leaves running, or earlier when ticker_ is reset.
void AiRequestCubit::tick() {
  ticker_ = clock_.startTimer(kProgressTick, [this] {
    if (isClosed() || state().phase != AiPhase::running) return;
    update([this](AiRequestState& s) { s.progress = line(); });
    tick();
  });
}

Task<void> AiRequestCubit::runProject(bool fuzz, bool sceneWrite) {
  const ai::CancelToken token;
  token_ = token;
  projectRunning_ = true;
  // The run uses the request as it was sent, whatever happens to the state during the awaits.
  const AiRequestState current = state();
  std::string model;
  try {
    // The name is only for the log, so a failed lookup does not end the run here.
    model = service_.model().id;
  } catch (const ai::LlmException&) {
    model = "";
  }
  log("sent", {{"request", head(current.text)},
               {"model", model},
               {"scope", scopeName(current.scopeKind)},
               {"sceneWrite", sceneWrite}});
  // Filled before the phase changes, because line() reads it for the first progress text.
  progress_ =
      Progress{clock_.now(), 0, sceneWrite ? "Writing the scene\u2026" : "Starting\u2026", 0,
               current.estimate ? std::optional<long long>(ai::startedCents(current.estimate->high)) : std::nullopt};
  update([this](AiRequestState& s) {
    s.phase = AiPhase::running;
    s.progress = line();
    s.error.reset();
    s.skipped.clear();
  });
  tick();
  try {
    // Flushed before the model starts, and inside the try, so a failed save shows as a failed
    // request and does not leave the phase at running.
    Task<void> saving = editor_.flush();
    co_await saving;
    ai::ProjectOutcome outcome;
    // Scene writing and branch ideas have calls of their own; everything else, fuzzing included,
    // goes through the request loop, the only route that reports steps.
    if (sceneWrite) {
      Task<ai::ProjectOutcome> running =
          service_.runSceneWrite(current.text, *current.docId, token, progress_.creditsEstimated, current.includePlan);
      outcome = co_await running;
    } else if (const std::optional<std::string> branch = branchOf(current); branch && !fuzz) {
      Task<ai::ProjectOutcome> running =
          service_.runBranchIdeas(current.text, *branch, token, progress_.creditsEstimated);
      outcome = co_await running;
    } else {
      std::string request = current.text;
      if (fuzz) {
        // The service turns the author's words into the request that is run. A fuzz that is not
        // project-wide passes its paragraph and is narrowed to the scene below.
        Task<std::string> making =
            service_.fuzzRequest(current.text, current.scopeKind, current.docId,
                                 current.kind != ai::RequestKind::projectWide ? current.paraId : std::nullopt);
        request = co_await making;
      }
      const ai::ScopeKind scopeKind =
          fuzz && current.kind != ai::RequestKind::projectWide ? ai::ScopeKind::scene : current.scopeKind;
      const ai::Scope scope = service_.scopeFor(scopeKind, current.docId, current.includePlan);
      Task<ai::ProjectOutcome> running =
          service_.runProjectRequest(request, scope, token, [this, token](const ai::LoopProgress& loop) {
            // The callback holds its own copy of the token, so late progress from a cancelled run
            // does not overwrite progress_, which may by then belong to a newer one.
            if (token.isCancelled()) return;
            progress_.step = loop.step;
            progress_.status = loop.activity;
            progress_.spent = loop.spent;
            if (!isClosed() && state().phase == AiPhase::running)
              update([this](AiRequestState& s) { s.progress = line(); });
          });
      outcome = co_await running;
    }
    const ai::LoopResult& result = outcome.result;
    const std::size_t items = outcome.changeset ? outcome.changeset->items.size() : 0;
    nlohmann::ordered_json finished = {{"request", head(current.text)},
                                       {"stop", ai::loopStopName(result.stop)},
                                       {"turns", result.turns},
                                       {"usd", result.spent},
                                       {"items", items},
                                       {"skipped", outcome.skipped.size()},
                                       {"answer", false}};
    if (result.error) finished["error"] = result.error->message();
    // Logged before the checks below return, so a result that nobody will see still leaves a
    // record and says that it was dropped.
    finished["dropped"] = token.isCancelled() || isClosed();
    log("finished", std::move(finished));
    ticker_.reset();
    if (isClosed()) co_return;
    // As in a paragraph run, the balance is read again before asking whether the run was
    // cancelled.
    if (outcome.credits > 0) {
      Task<void> reading = credits_.spent();
      co_await reading;
    }
    if (token.isCancelled() || isClosed()) co_return;

    if (result.stop == ai::LoopStop::cancelled) {
      cancelled();
    } else if (result.error && items == 0) {
      failed(*result.error, token);
    } else if (const std::optional<std::string> unshowable =
                   items > 0 ? unshowableChangeset(*outcome.changeset) : std::nullopt) {
      failed(ai::LlmException(*unshowable), token);
    } else if (items > 0) {
      const std::optional<std::string> incomplete = result.incompleteMessage();
      update([&](AiRequestState& s) {
        s.changesets.push_back(*outcome.changeset);
        s.phase = AiPhase::changeset;
        s.selectedChangeset = static_cast<int>(s.changesets.size()) - 1;
        // Rejections belong to the change set shown before, so the new one starts with none.
        s.rejected.clear();
        s.incompleteMessage = incomplete;
        s.skipped = outcome.skipped;
        s.progress.reset();
        s.seq += 1;
      });
    } else if (const std::optional<std::string> incomplete = result.incompleteMessage()) {
      std::string message = *incomplete;
      const std::string prefix = "Incomplete: ";
      // Turns a message into the start of a sentence: "Incomplete: it ran out of steps" would
      // become "It ran out of steps before proposing any changes."
      if (const auto at = message.find(prefix); at != std::string::npos) message.erase(at, prefix.size());
      message = capitalised(message) + " before proposing any changes.";
      // Only these two stops get advice, since each has a setting that the author can raise.
      if (result.stop == ai::LoopStop::cutOff) {
        message += " Set Longest reply to Model maximum in Settings \u25b8 AI, or lower Thinking.";
      } else if (result.stop == ai::LoopStop::costCap) {
        message += " Raise \u201cStop each request at\u201d in Settings \u25b8 AI.";
      }
      failed(ai::LlmException(message), token);
    } else {
      std::string message = "The AI finished without proposing any changes.";
      const std::string summary = trimmedText(result.summary.value_or(""));
      if (!summary.empty()) message += " It said: \u201c" + summary + "\u201d";
      failed(ai::LlmException(message), token);
    }
  } catch (const ai::LlmCancelledException&) {
    // Whoever cancelled has set the state.
  } catch (const ai::LlmException& error) {
    failed(error, token);
  } catch (const std::exception& error) {
    failed(ai::LlmException(std::string("Something went wrong with the request: ") + error.what(), std::nullopt,
                            error.what()),
           token);
  }
  ticker_.reset();
}

// Writes to the log even when the run was cancelled or the cubit closed, but touches the state
// only while the run still counts.
void AiRequestCubit::failed(const ai::LlmException& error, const ai::CancelToken& token) {
  log("failed",
      {{"request", head(state().text)}, {"error", error.message()}, {"detail", head(error.detail().value_or(""))}});
  if (isClosed() || token.isCancelled()) return;
  // Works only because the error comes by reference with its real type; one wrapped again as a
  // plain LlmException no longer counts as a credit problem.
  const bool credits = dynamic_cast<const ai::InsufficientCreditsException*>(&error) != nullptr;
  update([&](AiRequestState& s) {
    s.phase = AiPhase::failed;
    s.progress.reset();
    s.error = error.message();
    s.insufficientCredits = credits;
  });
}

void AiRequestCubit::cancelled() {
  if (isClosed()) return;
  // Changes only phase, progress and notice, so the wording and earlier attempts stay in the
  // state; dismiss() starts from a fresh one.
  update([](AiRequestState& s) {
    s.phase = AiPhase::idle;
    s.progress.reset();
    s.notice = kCancelledNotice;
  });
}

void AiRequestCubit::cancel() {
  // With nothing running, cancelling means closing what is shown.
  if (state().phase != AiPhase::running) {
    dismiss();
    return;
  }
  log("cancelled", {{"request", head(state().text)}, {"from", services::AiRunLog::caller()}});
  if (token_) token_->cancel();
  ticker_.reset();
  cancelled();
}

void AiRequestCubit::dismiss() {
  logDropped("dismissed");
  if (token_) token_->cancel();
  ticker_.reset();
  if (state().phase != AiPhase::idle) emit(state().freshIdle());
}

void AiRequestCubit::logDropped(const std::string& why) {
  // Does nothing outside a run, so callers may call it freely as long as they do so before
  // changing the phase.
  if (state().phase != AiPhase::running) return;
  log("dropped", {{"why", why}, {"request", head(state().text)}, {"from", services::AiRunLog::caller()}});
}

// Suggestions and change sets.

bool AiRequestCubit::hasProposal() const {
  const AiRequestState& s = state();
  // A suggestion of a project not open is neither written nor let go here.
  if (s.away) return false;
  // A failed phase still counts while attempts exist. That is what lets acceptAnyway() and
  // insertAtCursor() work after an accept was blocked.
  return s.phase == AiPhase::proposal || (s.phase == AiPhase::failed && !s.attempts.empty());
}

Task<void> AiRequestCubit::acceptProposal(bool force) {
  const AiRequestState current = state();
  // Points into the local copy, so it stays valid while the editor is awaited.
  const ParagraphAttempt* attempt = current.attempt();
  if (!hasProposal() || !attempt || !current.docId || !current.paraId) co_return;
  // The inserted text is marked only in full mode, and not when the edit is merely mechanical.
  const bool mark = current.mode == services::AiMode::full &&
                    !ai::isMechanicalEdit(platform::toUtf16(current.paraText), platform::toUtf16(attempt->text));
  Task<ai::AcceptOutcome> accepting =
      editor_.accept(*current.docId, current.paraText, force, mark, *current.paraId, attempt->text);
  const ai::AcceptOutcome outcome = co_await accepting;
  if (isClosed()) co_return;
  if (outcome == ai::AcceptOutcome::applied) {
    emit(state().freshIdle(kAccepted));
    co_return;
  }
  const char* why = outcome == ai::AcceptOutcome::changed
                        ? "That paragraph has changed since you asked. Replace it anyway, or ask again?"
                        : "The paragraph this was for is no longer there. Insert it at the cursor instead?";
  update([outcome, why](AiRequestState& s) {
    // Blocked and not lost: the attempts stay, and acceptBlocked says which way out fits.
    s.phase = AiPhase::failed;
    s.acceptBlocked = outcome;
    s.error = why;
  });
}

Task<void> AiRequestCubit::acceptAnyway() {
  Task<void> accepting = acceptProposal(true);
  co_await accepting;
}

Task<void> AiRequestCubit::insertAtCursor() {
  const AiRequestState current = state();
  const ParagraphAttempt* attempt = current.attempt();
  // No paragraph is required here, as the text goes to the caret; a document is still needed.
  if (!hasProposal() || !attempt || !current.docId) co_return;
  Task<bool> inserting = editor_.insertAtCaret(*current.docId, current.mode == services::AiMode::full, attempt->text);
  const bool inserted = co_await inserting;
  if (isClosed()) co_return;
  if (inserted) {
    emit(state().freshIdle(kAccepted));
  } else {
    update([](AiRequestState& s) {
      s.phase = AiPhase::failed;
      s.error = "Could not insert it: open the scene and try again.";
    });
  }
}

void AiRequestCubit::rejectProposal() {
  if (hasProposal()) emit(state().freshIdle(kRejected));
}

void AiRequestCubit::tryAgain() { platform::detach(retry()); }

Task<void> AiRequestCubit::retry() {
  const AiPhase phase = state().phase;
  if (state().away) co_return;
  if (phase != AiPhase::proposal && phase != AiPhase::changeset && phase != AiPhase::answer &&
      phase != AiPhase::failed) {
    co_return;
  }
  // send() turns away every phase but composing and failed, so the phase is set back first. The
  // attempts are kept, and a new suggestion joins them.
  update([](AiRequestState& s) {
    s.phase = AiPhase::composing;
    s.error.reset();
  });
  Task<void> sending = send();
  co_await sending;
}

void AiRequestCubit::selectAttempt(std::size_t index) {
  if (index >= state().attempts.size()) return;
  update([&](AiRequestState& s) { s.selected = static_cast<int>(index); });
}

void AiRequestCubit::selectChangeset(int index) {
  // An index out of range is ignored and the selection stays as it was.
  if (index < 0 || index >= static_cast<int>(state().changesets.size())) return;
  update([&](AiRequestState& s) {
    s.selectedChangeset = index;
    s.rejected.clear();
    s.seq += 1;
  });
}

bool AiRequestCubit::holdsChangeset(const std::string& id) const {
  const std::vector<editor::Changeset>& held = state().changesets;
  return std::any_of(held.begin(), held.end(), [&](const editor::Changeset& changeset) { return changeset.id == id; });
}

void AiRequestCubit::changesetApplying(const std::string& id, bool applying) {
  // An id that this request does not hold is ignored, so news of an older change set does not
  // disturb a newer request.
  if (isClosed() || !holdsChangeset(id)) return;
  update([&](AiRequestState& s) {
    if (applying) {
      s.applyingChangeset = id;
    } else {
      s.applyingChangeset.reset();
    }
  });
}

void AiRequestCubit::changesetApplied(const std::string& id) {
  // Applying one change set ends the whole request, including the other change sets it holds.
  if (!isClosed() && holdsChangeset(id)) emit(state().freshIdle());
}

void AiRequestCubit::fixDashes() {
  const ParagraphAttempt* attempt = state().attempt();
  if (!attempt || !hasProposal()) return;
  const std::u16string fixed = ai::Humaniser::fixDashes(platform::toUtf16(attempt->text));
  // The repaired text is checked again, as the old issues may be gone; without rules the list is
  // empty.
  const std::shared_ptr<const ai::Humaniser> rules = service_.currentRules();
  ParagraphAttempt next{platform::toUtf8(fixed), rules ? rules->lint(fixed) : std::vector<ai::LintIssue>{},
                        attempt->credits, attempt->cutShort};
  update([&](AiRequestState& s) {
    // Replaces the selected attempt in place, so no attempt is added and the selection stays.
    s.attempts[static_cast<std::size_t>(std::clamp(s.selected, 0, static_cast<int>(s.attempts.size()) - 1))] =
        std::move(next);
  });
}

void AiRequestCubit::projectChanged(std::optional<std::string> projectId) {
  // Opening a first project is not leaving one: something must have been open and must differ from
  // the new id.
  const bool leaving = openProject_ && openProject_ != projectId;
  // Set before cancelling, so code that runs during the cancel already sees the new project.
  openProject_ = std::move(projectId);
  if (leaving && projectRunning_ && state().phase == AiPhase::running) cancel();
  if (state().phase == AiPhase::idle) return;
  // A result of project A is marked away when B opens and is usable again once A is back; until
  // then hasProposal() says no.
  const bool away = state().projectId != openProject_;
  if (away != state().away) update([away](AiRequestState& s) { s.away = away; });
}

// Voice.

void AiRequestCubit::listenByVoice() {
  // A failed request can be continued by speaking: it returns to composing first, the only phase
  // in which voice is switched on.
  if (state().phase == AiPhase::failed) {
    update([](AiRequestState& s) {
      s.phase = AiPhase::composing;
      s.error.reset();
    });
  }
  if (state().phase == AiPhase::composing && !state().voice) update([](AiRequestState& s) { s.voice = true; });
}

bool AiRequestCubit::takesVoice() const { return state().phase == AiPhase::composing && state().voice; }

bool AiRequestCubit::appendVoiceText(const std::string& text) {
  if (!takesVoice()) return false;
  const std::string piece = trimmedText(text);
  // Blank speech counts as taken though nothing is added; false means that the request is not
  // listening at all.
  if (piece.empty()) return true;
  // "make it" followed by "shorter" becomes "make it shorter". Going through setText() also
  // cleans, classifies and estimates the new text.
  setText(state().text.empty() ? piece : state().text + " " + piece);
  return true;
}

// Returns the line to show for the command, or nullopt when it does not apply in the present phase
// and nothing was done.
std::optional<std::string> AiRequestCubit::voiceCommand(AiVoiceCommand command) {
  const AiPhase phase = state().phase;
  switch (command) {
    case AiVoiceCommand::accept:
      if (phase != AiPhase::proposal) return std::nullopt;
      platform::detach(acceptProposal());
      return "\u2713 Suggestion accepted";
    case AiVoiceCommand::reject:
      if (phase != AiPhase::proposal) return std::nullopt;
      rejectProposal();
      return "\u2713 Suggestion rejected";
    case AiVoiceCommand::tryAgain:
      // Narrower than retry(): by voice, a failed request is sent again with the send command.
      if (phase != AiPhase::proposal && phase != AiPhase::changeset && phase != AiPhase::answer) return std::nullopt;
      tryAgain();
      return "\u2713 Trying again";
    case AiVoiceCommand::send:
      if (phase != AiPhase::composing && phase != AiPhase::failed) return std::nullopt;
      if (state().kind == ai::RequestKind::needsFullAi) return "That needs Full AI. Switch in Manage?";
      platform::detach(send());
      return "\u2713 Sending";
    case AiVoiceCommand::cancel:
      if (phase == AiPhase::idle) return std::nullopt;
      cancel();
      return "\u2713 Cancelled";
  }
  return std::nullopt;
}

Task<> AiRequestCubit::close() {
  // Cancelled before the base class closes, so a run still waiting learns of it at its next check.
  if (token_) token_->cancel();
  ticker_.reset();
  Task<> closing = platform::Cubit<AiRequestState>::close();
  co_await closing;
}

}  // namespace tavro::bloc
