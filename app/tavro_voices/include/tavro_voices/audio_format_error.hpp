#pragma once

#include <stdexcept>

namespace tavro::voices {

// Bytes that are not the audio file they claim to be.
class AudioFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A codec library that would not start or failed while working.
class CodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tavro::voices
