#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

// The binding to the ONNX Runtime shared library, driven through the
// function table its OrtGetApiBase hands out. Used on the voice's worker
// thread only, one run at a time.
namespace tavro::tinyvoca {

// An error of the runtime (its own message) or of the binding.
class OrtException : public std::runtime_error {
 public:
  explicit OrtException(const std::string& message) : std::runtime_error(message) {}
  // "OrtException: " and the message.
  std::string describe() const { return "OrtException: " + std::string(what()); }
};

// One named input tensor over the caller's memory, which the runtime reads
// in place: name, shape and data must outlive the run. int64 when int64Data
// is set, else float32.
struct OrtInput {
  const char* name;
  std::span<const std::int64_t> shape;
  std::optional<std::span<const std::int64_t>> int64Data;
  std::optional<std::span<const float>> floatData;
};

class Ort;
class OrtSession;

// The two outputs of a run, read where the runtime put them: the result
// holds the runtime's output values (and the session they came from) and
// releases them when it goes. Used on the thread that ran it.
class OrtOutputs {
 public:
  ~OrtOutputs();
  OrtOutputs(OrtOutputs&& other) noexcept;
  OrtOutputs& operator=(OrtOutputs&& other) noexcept;

  std::span<const float> audio() const { return audio_; }
  std::span<const std::int64_t> durations() const { return durations_; }

 private:
  friend class OrtSession;
  explicit OrtOutputs(std::shared_ptr<const OrtSession> session) : session_(std::move(session)) {}
  void release();

  std::shared_ptr<const OrtSession> session_;
  std::array<void*, 2> values_{};
  std::span<const float> audio_;
  std::span<const std::int64_t> durations_;
};

// A loaded model. Released with the last reference.
class OrtSession : public std::enable_shared_from_this<OrtSession> {
 public:
  OrtSession(std::shared_ptr<Ort> ort, void* handle) : ort_(std::move(ort)), handle_(handle) {}
  ~OrtSession();
  OrtSession(const OrtSession&) = delete;
  OrtSession& operator=(const OrtSession&) = delete;

  // Feeds the inputs in order and returns "audio" (float32) and "durations"
  // (int64). Throws OrtException for a runtime error, an input whose data
  // does not fit its shape, or an output of another element type; nothing
  // a failed run created outlives it, and the input values go before the
  // run returns.
  OrtOutputs run(std::span<const OrtInput> inputs);

 private:
  friend class OrtOutputs;
  std::shared_ptr<Ort> ort_;
  void* handle_;
};

class Ort : public std::enable_shared_from_this<Ort> {
 public:
  struct Api;

  // The calling thread's binding: the first call loads the library, later
  // calls return the same binding whatever path they pass. Without a path
  // the library is "lib/libonnxruntime.so.1" beside the executable when
  // that exists, else "libonnxruntime.so.1" wherever the loader finds it.
  static std::shared_ptr<Ort> open(const std::optional<std::string>& path);
  // A binding of its own, not kept for the thread.
  static std::shared_ptr<Ort> load(const std::optional<std::string>& path);

  ~Ort();
  Ort(const Ort&) = delete;
  Ort& operator=(const Ort&) = delete;

  const std::string& version() const { return version_; }
  // Parses the model with every graph optimisation, threads intra-operation
  // threads and one inter-operation thread.
  std::shared_ptr<OrtSession> session(std::span<const std::uint8_t> model, int threads);

 private:
  friend class OrtSession;
  friend class OrtOutputs;
  explicit Ort(void* library);

  // Throws OrtException with the status's message (after releasing it)
  // unless the status is null.
  void check(void* status) const;
  void* environment();
  void* cpuMemory();

  std::unique_ptr<Api> api_;
  std::string version_;
  void* env_ = nullptr;
  void* cpu_ = nullptr;
};

}  // namespace tavro::tinyvoca
