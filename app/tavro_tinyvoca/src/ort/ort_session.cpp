/*
 * Runs one inference and hands its results out without copying them. OrtSession::run wraps the
 * caller's buffers as input values, calls the model, checks the two outputs and returns an
 * OrtOutputs whose spans point into the runtime's memory. That object owns the output values and
 * shares ownership of the session, so the spans stay readable until the values are released.
 */
#include "ort_api.hpp"

#include <utility>
#include <vector>

namespace tavro::tinyvoca {
namespace {

// The order matters: run reads position 0 as float audio and position 1 as int64 durations.
constexpr std::array<const char*, 2> kOutputNames{"audio", "durations"};

std::size_t elementsOf(const OrtInput& input) {
  // Starting from 1 makes an empty shape a single element; {1, 12} gives 12, and a zero dimension
  // gives 0.
  std::size_t count = 1;
  for (std::int64_t dimension : input.shape) {
    if (dimension < 0) throw OrtException(std::string("the input ") + input.name + " has a negative dimension");
    count *= static_cast<std::size_t>(dimension);
  }
  return count;
}

// The input values of one run, released when the run ends, whether it
// succeeded or not: always before the caller's buffers they point into.
struct InputValues {
  const Ort::Api& api;
  std::vector<const char*> names;
  std::vector<void*> values;

  ~InputValues() {
    for (void* value : values) api.releaseValue(value);
  }
};

}  // namespace

OrtOutputs::~OrtOutputs() { release(); }

OrtOutputs::OrtOutputs(OrtOutputs&& other) noexcept
    : session_(std::move(other.session_)),
      values_(std::exchange(other.values_, {})),
      audio_(std::exchange(other.audio_, {})),
      durations_(std::exchange(other.durations_, {})) {}

OrtOutputs& OrtOutputs::operator=(OrtOutputs&& other) noexcept {
  if (this != &other) {
    // The old values are released through the old session_, so this comes before session_ is
    // replaced.
    release();
    session_ = std::move(other.session_);
    values_ = std::exchange(other.values_, {});
    audio_ = std::exchange(other.audio_, {});
    durations_ = std::exchange(other.durations_, {});
  }
  return *this;
}

void OrtOutputs::release() {
  for (void*& value : values_) {
    // Handles are nulled as they go, so a second call does nothing, and a moved-from object never
    // touches its empty session_.
    if (value) session_->ort_->api_->releaseValue(std::exchange(value, nullptr));
  }
  audio_ = {};
  durations_ = {};
}

OrtOutputs OrtSession::run(std::span<const OrtInput> inputs) {
  if (!handle_) throw OrtException("session closed");
  const Ort::Api& api = *ort_->api_;
  InputValues made{api, {}, {}};
  // With the room reserved, push_back can't throw after the runtime has made a value, which would
  // otherwise never be released.
  made.names.reserve(inputs.size());
  made.values.reserve(inputs.size());
  for (const OrtInput& input : inputs) {
    const std::size_t count = elementsOf(input);
    const void* data = nullptr;
    std::size_t bytes = 0;
    int type = kOrtFloat;
    if (input.int64Data) {
      if (input.int64Data->size() != count)
        throw OrtException(std::string("the input ") + input.name + " does not fit its shape");
      data = input.int64Data->data();
      bytes = count * sizeof(std::int64_t);
      type = kOrtInt64;
    } else if (input.floatData) {
      if (input.floatData->size() != count)
        throw OrtException(std::string("the input ") + input.name + " does not fit its shape");
      data = input.floatData->data();
      bytes = count * sizeof(float);
    } else {
      throw OrtException(std::string("the input ") + input.name + " has no data");
    }
    // The runtime takes a writable pointer but only reads an input tensor.
    void* value = nullptr;
    ort_->check(api.tensor(ort_->cpuMemory(), const_cast<void*>(data), bytes, input.shape.data(), input.shape.size(),
                           type, &value));
    made.values.push_back(value);
    made.names.push_back(input.name);
  }

  // Created before the run, so that the output values are released if one of the checks below
  // throws.
  OrtOutputs outputs(shared_from_this());
  ort_->check(api.run(handle_, nullptr, made.names.data(), made.values.data(), made.values.size(), kOutputNames.data(),
                      kOutputNames.size(), outputs.values_.data()));
  for (std::size_t at = 0; at < kOutputNames.size(); ++at) {
    void* info = nullptr;
    ort_->check(api.typeAndShape(outputs.values_[at], &info));
    int type = 0;
    std::size_t count = 0;
    void* status = api.elementType(info, &type);
    // The status is held back until info has been released, because check throws on failure.
    if (!status) status = api.elementCount(info, &count);
    api.releaseTypeAndShape(info);
    ort_->check(status);
    const bool audio = at == 0;
    // A model is outside input: its outputs are read only as the type they hold.
    if (type != (audio ? kOrtFloat : kOrtInt64)) {
      throw OrtException(std::string("the output ") + kOutputNames[at] + " is not " + (audio ? "float32" : "int64"));
    }
    void* data = nullptr;
    ort_->check(api.mutableData(outputs.values_[at], &data));
    if (count > 0 && !data) throw OrtException(std::string("the output ") + kOutputNames[at] + " has no data");
    // An empty output leaves its span empty.
    if (count == 0) continue;
    if (audio) {
      outputs.audio_ = {static_cast<const float*>(data), count};
    } else {
      outputs.durations_ = {static_cast<const std::int64_t*>(data), count};
    }
  }
  return outputs;
}

}  // namespace tavro::tinyvoca
