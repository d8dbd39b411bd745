/*
 * Supplies the network's fixed stage table, the tensor-name prefix of a block and the CPU thread
 * count.
 */
#include "spk/encoder.h"

#include <cstdlib>

namespace tavro::zezuz {

const MectStages& mect_b2_blocks() {
  // A function-local static: built once, safely against concurrent first use.
  static const MectStages stages = [] {
    MectStages s(4);
    // Each later stage halves frequency and doubles width, so 80 x 32, 40 x 64, 20 x 128 and 10 x
    // 256 all keep 2560 values per step.
    s[0] = {{3, 32, 1, 1, 4}, {3, 32, 1, 1, 4}};
    s[1] = {{3, 64, 2, 1, 2}, {3, 64, 1, 2, 2}, {3, 64, 1, 2, 2}, {3, 64, 1, 2, 2}};
    s[2] = {{3, 128, 2, 1, 2}, {3, 128, 1, 2, 2}, {3, 128, 1, 2, 2}, {3, 128, 1, 2, 2}, {3, 128, 1, 2, 2}};
    s[3] = {{3, 256, 2, 1, 1}, {2, 256, 1, 2, 1}, {2, 256, 1, 2, 1}};
    return s;
  }();
  return stages;
}

std::string spk_block_prefix(int32_t stage, int32_t block) {
  return "fe.b" + std::to_string(stage + 1) + "." + std::to_string(block) + ".";
}

int32_t spk_thread_count(int32_t requested, const char* environment, int64_t processors) {
  if (requested > 0) return requested;
  if (environment) {
    // Text that does not start with a number parses as 0 and so gives 1 thread.
    const long value = std::strtol(environment, nullptr, 10);
    return value < 1 ? 1 : value > 4096 ? 4096 : static_cast<int32_t>(value);
  }
  return processors < 1 ? 1 : processors > 64 ? 64 : static_cast<int32_t>(processors);
}

}  // namespace tavro::zezuz
