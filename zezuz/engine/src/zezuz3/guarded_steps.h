// The backbone's ggml steps as plain calls for run_guarded (abort_guard.h),
// shared by the files that allocate, compute and read its graphs.
#pragma once

#include <ggml-alloc.h>
#include <ggml-backend.h>

#include <cstddef>

namespace tavro::zezuz {

// One graph's allocation and computation; allocated and status hold ggml's
// answers.
struct Zezuz3GraphCall {
  ggml_gallocr_t allocator;
  ggml_cgraph* graph;
  ggml_backend_t backend;
  bool allocated;
  ggml_status status;
};

inline void zezuz3_allocate_graph(void* context) {
  auto* call = static_cast<Zezuz3GraphCall*>(context);
  call->allocated = ggml_gallocr_alloc_graph(call->allocator, call->graph);
}

inline void zezuz3_compute_graph(void* context) {
  auto* call = static_cast<Zezuz3GraphCall*>(context);
  call->status = ggml_backend_graph_compute(call->backend, call->graph);
}

// size bytes of a tensor from offset on, copied to out.
struct Zezuz3ReadCall {
  const ggml_tensor* tensor;
  void* out;
  size_t offset;
  size_t size;
};

inline void zezuz3_read_tensor(void* context) {
  auto* call = static_cast<Zezuz3ReadCall*>(context);
  ggml_backend_tensor_get(call->tensor, call->out, call->offset, call->size);
}

}  // namespace tavro::zezuz
