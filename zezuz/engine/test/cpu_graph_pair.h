// Ours and ggml's own result of the same inputs, computed in one graph on the
// CPU backend, for the tests that hold an operation of ours to ggml's bit for bit.
#pragma once

#include "compute_threads.h"

#include <ggml-alloc.h>
#include <ggml-backend.h>
#include <ggml-cpu.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace tavro::zezuz::testing {

struct CpuGraphPair {
  std::unique_ptr<ggml_backend, decltype(&ggml_backend_free)> backend{ggml_backend_cpu_init(), &ggml_backend_free};
  std::unique_ptr<ggml_context, decltype(&ggml_free)> held{nullptr, &ggml_free};
  std::unique_ptr<ggml_context, decltype(&ggml_free)> graph_context{nullptr, &ggml_free};
  std::unique_ptr<ggml_backend_buffer, decltype(&ggml_backend_buffer_free)> buffer{nullptr, &ggml_backend_buffer_free};
  std::unique_ptr<ggml_gallocr, decltype(&ggml_gallocr_free)> allocator{nullptr, &ggml_gallocr_free};
  ggml_tensor* ours = nullptr;
  ggml_tensor* theirs = nullptr;

  // A context for up to n input tensors; allocate_held() gives them memory.
  ggml_context* hold(size_t n) {
    ggml_init_params params{n * ggml_tensor_overhead(), nullptr, true};
    held.reset(ggml_init(params));
    return held.get();
  }
  void allocate_held() { buffer.reset(ggml_backend_alloc_ctx_tensors(held.get(), backend.get())); }

  // A context for the graph's nodes, up to n of them.
  ggml_context* graph(size_t n) {
    ggml_init_params params{n * ggml_tensor_overhead() + ggml_graph_overhead(), nullptr, true};
    graph_context.reset(ggml_init(params));
    return graph_context.get();
  }

  // Computes ours and theirs, and any more of theirs, on the given threads
  // (one under ThreadSanitizer); false when ggml could not.
  bool compute(int threads, std::initializer_list<ggml_tensor*> more = {}) {
    ggml_cgraph* g = ggml_new_graph(graph_context.get());
    for (ggml_tensor* t : {ours, theirs}) {
      ggml_set_output(t);
      ggml_build_forward_expand(g, t);
    }
    for (ggml_tensor* t : more) {
      ggml_set_output(t);
      ggml_build_forward_expand(g, t);
    }
    allocator.reset(ggml_gallocr_new(ggml_backend_get_default_buffer_type(backend.get())));
    ggml_backend_cpu_set_n_threads(backend.get(), kOneComputeThread ? 1 : threads);
    return ggml_gallocr_alloc_graph(allocator.get(), g) &&
           ggml_backend_graph_compute(backend.get(), g) == GGML_STATUS_SUCCESS;
  }

  // count values of t from offset on (0: all of them).
  static std::vector<float> values(const ggml_tensor* t, size_t offset = 0, size_t count = 0) {
    std::vector<float> out(count ? count : static_cast<size_t>(ggml_nelements(t)));
    ggml_backend_tensor_get(t, out.data(), offset * sizeof(float), out.size() * sizeof(float));
    return out;
  }

  static size_t differing_values(const std::vector<float>& a, const float* b) {
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += std::memcmp(&a[i], b + i, sizeof(float)) != 0;
    return differing;
  }
};

}  // namespace tavro::zezuz::testing
