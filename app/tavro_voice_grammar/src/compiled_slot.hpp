#pragma once

#include <memory>
#include <mutex>

namespace tavro::voice::detail {

struct Compiled;

// Where a configuration keeps its compiled grammar: shared by its copies,
// freed with the last of them.
struct CompiledSlot {
  std::once_flag once;
  std::unique_ptr<Compiled> compiled;
  CompiledSlot();
  ~CompiledSlot();
};

}  // namespace tavro::voice::detail
