#include "zezuz3/gdn_layer.h"

#include "zezuz3/gdn_step.h"

#include <cmath>

namespace tavro::zezuz {
namespace {

struct Recurrence {
  Zezuz3GraphBuilder& b;
  const Zezuz3Layer& layer;
  int index;
  int64_t G, Dg, W, K;

  ggml_tensor* zero_input(ggml_tensor* t) const {
    ggml_set_input(t);
    b.zero_inputs.push_back(t);
    return t;
  }

  // The convolution and recurrence of n projected rows P [4W + 2G, n]: one
  // sequence starting in the slot, or in decode mode one row per slot from 0;
  // from the slots' states when there are caches.
  ggml_tensor* run(ggml_tensor* P, int64_t n, int32_t slot) const {
    ggml_context* ctx = b.ctx;
    const size_t es = ggml_element_size(P);
    const int64_t n_seq = b.decode ? n : 1, n_t = b.decode ? 1 : n;
    ggml_tensor* qkv = ggml_view_2d(ctx, P, 3 * W, n, P->nb[1], 0);
    ggml_tensor* a = ggml_view_2d(ctx, P, G, n, P->nb[1], 4 * W * es);
    ggml_tensor* beta_logit = ggml_view_2d(ctx, P, G, n, P->nb[1], (4 * W + G) * es);
    ggml_tensor* conv0 = nullptr;
    ggml_tensor* state0 = nullptr;
    if (b.conv_states) {
      // One slot's slice of each state: the last dimension, so contiguous.
      ggml_tensor* conv = (*b.conv_states)[index];
      ggml_tensor* recurrent = (*b.recurrent_states)[index];
      conv0 = ggml_view_3d(ctx, conv, K - 1, 3 * W, n_seq, conv->nb[1], conv->nb[2], slot * conv->nb[2]);
      state0 = ggml_view_4d(ctx, recurrent, Dg, Dg, G, n_seq, recurrent->nb[1], recurrent->nb[2], recurrent->nb[3],
                            slot * recurrent->nb[3]);
    } else {
      conv0 = zero_input(ggml_new_tensor_3d(ctx, GGML_TYPE_F32, K - 1, 3 * W, 1));
      state0 = zero_input(ggml_new_tensor_4d(ctx, GGML_TYPE_F32, Dg, Dg, G, 1));
    }

    // A decode step moves the cached convolution states on in place;
    // otherwise ggml's convolution reads them joined to the new inputs, and
    // the new states are cut from that join and copied back below.
    ggml_tensor* xc = nullptr;
    ggml_tensor* convolved = b.decode && b.conv_states && !b.capture
                                 ? zezuz3_conv_step_in_place(ctx, qkv, conv0, layer.gdn_conv, b.active)
                                 : nullptr;
    if (!convolved) {
      ggml_tensor* x = b.decode ? ggml_view_3d(ctx, P, 1, 3 * W, n, P->nb[0], P->nb[1], 0)
                                : ggml_reshape_3d(ctx, ggml_cont(ctx, ggml_transpose(ctx, qkv)), n, 3 * W, 1);
      xc = ggml_concat(ctx, conv0, x, 0);
      convolved = ggml_ssm_conv(ctx, xc, layer.gdn_conv);
    }
    // A decode step makes the recurrence's inputs in one operation from the
    // in-place convolution; otherwise ggml's operations make them.
    ggml_tensor* inputs = xc ? nullptr
                             : zezuz3_recurrence_inputs_step(ctx, convolved, a, beta_logit, layer.gdn_dt_bias,
                                                             layer.gdn_A_log, b.active, Dg);
    ggml_tensor *q = nullptr, *k = nullptr, *v = nullptr, *decay = nullptr, *beta = nullptr;
    if (inputs) {
      q = zezuz3_recurrence_input(ctx, inputs, 0, Dg, G, n);
      k = zezuz3_recurrence_input(ctx, inputs, 1, Dg, G, n);
      v = zezuz3_recurrence_input(ctx, inputs, 2, Dg, G, n);
      decay = zezuz3_recurrence_input(ctx, inputs, 3, Dg, G, n);
      beta = zezuz3_recurrence_input(ctx, inputs, 4, Dg, G, n);
    } else {
      recurrence_inputs(convolved, a, beta_logit, n, n_seq, n_t, q, k, v, decay, beta);
    }
    decay = ggml_reshape_4d(ctx, decay, 1, G, n_t, n_seq);
    beta = ggml_reshape_4d(ctx, beta, 1, G, n_t, n_seq);
    // A decode step updates the cached states in place; otherwise the new
    // states come after ggml's output and are copied back below.
    ggml_tensor* out = nullptr;
    ggml_tensor* state1 = nullptr;
    ggml_tensor* in_place = b.decode && b.conv_states && !b.capture
                                ? zezuz3_recurrent_step_in_place(ctx, q, k, v, decay, beta, state0)
                                : nullptr;
    if (in_place) {
      out = ggml_reshape_2d(ctx, in_place, W, n);
    } else {
      ggml_tensor* result = ggml_gated_delta_net(ctx, q, k, v, decay, beta, state0, 1);
      out = ggml_view_2d(ctx, result, W, n, W * sizeof(float), 0);
      const size_t f = sizeof(float);
      state1 = ggml_view_4d(ctx, result, Dg, Dg, G, n_seq, Dg * f, Dg * Dg * f, Dg * Dg * G * f, W * n * f);
    }
    if (b.capture) tap("gdn_recurrent", ggml_reshape_3d(ctx, ggml_cont(ctx, out), Dg, G, n));
    if (state1) tap("gdn_state", state1);
    if (b.conv_states && state1) b.state_copies.emplace_back(state1, state0);
    if (!xc) return out;
    ggml_tensor* conv1 = ggml_cont(ctx, ggml_view_3d(ctx, xc, K - 1, 3 * W, n_seq, xc->nb[1], xc->nb[2], n_t * es));
    if (b.decode) {
      // A frozen slot keeps its convolution inputs. The blend runs over whole
      // slots against flags spread once per graph: broadcasting one flag over
      // rows of K - 1 values would cost a call per value in every layer.
      const int64_t span = (K - 1) * 3 * W;
      if (!b.active_states) {
        ggml_tensor* shape = ggml_new_tensor_2d(ctx, GGML_TYPE_F32, span, n);
        b.active_states = ggml_repeat(ctx, ggml_reshape_2d(ctx, b.active, 1, n), shape);
        b.frozen_states = ggml_scale_bias(ctx, b.active_states, -1.0f, 1.0f);
      }
      ggml_tensor* kept = ggml_add(ctx, ggml_mul(ctx, ggml_reshape_2d(ctx, conv1, span, n), b.active_states),
                                   ggml_mul(ctx, ggml_reshape_2d(ctx, conv0, span, n), b.frozen_states));
      conv1 = ggml_reshape_3d(ctx, kept, K - 1, 3 * W, n);
    }
    tap("gdn_conv_state", conv1);
    if (b.conv_states) b.state_copies.emplace_back(conv1, conv0);
    return out;
  }

  // The recurrence's inputs from the convolution through ggml's operations
  // (with the diagnostic copies while capturing).
  void recurrence_inputs(ggml_tensor* convolved, ggml_tensor* a, ggml_tensor* beta_logit, int64_t n, int64_t n_seq,
                         int64_t n_t, ggml_tensor*& q, ggml_tensor*& k, ggml_tensor*& v, ggml_tensor*& decay,
                         ggml_tensor*& beta) const {
    ggml_context* ctx = b.ctx;
    const size_t es = ggml_element_size(convolved);
    // In rows of one head, so that a decode step's few rows spread over the threads.
    ggml_tensor* m = ggml_silu(ctx, ggml_reshape_2d(ctx, convolved, Dg, ggml_nelements(convolved) / Dg));
    m = ggml_reshape_2d(ctx, m, 3 * W, n);
    tap("gdn_conv", m);

    const auto head_view = [&](int64_t block) {
      return ggml_view_4d(ctx, m, Dg, G, n_t, n_seq, Dg * es, m->nb[1], n_t * m->nb[1], block * W * es);
    };
    // x / sqrt(sum x^2 + 1e-6) per head, through the mean-square norm.
    const auto l2_normalise = [&](ggml_tensor* t) {
      return ggml_scale(ctx, ggml_rms_norm(ctx, t, 1e-6f / static_cast<float>(Dg)),
                        1.0f / std::sqrt(static_cast<float>(Dg)));
    };
    q = l2_normalise(head_view(0));
    k = l2_normalise(head_view(1));
    v = ggml_cont(ctx, head_view(2));
    if (b.capture) {
      tap("gdn_q", ggml_reshape_3d(ctx, q, Dg, G, n));
      tap("gdn_k", ggml_reshape_3d(ctx, k, Dg, G, n));
      tap("gdn_v", ggml_reshape_3d(ctx, v, Dg, G, n));
    }

    ggml_tensor* rate =
        ggml_mul(ctx, ggml_softplus(ctx, ggml_add(ctx, a, layer.gdn_dt_bias)), ggml_exp(ctx, layer.gdn_A_log));
    beta = ggml_sigmoid(ctx, beta_logit);
    if (b.decode) {
      // A frozen slot neither decays nor writes, so its state passes through;
      // the flags' negation, made once per graph, also gives the decay its sign.
      ggml_tensor* flags = ggml_reshape_2d(ctx, b.active, 1, n);
      if (!b.negated_active) b.negated_active = ggml_scale(ctx, flags, -1.0f);
      decay = ggml_mul(ctx, rate, b.negated_active);
      beta = ggml_mul(ctx, beta, flags);
    } else {
      decay = ggml_neg(ctx, rate);
    }
    if (b.capture) {
      tap("gdn_decay", ggml_exp(ctx, decay));
      tap("gdn_beta", beta);
    }
  }

  // A diagnostic copy named for the layer, taken only while capturing.
  void tap(const std::string& name, ggml_tensor* t) const {
    if (b.capture) zezuz3_tap(b, name + "_" + std::to_string(index), t);
  }
};

}  // namespace

ggml_tensor* zezuz3_build_gdn_layer(Zezuz3GraphBuilder& b, ggml_tensor* u, const Zezuz3Layer& layer, int i) {
  const Zezuz3Model& model = *b.model;
  ggml_context* ctx = b.ctx;
  const int64_t G = model.gdn_head_count, Dg = model.gdn_head_dim, W = G * Dg, T = u->ne[1];
  const std::string p = "blk." + std::to_string(i) + ".";
  const Recurrence recurrence{b, layer, i, G, Dg, W, model.gdn_conv_kernel};

  ggml_tensor* P = zezuz3_linear(b, layer.gdn_in, u, p + "gdn_in");
  const size_t es = ggml_element_size(P);
  ggml_tensor* z = ggml_view_3d(ctx, P, Dg, G, T, Dg * es, P->nb[1], 3 * W * es);
  const std::vector<Zezuz3Segment> segments = zezuz3_segments(b);
  ggml_tensor* o = nullptr;
  if (b.decode) {
    o = recurrence.run(P, T, 0);
  } else if (segments.size() == 1) {
    o = recurrence.run(P, T, segments.front().slot);
  } else {
    for (const Zezuz3Segment& s : segments) {
      ggml_tensor* rows = ggml_view_2d(ctx, P, P->ne[0], s.n_tokens, P->nb[1], s.batch_offset * P->nb[1]);
      ggml_tensor* part = recurrence.run(rows, s.n_tokens, s.slot);
      o = o ? ggml_concat(ctx, o, part, 1) : part;
    }
  }
  // One sequence's output is already a contiguous stretch of the result.
  o = ggml_reshape_3d(ctx, ggml_is_contiguous(o) ? o : ggml_cont(ctx, o), Dg, G, T);
  ggml_tensor* gate = ggml_silu(ctx, z);
  ggml_tensor* normed = ggml_rms_norm(ctx, o, 1e-5f);
  if (layer.gdn_norm) normed = ggml_mul(ctx, normed, layer.gdn_norm);
  ggml_tensor* y = ggml_reshape_2d(ctx, ggml_mul(ctx, normed, gate), W, T);
  if (b.capture) y = zezuz3_tap(b, "gdn_gated_" + std::to_string(i), y);
  return zezuz3_linear(b, layer.attn_output, y, p + "attn_output");
}

}  // namespace tavro::zezuz
