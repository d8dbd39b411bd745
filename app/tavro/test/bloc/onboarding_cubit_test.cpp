/*
 * Walks the first-run steps, from the promise through how you write and voice to done, with a real
 * shell and project library but settings that only record what they are told. Each test calls
 * start once its settings and shell are as wanted, because the cubit picks its first step when it
 * is built. States sent on the stream are gathered in heard, which needs settle before it is read.
 * The tests check the step reached, the settings stored and the projects created.
 */
#include "tavro/bloc/onboarding_cubit.hpp"

#include "shell_test_library.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace tavro::bloc {
namespace {

using testing::await;
using ::testing::ElementsAre;

class FakeSettings : public OnboardingSettings {
 public:
  bool voiceOn() const override { return voice; }
  platform::Task<void> completeOnboarding() override {
    onboardingDone = true;
    co_return;
  }
  // Keeps each mode in order instead of only the last, so a second or wrong store would show up in
  // the list.
  platform::Task<void> setPreferredInputMode(data::InputMode mode) override {
    inputModes.push_back(mode);
    co_return;
  }

  bool voice = true;
  bool onboardingDone = false;
  std::vector<data::InputMode> inputModes;
};

class OnboardingCubitTest : public ::testing::Test {
 protected:
  // The cubit is closed before the shell it was built on. It is null in a test that makes its own,
  // and may already be closed, as in the first test below.
  void TearDown() override {
    if (onboarding) await(onboarding->close());
    await(shell.close());
  }
  OnboardingCubit& start() {
    onboarding = std::make_unique<OnboardingCubit>(settings, shell);
    subscription = onboarding->stream().listen([this](const OnboardingState& s) { heard.push_back(s); });
    return *onboarding;
  }
  void settle() { platform::testing::runUntilIdle(); }

  testing::TestLibrary library;
  AppShellCubit shell{library.repository, library.session};
  FakeSettings settings;
  std::unique_ptr<OnboardingCubit> onboarding;
  std::vector<OnboardingState> heard;
  platform::Subscription subscription;
};

TEST_F(OnboardingCubitTest, StartsAtThePromiseOrAfterItWhenAProjectIsOpen) {
  EXPECT_EQ(start().state().step, OnboardingStep::promise);
  EXPECT_EQ(onboarding->state().style, WritingStyle::both);
  await(onboarding->close());

  // An open project means there is nothing left to create, so a cubit built now begins one step
  // later.
  await(shell.openProject(library.create("Open already")));
  OnboardingCubit later(settings, shell);
  EXPECT_EQ(later.state().step, OnboardingStep::howYouWrite);
  await(later.close());
}

TEST_F(OnboardingCubitTest, BlankTitleAsksForOneOnceAndCreatesNothing) {
  auto& cubit = start();
  await(cubit.createProject("   ", format::ProjectType::novel));
  await(cubit.createProject("", format::ProjectType::novel));
  settle();
  // Two blank titles give one state: the second attempt would only repeat the same error, so
  // nothing new is sent.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].error, "Give your project a working title.");
  EXPECT_EQ(heard[0].step, OnboardingStep::promise);
  EXPECT_TRUE(await(library.repository.list()).empty());
}

TEST_F(OnboardingCubitTest, CreatingWithVoiceOnAsksHowYouWrite) {
  auto& cubit = start();
  await(cubit.createProject("  My novel ", format::ProjectType::novel));
  settle();
  EXPECT_EQ(cubit.state().step, OnboardingStep::howYouWrite);
  EXPECT_FALSE(cubit.state().busy);
  ASSERT_FALSE(heard.empty());
  // The first state heard is the busy one, sent before the project exists; busy is off again by
  // the time the task ends.
  EXPECT_TRUE(heard.front().busy);
  EXPECT_EQ(shell.state().summary->title, "My novel");
  // Creating the project is not the end here: the setting is stored only when a later step
  // finishes.
  EXPECT_FALSE(settings.onboardingDone);
}

TEST_F(OnboardingCubitTest, CreatingWithVoiceOffFinishesAtOnce) {
  // Set before start. With voice off there is no choice between typing and talking to offer, so
  // creation leads straight to done.
  settings.voice = false;
  auto& cubit = start();
  await(cubit.createProject("Quick", format::ProjectType::shortStory));
  EXPECT_EQ(cubit.state().step, OnboardingStep::done);
  EXPECT_TRUE(settings.onboardingDone);
}

TEST_F(OnboardingCubitTest, FailedCreationGivesThePageBackWithTheMessage) {
  auto& cubit = start();
  // The projects root cannot be made: a file stands where it should be.
  std::filesystem::remove_all(library.repository.root());
  // Opening the stream creates a plain file under the folder's name, so the project folder cannot
  // be made beneath it.
  std::ofstream(library.repository.root()) << "not a folder";
  await(cubit.createProject(" Doomed ", format::ProjectType::novel));
  EXPECT_FALSE(cubit.state().busy);
  EXPECT_EQ(cubit.state().step, OnboardingStep::promise);
  // The author starts again from the title, and reads a sentence in their
  // own terms: no system text, no path.
  EXPECT_EQ(cubit.state().title, "Doomed");
  ASSERT_TRUE(cubit.state().error);
  EXPECT_EQ(*cubit.state().error, "Couldn't create “Doomed”: a folder it needs is missing.");
}

// Typing ends the onboarding, while the other two go on to the voice step. Both is the mixed case:
// it stores typed as the input mode and still visits voice.
TEST_F(OnboardingCubitTest, StyleDecidesInputModeAndNextStep) {
  struct Case {
    WritingStyle style;
    data::InputMode stored;
    OnboardingStep next;
  };
  const Case cases[] = {
      {WritingStyle::type, data::InputMode::typed, OnboardingStep::done},
      {WritingStyle::talk, data::InputMode::dictated, OnboardingStep::voice},
      {WritingStyle::both, data::InputMode::typed, OnboardingStep::voice},
  };
  for (const auto& c : cases) {
    // Fresh settings for each case, so inputModes holds only this case's entry and onboardingDone
    // starts false.
    settings = FakeSettings{};
    OnboardingCubit cubit(settings, shell);
    // Moves on from the promise without creating a project, which is all these cases need to reach
    // the style step.
    cubit.projectRestored();
    cubit.chooseStyle(c.style);
    await(cubit.continueFromStyle());
    EXPECT_THAT(settings.inputModes, ElementsAre(c.stored));
    EXPECT_EQ(cubit.state().step, c.next);
    EXPECT_EQ(settings.onboardingDone, c.next == OnboardingStep::done);
    await(cubit.close());
  }
}

TEST_F(OnboardingCubitTest, BackFromVoiceKeepsTheStyleAndGoesNowhereElse) {
  auto& cubit = start();
  // There is no step before the promise, so back leaves it standing.
  cubit.back();
  EXPECT_EQ(cubit.state().step, OnboardingStep::promise);
  cubit.projectRestored();
  cubit.chooseStyle(WritingStyle::talk);
  await(cubit.continueFromStyle());
  ASSERT_EQ(cubit.state().step, OnboardingStep::voice);
  cubit.back();
  EXPECT_EQ(cubit.state().step, OnboardingStep::howYouWrite);
  EXPECT_EQ(cubit.state().style, WritingStyle::talk);
  // From how you write there is no way back to the promise either; only the voice step has one.
  cubit.back();
  EXPECT_EQ(cubit.state().step, OnboardingStep::howYouWrite);
}

TEST_F(OnboardingCubitTest, FinishStoresTheSettingAndEnds) {
  auto& cubit = start();
  // Called straight from the promise: finishing depends on no earlier step.
  await(cubit.finish());
  EXPECT_TRUE(settings.onboardingDone);
  EXPECT_EQ(cubit.state().step, OnboardingStep::done);
}

}  // namespace
}  // namespace tavro::bloc
