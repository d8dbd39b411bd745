// Small steering bundle files for tests: the real keys and tensors, with a
// hook that changes any of it before the file is written. Their hidden
// directions fit the generated backbones (32 values, banks 0 ... 16).
#pragma once

#include "backbone_generator.h"

#include <functional>
#include <string>

namespace tavro::zezuz::testing {

// Sets "style" (bank 3: style.warm, style.dark.deep), "pace" (bank 16:
// pace.fast) and "voice" (the speaker space: voice.bright, voice.dim), with
// calibrations, timing tables, a UI document, a rate extension and release
// defaults. Tensor i holds values (i + 1) x (j + 1) / 64 at j.
BackboneFile make_steering_file();
bool write_steering_bundle(const std::string& path, const std::function<void(BackboneFile&)>& mutate = {});

}  // namespace tavro::zezuz::testing
