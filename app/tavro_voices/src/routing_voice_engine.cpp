/*
 * Chooses which voice engine handles a request and retries once when memory runs short.
 * RoutingVoiceEngine reads the engine id from the text's markup and falls back to its base engine;
 * before a retry it closes the other loaded engines and has the base drop its design model. Whole
 * results go through withRoom, streamed ones through listenToTarget and retryWithRoom, which
 * follow the same rule. SplitVoiceEngine divides the work by kind instead: one engine designs
 * voices and the other speaks.
 */
#include "tavro_voices/routing_voice_engine.hpp"

#include "tavro_voices/speech_markup.hpp"

#include <regex>

namespace tavro::voices {

// Held by shared_ptr and copied into the tasks and streams that use it, so the engines stay alive
// while work is under way, even if the RoutingVoiceEngine itself is gone.
struct RoutingVoiceEngine::Graph {
  std::shared_ptr<StreamingVoiceEngine> base;
  VoiceRoutes routes;

  std::shared_ptr<VoiceEngine> target(const std::string& text) const {
    auto style = SpeechMarkup::styleOf(text);
    if (style.engine) {
      for (const auto& [id, engine] : routes) {
        if (id == *style.engine) return engine;
      }
    }
    // Text without an engine in its markup and text that names an unknown id both end up here.
    return base;
  }
};

namespace {

using Graph = std::shared_ptr<RoutingVoiceEngine::Graph>;

// An engine that does not report a load state counts as loaded, so makeRoom closes it too.
bool unloaded(const VoiceEngine& engine) {
  const auto* stateful = dynamic_cast<const LoadStateVoiceEngine*>(&engine);
  return stateful != nullptr && !stateful->loaded();
}

// Closes every other loaded routed engine, one after another, and lets the
// base engine drop its design model; true when anything was freed.
platform::Task<bool> makeRoom(Graph graph, std::shared_ptr<VoiceEngine> target) {
  bool freed = false;
  for (const auto& [id, engine] : graph->routes) {
    if (engine == target || unloaded(*engine)) continue;
    platform::Task<void> closing = engine->close();
    co_await closing;
    freed = true;
  }
  // The base engine is not closed here, it just gives up its design model, and this counts as
  // freed whether or not one was held. When the base itself is the target its design model stays,
  // so the result is false if no other routed engine was loaded.
  if (target != graph->base) {
    platform::Task<void> releasing = graph->base->releaseDesign();
    co_await releasing;
    freed = true;
  }
  co_return freed;
}

// Runs the action; when it fails for want of memory and room could be made,
// runs it once more.
template <typename Action>
platform::Task<VoiceAudio> withRoom(Graph graph, std::shared_ptr<VoiceEngine> target, Action action) {
  std::exception_ptr firstFailure;
  try {
    platform::Task<VoiceAudio> first = action(*target);
    co_return co_await first;
  } catch (const VoiceEngineException& failure) {
    // Other failures, cancellation among them, go straight to the caller.
    if (!wantsRoom(failure)) throw;
    // co_await is not allowed inside a catch block, so the failure is kept and room is made after
    // it.
    firstFailure = std::current_exception();
  }
  platform::Task<bool> room = makeRoom(graph, target);
  // If nothing could be freed a second run would meet the same conditions, so the caller gets the
  // first failure. A failure of the second run is passed on without another try.
  if (!co_await room) std::rethrow_exception(firstFailure);
  platform::Task<VoiceAudio> second = action(*target);
  co_return co_await second;
}

platform::Task<VoiceAudio> speakRouted(Graph graph, std::string text, VoiceReference reference, int seed,
                                       std::optional<VoiceCancel> cancel) {
  auto target = graph->target(text);
  // The lambda refers to this coroutine's parameters, which live until the co_await below is over.
  // It passes copies on and moves nothing away, because withRoom may call it twice.
  platform::Task<VoiceAudio> spoken = withRoom(
      graph, target, [&](VoiceEngine& engine) { return engine.speak(text, reference, seed, "English", cancel); });
  co_return co_await spoken;
}

// A target that cannot stream gives the routed speak's audio as one part.
platform::Task<void> speakAsOnePart(Graph graph, std::string text, VoiceReference reference, int seed,
                                    std::optional<VoiceCancel> cancel, platform::StreamHandlers<VoiceAudio> out,
                                    std::shared_ptr<bool> listening) {
  // Runs detached, so a failure has to be caught and delivered through the handlers; no caller is
  // there to receive it.
  std::optional<VoiceAudio> audio;
  std::exception_ptr error;
  try {
    platform::Task<VoiceAudio> spoken = speakRouted(graph, text, reference, seed, cancel);
    audio.emplace(co_await spoken);
  } catch (...) {
    error = std::current_exception();
  }
  // The listener may have left during the synthesis. It is checked again before onDone, because a
  // handler called in between can end the subscription too.
  if (!*listening) co_return;
  if (error) {
    out.onError(error);
  } else {
    out.onData(*audio);
  }
  if (*listening) out.onDone();
}

// What one listener of a routed stream keeps: the stream it hears now, and
// whether a part came or the one retry was spent.
struct RoutedListener {
  platform::StreamHandlers<VoiceAudio> out;
  platform::Subscription current;
  // Numbers the stream whose events count. The first stream is 1, its failure raises the number to
  // 2 so that its later events are dropped, and the retry runs as 3. The test for 1 in the error
  // handler therefore permits a single retry.
  int attempt = 0;
  bool delivered = false;
  bool active = true;
};

// Declared ahead because this function and retryWithRoom call each other.
void listenToTarget(Graph graph, std::shared_ptr<StreamingVoiceEngine> target, std::shared_ptr<RoutedListener> listener,
                    std::string text, VoiceReference reference, int seed, std::string language,
                    std::optional<VoiceCancel> cancel);

// Makes room after a failed first stream, then listens to the target again. If nothing was freed,
// or freeing failed, the listener gets an error and the end of the stream instead. It runs
// detached, so it catches what makeRoom throws.
platform::Task<void> retryWithRoom(Graph graph, std::shared_ptr<StreamingVoiceEngine> target,
                                   std::shared_ptr<RoutedListener> listener, std::exception_ptr failure,
                                   std::string text, VoiceReference reference, int seed, std::string language,
                                   std::optional<VoiceCancel> cancel) {
  bool freed = false;
  std::exception_ptr roomFailure;
  try {
    platform::Task<bool> room = makeRoom(graph, target);
    freed = co_await room;
  } catch (...) {
    roomFailure = std::current_exception();
  }
  // The listener may have cancelled while other engines were closing; a new stream would then
  // synthesize for nobody.
  if (!listener->active) co_return;
  if (freed && !roomFailure) {
    listenToTarget(graph, target, listener, text, reference, seed, language, cancel);
    co_return;
  }
  // A failure to make room takes precedence over the one that led here.
  listener->out.onError(roomFailure ? roomFailure : failure);
  if (listener->active) listener->out.onDone();
}

void listenToTarget(Graph graph, std::shared_ptr<StreamingVoiceEngine> target, std::shared_ptr<RoutedListener> listener,
                    std::string text, VoiceReference reference, int seed, std::string language,
                    std::optional<VoiceCancel> cancel) {
  int attempt = ++listener->attempt;
  // True while the listener is subscribed and this stream has not been replaced. Each handler
  // below asks it first, so late events of an old stream cannot reach the listener.
  auto current = [listener, attempt] { return listener->active && listener->attempt == attempt; };
  listener->current = target->speakParts(text, reference, seed, language, cancel)
                          .listen(
                              [listener, current](const VoiceAudio& part) {
                                if (!current()) return;
                                listener->delivered = true;
                                listener->out.onData(part);
                              },
                              [=](std::exception_ptr error) {
                                if (!current()) return;
                                bool retry = false;
                                // Once a part was delivered, a retry would play the beginning a
                                // second time, so the error is passed on.
                                if (!listener->delivered && attempt == 1) {
                                  try {
                                    // The type behind an exception_ptr can be examined only by
                                    // throwing it again. Exceptions that are not a
                                    // VoiceEngineException leave retry at false.
                                    std::rethrow_exception(error);
                                  } catch (const VoiceEngineException& failure) {
                                    retry = wantsRoom(failure);
                                  } catch (...) {
                                  }
                                }
                                if (!retry) {
                                  // The attempt number stays as it is, so the target's own onDone
                                  // still reaches the listener after this error.
                                  listener->out.onError(error);
                                  return;
                                }
                                ++listener->attempt;  // the failed stream is heard no more
                                platform::detach(retryWithRoom(graph, target, listener, error, text, reference, seed,
                                                               language, cancel));
                              },
                              [listener, current] {
                                if (current()) listener->out.onDone();
                              });
}

}  // namespace

// Decides whether freeing memory might help. Cancellation is ruled out first, so its message
// cannot trigger a retry. A bridge that failed to start counts whatever its message says. Any
// other failure is judged by its text without regard to case, so "Out of Memory" and "Could not
// load the speak model" both match.
bool wantsRoom(const VoiceEngineException& failure) {
  if (dynamic_cast<const VoiceEngineCancelled*>(&failure) != nullptr) return false;
  if (dynamic_cast<const BridgeStartFailed*>(&failure) != nullptr) return true;
  static const std::regex outOfMemory(
      "out of memory|OutOfMemory|DIDO_ERROR_OUT_OF_MEMORY|failed to allocate|allocation failed|Could not load the .* "
      "model",
      std::regex::icase);
  return std::regex_search(failure.message(), outOfMemory);
}

RoutingVoiceEngine::RoutingVoiceEngine(std::shared_ptr<StreamingVoiceEngine> base, VoiceRoutes routes)
    : graph_(std::make_shared<Graph>(Graph{std::move(base), std::move(routes)})) {}

// The language argument is unnamed and unused: speakRouted asks each target for "English".
platform::Task<VoiceAudio> RoutingVoiceEngine::speak(std::string text, VoiceReference reference, int seed, std::string,
                                                     std::optional<VoiceCancel> cancel) {
  return speakRouted(graph_, std::move(text), std::move(reference), seed, std::move(cancel));
}

platform::Stream<VoiceAudio> RoutingVoiceEngine::speakParts(std::string text, VoiceReference reference, int seed,
                                                            std::string language, std::optional<VoiceCancel> cancel) {
  // The target is fixed when the stream is created, not when someone listens to it. Unlike speak,
  // the streaming path below hands the caller's language on.
  auto target = graph_->target(text);
  auto streaming = std::dynamic_pointer_cast<StreamingVoiceEngine>(target);
  if (!streaming) {
    // One part: this engine's own speak, which keeps the memory rule.
    return platform::Stream<VoiceAudio>([graph = graph_, text = std::move(text), reference = std::move(reference), seed,
                                         cancel = std::move(cancel)](platform::StreamHandlers<VoiceAudio> out) {
      auto listening = std::make_shared<bool>(true);
      platform::detach(speakAsOnePart(graph, text, reference, seed, cancel, std::move(out), listening));
      // Cancelling silences the handlers but does not stop the synthesis; that takes the
      // VoiceCancel given with the request.
      return platform::Subscription([listening] { *listening = false; });
    });
  }
  return platform::Stream<VoiceAudio>([graph = graph_, streaming, text = std::move(text),
                                       reference = std::move(reference), seed, language = std::move(language),
                                       cancel = std::move(cancel)](platform::StreamHandlers<VoiceAudio> out) {
    // Made anew for each listen, so every listener starts its own synthesis and has its own retry.
    auto listener = std::make_shared<RoutedListener>();
    listener->out = std::move(out);
    listenToTarget(graph, streaming, listener, text, reference, seed, language, cancel);
    return platform::Subscription([listener] {
      // Cleared before the cancel, so events that arrive during it are dropped, and a
      // retryWithRoom still under way stops at its next check.
      listener->active = false;
      listener->current.cancel();
    });
  });
}

platform::Task<VoiceAudio> RoutingVoiceEngine::design(std::string description, int seed, std::string text,
                                                      std::string) {
  auto graph = graph_;
  // The engine is chosen by the markup in the sample text; the description has no say in it.
  auto target = graph->target(text);
  platform::Task<VoiceAudio> designed =
      withRoom(graph, target, [&](VoiceEngine& engine) { return engine.design(description, seed, text, "English"); });
  co_return co_await designed;
}

// Routed engines are left alone, as in makeRoom, where the design model is the base's as well.
platform::Task<void> RoutingVoiceEngine::releaseDesign() { return graph_->base->releaseDesign(); }

platform::Task<void> RoutingVoiceEngine::close() {
  // A local copy, so that nothing after the first suspension depends on this object still being
  // there.
  auto graph = graph_;
  platform::Task<void> closingBase = graph->base->close();
  co_await closingBase;
  for (const auto& [id, engine] : graph->routes) {
    platform::Task<void> closing = engine->close();
    co_await closing;
  }
}

// Ids that are not routed give true, since there is no load state to wait for.
bool RoutingVoiceEngine::isLoaded(const std::string& id) const {
  for (const auto& [routed, engine] : graph_->routes) {
    if (routed == id) return !unloaded(*engine);
  }
  return true;
}

const VoiceRoutes& RoutingVoiceEngine::routes() const { return graph_->routes; }

// live may be null, in which case designing fails and the other methods do without it. reading is
// used unchecked, so it must be set.
SplitVoiceEngine::SplitVoiceEngine(std::shared_ptr<VoiceEngine> live, std::shared_ptr<VoiceEngine> reading)
    : live_(std::move(live)), reading_(std::move(reading)) {}

platform::Task<VoiceAudio> SplitVoiceEngine::speak(std::string text, VoiceReference reference, int seed, std::string,
                                                   std::optional<VoiceCancel> cancel) {
  return reading_->speak(std::move(text), std::move(reference), seed, "English", std::move(cancel));
}

// The seed and the language are unnamed and dropped here, as speakInParts takes neither.
platform::Stream<VoiceAudio> SplitVoiceEngine::speakParts(std::string text, VoiceReference reference, int, std::string,
                                                          std::optional<VoiceCancel> cancel) {
  return speakInParts(reading_, std::move(text), std::move(reference), std::move(cancel));
}

platform::Task<VoiceAudio> SplitVoiceEngine::design(std::string description, int seed, std::string text, std::string) {
  // Designing is the one task that cannot do without live_, so it fails with a message the user
  // can act on.
  if (!live_) throw VoiceEngineException("Download Voice design to make voices from a description.");
  platform::Task<VoiceAudio> designed = live_->design(std::move(description), seed, std::move(text), "English");
  co_return co_await designed;
}

platform::Task<void> SplitVoiceEngine::releaseDesign() {
  // Without a live engine there is no design model to release, and the task simply completes.
  if (!live_) co_return;
  platform::Task<void> releasing = live_->releaseDesign();
  co_await releasing;
}

platform::Task<void> SplitVoiceEngine::close() {
  // Copies keep both engines alive across the suspensions, even if this object is destroyed
  // meanwhile. They are closed one after the other, live first.
  auto live = live_;
  auto reading = reading_;
  if (live) {
    platform::Task<void> closingLive = live->close();
    co_await closingLive;
  }
  platform::Task<void> closingReading = reading->close();
  co_await closingReading;
}

}  // namespace tavro::voices
