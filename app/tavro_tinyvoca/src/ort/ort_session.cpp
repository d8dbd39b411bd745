#include "ort_api.hpp"

#include <array>

namespace tavro::tinyvoca {
namespace {

constexpr std::array<const char*, 2> kOutputNames{"audio", "durations"};

std::size_t elementsOf(const OrtInput& input) {
  std::size_t count = 1;
  for (std::int64_t dimension : input.shape) {
    if (dimension < 0) throw OrtException("the input " + input.name + " has a negative dimension");
    count *= static_cast<std::size_t>(dimension);
  }
  return count;
}

}  // namespace

// Everything one run creates. The values are released before the buffers
// they point into, whether the run succeeded or not.
struct RunValues {
  const Ort::Api& api;
  std::vector<std::vector<std::int64_t>> intBuffers;
  std::vector<std::vector<float>> floatBuffers;
  std::vector<const char*> inputNames;
  std::vector<void*> inputs;
  std::array<void*, 2> outputs{};

  ~RunValues() {
    for (void* value : inputs) api.releaseValue(value);
    for (void* value : outputs) {
      if (value) api.releaseValue(value);
    }
  }
};

OrtOutputs OrtSession::run(const std::vector<OrtInput>& inputs) {
  if (!handle_) throw OrtException("session closed");
  const Ort::Api& api = *ort_->api_;
  RunValues run{api, {}, {}, {}, {}, {}};
  run.intBuffers.reserve(inputs.size());
  run.floatBuffers.reserve(inputs.size());
  for (const OrtInput& input : inputs) {
    const std::size_t count = elementsOf(input);
    void* data = nullptr;
    std::size_t bytes = 0;
    int type = kOrtFloat;
    if (input.int64Data) {
      if (input.int64Data->size() != count) throw OrtException("the input " + input.name + " does not fit its shape");
      data = run.intBuffers.emplace_back(*input.int64Data).data();
      bytes = count * sizeof(std::int64_t);
      type = kOrtInt64;
    } else if (input.floatData) {
      if (input.floatData->size() != count) throw OrtException("the input " + input.name + " does not fit its shape");
      data = run.floatBuffers.emplace_back(*input.floatData).data();
      bytes = count * sizeof(float);
    } else {
      throw OrtException("the input " + input.name + " has no data");
    }
    void* value = nullptr;
    ort_->check(api.tensor(ort_->cpuMemory(), data, bytes, input.shape.data(), input.shape.size(), type, &value));
    run.inputs.push_back(value);
    run.inputNames.push_back(input.name.c_str());
  }
  ort_->check(api.run(handle_, nullptr, run.inputNames.data(), run.inputs.data(), run.inputs.size(),
                      kOutputNames.data(), kOutputNames.size(), run.outputs.data()));

  OrtOutputs outputs;
  for (std::size_t at = 0; at < kOutputNames.size(); ++at) {
    void* info = nullptr;
    ort_->check(api.typeAndShape(run.outputs[at], &info));
    int type = 0;
    std::size_t count = 0;
    void* status = api.elementType(info, &type);
    if (!status) status = api.elementCount(info, &count);
    api.releaseTypeAndShape(info);
    ort_->check(status);
    const bool audio = at == 0;
    // A model is outside input: its outputs are read only as the type they hold.
    if (type != (audio ? kOrtFloat : kOrtInt64)) {
      throw OrtException(std::string("the output ") + kOutputNames[at] + " is not " + (audio ? "float32" : "int64"));
    }
    void* data = nullptr;
    ort_->check(api.mutableData(run.outputs[at], &data));
    if (count > 0 && !data) throw OrtException(std::string("the output ") + kOutputNames[at] + " has no data");
    if (count == 0) continue;
    if (audio) {
      const auto* values = static_cast<const float*>(data);
      outputs.audio.assign(values, values + count);
    } else {
      const auto* values = static_cast<const std::int64_t*>(data);
      outputs.durations.assign(values, values + count);
    }
  }
  return outputs;
}

}  // namespace tavro::tinyvoca
