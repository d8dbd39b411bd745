#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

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

// One named input tensor: int64 when int64Data is set, else float32.
struct OrtInput {
  std::string name;
  std::vector<std::int64_t> shape;
  std::optional<std::vector<std::int64_t>> int64Data;
  std::optional<std::vector<float>> floatData;
};

// The two outputs, copied out of the runtime's memory.
struct OrtOutputs {
  std::vector<float> audio;
  std::vector<std::int64_t> durations;
};

class Ort;

// A loaded model. Released with the last reference.
class OrtSession {
 public:
  OrtSession(std::shared_ptr<Ort> ort, void* handle) : ort_(std::move(ort)), handle_(handle) {}
  ~OrtSession();
  OrtSession(const OrtSession&) = delete;
  OrtSession& operator=(const OrtSession&) = delete;

  // Feeds the inputs in order and returns "audio" (float32) and "durations"
  // (int64). Throws OrtException for a runtime error, an input whose data
  // does not fit its shape, or an output of another element type; nothing
  // the run created outlives it.
  OrtOutputs run(const std::vector<OrtInput>& inputs);

 private:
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
