/*
 * Saves and loads rewordings of the AI commands through a real preferences file in a temporary
 * folder, and checks both ends of the path. A load or save passes from the repository to the store
 * and to the overrides of ai::Prompts, which a command's text() then reflects. The stored JSON is
 * read back through a second store opened on the same file.
 */
#include "tavro/data/ai_commands_repository.hpp"

#include "data_test_support.hpp"

#include <tavro_ai/prompts.hpp>

#include <fstream>

namespace tavro::data {
namespace {

using namespace testing;
using services::PreferencesStore;

class AiCommandsRepositoryTest : public ::testing::Test {
 protected:
  // The overrides belong to ai::Prompts and not to the repository, so a rewording left behind
  // would change what the next test reads from text().
  void TearDown() override { ai::Prompts::setOverrides({}); }

  std::unique_ptr<PreferencesStore> reopen() { return await(PreferencesStore::open(folder.path().string())); }
  // The stored value exactly as the preferences file holds it.
  std::optional<std::string> stored() { return reopen()->getString("aiCommands"); }

  TempFolder folder;
  // Members are made in this order: the store's file lies in the folder, and the repository holds
  // a reference to the store.
  std::unique_ptr<PreferencesStore> store = reopen();
  AiCommandsRepository repository{*store};
};

TEST_F(AiCommandsRepositoryTest, SavingRewordsAndTheBuiltInTextOrABlankDropsIt) {
  await(repository.load(std::nullopt));
  const ai::AiCommand& scene = ai::aiCommand("summariseScene");
  const ai::AiCommand& fix = ai::aiCommand("continuityFix");

  await(repository.save(scene, "  sum up {title}\n"));
  await(repository.save(fix, "mend {title}: {report}"));
  EXPECT_EQ(scene.text(), "sum up {title}");
  EXPECT_EQ(stored(), R"({"summariseScene":"sum up {title}","continuityFix":"mend {title}: {report}"})");

  // A changed rewording keeps its place in the stored order.
  await(repository.save(scene, "sum up {title} briefly"));
  EXPECT_EQ(stored(), R"({"summariseScene":"sum up {title} briefly","continuityFix":"mend {title}: {report}"})");

  // Saving the built-in text and saving only blanks both remove the entry, so the stored map ends
  // empty while the key itself stays.
  await(repository.save(scene, scene.builtIn));
  await(repository.save(fix, "   "));
  EXPECT_EQ(stored(), "{}");
  EXPECT_EQ(scene.text(), scene.builtIn);
  EXPECT_EQ(fix.text(), fix.builtIn);
}

TEST_F(AiCommandsRepositoryTest, EachLoadAndSaveRaisesTheChangeCounter) {
  std::vector<std::int64_t> heard;
  auto subscription = repository.changes().listen([&](std::int64_t count) { heard.push_back(count); });
  await(repository.load(std::nullopt));
  await(repository.save(ai::aiCommand("fuzz"), "Shout it"));
  // The listener's calls may still be queued, so the loop runs until idle before they are
  // compared.
  platform::testing::runUntilIdle();
  EXPECT_EQ(repository.changeCount(), 2);
  EXPECT_EQ(heard, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(AiCommandsRepositoryTest, LoadReadsStoredRewordingsAndToleratesBadValues) {
  struct Case {
    std::string stored;
    std::optional<std::string> summariseScene;
  };
  // A value nested far too deeply to print back as text.
  const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
  const std::vector<Case> cases = {
      {R"({"summariseScene":"shorten {title}","tool.finish":"stop"})", "shorten {title}"},
      {"not json {", std::nullopt},
      {R"(["a list"])", std::nullopt},
      {R"({"summariseScene":42})", "42"},
      {R"({"summariseScene":)" + deep + "}", std::nullopt},
  };
  // The cases share one store and one set of overrides, so a bad value must also clear what the
  // case before it loaded: after "shorten {title}", the text "not json {" has to leave no
  // override.
  for (const Case& c : cases) {
    await(store->setString("aiCommands", c.stored));
    await(repository.load(std::nullopt));
    const auto overrides = ai::Prompts::overrides();
    auto found = overrides->find("summariseScene");
    EXPECT_EQ(found == overrides->end() ? std::nullopt : std::optional(found->second), c.summariseScene)
        << c.stored.substr(0, 60);
  }
  // An unreadable value is replaced on the next save.
  await(store->setString("aiCommands", "not json {"));
  await(repository.load(std::nullopt));
  await(repository.save(ai::aiCommand("continuity"), "check {title}"));
  EXPECT_EQ(stored(), R"({"continuity":"check {title}"})");
}

TEST_F(AiCommandsRepositoryTest, OlderFuzzingTextIsTakenOverOnce) {
  struct Case {
    std::optional<std::string> before;
    std::optional<std::string> fuzzing;
    std::optional<std::string> after;
  };
  // With nothing stored before, an absent text, a blank one and "Capitalize the text" all leave
  // the key unset, not set to an empty map. A stored fuzz entry wins over the older text.
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, "Capitalize the text", std::nullopt},
      {std::nullopt, "  \n", std::nullopt},
      {std::nullopt, " Whisper it \n", R"({"fuzz":"Whisper it"})"},
      {R"({"fuzz":"Mine"})", "Whisper it", R"({"fuzz":"Mine"})"},
      {R"({"tagSpeakers":"tag"})", "Whisper it", R"({"tagSpeakers":"tag","fuzz":"Whisper it"})"},
  };
  for (const Case& c : cases) {
    if (c.before) {
      await(store->setString("aiCommands", *c.before));
    } else {
      await(store->remove("aiCommands"));
    }
    await(repository.load(c.fuzzing));
    EXPECT_EQ(stored(), c.after) << c.fuzzing.value_or("(none)");
  }
}

}  // namespace
}  // namespace tavro::data
