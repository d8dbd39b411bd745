// Starting dictation into a new scene or a given document, step by step.
#include "tavro/bloc/write/dictation_start.hpp"

#include "../recording_holders.hpp"

#include <tavro_platform/testing/loop.hpp>

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

class DictationStartTest : public ::testing::Test {
 protected:
  // Each link writes its name and arguments to log, with "-" for a missing optional, so one list
  // of strings shows both the order and what was passed. The create link answers "new1", the id
  // that later steps must carry.
  DictationStartLinks links() {
    return {[this]() -> platform::Task<void> {
              log.push_back("flush");
              co_return;
            },
            [this](std::optional<std::string> after, std::optional<std::string> parent) -> platform::Task<std::string> {
              log.push_back("create " + after.value_or("-") + " " + parent.value_or("-"));
              co_return std::string("new1");
            },
            [this](const std::string& id) { log.push_back("open " + id); },
            dictation,
            dictation,
            [this] { return shown; },
            [this](const std::string& to) { log.push_back("go " + to); }};
  }
  // One log for every step, the holder's calls among them.
  testing::RecordingDictation dictation;
  // Refers to the recorder's own vector, so it must be declared after dictation.
  std::vector<std::string>& log = dictation.calls;
  // What the link answers when asked whether the caller's screen is still showing.
  bool shown = true;
};

TEST_F(DictationStartTest, ANewSceneIsSavedBeforeMadeOpenedThenDictatedInto) {
  // The flush has to come before the create, and the title wait is set up before the open.
  platform::testing::runUntilDone(dictateNewScene(links(), std::string("s2"), std::nullopt));
  EXPECT_EQ(log, (std::vector<std::string>{"flush", "create s2 -", "awaitTitleFor new1", "open new1", "setMode on",
                                           "start", "go /write"}));
  EXPECT_TRUE(dictation.state.voiceMode);
}

TEST_F(DictationStartTest, ACallerThatLeftTheScreenIsNotFollowed) {
  // Only the final "go /write" falls away; the scene is still made and dictation still starts.
  shown = false;
  platform::testing::runUntilDone(dictateNewScene(links(), std::nullopt, std::string("ch1")));
  EXPECT_EQ(log, (std::vector<std::string>{"flush", "create - ch1", "awaitTitleFor new1", "open new1", "setMode on",
                                           "start"}));
}

TEST_F(DictationStartTest, DictatingIntoADocumentSavesAndMakesNothing) {
  // No runUntilDone here: the log is complete as soon as the call returns.
  dictateInto(links(), "note:n1");
  EXPECT_EQ(log, (std::vector<std::string>{"open note:n1", "setMode on", "start", "go /write"}));
}

}  // namespace
}  // namespace tavro::bloc
