// The tensors a speaker encoder file must hold, by name, with their shapes:
// fixed by the network except for the kernel count of each grouped
// convolution, which comes from the file.
#pragma once

#include "gguf_file.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tavro::zezuz {

using SpkInventory = std::map<std::string, std::vector<int64_t>>;

// The inventory for the file's tensors; false after "spk: tensor layout does
// not match MECT_B2" when a kernel count or a block's width cannot fit.
bool spk_build_inventory(const GgufFile& file, SpkInventory& inventory);

}  // namespace tavro::zezuz
