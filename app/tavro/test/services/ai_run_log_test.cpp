#include "services_test_support.hpp"

#include <tavro/services/ai_run_log.hpp>
#include <tavro_platform/testing/fake_clock.hpp>

#include <gmock/gmock.h>

#include <cstdio>
#include <regex>
#include <sstream>

// A chain of application frames, each kept out of line and not a tail call,
// so that every level is a frame of its own. They have external linkage: the
// test program exports its symbols, as the application's library does.
namespace tavro::services::caller_chain {

inline volatile int deepest = 0;

template <int N>
[[gnu::noinline]] std::vector<std::string> level() {
  std::vector<std::string> frames;
  if constexpr (N == 0) {
    frames = AiRunLog::caller();
  } else {
    frames = level<N - 1>();
  }
  deepest = N;
  return frames;
}

}  // namespace tavro::services::caller_chain

namespace tavro::services {
namespace {

using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What jq makes of the file: one compact line per JSON value, or the exit status.
std::pair<int, std::string> readWithJq(const std::string& path) {
  FILE* pipe = popen(("jq -c . '" + path + "' 2>&1").c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return {pclose(pipe), out};
}

// n lines of JSON, padded so that the file has exactly bytes bytes.
std::string paddedLog(std::size_t n, std::size_t bytes) {
  std::vector<std::string> lines;
  std::size_t size = 0;
  for (std::size_t i = 0; i < n; ++i) {
    lines.push_back(R"({"at":"2025-01-01T00:00:00.000","event":"sent","n":)" + std::to_string(i) + R"(,"p":")");
    size += lines.back().size() + 3;  // the closing quote and brace, the line feed
  }
  const std::size_t each = (bytes - size) / n;
  std::size_t rest = bytes - size - each * n;
  std::string text;
  for (std::string& line : lines) {
    const std::size_t pad = each + std::exchange(rest, 0);
    text += line + std::string(pad, 'x') + "\"}\n";
  }
  return text;
}

class AiRunLogTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string path = (folder.path() / "ai-log.jsonl").string();
  platform::testing::FakeClock clock;
};

TEST_F(AiRunLogTest, WritesOneOrderedJsonObjectPerEvent) {
  AiRunLog log(path, AiRunLog::kCap, clock);
  log.add(
      "sent",
      {{"request", "tighten \"this\"\nplease"}, {"model", "sonnet-5.5"}, {"scope", nullptr}, {"sceneWrite", false}});
  log.add("failed", {{"request", "x"}, {"error", "It failed."}, {"detail", {{"status", 500}}}});
  const std::vector<std::string> lines = linesOf(readFile(path));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(
      lines[0],
      ::testing::MatchesRegex(
          R"(\{"at":"[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}([0-9]{3})?","event":"sent","request":.*)"));
  EXPECT_THAT(lines[0], ::testing::EndsWith(R"("model":"sonnet-5.5","scope":null,"sceneWrite":false})"));
  const auto [status, parsed] = readWithJq(path);
  EXPECT_EQ(status, 0) << parsed;
  EXPECT_EQ(linesOf(parsed).size(), 2u);
}

TEST_F(AiRunLogTest, TheOlderHalfGoesOnlyOnceTheFilePassesTheCap) {
  writeFile(path, paddedLog(1000, 524288));
  AiRunLog(path, AiRunLog::kCap, clock).add("finished");
  EXPECT_EQ(linesOf(readFile(path)).size(), 1001u);

  writeFile(path, paddedLog(1001, 524289));
  ASSERT_EQ(readFile(path).size(), 524289u);
  AiRunLog(path, AiRunLog::kCap, clock).add("finished", {{"stop", "finished"}});
  const std::vector<std::string> lines = linesOf(readFile(path));
  ASSERT_EQ(lines.size(), 502u);
  EXPECT_THAT(lines[0], ::testing::HasSubstr(R"("n":500,)"));
  EXPECT_THAT(lines[500], ::testing::HasSubstr(R"("n":1000,)"));
  EXPECT_THAT(lines[501], ::testing::HasSubstr(R"("event":"finished","stop":"finished")"));
  const auto [status, parsed] = readWithJq(path);
  EXPECT_EQ(status, 0) << parsed.substr(0, 200);
  EXPECT_EQ(linesOf(parsed).size(), 502u);
}

TEST_F(AiRunLogTest, FileSystemFailuresLoseTheEventQuietly) {
  AiRunLog(std::nullopt).add("sent");
  AiRunLog missingFolder((folder.path() / "gone" / "ai-log.jsonl").string());
  EXPECT_NO_THROW(missingFolder.add("sent", {{"request", "x"}}));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "gone"));
  // A value that is not UTF-8 cannot be written as JSON: the caller hears of it.
  AiRunLog log(path);
  EXPECT_ANY_THROW(log.add("sent", {{"request", std::string("\xff\xfe")}}));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(AiRunLogTime, MicrosecondsOnlyWhenThereAreSome) {
  const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(1741356309));
  EXPECT_THAT(AiRunLog::timestamp(at + std::chrono::milliseconds(123)), ::testing::EndsWith(":09.123"));
  EXPECT_THAT(AiRunLog::timestamp(at + std::chrono::microseconds(123456)), ::testing::EndsWith(":09.123456"));
  EXPECT_THAT(AiRunLog::timestamp(at), ::testing::EndsWith(":09.000"));
}

// "from" names where a log line was asked for: the innermost five frames of
// the application's own code, the run log's own left out.
TEST(AiRunLogCaller, NamesTheInnermostFiveApplicationFramesOutsideTheLog) {
  const std::vector<std::string> frames = caller_chain::level<6>();
  ASSERT_EQ(frames.size(), 5u) << ::testing::PrintToString(frames);
  for (int i = 0; i < 5; ++i) {
    EXPECT_THAT(frames[static_cast<std::size_t>(i)],
                ::testing::HasSubstr("tavro::services::caller_chain::level<" + std::to_string(i) + ">()"));
  }
  for (const std::string& frame : frames) {
    EXPECT_THAT(frame, ::testing::Not(::testing::HasSubstr("AiRunLog")));
    EXPECT_THAT(frame, ::testing::Not(::testing::StartsWith("#")));
  }
}

}  // namespace
}  // namespace tavro::services
