#pragma once

#include <tavro_platform/testing/model_file_bytes.hpp>

#include <algorithm>
#include <cstddef>
#include <string>

namespace tavro::dictation::testing {

// Bytes a download of a model file of this name may hold: the smallest
// ONNX Runtime model before its filler (cut to the size when that is
// smaller), other files filler.
inline std::string modelFileBytes(const std::string& name, std::size_t size, char fill) {
  std::string bytes(size, fill);
  if (name.ends_with(".ort")) {
    const std::string model = platform::testing::smallOrtModel();
    bytes.replace(0, std::min(size, model.size()), model.substr(0, std::min(size, model.size())));
  }
  return bytes;
}

}  // namespace tavro::dictation::testing
