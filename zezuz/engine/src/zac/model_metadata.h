// The codec decoder file's settings and tensor shapes, checked against the
// one configuration the decoder runs before anything is allocated.
#pragma once

#include "gguf_file.h"
#include "zac/model.h"

#include <string>

namespace tavro::zezuz {

// Writes the line for a file that is not a decoder of the accepted kind.
void zac_refuse(const std::string& path, const std::string& detail);

// Reads the keys into the model and checks the configuration and every
// tensor shape the graph relies on; false after the refusal line.
bool zac_read_metadata(ZacModel& model, const GgufFile& file, const std::string& path);

}  // namespace tavro::zezuz
