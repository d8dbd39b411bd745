// Single-precision real discrete Fourier transforms of one length, in the
// half-complex packing the engine's spectral code works in: index 0 holds the
// real part of bin 0, indices 2k - 1 and 2k the real and imaginary parts of
// bin k for k = 1 ... (n - 1) / 2, and for an even n the last index holds the
// real part of bin n / 2. The imaginary parts of bin 0 and bin n / 2 are not
// represented.
#pragma once

#include <cstdint>
#include <memory>

namespace tavro::zezuz {

struct RealFftPlans;

// One transform length with its own work buffers: any number of RealFft
// objects, of the same length or not, may run on different threads at once,
// but one object serves one thread at a time.
class RealFft {
 public:
  // n must be at least 1.
  explicit RealFft(int32_t n);
  ~RealFft();
  RealFft(RealFft&&) noexcept;
  RealFft& operator=(RealFft&&) noexcept;
  RealFft(const RealFft&) = delete;
  RealFft& operator=(const RealFft&) = delete;

  int32_t size() const { return n_; }

  // data[0 .. n): real samples in, half-complex spectrum out (scale 1).
  void forward(float* data);
  // data[0 .. n): half-complex spectrum in, real samples out, scaled by 1/n so
  // that inverse(forward(x)) == x.
  void inverse(float* data);

 private:
  struct Buffers;
  int32_t n_ = 0;
  const RealFftPlans* plans_ = nullptr;
  std::unique_ptr<Buffers> buffers_;
};

}  // namespace tavro::zezuz
