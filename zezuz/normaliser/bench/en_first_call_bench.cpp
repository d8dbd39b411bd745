// The first English call of a fresh process, which builds every English
// table, and an English cache hit through the C entry points.

#include "tavro_normaliser/tn.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string_view>

namespace {

constexpr std::string_view every_class =
    "Dr. Hale of St. Louis paid $5.25 for 2.5 kg on May 7, 2024 at 3:30 pm, called (212) 555-1234, "
    "mailed john.smith@ruvido.com, flew the B-52 to 123 Main St and knew 2 + 3 = 5.";

struct FirstCall {
    double seconds;
    long added_kib;
};

// Runs in a child made for the purpose, so every table is built afresh.
FirstCall first_call_in_child()
{
    int fds[2];
    if (pipe(fds) != 0)
        return {-1, 0};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        NormalizerHandle* handle = tn_handle_new(nullptr, 0);
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const auto start = std::chrono::steady_clock::now();
        tn_string_free(tn_normalize(handle, every_class.data(), every_class.size(), "en", 2));
        const auto stop = std::chrono::steady_clock::now();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const FirstCall result{std::chrono::duration<double>(stop - start).count(), after.ru_maxrss - before.ru_maxrss};
        const ssize_t written = write(fds[1], &result, sizeof result);
        _exit(written == sizeof result ? 0 : 1);
    }
    close(fds[1]);
    FirstCall result{-1, 0};
    if (read(fds[0], &result, sizeof result) != sizeof result)
        result.seconds = -1;
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return result;
}

void BM_EnglishFirstCall(benchmark::State& state)
{
    long added_kib = 0;
    for (auto _ : state) {
        const FirstCall call = first_call_in_child();
        if (call.seconds < 0) {
            state.SkipWithError("the child process gave no figure");
            return;
        }
        state.SetIterationTime(call.seconds);
        added_kib = call.added_kib;
    }
    state.counters["added_memory_kib"] = static_cast<double>(added_kib);
}
BENCHMARK(BM_EnglishFirstCall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EnglishCacheHitThroughC(benchmark::State& state)
{
    NormalizerHandle* handle = tn_handle_new(nullptr, 0);
    tn_string_free(tn_normalize(handle, every_class.data(), every_class.size(), "en", 2));
    for (auto _ : state) {
        char* result = tn_normalize(handle, every_class.data(), every_class.size(), "en", 2);
        benchmark::DoNotOptimize(result);
        tn_string_free(result);
    }
    tn_handle_free(handle);
}
BENCHMARK(BM_EnglishCacheHitThroughC);

} // namespace
