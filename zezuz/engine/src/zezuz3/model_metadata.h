// Reading and checking the backbone file's metadata keys and its tokenizer.
#pragma once

#include "gguf_file.h"
#include "zezuz3/model.h"

#include <string>

namespace tavro::zezuz {

// Fills the model's hyperparameters, conditions, silence frame and tokenizer
// from the file's keys. False after reporting every problem on standard error.
bool read_backbone_metadata(Zezuz3Model& model, const GgufFile& file, const std::string& path);

}  // namespace tavro::zezuz
