#pragma once

#include <cstddef>
#include <string>

namespace tavro::dictation::testing {

// Bytes a download of a model file of this name may hold: an ONNX Runtime
// model's root offset and identifier before its filler, other files filler.
inline std::string modelFileBytes(const std::string& name, std::size_t size, char fill) {
  std::string bytes(size, fill);
  if (name.ends_with(".ort") && size >= 8) bytes.replace(0, 8, std::string("\x10\0\0\0ORTM", 8));
  return bytes;
}

}  // namespace tavro::dictation::testing
