// FFTW's plans are made with FFTW_ESTIMATE (no timing runs, so the same plan
// on every machine and no start-up delay) under one process-wide mutex, since
// FFTW's planner is not thread-safe, and kept for the life of the process, one
// pair per length. Executing a plan on other buffers of the same alignment is
// thread-safe, so each RealFft carries its own buffers.
#include "fft/real_fft.h"

#include <fftw3.h>

#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>

namespace tavro::zezuz {

struct RealFftPlans {
  fftwf_plan forward = nullptr;   // n reals to n / 2 + 1 complex
  fftwf_plan backward = nullptr;  // n / 2 + 1 complex to n reals
};

namespace {

template <typename T>
T* fftw_buffer(size_t count) {
  void* memory = fftwf_malloc(sizeof(T) * count);
  if (memory == nullptr) throw std::bad_alloc();
  return static_cast<T*>(memory);
}

// The plans of every length made so far; released with FFTW's own state when
// the process (or the library holding them) goes.
class PlanRegistry {
 public:
  ~PlanRegistry() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [n, made] : plans_) {
      fftwf_destroy_plan(made.forward);
      fftwf_destroy_plan(made.backward);
    }
    fftwf_cleanup();
  }

  const RealFftPlans* plans_for(int32_t n) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = plans_.find(n);
    if (found != plans_.end()) return &found->second;
    // Plans are made on buffers from fftwf_malloc, like every RealFft's own, so
    // the alignment FFTW planned for holds when they are executed elsewhere.
    float* real = fftw_buffer<float>(n);
    fftwf_complex* spectrum = fftw_buffer<fftwf_complex>(n / 2 + 1);
    RealFftPlans made;
    made.forward = fftwf_plan_dft_r2c_1d(n, real, spectrum, FFTW_ESTIMATE);
    made.backward = fftwf_plan_dft_c2r_1d(n, spectrum, real, FFTW_ESTIMATE);
    fftwf_free(spectrum);
    fftwf_free(real);
    if (made.forward == nullptr || made.backward == nullptr) {
      if (made.forward) fftwf_destroy_plan(made.forward);
      if (made.backward) fftwf_destroy_plan(made.backward);
      throw std::runtime_error("FFTW could not plan a real transform");
    }
    return &plans_.emplace(n, made).first->second;
  }

 private:
  std::mutex mutex_;
  std::map<int32_t, RealFftPlans> plans_;
};

const RealFftPlans* plans_for(int32_t n) {
  static PlanRegistry registry;
  return registry.plans_for(n);
}

}  // namespace

struct RealFft::Buffers {
  explicit Buffers(int32_t n) : real(fftw_buffer<float>(n)), spectrum(fftw_buffer<fftwf_complex>(n / 2 + 1)) {}
  ~Buffers() {
    fftwf_free(spectrum);
    fftwf_free(real);
  }
  Buffers(const Buffers&) = delete;
  Buffers& operator=(const Buffers&) = delete;
  float* real;
  fftwf_complex* spectrum;
};

RealFft::RealFft(int32_t n) : n_(n) {
  if (n < 1) throw std::invalid_argument("a real transform needs at least one value");
  plans_ = plans_for(n);
  buffers_ = std::make_unique<Buffers>(n);
}

RealFft::~RealFft() = default;
RealFft::RealFft(RealFft&&) noexcept = default;
RealFft& RealFft::operator=(RealFft&&) noexcept = default;

void RealFft::forward(float* data) {
  std::memcpy(buffers_->real, data, sizeof(float) * n_);
  fftwf_execute_dft_r2c(plans_->forward, buffers_->real, buffers_->spectrum);
  const fftwf_complex* bins = buffers_->spectrum;
  data[0] = bins[0][0];
  for (int32_t k = 1; 2 * k < n_; ++k) {
    data[2 * k - 1] = bins[k][0];
    data[2 * k] = bins[k][1];
  }
  if (n_ % 2 == 0 && n_ > 1) data[n_ - 1] = bins[n_ / 2][0];
}

void RealFft::inverse(float* data) {
  fftwf_complex* bins = buffers_->spectrum;
  bins[0][0] = data[0];
  bins[0][1] = 0.0f;
  for (int32_t k = 1; 2 * k < n_; ++k) {
    bins[k][0] = data[2 * k - 1];
    bins[k][1] = data[2 * k];
  }
  if (n_ % 2 == 0 && n_ > 1) {
    bins[n_ / 2][0] = data[n_ - 1];
    bins[n_ / 2][1] = 0.0f;
  }
  // The backward transform overwrites its input, which is only the scratch spectrum.
  fftwf_execute_dft_c2r(plans_->backward, bins, buffers_->real);
  const float scale = 1.0f / static_cast<float>(n_);
  for (int32_t m = 0; m < n_; ++m) data[m] = buffers_->real[m] * scale;
}

}  // namespace tavro::zezuz
