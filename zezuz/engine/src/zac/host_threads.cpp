/*
 * Wraps one or two plain functions as ggml custom operations and has the model's backend compute
 * them, so that ggml's own threads do the calling. The functions, their context and the thread
 * limit travel in one Work on the caller's stack, whose ok field brings the outcome back through
 * the guard.
 */
#include "zac/host_threads.h"

#include "zac/guard.h"

#include <ggml-backend.h>

namespace tavro::zezuz {
namespace {

struct Work {
  void (*works[2])(int, int, void*);
  void* context;
  int32_t most;
  ggml_backend_t backend;
  bool ok;
};

// The index is a template argument because ggml's callback has a single userdata pointer, already
// taken by the Work.
template <int I>
void run_work(ggml_tensor*, int ith, int nth, void* userdata) {
  const auto* w = static_cast<const Work*>(userdata);
  w->works[I](ith, nth, w->context);
}

// A graph of one operation of ours per work in a context of its own, in
// order (ggml's threads meet between operations), whose outputs are only
// placeholders.
void compute_works(void* context) {
  auto* w = static_cast<Work*>(context);
  // Cleared first, so that an early return reads as a failure.
  w->ok = false;
  ggml_init_params params{ggml_tensor_overhead() * 3 + ggml_graph_overhead() + 1024, nullptr, false};
  ggml_context* ctx = ggml_init(params);
  if (!ctx) return;
  ggml_cgraph* graph = ggml_new_graph(ctx);
  ggml_build_forward_expand(graph, ggml_custom_4d(ctx, GGML_TYPE_F32, 1, 1, 1, 1, nullptr, 0, run_work<0>, w->most, w));
  if (w->works[1]) {
    ggml_build_forward_expand(graph,
                              ggml_custom_4d(ctx, GGML_TYPE_F32, 1, 1, 1, 1, nullptr, 0, run_work<1>, w->most, w));
  }
  w->ok = ggml_backend_graph_compute(w->backend, graph) == GGML_STATUS_SUCCESS;
  ggml_free(ctx);
}

}  // namespace

bool zac_on_threads(const ZacModel& m, int32_t most, void (*work)(int, int, void*), void* context) {
  return zac_on_threads(m, most, work, nullptr, context);
}

bool zac_on_threads(const ZacModel& m, int32_t most, void (*first)(int, int, void*), void (*second)(int, int, void*),
                    void* context) {
  Work w{{first, second}, context, most, m.backend, false};
  return zac_guarded(compute_works, &w) && w.ok;
}

}  // namespace tavro::zezuz
