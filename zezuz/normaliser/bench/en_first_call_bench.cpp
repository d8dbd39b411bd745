// The first English call of a fresh process, which builds every English
// table, with the memory it adds, and an English cache hit through the C
// entry points; the same first call for German.

#include "tavro_normaliser/tn.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view every_class =
    "Dr. Hale of St. Louis paid $5.25 for 2.5 kg on May 7, 2024 at 3:30 pm, called (212) 555-1234, "
    "mailed john.smith@ruvido.com, flew the B-52 to 123 Main St, Portland, OR and knew 2 + 3 = 5.";

constexpr std::string_view every_german_class =
    "Dr. Hale zahlte am 3. Mai 2020 um 14:30 Uhr 5,50 € für 2,5 kg und 3/4 l, rief 030 1234567 an, "
    "schrieb an max@ruvido.com, z.B. am 2020-04-03, und fuhr 100 km/h mit dem A-4.";

struct Sample {
    std::string_view text;
    std::string_view code;
};
constexpr Sample samples[] = {{every_class, "en"}, {every_german_class, "de"}};

struct FirstCall {
    double seconds;
    long added_kib;
};

// The first call, made in a child of a process that has built nothing.
FirstCall first_call(const Sample& sample)
{
    NormalizerHandle* handle = tn_handle_new(nullptr, 0);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    tn_string_free(tn_normalize(handle, sample.text.data(), sample.text.size(), sample.code.data(), 2));
    const auto stop = std::chrono::steady_clock::now();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    return {std::chrono::duration<double>(stop - start).count(), after.ru_maxrss - before.ru_maxrss};
}

// Forked before main, while no table is built, so that every child it makes
// starts as fresh as a new process: the benchmarks that run before this one
// build the English tables in the benchmark's own process.
class FreshProcess {
public:
    FreshProcess()
    {
        if (pipe(requests_) != 0 || pipe(results_) != 0)
            return;
        server_ = fork();
        if (server_ == 0) {
            close(requests_[1]);
            close(results_[0]);
            serve();
        }
        close(requests_[0]);
        close(results_[1]);
    }
    FreshProcess(const FreshProcess&) = delete;
    FreshProcess& operator=(const FreshProcess&) = delete;
    ~FreshProcess()
    {
        if (server_ <= 0)
            return;
        close(requests_[1]);
        waitpid(server_, nullptr, 0);
    }

    // Sample 0 is English, 1 German.
    std::optional<FirstCall> measure(char sample)
    {
        const char go = sample;
        FirstCall result{};
        if (server_ <= 0 || write(requests_[1], &go, 1) != 1 ||
            read(results_[0], &result, sizeof result) != sizeof result)
            return std::nullopt;
        return result;
    }

private:
    [[noreturn]] void serve()
    {
        for (char go = 0; read(requests_[0], &go, 1) == 1;) {
            const pid_t child = fork();
            if (child == 0) {
                const FirstCall result = first_call(samples[static_cast<unsigned char>(go) % std::size(samples)]);
                _exit(write(results_[1], &result, sizeof result) == sizeof result ? 0 : 1);
            }
            waitpid(child, nullptr, 0);
        }
        _exit(0);
    }

    int requests_[2] = {-1, -1};
    int results_[2] = {-1, -1};
    pid_t server_ = -1;
};

FreshProcess fresh_process;

void first_call_of(benchmark::State& state, char sample)
{
    long added_kib = 0;
    for (auto _ : state) {
        const auto call = fresh_process.measure(sample);
        if (!call) {
            state.SkipWithError("the fresh process gave no figure");
            return;
        }
        state.SetIterationTime(call->seconds);
        added_kib = call->added_kib;
    }
    state.counters["added_memory_kib"] = static_cast<double>(added_kib);
}

void BM_EnglishFirstCall(benchmark::State& state)
{
    first_call_of(state, 0);
}
BENCHMARK(BM_EnglishFirstCall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GermanFirstCall(benchmark::State& state)
{
    first_call_of(state, 1);
}
BENCHMARK(BM_GermanFirstCall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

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
