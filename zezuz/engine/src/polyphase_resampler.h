// Converts mono float audio between two integer sample rates with a rational
// polyphase filter (Kaiser-windowed sinc), in one call or fed in pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavro::zezuz {

class PolyphaseResampler {
 public:
  // Both rates must be positive.
  PolyphaseResampler(int32_t source_rate, int32_t target_rate);

  // Appends every output sample that the input so far makes possible. The
  // final call pads the end and completes the output; the resampler is not
  // used after it.
  void process(const float* input, size_t count, std::vector<float>& output, bool final);

  int32_t up() const { return up_; }
  int32_t down() const { return down_; }
  int32_t half() const { return half_; }

 private:
  int32_t up_;                // L
  int32_t down_;              // M
  int32_t half_;              // taps on each side of the centre
  std::vector<float> table_;  // L rows of 2 * half taps
  std::vector<float> history_;
  int64_t base_;  // absolute input index of history_[0]
  int64_t total_ = 0;
  int64_t next_ = 0;
};

}  // namespace tavro::zezuz
