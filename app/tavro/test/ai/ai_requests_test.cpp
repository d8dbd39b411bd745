#include <tavro/ai/ai_requests.hpp>
#include <tavro/data/ai_history.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <gmock/gmock.h>

namespace tavro::ai {
namespace {

using platform::testing::waitUntilDone;

TEST(AiRequestsTest, FillTheSlotsWithQuotedTitlesAndIds) {
  EXPECT_EQ(AiRequests::fleshOutBranch("Floods", "m2"),
            "flesh out the mind-map branch \u201cFloods\u201d [m2] with a few child ideas");
}

TEST(AiHistoryTest, KeepsFifteenDistinctTextsNewestFirst) {
  platform::testing::TempFolder folder;
  auto store = waitUntilDone(services::PreferencesStore::open(folder.path().string()));
  data::AiHistory history(*store);
  for (int i = 1; i <= 16; ++i) waitUntilDone(history.add("request " + std::to_string(i)));
  std::vector<std::string> texts = history.all();
  ASSERT_EQ(texts.size(), 15u);
  EXPECT_EQ(texts.front(), "request 16");
  EXPECT_EQ(texts.back(), "request 2");

  waitUntilDone(history.add("  request 9 "));
  texts = history.all();
  EXPECT_EQ(texts.size(), 15u);
  EXPECT_EQ(texts.front(), "request 9");
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "request 9"), 1);
  waitUntilDone(history.add("   "));
  EXPECT_EQ(history.all().front(), "request 9");
  waitUntilDone(history.remove("request 9"));
  EXPECT_EQ(history.all().front(), "request 16");
  EXPECT_EQ(data::AiHistory(*store).all().size(), 14u);
}

}  // namespace
}  // namespace tavro::ai
