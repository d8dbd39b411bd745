// One speaker embedding: the front end, the network graph (head, fourteen
// blocks, stage weighting, attentive statistics pooling and the output
// layer) computed on the encoder's scheduler, and a check of the result.
#include "abort_guard.h"
#include "diagnostics.h"
#include "spk/encoder.h"
#include "spk/graph.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace tavro::zezuz {
namespace {

// Upper limits on the graph's nodes and the context's tensors; run_network reserves metadata for
// both before building, so a larger network must raise them.
constexpr size_t kGraphNodes = 32768;
constexpr size_t kTensorDescriptors = 65536;

// Tensors that run_network reads or fills after building. They belong to the graph's ggml context
// and die with it.
struct Network {
  ggml_tensor* input = nullptr;
  ggml_tensor* stages[4] = {};
  ggml_tensor* pooled = nullptr;
  ggml_tensor* embedding = nullptr;
};

// Per feature, a softmax over time weights the mean and the deviation.
ggml_tensor* attentive_pooling(SpkGraphBuilder& b, ggml_tensor* z) {
  ggml_context* ctx = b.ctx;
  ggml_tensor* hidden = spk_linear(b, z, "pool.l1");
  ggml_tensor* a = hidden ? spk_linear(b, ggml_tanh(ctx, hidden), "pool.l2") : nullptr;
  if (!a) return nullptr;
  // ggml's softmax runs along the first dimension, so time is moved there first; each feature's
  // weights then sum to 1 over the T steps.
  ggml_tensor* w = ggml_soft_max(ctx, ggml_cont(ctx, ggml_transpose(ctx, a)));  // [T, 2560]
  ggml_tensor* zt = ggml_cont(ctx, ggml_transpose(ctx, z));
  ggml_tensor* mean = ggml_sum_rows(ctx, ggml_mul(ctx, w, zt));  // [1, 2560]
  ggml_tensor* square = ggml_sum_rows(ctx, ggml_mul(ctx, w, ggml_mul(ctx, zt, zt)));
  // Weighted mean of squares less the squared mean: values 1 and 3 at weight 0.5 each give 5 - 4 =
  // 1. Rounding can push a nearly constant feature just below zero, so the clamp that follows
  // keeps the square root defined.
  ggml_tensor* variance = ggml_sub(ctx, square, ggml_mul(ctx, mean, mean));
  ggml_tensor* deviation = ggml_sqrt(ctx, ggml_clamp(ctx, variance, b.encoder->pool_var_floor, 3e38f));
  return ggml_concat(ctx, ggml_reshape_2d(ctx, mean, kSpkStreamWidth, 1),
                     ggml_reshape_2d(ctx, deviation, kSpkStreamWidth, 1), 0);
}

// Only describes the computation; no values exist until run_network allocates and computes the
// graph. False means that a weight was missing or a step returned null.
bool build_network(SpkGraphBuilder& b, int32_t frames, bool observed, Network& net) {
  ggml_context* ctx = b.ctx;
  const SpkEncoder& e = *b.encoder;
  net.input = ggml_new_tensor_4d(ctx, GGML_TYPE_F32, frames, e.n_mels, 1, 1);
  ggml_set_input(net.input);
  ggml_tensor* dense = b.weight("fe.dense_w");
  // No activation after the head's batch norm.
  ggml_tensor* x = spk_batch_norm(b, spk_conv(b, net.input, "fe.head.conv", 1, 1, true, 1), "fe.head.bn");
  if (!x || !dense) return false;  // [T, 80, 32]
  ggml_tensor* stream = spk_flatten(ctx, x);
  const MectStages& stages = mect_b2_blocks();
  ggml_tensor* z = nullptr;
  for (size_t s = 0; s < stages.size(); ++s) {
    for (size_t j = 0; j < stages[s].size(); ++j) {
      const SpkBlockOutput out =
          spk_block(b, x, stream, stages[s][j], spk_block_prefix(static_cast<int32_t>(s), static_cast<int32_t>(j)));
      if (!out.stream) return false;
      x = out.map;
      stream = out.stream;
    }
    net.stages[s] = stream;
    // Marking a tensor as output keeps the allocator from reusing its memory for later nodes.
    // Stage streams need that only when a tap will read them after the computation.
    if (observed) ggml_set_output(stream);
    // Row s of the dense weights holds one factor per feature, so z becomes a per-feature weighted
    // sum of the four stage streams.
    ggml_tensor* weight = ggml_view_2d(ctx, dense, kSpkStreamWidth, 1, dense->nb[1], s * dense->nb[1]);
    ggml_tensor* term = ggml_mul(ctx, stream, weight);
    z = z ? ggml_add(ctx, z, term) : term;
  }
  net.pooled = attentive_pooling(b, z);
  ggml_tensor* bn_scale = b.weight("bn.scale");
  ggml_tensor* bn_shift = b.weight("bn.shift");
  ggml_tensor* linear = b.weight("linear.weight");
  // The three weights above are not tested one by one: a failed lookup clears b.ok, which is
  // checked here before they are used.
  if (!net.pooled || !b.ok) return false;
  ggml_set_output(net.pooled);
  // A batch normalisation reduced to a scale and a shift, then a linear layer without bias.
  net.embedding = ggml_mul_mat(ctx, linear, ggml_add(ctx, ggml_mul(ctx, net.pooled, bn_scale), bn_shift));
  ggml_set_output(net.embedding);
  return true;
}

// Arguments and results of the two guarded steps below, passed through the single context pointer
// that the guard hands on. The last two fields start as failures and are overwritten only when a
// step gets that far.
struct ComputeCall {
  ggml_backend_sched_t sched;
  ggml_cgraph* graph;
  ggml_tensor* input;
  const float* features;
  bool allocated;
  ggml_status status;
};

void allocate(void* context) {
  auto* call = static_cast<ComputeCall*>(context);
  // Drops the previous embedding's allocation; the scheduler must be reset before it can take a
  // new graph.
  ggml_backend_sched_reset(call->sched);
  call->allocated = ggml_backend_sched_alloc_graph(call->sched, call->graph);
}

void compute(void* context) {
  auto* call = static_cast<ComputeCall*>(context);
  // The input has memory only after allocation, so the features are copied here and not while the
  // graph is built.
  ggml_backend_tensor_set(call->input, call->features, 0, ggml_nbytes(call->input));
  call->status = ggml_backend_sched_graph_compute(call->sched, call->graph);
}

struct ReadCall {
  const ggml_tensor* tensor;
  float* out;
};

void read_tensor(void* context) {
  auto* call = static_cast<ReadCall*>(context);
  ggml_backend_tensor_get(call->tensor, call->out, 0, ggml_nbytes(call->tensor));
}

using ContextPtr = std::unique_ptr<ggml_context, void (*)(ggml_context*)>;

// Keeps an abort inside ggml apart from an ordinary failure, since the caller reports the two
// differently.
enum class Outcome { ok, failed, aborted };

Outcome read_back(const ggml_tensor* t, std::vector<float>& out) {
  out.resize(static_cast<size_t>(ggml_nelements(t)));
  ReadCall call{t, out.data()};
  return run_guarded(read_tensor, &call) ? Outcome::ok : Outcome::aborted;
}

// The graph phase, under the encoder's mutex.
Outcome run_network(SpkEncoder& e, const SpkFeatures& f, std::vector<float>& out, const SpkTap& tap) {
  std::lock_guard lock(e.mutex);
  if (!e.sched) return Outcome::failed;
  // The last parameter is no_alloc: the context holds only tensor and graph descriptions, and the
  // scheduler supplies the memory for their data.
  ggml_init_params params{ggml_tensor_overhead() * kTensorDescriptors + ggml_graph_overhead_custom(kGraphNodes, false),
                          nullptr, true};
  ContextPtr ctx(ggml_init(params), &ggml_free);
  if (!ctx) return Outcome::failed;
  ggml_cgraph* graph = ggml_new_graph_custom(ctx.get(), kGraphNodes, false);
  SpkGraphBuilder builder{ctx.get(), &e, true};
  Network net;
  if (!build_network(builder, f.frames, static_cast<bool>(tap), net) || !builder.ok) return Outcome::failed;
  ggml_build_forward_expand(graph, net.embedding);
  // Asks for 32-bit precision in each matrix product, for backends that might otherwise compute it
  // in less. It has to be set before the graph is computed.
  for (int i = 0; i < ggml_graph_n_nodes(graph); ++i) {
    ggml_tensor* node = ggml_graph_node(graph, i);
    if (node->op == GGML_OP_MUL_MAT) ggml_mul_mat_set_prec(node, GGML_PREC_F32);
  }
  ComputeCall call{e.sched, graph, net.input, f.input.data(), false, GGML_STATUS_FAILED};
  if (!run_guarded(allocate, &call)) return Outcome::aborted;
  if (!call.allocated) {
    diagnose("spk: graph allocation failed (%d frames)\n", f.frames);
    return Outcome::failed;
  }
  if (!run_guarded(compute, &call)) return Outcome::aborted;
  if (call.status != GGML_STATUS_SUCCESS) {
    diagnose("spk: compute failed\n");
    return Outcome::failed;
  }
  // After a refusal no further matrix is offered, but the embedding is still read back, so an
  // abort during that read is reported as aborted and not as failed.
  bool refused = false;
  if (tap) {
    std::vector<float> values;
    for (int j = 0; j < 4 && !refused; ++j) {
      if (read_back(net.stages[j], values) != Outcome::ok) return Outcome::aborted;
      const std::string name = "feat_" + std::to_string(j + 1);
      refused = !tap(name.c_str(), values.data(), f.frames, static_cast<int32_t>(kSpkStreamWidth));
    }
    if (!refused) {
      if (read_back(net.pooled, values) != Outcome::ok) return Outcome::aborted;
      refused = !tap("pooled", values.data(), 1, static_cast<int32_t>(values.size()));
    }
  }
  if (read_back(net.embedding, out) != Outcome::ok) return Outcome::aborted;
  if (refused) return Outcome::failed;
  if (tap && !tap("embedding", out.data(), 1, static_cast<int32_t>(out.size()))) return Outcome::failed;
  return Outcome::ok;
}

}  // namespace

bool spk_encoder_embed(SpkEncoder& enc, const float* samples, int64_t n, int32_t rate, std::vector<float>& out,
                       const SpkTap& tap, bool* aborted) {
  out.clear();
  if (aborted) *aborted = false;
  SpkFeatures features;
  // The front end runs before the encoder's mutex is taken, so only the graph phase is serialised.
  // Its failures leave aborted false.
  if (!spk_front_end(enc, samples, n, rate, tap, features)) return false;
  const Outcome outcome = run_network(enc, features, out, tap);
  if (aborted) *aborted = outcome == Outcome::aborted;
  if (outcome != Outcome::ok) {
    out.clear();
    return false;
  }
  for (float v : out) {
    // Written as a negated comparison because any comparison with NaN is false; NaN and both
    // infinities are therefore rejected together.
    if (!(std::fabs(v) <= 3.4028235e38f)) {
      diagnose("spk: non-finite embedding\n");
      out.clear();
      return false;
    }
  }
  return true;
}

}  // namespace tavro::zezuz
