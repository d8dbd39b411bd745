/*
 * Builds the ggml graph of one decode step and gives it memory. embed_codes turns the codes into
 * latent vectors, run_stages takes them through the stages while the time axis grows, and add_head
 * ends in one output tensor per branch. A ZacGraphBuilder passes through these calls and gathers
 * the history tensors and host data, which zac_build_graph then moves into the ZacGraph. A tensor
 * that is not found gives a null that ends the build, and allocation waits until the graph is
 * complete.
 */
#include "zac/step_graph.h"
#include "diagnostics.h"

#include "q8_products.h"
#include "zac/graph_blocks.h"
#include "zac/guard.h"
#include "zac/layer_norm.h"
#include "zac/stream.h"

#include <cstdio>
#include <string>

namespace tavro::zezuz {
namespace {

// Room for tensor and graph records only, 64 MiB; the context is created with no_alloc set, so
// tensor data lives elsewhere.
constexpr size_t kGraphContextBytes = size_t{64} << 20;
constexpr size_t kGraphNodes = 16384;

bool any_missing(const std::vector<bool>& missing) {
  for (bool m : missing) {
    if (m) return true;
  }
  return false;
}

// Marks a tensor that is filled from outside the graph, so that the allocator gives it storage
// before the nodes run.
ggml_tensor* input(ggml_tensor* t) {
  ggml_set_input(t);
  return t;
}

// Codes to the stages' input: the semantic path, the residual embeddings and the residual bias.
ggml_tensor* embed_codes(ZacGraphBuilder& b, ZacGraph& g, int32_t n_pad, const std::vector<bool>& missing) {
  const ZacModel& m = *b.model;
  ggml_context* ctx = b.ctx;
  for (int32_t j = 0; j < m.n_codebooks; ++j) g.codes.push_back(input(ggml_new_tensor_1d(ctx, GGML_TYPE_I32, n_pad)));
  ggml_tensor* table = zac_tensor(m, "sem.table");
  // The lookups are chained so that a null from one skips the next, and a single test covers both.
  ggml_tensor* bias = table ? zac_tensor(m, "sem.bias") : nullptr;
  if (!bias) return nullptr;
  ggml_tensor* x = ggml_add(ctx, ggml_get_rows(ctx, table, g.codes[0]), bias);
  for (int32_t i = 0; x && i < m.sem_head_depth; ++i) x = zac_convnext_block(b, x, "sem_head." + std::to_string(i));
  ggml_tensor* out_weight = x ? zac_tensor(m, "sem_head.out.weight") : nullptr;
  ggml_tensor* out_bias = out_weight ? zac_tensor(m, "sem_head.out.bias") : nullptr;
  if (!out_bias) return nullptr;
  x = ggml_add(ctx, q8_mul_mat(ctx, out_weight, x), out_bias);
  const bool masked = any_missing(missing);
  // A null entry means that the codebook has no mask in this graph; whoever fills the inputs must
  // test for it.
  g.masks.assign(static_cast<size_t>(m.n_codebooks), nullptr);
  for (int32_t j = 1; j < m.n_codebooks; ++j) {
    ggml_tensor* residual_table = zac_tensor(m, "res." + std::to_string(j - 1) + ".table");
    if (!residual_table) return nullptr;
    ggml_tensor* e = ggml_get_rows(ctx, residual_table, g.codes[j]);
    // The mask has one value per frame, which ggml_mul spreads over the whole embedding, so a 0
    // removes this codebook from that frame alone. When any flag is set, missing needs an entry
    // for each codebook, as the index is not checked.
    if (masked && missing[static_cast<size_t>(j)]) {
      g.masks[j] = input(ggml_new_tensor_2d(ctx, GGML_TYPE_F32, 1, n_pad));
      e = ggml_mul(ctx, e, g.masks[j]);
    }
    x = ggml_add(ctx, x, e);
  }
  ggml_tensor* residual_bias = zac_tensor(m, "res.bias");
  if (!residual_bias) return nullptr;
  // One row of bias no longer suits all frames once codebooks can be absent, so it becomes an
  // input with its own latent_dim values for each frame.
  if (masked) residual_bias = g.bias_in = input(ggml_new_tensor_2d(ctx, GGML_TYPE_F32, m.latent_dim, n_pad));
  return ggml_add(ctx, x, residual_bias);
}

ggml_tensor* run_stages(ZacGraphBuilder& b, ZacGraph& g, ZacStream& stream, ggml_tensor* x) {
  const ZacModel& m = *b.model;
  ggml_context* ctx = b.ctx;
  for (int32_t s = 0; x && s < kZacStages; ++s) {
    const ZacStageParams& p = m.stages[static_cast<size_t>(s)];
    const std::string stage = "stage." + std::to_string(s);
    ggml_tensor* in = zac_tensor(m, stage + ".in.weight");
    if (!in) return nullptr;
    x = q8_mul_mat(ctx, in, x);
    // Steps grow from stage to stage: with n_pad = 4 and patches 2, 2, 2, 2, 1 the stages see 4,
    // 8, 16, 32 and 64.
    const int64_t steps = x->ne[1];
    ZacStageInputs inputs;
    inputs.positions = input(ggml_new_tensor_1d(ctx, GGML_TYPE_I32, steps));
    inputs.cache_rows = input(ggml_new_tensor_1d(ctx, GGML_TYPE_I32, steps));
    const int32_t cache_len = stream.cache_len[static_cast<size_t>(s)];
    inputs.mask = input(ggml_new_tensor_2d(ctx, GGML_TYPE_F16, cache_len, steps));
    // Taken before the patch step below multiplies it, so the inputs carry the scale of this stage
    // and not of the next.
    inputs.time_scale = b.time_scale;
    inputs.steps = static_cast<int32_t>(steps);
    inputs.context = p.context;
    inputs.cache_len = cache_len;
    g.stage_inputs.push_back(inputs);
    for (int32_t l = 0; x && l < p.n_layer; ++l) {
      x = zac_stage_block(b, x, stage + ".l" + std::to_string(l), p, inputs.positions, inputs.cache_rows, inputs.mask);
    }
    if (x && p.out_dim > 0) {
      ggml_tensor* out = zac_tensor(m, stage + ".out.weight");
      x = out ? q8_mul_mat(ctx, out, x) : nullptr;
    }
    if (x && p.patch > 1) {
      b.time_scale *= p.patch;
      const int64_t channels = x->ne[0] / p.patch;
      // Splits each step into patch steps with fewer channels. With patch 2 and 3 channels, a step
      // a0 a1 b0 b1 c0 c1 becomes a0 b0 c0 followed by a1 b1 c1. The permuted view is not
      // contiguous, so ggml_cont has to copy it before the last reshape.
      x = ggml_reshape_3d(ctx, x, p.patch, channels, steps);
      x = ggml_cont(ctx, ggml_permute(ctx, x, 1, 0, 2, 3));
      x = ggml_reshape_2d(ctx, x, channels, p.patch * steps);
    }
  }
  return x;
}

// The output head: ConvNeXt blocks, a layer norm and one projection per branch.
bool add_head(ZacGraphBuilder& b, ZacGraph& g, ggml_tensor* x) {
  const ZacModel& m = *b.model;
  ggml_context* ctx = b.ctx;
  for (int32_t i = 0; x && i < m.head_depth; ++i) x = zac_convnext_block(b, x, "head." + std::to_string(i));
  ggml_tensor* norm_weight = x ? zac_tensor(m, "head.norm.weight") : nullptr;
  ggml_tensor* norm_bias = norm_weight ? zac_tensor(m, "head.norm.bias") : nullptr;
  if (!norm_bias) return false;
  ggml_tensor* h = zac_layer_norm(m, ctx, x, &m.convnext_eps, norm_weight, norm_bias);
  for (int32_t k = 0; k < kZacBranches; ++k) {
    const std::string out = "head.out." + std::to_string(k);
    ggml_tensor* weight = zac_tensor(m, out + ".weight");
    ggml_tensor* bias = weight ? zac_tensor(m, out + ".bias") : nullptr;
    if (!bias) return false;
    g.head_out[k] = ggml_add(ctx, q8_mul_mat(ctx, weight, h), bias);
    // Without the output mark the allocator could give this memory to a later node before the host
    // has read the result.
    ggml_set_output(g.head_out[k]);
    ggml_build_forward_expand(b.graph, g.head_out[k]);
  }
  return true;
}

// Carries arguments and result through the single void pointer that zac_guarded hands to
// allocate_graph.
struct StepAllocateCall {
  ggml_gallocr_t alloc;
  ggml_backend_sched_t sched;
  ggml_cgraph* graph;
  bool ok;
};

void allocate_graph(void* context) {
  auto* call = static_cast<StepAllocateCall*>(context);
  if (call->sched) {
    // The scheduler still holds the assignments of the graph before, which must be dropped before
    // a new one is allocated.
    ggml_backend_sched_reset(call->sched);
    call->ok = ggml_backend_sched_alloc_graph(call->sched, call->graph);
  } else {
    call->ok = call->alloc && ggml_gallocr_alloc_graph(call->alloc, call->graph);
  }
}

}  // namespace

// alloc is set only for a GPU graph without a scheduler; the CPU allocator belongs to the model
// and is not freed here.
ZacGraph::~ZacGraph() {
  if (alloc) ggml_gallocr_free(alloc);
  if (ctx) ggml_free(ctx);
}

// On the GPU the sizes fall into four steps, so 5 frames become 8 and 15 become 16, and few
// different graph shapes occur. Anything above 16 gives 32, so n must not exceed 32 there.
int32_t zac_padded_frames(const ZacModel& model, int32_t n) {
  if (!model.on_gpu) return n;
  return n <= 4 ? 4 : n <= 8 ? 8 : n <= 16 ? 16 : 32;
}

std::shared_ptr<ZacGraph> zac_build_graph(const ZacModel& m, ZacStream& stream, int32_t n_pad, int32_t n,
                                          const std::vector<bool>& missing) {
  auto g = std::make_shared<ZacGraph>();
  ggml_init_params params{kGraphContextBytes, nullptr, true};
  g->ctx = ggml_init(params);
  if (!g->ctx) return nullptr;
  g->graph = ggml_new_graph_custom(g->ctx, kGraphNodes, false);
  g->stream_id = stream.stream_id;
  ZacGraphBuilder b;
  b.ctx = g->ctx;
  b.model = &m;
  b.frames = n;
  b.graph = g->graph;
  b.stream = &stream;
  ggml_tensor* x = embed_codes(b, *g, n_pad, missing);
  x = x ? run_stages(b, *g, stream, x) : nullptr;
  if (!x || !add_head(b, *g, x)) return nullptr;
  // The head outputs need not depend on these tensors, so they are added by name or the graph
  // could leave them out.
  for (ggml_tensor* next : b.hist_out) ggml_build_forward_expand(g->graph, next);
  // Runs after the last expansion, because it reaches only nodes already in the graph.
  for (int i = 0; i < ggml_graph_n_nodes(g->graph); ++i) {
    ggml_tensor* node = ggml_graph_node(g->graph, i);
    if (node->op == GGML_OP_MUL_MAT) ggml_mul_mat_set_prec(node, GGML_PREC_F32);
  }
  g->hist_in = std::move(b.hist_in);
  g->hist_out = std::move(b.hist_out);
  g->host_data = std::move(b.host_data);
  ggml_gallocr_t alloc = nullptr;
  if (!m.sched && m.on_gpu) {
    alloc = g->alloc = ggml_gallocr_new(m.buffer_type);
  } else if (!m.sched) {
    // CPU graphs share one allocator, made on first use. Allocating the next graph reuses its
    // memory, so an earlier CPU graph's tensor data cannot be relied on afterwards.
    if (!m.step_alloc) m.step_alloc.reset(ggml_gallocr_new(m.buffer_type));
    alloc = m.step_alloc.get();
  }
  StepAllocateCall call{alloc, m.sched, g->graph, false};
  // Two separate failures: the guard reports that the call itself did not complete, while call.ok
  // tells whether ggml found the memory. Either way the shared pointer frees the half-built graph.
  if (!zac_guarded(allocate_graph, &call)) return nullptr;
  if (!call.ok) {
    diagnose("zac: graph allocation failed\n");
    return nullptr;
  }
  // Attention that reads only each query's window needs no mask: the
  // allocator left it out, and a step neither builds nor uploads it.
  for (ZacStageInputs& in : g->stage_inputs) {
    if (!in.mask->buffer) in.mask = nullptr;
  }
  return g;
}

}  // namespace tavro::zezuz
