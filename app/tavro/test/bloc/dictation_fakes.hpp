#pragma once

#include <tavro/bloc/dictation/voice_target.hpp>
#include <tavro_dictation/dictation_engine.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/event_loop.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Stand-ins around the dictation state holder: an engine that fails or
// listens as told and plays the segments a test gives it, and a voice
// target that records what it is asked over a real editor.
namespace tavro::bloc::testing {

class ScriptedEngine final : public dictation::DictationEngine, public dictation::PrecedingTextAware {
 public:
  ScriptedEngine(std::string id, std::string label, bool onDevice = false)
      : id_(std::move(id)), label_(std::move(label)), onDevice_(onDevice) {}

  std::string id() const override { return id_; }
  std::string label() const override { return label_; }
  dictation::EngineState state() const override { return state_; }
  platform::Stream<dictation::EngineState> states() const override { return states_.stream(); }
  platform::Stream<dictation::DictationSegment> segments() const override { return segments_.stream(); }
  dictation::EngineCapabilities capabilities() const override { return {onDevice_}; }
  void setPrecedingText(std::string text) override { preceding = std::move(text); }

  platform::Task<void> prepare() override {
    calls.push_back("prepare");
    if (prepareFailure) {
      setState(failState);
      throw *prepareFailure;
    }
    co_return;
  }
  platform::Task<void> setVocabulary(std::vector<std::string> words) override {
    vocabulary = std::move(words);
    co_return;
  }
  // With holdStart, a start waits until the test completes startHeld: the
  // engine opens its microphone and listens only then, as a real one does
  // once it has loaded.
  platform::Task<void> start() override {
    calls.push_back("start");
    if (holdStart) {
      startHeld.emplace();
      platform::Task<void> held = startHeld->task();
      co_await held;
      calls.push_back("started");
    }
    setState(dictation::EngineState::listening);
  }
  platform::Task<void> stop() override {
    calls.push_back("stop");
    if (state_ == dictation::EngineState::listening) setState(dictation::EngineState::ready);
    co_return;
  }

  void setState(dictation::EngineState next) {
    if (next == state_) return;
    state_ = next;
    states_.add(next);
  }
  void hear(std::string text, bool isFinal) {
    segments_.add(dictation::DictationSegment{"u1", std::move(text), isFinal});
  }

  bool holdStart = false;
  std::optional<platform::Completer<void>> startHeld;
  std::optional<dictation::DictationException> prepareFailure;
  dictation::EngineState failState = dictation::EngineState::error;
  std::vector<std::string> calls;
  std::vector<std::string> vocabulary;
  std::string preceding;

 private:
  std::string id_;
  std::string label_;
  bool onDevice_;
  dictation::EngineState state_ = dictation::EngineState::idle;
  platform::StreamController<dictation::EngineState> states_;
  platform::StreamController<dictation::DictationSegment> segments_;
};

class RecordingVoiceTarget final : public DictationVoiceTarget {
 public:
  std::shared_ptr<editor::EditorOps> ops() const override { return editor; }
  platform::Task<void> speak(std::string text) override {
    calls.push_back("speak " + text);
    co_return;
  }
  bool isScript() const override { return script; }
  platform::Task<std::optional<std::string>> tagSpeaker(std::string name) override {
    calls.push_back("tagSpeaker " + name);
    auto found = characters.find(name);
    co_return found == characters.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
  platform::Task<void> addToNames(std::string word) override {
    calls.push_back("addToNames " + word);
    co_return;
  }
  platform::Task<void> addCharacter(std::string name) override {
    calls.push_back("addCharacter " + name);
    co_return;
  }
  platform::Task<void> setTitle(std::string title) override {
    calls.push_back("setTitle " + title);
    co_return;
  }
  platform::Task<void> newScene() override {
    calls.push_back("newScene");
    co_return;
  }
  // As the editor's state holder does it: an event handled on the loop.
  void undo() override {
    calls.push_back("undo");
    platform::postToLoop([ops = editor] {
      if (ops) ops->editor().undo();
    });
  }
  void redo() override {
    calls.push_back("redo");
    platform::postToLoop([ops = editor] {
      if (ops) ops->editor().redo();
    });
  }
  platform::Task<void> appendToNotes(std::string text) override {
    calls.push_back("appendToNotes " + text);
    co_return;
  }
  platform::Task<void> appendToSynopsis(std::string text) override {
    calls.push_back("appendToSynopsis " + text);
    co_return;
  }
  void onTextInserted(const std::string& text) override { calls.push_back("onTextInserted " + text); }
  void openCheatSheet() override { calls.push_back("openCheatSheet"); }
  void readAloud(const std::string& text) override { calls.push_back("readAloud " + text); }
  void awaitTitleFor(std::string docId) override { calls.push_back("awaitTitleFor " + docId); }

  std::shared_ptr<editor::EditorOps> editor;
  bool script = false;
  std::map<std::string, std::string> characters;  // name to codex id
  std::vector<std::string> calls;
};

}  // namespace tavro::bloc::testing
