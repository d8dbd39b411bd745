#pragma once

// Test doubles of the speech and dictation state holders: each records the
// operations asked of it, by name, and answers from fields a test sets.
#include <tavro/bloc/shared/later_holders.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tavro::bloc::testing {

class RecordingReadAloud final : public ReadAloudHolder {
 public:
  const ReadAloudState& readAloudState() const override { return state; }
  void playDocument(std::shared_ptr<editor::EditorOps>, std::string docId, std::string title, bool fromCaret) override {
    calls.push_back("playDocument " + docId + " " + title + (fromCaret ? " fromCaret" : ""));
  }
  void playPages(std::vector<PageLoader> pages, std::string title) override {
    calls.push_back("playPages " + std::to_string(pages.size()) + " " + title);
  }
  void say(std::string text) override { calls.push_back("say " + text); }
  void setRate(double rate) override {
    state.rate = std::clamp(rate, 1.0, 3.0);
    calls.push_back("setRate");
  }
  void stop(std::shared_ptr<editor::EditorOps>) override { calls.push_back("stop"); }

  ReadAloudState state;
  std::vector<std::string> calls;
};

class RecordingPrerenderer final : public AudioPrerendererHolder {
 public:
  bool isMaking(const std::string& docId) const override { return making.count(docId) > 0; }
  std::size_t renderNow(std::vector<std::string> docIds, std::optional<std::string> fromNodeId) override {
    for (const auto& id : docIds) calls.push_back("renderNow " + id + " " + fromNodeId.value_or("-"));
    return docIds.size();
  }
  std::vector<RenderedSpan> renderedSpans(const editor::EditorOps&, const std::string&) const override { return spans; }
  platform::Task<std::optional<SegmentAt>> segmentAt(std::shared_ptr<editor::EditorOps>, std::string, std::size_t,
                                                     std::string) override {
    co_return segment;
  }
  platform::Task<std::optional<SegmentAt>> whenMade(std::shared_ptr<editor::EditorOps>, std::string, std::size_t,
                                                    std::string) override {
    co_return segment;
  }
  void play(const SegmentAt& played) override { calls.push_back("play " + played.storeKey); }
  void hold() override { calls.push_back("hold"); }
  void release() override { calls.push_back("release"); }
  bool builtinVoicesHere() const override { return builtinVoices; }

  std::set<std::string> making;
  std::vector<RenderedSpan> spans;
  std::optional<SegmentAt> segment;
  bool builtinVoices = false;
  std::vector<std::string> calls;
};

class RecordingVoices final : public VoicesHolder {
 public:
  platform::Task<void> load() override {
    calls.push_back("load");
    co_return;
  }
  std::optional<std::string> nameOf(const std::optional<std::string>& voiceId) const override {
    if (!voiceId) return std::nullopt;
    auto found = names.find(*voiceId);
    if (found == names.end()) return std::nullopt;
    return found->second;
  }

  std::map<std::string, std::string> names;
  std::vector<std::string> calls;
};

class RecordingDictation final : public DictationHolder, public VoiceTarget {
 public:
  const DictationState& dictationState() const override { return state; }
  void setMode(bool voiceMode) override {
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
  std::vector<std::string> calls;
};

}  // namespace tavro::bloc::testing
