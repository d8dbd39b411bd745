#pragma once

#include <tavro_platform/async/completer.hpp>

#include <cstdint>
#include <vector>

// Tells loads that may overlap which one is the latest: only the latest
// publishes its result, and the others end when it has, so whoever started
// any of them sees the newest state once their load ends.
namespace tavro::bloc {

class LatestLoad {
 public:
  // A number for a load starting now.
  std::uint64_t start() { return ++started_; }
  bool isLatest(std::uint64_t load) const { return load == started_; }
  // For a load that was overtaken: ends when the latest one has finished.
  platform::Task<void> overtaken() {
    if (finished_ == started_) co_return;
    platform::Completer<void> done;
    waiting_.push_back(done);
    platform::Task<void> finished = done.task();
    co_await finished;
  }
  // The latest load finished, published or failed.
  void finished(std::uint64_t load) {
    if (!isLatest(load)) return;
    finished_ = load;
    for (auto& waiter : std::exchange(waiting_, {})) waiter.complete();
  }

 private:
  std::uint64_t started_ = 0;
  std::uint64_t finished_ = 0;
  std::vector<platform::Completer<void>> waiting_;
};

}  // namespace tavro::bloc
