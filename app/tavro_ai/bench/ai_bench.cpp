// How quickly a cancelled request ends (the target is well under 100 ms),
// and the cost of linting and cleaning a long reply.
#include "fake_server.hpp"
#include "tavro_ai/humaniser.hpp"
#include "tavro_ai/llm/llm_exception.hpp"
#include "tavro_ai/llm/openai_compatible_client.hpp"
#include "tavro_ai/paragraph_request.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tavro::ai {
namespace {

using namespace std::chrono_literals;

void BM_CancelInFlightRequest(benchmark::State& state) {
  testing::FakeServer fake;
  std::atomic<bool> arrived{false}, stop{false};
  fake.server().Post("/v1/chat/completions", [&](const httplib::Request&, httplib::Response& res) {
    arrived = true;
    // A reply that would come 10 s late.
    for (int i = 0; i < 1000 && !stop; ++i) std::this_thread::sleep_for(10ms);
    res.set_content("{}", "application/json");
  });
  OpenAiCompatibleClient::Settings settings;
  settings.baseUri = fake.url();
  OpenAiCompatibleClient client(settings, std::make_shared<HttpPackageTransport>(std::chrono::seconds(60)));
  ChatRequest request;
  request.model = "custom:m";
  request.messages = {ChatMessage::of(ChatRole::user, "Hi")};
  for (auto _ : state) {
    state.PauseTiming();
    arrived = false;
    CancelToken cancel;
    auto task = client.send(request, cancel);
    platform::testing::waitUntil([&] { return arrived.load(); }, 10s);
    state.ResumeTiming();
    cancel.cancel();
    try {
      platform::testing::waitUntilDone(task, 10s);
    } catch (const LlmCancelledException&) {
    }
  }
  stop = true;
}
BENCHMARK(BM_CancelInFlightRequest)->Unit(benchmark::kMillisecond)->Iterations(20);

std::u16string longReply() {
  std::u16string text;
  for (int i = 0; i < 200; ++i) {
    text += u"It was not the rain, it was the cold \u2014 and \u00c9lodie knew it. Not just a storm but a siege. ";
  }
  return text;
}

void BM_LintLongReply(benchmark::State& state) {
  Humaniser rules;
  rules.banned = {"delve", "tapestry", "it's worth noting", "a testament to"};
  const std::u16string text = longReply();
  for (auto _ : state) benchmark::DoNotOptimize(rules.lint(text));
}
BENCHMARK(BM_LintLongReply)->Unit(benchmark::kMicrosecond);

void BM_CleanLongReply(benchmark::State& state) {
  const std::string reply =
      "Here is the paragraph:\n\n```\n" + std::string(20000, 'a') + "\n\n\n" + std::string(20000, 'b') + "\n```";
  for (auto _ : state) benchmark::DoNotOptimize(ParagraphRequest::cleanReply(reply));
}
BENCHMARK(BM_CleanLongReply)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavro::ai
