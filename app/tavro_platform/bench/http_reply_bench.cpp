// What a reply that inflates without end costs the HTTP client: a gigabyte
// of zeros gzipped to a megabyte, sent by a server on 127.0.0.1. The client
// gives up at its body limit; the figures are the time to do so and the
// program's peak resident memory, which stays near the limit rather than
// the gigabyte.
#include "tavro_platform/http/http_client.hpp"
#include "tavro_platform/testing/gzip_zeros.hpp"
#include "tavro_platform/testing/loop.hpp"
#include "tavro_platform/testing/raw_http_recorder.hpp"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace tavro::platform {
namespace {

double peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_InflatingReplyStopsAtTheLimit(benchmark::State& state) {
  const std::string bomb = testing::gzipOfZeros(std::uint64_t{1} << 30);
  HttpClient client;
  const double before = peakResidentMegabytes();
  for (auto _ : state) {
    testing::RawRecorder server(bomb, "Content-Type: application/json\r\nContent-Encoding: gzip\r\n");
    HttpRequest request;
    request.url = server.url();
    try {
      testing::waitUntilDone(client.send(request));
      state.SkipWithError("the reply was accepted whole");
      return;
    } catch (const HttpError& error) {
      if (error.kind() != HttpError::Kind::tooLarge) {
        state.SkipWithError(error.what());
        return;
      }
    }
  }
  state.counters["compressed_MB"] = static_cast<double>(bomb.size()) / (1 << 20);
  state.counters["limit_MB"] = static_cast<double>(kDefaultMaxBodyBytes) / (1 << 20);
  state.counters["peak_rss_MB_before"] = before;
  state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_InflatingReplyStopsAtTheLimit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavro::platform
