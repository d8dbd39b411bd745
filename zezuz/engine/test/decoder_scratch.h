// Generated decoder files in a folder of this test process's own, and a
// loader that keeps what the decoder printed for the failure message.
#pragma once

#include "backbone_scratch.h"
#include "decoder_generator.h"
#include "zac/model.h"

#include <gtest/gtest.h>

#include <string>

namespace tavro::zezuz::testing {

inline std::string decoder_scratch(const std::string& name) { return backbone_scratch(name); }

inline ::testing::AssertionResult load_decoder(ZacModel& model, const std::string& path, int32_t repack = 0) {
  ::testing::internal::CaptureStderr();
  const bool loaded = zac_model_load(model, path, false, ZacLoadOptions{1, repack});
  const std::string printed = ::testing::internal::GetCapturedStderr();
  if (loaded) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << printed;
}

// Writes the file and loads it on one thread.
inline ::testing::AssertionResult load_written(ZacModel& model, const std::string& name, const BackboneFile& file,
                                               int32_t repack = 0) {
  const std::string path = decoder_scratch(name);
  if (!write_backbone(path, file)) return ::testing::AssertionFailure() << "cannot write " << path;
  return load_decoder(model, path, repack);
}

}  // namespace tavro::zezuz::testing
