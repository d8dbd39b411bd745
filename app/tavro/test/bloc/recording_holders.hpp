/*
 * Gives tests in-memory replacements for the holders and engines around speech, dictation and
 * voices. Calls mostly leave a text entry in a calls list, and answers come from public fields
 * that a test fills beforehand. Where a holder has a stream, the test pushes changes through emit,
 * show, changed or the controller itself. Little happens by itself: apart from setRate, setMode,
 * the tone and the saved voices, an operation has no effect beyond its record.
 */
#pragma once

// Test doubles of the speech and dictation state holders: each records the
// operations asked of it, by name, and answers from fields a test sets.
#include <tavro/bloc/audio/background_rendering.hpp>
#include <tavro/bloc/shared/later_holders.hpp>
#include <tavro/bloc/shared/voice_studio.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <cmath>
#include <memory>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tavro::bloc::testing {

class RecordingReadAloud final : public ReadAloudHolder {
 public:
  const ReadAloudState& readAloudState() const override { return state; }
  platform::Stream<ReadAloudState> readAloudStates() const override { return states.stream(); }
  // Sets the state and tells the listeners, as the holder does.
  void emit(ReadAloudState next) {
    state = std::move(next);
    states.add(state);
  }
  void playDocument(std::shared_ptr<editor::EditorOps>, std::string docId, std::string title, bool fromCaret) override {
    calls.push_back("playDocument " + docId + " " + title + (fromCaret ? " fromCaret" : ""));
  }
  // Only the number of loaders is recorded; none of them is called, so no page is loaded.
  void playPages(std::vector<PageLoader> pages, std::string title) override {
    calls.push_back("playPages " + std::to_string(pages.size()) + " " + title);
  }
  void say(std::string text) override { calls.push_back("say " + text); }
  // Unlike the other operations this one changes the state, within the limits 1 to 3: asking for
  // 4.0 publishes 3.0. Listeners are told before the call is recorded.
  void setRate(double rate) override {
    ReadAloudState next = state;
    next.rate = std::clamp(rate, 1.0, 3.0);
    emit(next);
    calls.push_back("setRate");
  }
  void stop(std::shared_ptr<editor::EditorOps>) override { calls.push_back("stop"); }

  ReadAloudState state;
  platform::StreamController<ReadAloudState> states;
  std::vector<std::string> calls;
};

class RecordingPrerenderer final : public AudioPrerendererHolder {
 public:
  bool isMaking(const std::string& docId) const override { return making.count(docId) > 0; }
  // Writes one entry for each document, so an empty list records nothing and returns 0. The result
  // claims that all the documents were taken on.
  std::size_t renderNow(std::vector<std::string> docIds, std::optional<std::string> fromNodeId) override {
    for (const auto& id : docIds) calls.push_back("renderNow " + id + " " + fromNodeId.value_or("-"));
    return docIds.size();
  }
  std::vector<RenderedSpan> renderedSpans(const editor::EditorOps&, const std::string& docId) const override {
    // The method is const, which is why spansAskedFor is mutable.
    spansAskedFor.push_back(docId);
    return spans;
  }
  platform::Stream<std::string> refreshed() const override { return refreshes.stream(); }
  // Answers at once with segment and leaves no entry in calls, unlike whenMade.
  platform::Task<std::optional<SegmentAt>> segmentAt(std::shared_ptr<editor::EditorOps>, std::string, std::size_t,
                                                     std::string) override {
    co_return segment;
  }
  platform::Task<std::optional<SegmentAt>> whenMade(std::shared_ptr<editor::EditorOps>, std::string nodeId,
                                                    std::size_t offset, std::string docId) override {
    // Recorded before any waiting, so a test can see that the wait has begun while made is still
    // open.
    calls.push_back("whenMade " + docId + " " + nodeId + " " + std::to_string(offset));
    if (!made) co_return segment;
    // Until the test says the audio is there, or that the wait gave up.
    platform::Task<std::optional<SegmentAt>> waiting = made->task();
    co_return co_await waiting;
  }
  void play(const SegmentAt& played) override { calls.push_back("play " + played.storeKey); }
  void hold() override { calls.push_back("hold"); }
  void release() override { calls.push_back("release"); }
  bool builtinVoicesHere() const override { return builtinVoices; }

  std::set<std::string> making;
  std::vector<RenderedSpan> spans;
  mutable std::vector<std::string> spansAskedFor;
  platform::StreamController<std::string> refreshes;
  std::optional<SegmentAt> segment;
  // Holds whenMade until completed; none answers with segment at once.
  std::optional<platform::Completer<std::optional<SegmentAt>>> made;
  bool builtinVoices = false;
  std::vector<std::string> calls;
};

// The background renderer's state as the test shows it; its controls
// are recorded by name.
class ScriptedRendering final : public bloc::BackgroundRendering {
 public:
  const bloc::PrerenderState& renderState() const override { return state_; }
  platform::Stream<bloc::PrerenderState> renderStates() const override { return states_.stream(); }
  std::optional<std::string> unavailable() override { return reason; }
  bool canStartNow() const override { return startable; }
  void startNow() override { calls.push_back("startNow"); }
  void pause() override { calls.push_back("pause"); }
  void resume() override { calls.push_back("resume"); }
  platform::Task<void> clearAll() override {
    calls.push_back("clearAll");
    co_return;
  }
  // Runs the loop until idle after publishing, so work the listeners set off is done when show
  // returns. The emit methods of the other doubles leave that to the test.
  void show(bloc::PrerenderState state) {
    state_ = std::move(state);
    states_.add(state_);
    platform::testing::runUntilIdle();
  }

  std::optional<std::string> reason;
  bool startable = false;
  std::vector<std::string> calls;

 private:
  bloc::PrerenderState state_;
  platform::StreamController<bloc::PrerenderState> states_;
};

class RecordingVoices final : public VoicesHolder {
 public:
  platform::Task<void> load() override {
    calls.push_back("load");
    co_return;
  }
  platform::Task<void> loadOnce() override {
    calls.push_back("loadOnce");
    co_return;
  }
  // Empty both for no id and for an id missing from names, so a caller cannot tell the two apart.
  std::optional<std::string> nameOf(const std::optional<std::string>& voiceId) const override {
    if (!voiceId) return std::nullopt;
    auto found = names.find(*voiceId);
    if (found == names.end()) return std::nullopt;
    return found->second;
  }
  platform::Subscription watch(std::function<void()> listener) const override {
    // The number in the stream carries no meaning; it is dropped here and the listener only learns
    // that something changed.
    return changes.stream().listen([listener = std::move(listener)](const int&) { listener(); });
  }
  // Tells the listeners that the voices changed, as the holder does.
  void changed() { changes.add(0); }

  std::map<std::string, std::string> names;
  std::vector<std::string> calls;
  platform::StreamController<int> changes;
};

class RecordingDictation final : public DictationHolder, public VoiceTarget {
 public:
  const DictationState& dictationState() const override { return state; }
  platform::Stream<DictationState> dictationStates() const override { return states.stream(); }
  void setMode(bool voiceMode) override {
    // Changes the field without sending it to the stream, so listeners hear of the new mode only
    // if the test adds the state to states.
    state.voiceMode = voiceMode;
    calls.push_back(voiceMode ? "setMode on" : "setMode off");
  }
  void start() override { calls.push_back("start"); }
  void stop() override { calls.push_back("stop"); }
  void toggle() override { calls.push_back("toggle"); }
  void injectUtterance(std::string text) override { calls.push_back("inject " + text); }
  void chipAccept() override { calls.push_back("chipAccept"); }
  void chipDoIt() override { calls.push_back("chipDoIt"); }
  void chipTypeIt() override { calls.push_back("chipTypeIt"); }
  void chipUndo() override { calls.push_back("chipUndo"); }
  void readAloud(const std::string& text) override { calls.push_back("readAloud " + text); }
  void awaitTitleFor(std::string docId) override { calls.push_back("awaitTitleFor " + docId); }

  DictationState state;
  platform::StreamController<DictationState> states;
  std::vector<std::string> calls;
};

// A design engine that makes a quarter second of a 220 Hz tone for every
// description, and records what it is asked.
class ToneDesigner final : public voices::VoiceEngine {
 public:
  platform::Task<voices::VoiceAudio> speak(std::string, voices::VoiceReference, int, std::string,
                                           std::optional<voices::VoiceCancel>) override {
    // This function is not a coroutine, so the exception leaves the call itself and is not stored
    // in a task.
    throw voices::VoiceEngineException("This engine only designs.");
  }
  platform::Task<voices::VoiceAudio> design(std::string description, int seed, std::string text, std::string) override {
    calls.push_back("design " + description + " | " + text);
    // seeds has one entry for each design, whereas calls also holds releaseDesign, so the two
    // lists need not line up by index.
    seeds.push_back(seed);
    // 6000 samples at 24000 a second are 0.25 s, which holds 55 full cycles of the tone.
    std::vector<float> samples(6000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(2 * 3.14159265f * 220 * i / 24000.0f);
    co_return voices::VoiceAudio(std::move(samples), 24000);
  }
  platform::Task<void> releaseDesign() override {
    calls.push_back("releaseDesign");
    co_return;
  }
  platform::Task<void> close() override { co_return; }

  std::vector<std::string> calls;
  std::vector<int> seeds;
};

class RecordingVoiceStudio final : public VoiceStudio {
 public:
  bool hasDesignPack() const override { return designPack; }
  // Hands out the same designer each time, so its records add up over a test; without the pack
  // there is no engine.
  std::shared_ptr<voices::VoiceEngine> designEngine() override { return designPack ? designer : nullptr; }

  bool designPack = true;
  std::shared_ptr<ToneDesigner> designer = std::make_shared<ToneDesigner>();
};

// Built-in voices by id and the project's saved voices, in memory.
class RecordingVoiceLibraries final : public VoiceLibraries, public ProjectVoiceLibrary {
 public:
  platform::Task<bool> exists(std::optional<std::string> voiceId) override {
    // No id counts as not existing. Otherwise a voice may come from either the built-in or the
    // saved ones.
    co_return voiceId && (builtIn.count(*voiceId) > 0 || saved.count(*voiceId) > 0);
  }
  bool isBuiltIn(const std::string& voiceId) const override { return builtIn.count(voiceId) > 0; }
  // The object is its own project library, so voices saved through this pointer are seen by
  // exists.
  ProjectVoiceLibrary* projectLibrary() override { return this; }
  platform::Task<std::string> save(NewVoice voice) override {
    // Removed voices count too, so a number is not used twice: after voice1 and voice2 are saved
    // and voice2 is removed, the next is 1 + 1 + 1, voice3.
    const std::string id = "voice" + std::to_string(saved.size() + removed.size() + 1);
    saved.emplace(id, std::move(voice));
    co_return id;
  }
  platform::Task<void> remove(std::string voiceId) override {
    saved.erase(voiceId);
    // The id is noted even when no such voice was saved, so removed lists the requests, not the
    // voices that went away.
    removed.push_back(voiceId);
    co_return;
  }

  std::set<std::string> builtIn;
  std::map<std::string, NewVoice> saved;
  std::vector<std::string> removed;
};

}  // namespace tavro::bloc::testing
