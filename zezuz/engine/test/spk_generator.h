// Speaker encoder files for tests: the one accepted network at its real size,
// seeded weights, a Hamming window, triangular mel banks and a windowed-sinc
// 44,100 to 16,000 Hz polyphase matrix, and a hook that changes any of it
// before the file is written.
#pragma once

#include "backbone_generator.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace tavro::zezuz::testing {

struct SpeakerEncoderShape {
  // Kernel counts of grouped convolutions by prefix ("fe.b2.0.cnn.1.conv1"); 1 elsewhere.
  std::map<std::string, int32_t> kernels;
  uint32_t seed = 11;
};

// The same container as the backbone generator's: keys and tensors by name.
using SpeakerEncoderFile = BackboneFile;

SpeakerEncoderFile make_speaker_encoder_file(const SpeakerEncoderShape& shape = {});
// The default shape's file, made once per process.
const SpeakerEncoderFile& default_speaker_encoder_file();
// make_speaker_encoder_file, then mutate, then written; false when writing fails.
bool write_speaker_encoder(const std::string& path, const SpeakerEncoderShape& shape = {},
                           const std::function<void(SpeakerEncoderFile&)>& mutate = {});

// A scratch path of this test process's own, removed when its tests end.
std::string speaker_scratch(const std::string& name);
// The default generated encoder, written once per test process.
const std::string& shared_speaker_encoder();

}  // namespace tavro::zezuz::testing
