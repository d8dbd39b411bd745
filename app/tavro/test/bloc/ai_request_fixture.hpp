#pragma once

// The AI request holder over the AI test novel: the AI service talks to the
// fake relay and provider on 127.0.0.1, the credits come from a balance the
// test sets, the run log is a file of its own, and the progress timer runs
// on a fake clock.
#include "../ai/ai_test_project.hpp"

#include <tavro/bloc/ai/ai_request_cubit.hpp>
#include <tavro/data/ai_history.hpp>
#include <tavro/services/preferences_store.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>

namespace tavro::bloc::testing {

using platform::testing::waitUntil;
using platform::testing::waitUntilDone;

// The relay's credits: a balance the test sets, none when unknown.
class SetCredits final : public services::LiveCreditsRepository {
 public:
  SetCredits() : services::LiveCreditsRepository({}) {}
  platform::Task<std::optional<long long>> balance() override { co_return value; }
  platform::Task<std::vector<std::string>> packs() override { co_return std::vector<std::string>{}; }
  std::optional<long long> value;
};

// An editor that shows one document with a caret paragraph and records
// what it is asked; accept answers what the test sets.
class ScriptedAiEditor final : public ai::EditorAiPort {
 public:
  std::optional<std::string> openDocId() const override { return openDoc; }
  std::optional<std::pair<std::string, std::string>> caretParagraph() const override { return caret; }
  platform::Task<void> flush() override {
    calls.push_back("flush");
    co_return;
  }
  platform::Task<void> open(std::string docId) override {
    calls.push_back("open " + docId);
    co_return;
  }
  platform::Task<ai::AcceptOutcome> accept(std::string docId, std::string expected, bool force, bool mark,
                                           std::string paraId, std::string text) override {
    calls.push_back("accept " + docId + " " + paraId + (force ? " force" : "") + (mark ? " mark" : "") + " [" +
                    expected + "] -> [" + text + "]");
    co_return force&& acceptOutcome == ai::AcceptOutcome::changed ? ai::AcceptOutcome::applied : acceptOutcome;
  }
  platform::Task<bool> insertAtCaret(std::string docId, bool mark, std::string text) override {
    calls.push_back("insert " + docId + (mark ? " mark" : "") + " [" + text + "]");
    co_return inserts;
  }

  std::optional<std::string> openDoc;
  std::optional<std::pair<std::string, std::string>> caret;
  ai::AcceptOutcome acceptOutcome = ai::AcceptOutcome::applied;
  bool inserts = true;
  std::vector<std::string> calls;
};

// Chat requests to the relay that wait until the test answers them, in order.
class HeldChats {
 public:
  // The server's handler shares the held state, so that a request arriving
  // or still waiting when the test's holder goes finds it closed, not gone.
  explicit HeldChats(ai::testing::FakeServer& server) {
    server.post(ai::testing::AiTestProject::kChatPath,
                [held = held_](const httplib::Request&, httplib::Response& response) {
                  std::unique_lock lock(held->mutex);
                  ++held->arrived;
                  held->changed.wait(lock, [&] { return !held->bodies.empty() || held->closed; });
                  if (held->bodies.empty()) {
                    response.status = 500;
                    return;
                  }
                  response.status = 200;
                  response.set_content(held->bodies.front(), "application/json");
                  held->bodies.pop_front();
                });
  }
  ~HeldChats() { close(); }
  void answer(const std::string& body) {
    std::lock_guard lock(held_->mutex);
    held_->bodies.push_back(body);
    held_->changed.notify_all();
  }
  void close() {
    std::lock_guard lock(held_->mutex);
    held_->closed = true;
    held_->changed.notify_all();
  }
  int arrived() const {
    std::lock_guard lock(held_->mutex);
    return held_->arrived;
  }

 private:
  struct Held {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> bodies;
    int arrived = 0;
    bool closed = false;
  };
  std::shared_ptr<Held> held_ = std::make_shared<Held>();
};

// Everything the request holder is made over, apart from the editor.
struct AiRequestServices {
  // The run log's events of that name, oldest first.
  std::vector<nlohmann::json> events(const std::string& name) const {
    std::vector<nlohmann::json> found;
    std::ifstream in(logFile);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json event = nlohmann::json::parse(line);
      if (event["event"] == name) found.push_back(event);
    }
    return found;
  }
  AiRequestCubit::SettingsReader settingsReader() {
    return [this] { return ai.settings; };
  }

  platform::testing::TempFolder support;
  std::string logFile = (support.path() / "ai-log.jsonl").string();
  ai::testing::AiTestProject ai;
  SetCredits creditsSource;
  CreditsCubit credits{creditsSource};
  std::unique_ptr<services::PreferencesStore> preferences =
      waitUntilDone(services::PreferencesStore::open(support.path().string()));
  data::AiHistory history{*preferences};
  services::AiRunLog runLog{logFile};
  platform::testing::FakeClock clock;
};

inline bool settlesIn(const AiRequestCubit& cubit, AiPhase phase) {
  return waitUntil([&] { return cubit.state().phase == phase; }, std::chrono::seconds(20));
}

struct AiRequestFixture : AiRequestServices {
  AiRequestFixture() {
    editor.openDoc = ai.sceneId;
    editor.caret = std::pair<std::string, std::string>(ai::testing::paraIdAt(8), ai.sceneParagraphs[8]);
  }
  ~AiRequestFixture() {
    // A context read still on its way would come back to a holder that is gone.
    waitUntil([&] { return !cubit.state().loadingContext; }, std::chrono::seconds(20));
    waitUntilDone(cubit.close());
    platform::testing::runUntilIdle();
  }
  bool settlesIn(AiPhase phase) { return testing::settlesIn(cubit, phase); }

  ScriptedAiEditor editor;
  AiRequestCubit cubit{*ai.service, credits, editor, history, runLog, settingsReader(), clock};
};

}  // namespace tavro::bloc::testing
