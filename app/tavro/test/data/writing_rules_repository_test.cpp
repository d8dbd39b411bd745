/*
 * Runs the writing rules through load, save, reset and failure, with a real preferences store in a
 * temporary folder behind the repository. The fixture gives the repository a loader that counts
 * its runs and can be made to fail, and a listener that collects what is published. Tests wait for
 * each repository call, then compare the returned rules, the stored text and those two records.
 * Members are built in order: the store needs the folder, the repository the store, and the
 * subscription the repository.
 */
#include "tavro/data/writing_rules_repository.hpp"

#include "data_test_support.hpp"

#include <nlohmann/json.hpp>

namespace tavro::data {
namespace {

using namespace testing;
using services::PreferencesStore;

ai::Humaniser rulesWith(std::string rule) {
  ai::Humaniser rules;
  rules.common = {std::move(rule)};
  return rules;
}

class WritingRulesRepositoryTest : public ::testing::Test {
 protected:
  // Counts how often the shipped rules were read; fails while failLoads.
  WritingRulesRepository::Loader countingLoader() {
    return [this]() -> platform::Task<std::string> {
      // Counted before the throw, so a failed read counts as well.
      ++loads;
      if (failLoads) throw std::runtime_error("asset missing");
      co_return builtInWritingRulesJson();
    };
  }

  std::vector<std::string> heardFirstRules() {
    // Lets queued work finish first, so that values still on their way to the listener are in the
    // list.
    platform::testing::runUntilIdle();
    std::vector<std::string> firsts;
    // Rules without common entries show as an empty string, since front() on an empty vector is
    // undefined.
    for (const auto& rules : heard) firsts.push_back(rules.common.empty() ? "" : rules.common.front());
    return firsts;
  }

  TempFolder folder;
  std::unique_ptr<PreferencesStore> store = await(PreferencesStore::open(folder.path().string()));
  int loads = 0;
  bool failLoads = false;
  WritingRulesRepository repository{*store, countingLoader()};
  std::vector<ai::Humaniser> heard;
  platform::Subscription subscription =
      repository.changes().listen([this](const ai::Humaniser& rules) { heard.push_back(rules); });
};

TEST_F(WritingRulesRepositoryTest, BuiltInRulesParseAndHaveEveryFamily) {
  const ai::Humaniser builtIn = ai::Humaniser::fromJson(builtInWritingRulesJson());
  EXPECT_FALSE(builtIn.common.empty());
  EXPECT_FALSE(builtIn.banned.empty());
  EXPECT_EQ(builtIn.families.size(), 3u);
  EXPECT_EQ(builtIn.fuzzing, ai::Humaniser::kDefaultFuzzing);
  // The shipped rules must not trip their own lint.
  EXPECT_TRUE(builtIn.lint(u"She opened the door and looked out.").empty());
}

TEST_F(WritingRulesRepositoryTest, SaveLoadAndResetPublishEachValue) {
  const std::string builtInFirst = ai::Humaniser::fromJson(builtInWritingRulesJson()).common.front();
  // Nothing is loaded on construction: current() stays empty until the first load.
  EXPECT_FALSE(repository.current());
  EXPECT_FALSE(repository.isCustom());
  EXPECT_EQ(await(repository.load()).common.front(), builtInFirst);

  await(repository.save(rulesWith("Short sentences.")));
  EXPECT_TRUE(repository.isCustom());
  EXPECT_EQ(nlohmann::json::parse(*store->getString("writingRules"))["common"][0], "Short sentences.");
  EXPECT_EQ(await(repository.load()).common, std::vector<std::string>{"Short sentences."});

  EXPECT_EQ(await(repository.reset()).common.front(), builtInFirst);
  EXPECT_FALSE(repository.isCustom());
  EXPECT_EQ(repository.current()->common.front(), builtInFirst);
  // Four values for load, save, load and reset: the second load publishes again although the rules
  // did not change.
  EXPECT_EQ(heardFirstRules(),
            (std::vector<std::string>{builtInFirst, "Short sentences.", "Short sentences.", builtInFirst}));
  EXPECT_EQ(loads, 1) << "the shipped rules are read once they parsed";
}

TEST_F(WritingRulesRepositoryTest, StoredTextThatIsNotJsonFallsBackAndIsKept) {
  await(store->setString("writingRules", "{ broken"));
  const ai::Humaniser rules = await(repository.load());
  EXPECT_EQ(rules.common, ai::Humaniser::fromJson(builtInWritingRulesJson()).common);
  // Stored text counts as custom even when it cannot be read.
  EXPECT_TRUE(repository.isCustom());
  EXPECT_EQ(store->getString("writingRules"), "{ broken");
}

// Rules of another JSON shape are as unreadable as text that is not JSON:
// start-up must still publish rules and go on to load the AI commands.
TEST_F(WritingRulesRepositoryTest, JsonOfAnotherShapeFallsBackAndIsKept) {
  for (const char* stored : {"[1, 2]", "\"rules\""}) {
    await(store->setString("writingRules", stored));
    EXPECT_EQ(await(repository.load()).common, ai::Humaniser::fromJson(builtInWritingRulesJson()).common) << stored;
    EXPECT_EQ(store->getString("writingRules"), stored);
  }
}

TEST_F(WritingRulesRepositoryTest, AFailedLoaderIsTriedAgain) {
  failLoads = true;
  EXPECT_THROW(await(repository.defaults()), std::runtime_error);
  failLoads = false;
  EXPECT_FALSE(await(repository.defaults()).common.empty());
  await(repository.defaults());
  // One failed read and one good one: the failure is not kept, while the third call is served
  // without reading again.
  EXPECT_EQ(loads, 2);
}

}  // namespace
}  // namespace tavro::data
