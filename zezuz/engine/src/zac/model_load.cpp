// Loading the codec decoder: checked settings and table first, then a backend,
// every tensor placed by kind (in the mapped file where the CPU reads it as
// stored), the rest read from the file, and the transforms and attention
// probe the decode step relies on.
#include "diagnostics.h"
#include "mapped_model_file.h"
#include "zac/guard.h"
#include "zac/model.h"
#include "zac/model_metadata.h"
#include "zac/step_graph.h"
#include "zac/stream_decode.h"

#include <ggml-alloc.h>
#include <ggml-cpu.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace tavro::zezuz {
namespace {

// Host values stay in the model's vectors and get no ggml tensor; transpose swaps the two
// dimensions on upload; matrix may change type to suit the backend; copy keeps the file's type and
// shape.
enum class Placement { host, transpose, matrix, copy };

// stored points into the GgufFile's tensor list, which must therefore outlive these entries and
// not change meanwhile; load keeps both as locals.
struct LoadedTensor {
  const GgufTensor* stored;
  ggml_tensor* tensor;  // null for host tensors
  Placement kind;
};

// Accepts res.0.bias to res.8.bias. The length is tested first, so name[4] is within bounds; the
// plain res.bias has 8 characters and ends as a copy.
bool is_residual_bias(std::string_view name) {
  return name.size() == 10 && name.starts_with("res.") && name[4] >= '0' && name[4] <= '8' && name.substr(5) == ".bias";
}

// The first matching rule wins, so the order matters: head.mixer.weight also has the head. prefix
// and, if two-dimensional, would count as a matrix without the host rule before it. A norm's
// weight, or a weight of another rank that no earlier rule names, ends as a copy.
Placement placement_of(const GgufTensor& t) {
  const std::string_view name = t.name;
  if (name == "resample.kernel" || name == "head.mixer.weight" || name == "head.window.0" || name == "head.window.1" ||
      is_residual_bias(name)) {
    return Placement::host;
  }
  if (name.ends_with(".dw.weight")) return Placement::transpose;
  const bool matrix_prefix = name.starts_with("stage.") || name.starts_with("sem_head.") || name.starts_with("head.");
  if (matrix_prefix && name.ends_with(".weight") && t.n_dims == 2 && name.find(".dw.") == std::string_view::npos &&
      name.find("norm") == std::string_view::npos) {
    return Placement::matrix;
  }
  return Placement::copy;
}

// Admits what the later steps can handle: host and transposed data are taken as float32 byte for
// byte, converted turns matrices between float16 and float32 and passes quantised ones through,
// and a copy is uploaded in its own type.
bool type_allowed(const GgufTensor& t, Placement kind) {
  switch (kind) {
    case Placement::host:
    case Placement::transpose: return t.type == GGML_TYPE_F32;
    case Placement::matrix: return t.type == GGML_TYPE_F32 || t.type == GGML_TYPE_F16 || ggml_is_quantized(t.type);
    case Placement::copy: return true;
  }
  return false;
}

// Every tensor's data must lie in the file, with no empty dimension, before
// anything is allocated from the table.
bool tensors_readable(const GgufFile& file) {
  for (const GgufTensor& t : file.tensors) {
    if (!t.in_file || t.ne[0] < 1 || t.ne[1] < 1 || t.ne[2] < 1 || t.ne[3] < 1) {
      diagnose("zac: read fail %s\n", t.name.c_str());
      return false;
    }
  }
  return true;
}

// set tells an unset variable from one holding 0. Text without a leading number also gives 0, and
// the range is limited before the cast to 32 bits: 9000 becomes 4096 and -7 becomes -1.
int32_t env_integer(const char* name, bool& set) {
  const char* value = std::getenv(name);
  set = value != nullptr;
  if (!value) return 0;
  const long parsed = std::strtol(value, nullptr, 10);
  return parsed > 4096 ? 4096 : parsed < -1 ? -1 : static_cast<int32_t>(parsed);
}

// Used by load and by zac_model_share, so a twin gets its backend and scheduler by the same steps.
// Only a missing main backend is a failure; the accelerator is optional.
bool init_backend(ZacModel& m, ggml_backend_dev_t device, int32_t threads) {
  // The decoder's arithmetic stays in full single precision on every device.
  setenv("RUVIDO_TF32_OVERRIDE", "0", 1);
  m.backend = ggml_backend_dev_init(device, nullptr);
  if (!m.backend) return false;
  m.buffer_type = ggml_backend_dev_buffer_type(device);
  const auto kind = ggml_backend_dev_type(device);
  m.on_gpu = kind == GGML_BACKEND_DEVICE_TYPE_GPU || kind == GGML_BACKEND_DEVICE_TYPE_IGPU;
  if (m.on_gpu) return true;
  if (const int32_t count = zac_thread_count(threads); count > 0) ggml_backend_cpu_set_n_threads(m.backend, count);
  if (ggml_backend_dev_t accel = ggml_backend_dev_by_type(GGML_BACKEND_DEVICE_TYPE_ACCEL)) {
    m.accel_backend = ggml_backend_dev_init(accel, nullptr);
    if (m.accel_backend) {
      ggml_backend_t backends[2] = {m.accel_backend, m.backend};
      // ggml ranks backends by position: the accelerator is preferred where it supports an
      // operation, and the CPU, which must come last, takes the rest.
      m.sched = ggml_backend_sched_new(backends, nullptr, 2, 16384, false, false);
    }
  }
  return true;
}

ggml_backend_dev_t choose_device(bool use_gpu) {
  ggml_backend_dev_t device = nullptr;
  if (use_gpu) {
    device = ggml_backend_dev_by_type(GGML_BACKEND_DEVICE_TYPE_GPU);
    if (!device) device = ggml_backend_dev_by_type(GGML_BACKEND_DEVICE_TYPE_IGPU);
  }
  return device ? device : ggml_backend_dev_by_type(GGML_BACKEND_DEVICE_TYPE_CPU);
}

// Creates headers only: the context is opened with no_alloc, and each tensor's memory is set later
// by repacking, mapping or the ordinary allocation. Host entries are listed too, with a null
// tensor, because read_weights needs their offsets.
bool describe_tensors(ZacModel& m, const GgufFile& file, std::vector<LoadedTensor>& loaded) {
  ggml_init_params params{(file.tensors.size() + 1) * ggml_tensor_overhead(), nullptr, true};
  m.weights_ctx = ggml_init(params);
  if (!m.weights_ctx) return false;
  for (const GgufTensor& t : file.tensors) {
    const Placement kind = placement_of(t);
    if (!type_allowed(t, kind)) return false;
    ggml_tensor* tensor = nullptr;
    if (kind == Placement::transpose) {
      tensor = ggml_new_tensor_2d(m.weights_ctx, GGML_TYPE_F32, t.ne[1], t.ne[0]);
    } else if (kind == Placement::matrix) {
      // Quantised matrices keep their type; plain ones become float16 on a GPU and float32 on the
      // CPU. A float32 matrix thus stays as stored on the CPU and can lie in the mapping.
      const ggml_type type = ggml_is_quantized(t.type) ? t.type : m.on_gpu ? GGML_TYPE_F16 : GGML_TYPE_F32;
      tensor = ggml_new_tensor_2d(m.weights_ctx, type, t.ne[0], t.ne[1]);
    } else if (kind == Placement::copy) {
      tensor = ggml_new_tensor(m.weights_ctx, t.type, 4, t.ne);
    }
    if (tensor) ggml_set_name(tensor, t.name.c_str());
    loaded.push_back({&t, tensor, kind});
  }
  return true;
}

// The guard takes one function and one pointer, so the arguments go in and the answer comes out
// through a struct; the other Call types below work the same way.
struct ProbeCall {
  ggml_backend_dev_t device;
  ggml_backend_buffer_type_t type;
  const ggml_tensor* weight;
  bool supported;
};

// Whether the device multiplies 512 activation columns by the weight held in a buffer of that type.
void probe_repacked_product(void* context) {
  auto* call = static_cast<ProbeCall*>(context);
  call->supported = false;
  ggml_init_params params{4 * ggml_tensor_overhead(), nullptr, true};
  ggml_context* ctx = ggml_init(params);
  if (!ctx) return;
  // Size 0 is enough: the support check depends on the type of the buffer the weight sits in, so
  // no memory for the weight is needed.
  ggml_backend_buffer_t empty = ggml_backend_buft_alloc_buffer(call->type, 0);
  ggml_tensor* w = ggml_dup_tensor(ctx, call->weight);
  w->buffer = empty;
  ggml_tensor* x = ggml_new_tensor_2d(ctx, GGML_TYPE_F32, call->weight->ne[0], 512);
  call->supported = empty && ggml_backend_dev_supports_op(call->device, ggml_mul_mat(ctx, w, x));
  if (empty) ggml_backend_buffer_free(empty);
  ggml_free(ctx);
}

struct PlaceCall {
  ggml_backend_buffer_t buffer;
  ggml_tensor* const* tensors;
  size_t count;
  bool ok;
};

void place_tensors(void* context) {
  auto* call = static_cast<PlaceCall*>(context);
  ggml_tallocr allocator = ggml_tallocr_new(call->buffer);
  call->ok = true;
  for (size_t i = 0; i < call->count && call->ok; ++i) {
    call->ok = ggml_tallocr_alloc(&allocator, call->tensors[i]) == GGML_STATUS_SUCCESS;
  }
}

// Quantised matrices that the CPU's extra buffer type multiplies go there,
// stored in its own layout; false only when ggml stopped.
bool repack_matrices(ZacModel& m, const std::vector<LoadedTensor>& loaded) {
  ggml_backend_dev_t device = ggml_backend_get_device(m.backend);
  auto get = reinterpret_cast<ggml_backend_dev_get_extra_bufts_t>(
      ggml_backend_reg_get_proc_address(ggml_backend_dev_backend_reg(device), "ggml_backend_dev_get_extra_bufts"));
  ggml_backend_buffer_type_t* types = get ? get(device) : nullptr;
  // The list ends with null and only its first entry is tried. Having none is a normal outcome:
  // the matrices stay unplaced for the later steps.
  if (!types || !types[0]) return true;
  std::vector<ggml_tensor*> listed;
  size_t size = 0;
  const size_t alignment = ggml_backend_buft_get_alignment(types[0]);
  for (const LoadedTensor& t : loaded) {
    if (t.kind != Placement::matrix || !ggml_is_quantized(t.tensor->type)) continue;
    ProbeCall call{device, types[0], t.tensor, false};
    if (!zac_guarded(probe_repacked_product, &call)) return false;
    if (!call.supported) continue;
    listed.push_back(t.tensor);
    // Rounded up because the allocator aligns each tensor: with an alignment of 64, matrices of
    // 100 and 64 bytes need 128 + 64 = 192.
    size += GGML_PAD(ggml_backend_buft_get_alloc_size(types[0], t.tensor), alignment);
  }
  if (listed.empty()) return true;
  m.repack_buffer = ggml_backend_buft_alloc_buffer(types[0], size);
  if (!m.repack_buffer) return true;  // they stay in the ordinary buffer
  ggml_backend_buffer_set_usage(m.repack_buffer, GGML_BACKEND_BUFFER_USAGE_WEIGHTS);
  PlaceCall call{m.repack_buffer, listed.data(), listed.size(), false};
  if (!zac_guarded(place_tensors, &call)) return false;
  if (!call.ok) {
    // place_tensors stops at the first failure with earlier matrices already placed. Clearing both
    // pointers makes all of them unplaced again, so that the later steps pick them up and none
    // points into the freed buffer.
    for (ggml_tensor* t : listed) t->buffer = nullptr, t->data = nullptr;
    ggml_backend_buffer_free(m.repack_buffer);
    m.repack_buffer = nullptr;
  }
  return true;
}

// Whether the CPU reads the tensor where it lies in the mapped file: not
// repacked, stored as it is used, at an address the backend accepts.
bool lies_in_place(const ZacModel& m, const LoadedTensor& t) {
  // Asked after repacking, since a tensor with a buffer already has its place. A float16 matrix is
  // widened for the CPU and so is not as stored. With an alignment of 32, an offset of 4096 passes
  // and 4100 does not.
  const bool as_stored = t.kind == Placement::copy || (t.kind == Placement::matrix && t.tensor->type == t.stored->type);
  return !m.on_gpu && as_stored && !t.tensor->buffer &&
         t.stored->offset % ggml_backend_buft_get_alignment(m.buffer_type) == 0;
}

// False after its line when a tensor's pages cannot be read; false only
// (no line) when ggml stopped.
bool place_mapped_weights(ZacModel& m, const std::vector<LoadedTensor>& loaded) {
  for (const LoadedTensor& t : loaded) {
    if (!lies_in_place(m, t)) continue;
    // Made on first need, so it stays null when no tensor can lie in the file.
    if (!m.mapping_buffer) m.mapping_buffer = m.mapping->make_cpu_buffer();
    const void* data = m.mapping->at(t.stored->offset, ggml_nbytes(t.tensor));
    if (!m.mapping_buffer || !data) {
      diagnose("zac: read fail %s\n", t.stored->name.c_str());
      return false;
    }
    PlaceInMappingCall call{m.mapping_buffer, t.tensor, data, false};
    if (!zac_guarded(place_in_mapping, &call)) return false;
    if (!call.ok) {
      diagnose("zac: read fail %s\n", t.stored->name.c_str());
      return false;
    }
  }
  return true;
}

// Whether every tensor has its place, so that no ordinary buffer is needed.
bool all_placed(const ZacModel& m) {
  for (ggml_tensor* t = ggml_get_first_tensor(m.weights_ctx); t; t = ggml_get_next_tensor(m.weights_ctx, t)) {
    if (!t->data) return false;
  }
  return true;
}

struct AllocCall {
  ggml_context* ctx;
  ggml_backend_t backend;
  ggml_backend_buffer_t buffer;
};

// ggml passes over tensors that already have data, so repacked and mapped ones keep their place. A
// null buffer is left for load to treat as a failure.
void allocate_rest(void* context) {
  auto* call = static_cast<AllocCall*>(context);
  call->buffer = ggml_backend_alloc_ctx_tensors(call->ctx, call->backend);
}

struct SetCall {
  ggml_tensor* tensor;
  const void* data;
  size_t size;
};

// The tensor's own buffer does the writing, so a repacked matrix is handed the file's plain bytes
// and put into its special layout here.
void set_tensor(void* context) {
  auto* call = static_cast<SetCall*>(context);
  ggml_backend_tensor_set(call->tensor, call->data, 0, call->size);
}

std::vector<float> as_floats(const std::vector<char>& bytes) {
  std::vector<float> values(bytes.size() / sizeof(float));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
  return values;
}

void keep_host_tensor(ZacModel& m, const std::string& name, const std::vector<char>& bytes) {
  if (name == "resample.kernel") {
    m.resample_kernel = as_floats(bytes);
  } else if (name == "head.mixer.weight") {
    m.mixer = as_floats(bytes);
  } else if (name.starts_with("head.window.")) {
    m.window[name.back() == '0' ? 0 : 1] = as_floats(bytes);
  } else {
    // The digit gives the row: with latent_dim 8, res.3.bias fills values 24 to 31. Resizing to
    // the same size each time leaves earlier rows alone, so these tensors may come in any order,
    // but the metadata must have been read before.
    const size_t d = static_cast<size_t>(name[4] - '0');
    const size_t width = static_cast<size_t>(m.latent_dim);
    m.res_biases.resize(width * static_cast<size_t>(m.n_codebooks - 1));
    std::memcpy(m.res_biases.data() + d * width, bytes.data(), width * sizeof(float));
  }
}

// The bytes a tensor is uploaded with: converted to the backend tensor's type or layout.
const void* converted(const LoadedTensor& t, std::vector<char>& bytes, std::vector<char>& scratch) {
  // The result points into bytes or scratch and holds only until that buffer is next changed;
  // read_weights uploads it before going on to another tensor.
  const GgufTensor& stored = *t.stored;
  if (t.kind == Placement::matrix && stored.type != t.tensor->type) {
    const int64_t count = stored.elements();
    if (stored.type == GGML_TYPE_F16) {
      scratch.resize(static_cast<size_t>(count) * sizeof(float));
      ggml_fp16_to_fp32_row(reinterpret_cast<const ggml_fp16_t*>(bytes.data()),
                            reinterpret_cast<float*>(scratch.data()), count);
    } else {
      scratch.resize(static_cast<size_t>(count) * sizeof(ggml_fp16_t));
      ggml_fp32_to_fp16_row(reinterpret_cast<const float*>(bytes.data()),
                            reinterpret_cast<ggml_fp16_t*>(scratch.data()), count);
    }
    return scratch.data();
  }
  if (t.kind == Placement::transpose) {
    const int64_t taps = stored.ne[0], channels = stored.ne[1];
    scratch.resize(bytes.size());
    const auto* from = reinterpret_cast<const float*>(bytes.data());
    auto* to = reinterpret_cast<float*>(scratch.data());
    // With 3 taps and 2 channels, tap 0 of channel 1 moves from index 3 to index 1, so the
    // channels of one tap come to lie side by side.
    for (int64_t k = 0; k < taps; ++k) {
      for (int64_t c = 0; c < channels; ++c) to[k * channels + c] = from[c * taps + k];
    }
    return scratch.data();
  }
  return bytes.data();
}

// Reads the tensors that do not lie in the mapping, and the ones kept on the host.
bool read_weights(ZacModel& m, const std::vector<LoadedTensor>& loaded) {
  std::vector<char> bytes, scratch;
  for (const LoadedTensor& t : loaded) {
    const GgufTensor& stored = *t.stored;
    const bool mapped = t.tensor && m.mapping->holds(t.tensor->data);
    if (t.tensor) m.tensors[stored.name] = t.tensor;
    // Mapped weights need no upload, but res.bias is wanted twice, as a tensor and as the host
    // vector res_bias, so it is read even when mapped and skips only the upload.
    if (mapped && stored.name != "res.bias") continue;
    bytes.resize(*tensor_bytes(stored.type, stored.ne));
    if (!m.mapping->read(stored.offset, bytes.data(), bytes.size())) {
      diagnose("zac: read fail %s\n", stored.name.c_str());
      return false;
    }
    // Must come before the upload, which would use the null tensor of a host entry.
    if (t.kind == Placement::host) {
      keep_host_tensor(m, stored.name, bytes);
      continue;
    }
    if (stored.name == "res.bias") m.res_bias = as_floats(bytes);
    if (mapped) continue;
    SetCall call{t.tensor, converted(t, bytes, scratch), ggml_nbytes(t.tensor)};
    if (!zac_guarded(set_tensor, &call)) return false;
  }
  return true;
}

struct FlashProbeCall {
  ggml_backend_t backend;
  ggml_type cache_type;
  bool supported;
};

// Asks with the type the stream's caches will have.
void probe_flash_attention(void* context) {
  auto* call = static_cast<FlashProbeCall*>(context);
  call->supported = false;
  ggml_init_params params{8 * ggml_tensor_overhead(), nullptr, true};
  ggml_context* ctx = ggml_init(params);
  if (!ctx) return;
  // Only shapes and types count, as the context holds no data: 4 queries against 32 positions, 12
  // heads of width 64, and a scale of 0.125, which is 1 / sqrt(64).
  ggml_tensor* q = ggml_new_tensor_3d(ctx, GGML_TYPE_F32, 64, 4, 12);
  ggml_tensor* k = ggml_new_tensor_3d(ctx, call->cache_type, 64, 32, 12);
  ggml_tensor* v = ggml_new_tensor_3d(ctx, call->cache_type, 64, 32, 12);
  ggml_tensor* mask = ggml_new_tensor_2d(ctx, GGML_TYPE_F16, 32, 4);
  ggml_tensor* attention = ggml_flash_attn_ext(ctx, q, k, v, mask, 0.125f, 0.0f, 0.0f);
  ggml_flash_attn_ext_set_prec(attention, GGML_PREC_F32);
  call->supported = ggml_backend_supports_op(call->backend, attention);
  ggml_free(ctx);
}

int32_t total_layers(const ZacModel& m) {
  int32_t layers = 0;
  for (const ZacStageParams& s : m.stages) layers += s.n_layer;
  return layers;
}

// On false the model may be partly built; zac_model_load resets it. When ggml stops, the return is
// silent, since the guard's record tells the caller.
bool load(ZacModel& m, const std::string& path, bool use_gpu, const ZacLoadOptions& options) {
  GgufFile file;
  std::string why;
  m.mapping = MappedModelFile::open(path, file, why);
  if (!m.mapping) {
    diagnose("zac: cannot open gguf '%s'\n", path.c_str());
    return false;
  }
  if (!zac_read_metadata(m, file, path)) return false;
  if (!tensors_readable(file)) return false;
  if (!init_backend(m, choose_device(use_gpu), options.threads)) {
    zac_refuse(path, "cannot init backend");
    return false;
  }
  std::vector<LoadedTensor> loaded;
  if (!describe_tensors(m, file, loaded)) {
    zac_refuse(path, "unexpected tensor type");
    return false;
  }
  // The order of the three placements matters because each passes over what already has a place:
  // repacking takes its matrices first, the mapping serves what it can, and the ordinary buffer
  // holds the rest.
  if (!m.on_gpu && zac_repack_wanted(options.repack) && !repack_matrices(m, loaded)) return false;
  if (!place_mapped_weights(m, loaded)) return false;
  // With nothing left to allocate ggml returns a null buffer, which would look like a failure
  // below, so it is asked only when a tensor lacks memory.
  if (!all_placed(m)) {
    AllocCall alloc{m.weights_ctx, m.backend, nullptr};
    if (!zac_guarded(allocate_rest, &alloc)) return false;
    m.weights_buffer = alloc.buffer;
    if (!m.weights_buffer) return false;
    ggml_backend_buffer_set_usage(m.weights_buffer, GGML_BACKEND_BUFFER_USAGE_WEIGHTS);
  }
  if (!read_weights(m, loaded)) return false;
  // Each of the resample_new rows has orig + 2 * width taps: orig 2, new 3 and width 4 need 3 * 10
  // = 30 values. The check comes before the spans and lanes, which are built from the kernel row
  // by row.
  const size_t kernel = size_t(m.resample_new) * (size_t(m.resample_orig) + 2 * size_t(m.resample_width));
  if (m.resample_kernel.size() != kernel) {
    zac_refuse(path, "resample.kernel");
    return false;
  }
  m.resample_spans = zac_resample_spans(m.resample_kernel, m.resample_new);
  m.resample_lanes = zac_resample_lanes(m.resample_kernel, m.resample_new);
  for (int32_t k = 0; k < kZacBranches; ++k) m.fft_plan[k] = std::make_shared<RealFft>(m.n_fft[k]);
  FlashProbeCall probe{m.backend, zac_cache_type(m), false};
  if (!zac_guarded(probe_flash_attention, &probe)) return false;
  // Lack of support is not a failure; the model loads with the flag off.
  m.flash_attn = probe.supported;
  if (!m.flash_attn) diagnose("zac: flash attention unsupported on this backend, using matmul attention\n");
  diagnose("zac: loaded %zu mossdual_istft tensors on %s (%d MOSS layers, head %s)\n", m.tensors.size(),
           m.on_gpu ? "GPU" : "CPU", total_layers(m), m.head_variant.c_str());
  return true;
}

// The scheduler refers to the backends and goes first, buffers go before their backend, and the
// mapping is let go after the buffer that points into it. A twin frees its own scheduler and
// backends but leaves the weights to its source. Nulling the pointers lets a second call do
// nothing.
void free_backends(ZacModel& m) {
  if (m.sched) ggml_backend_sched_free(m.sched);
  if (m.owns_weights) {
    if (m.weights_buffer) ggml_backend_buffer_free(m.weights_buffer);
    if (m.repack_buffer) ggml_backend_buffer_free(m.repack_buffer);
    if (m.mapping_buffer) ggml_backend_buffer_free(m.mapping_buffer);
    if (m.weights_ctx) ggml_free(m.weights_ctx);
  }
  if (m.accel_backend) ggml_backend_free(m.accel_backend);
  if (m.backend) ggml_backend_free(m.backend);
  m.sched = nullptr;
  m.weights_buffer = m.repack_buffer = m.mapping_buffer = nullptr;
  m.mapping.reset();
  m.weights_ctx = nullptr;
  m.accel_backend = m.backend = nullptr;
}

}  // namespace

int32_t zac_thread_count(int32_t threads) {
  if (threads > 0) return threads;
  bool set = false;
  const int32_t value = env_integer("ZAC_THREADS", set);
  return set && value > 0 ? value : 0;
}

bool zac_repack_wanted(int32_t repack) {
  if (repack >= 0) return repack != 0;
  bool set = false;
  const int32_t value = env_integer("ZAC_REPACK", set);
  return !set || value != 0;
}

// Resets first, so a model in use can be loaded anew. The abort record is per thread and is
// cleared before the first guarded call, so an earlier stop is not blamed on this load; aborted is
// written on success too.
bool zac_model_load(ZacModel& model, const std::string& path, bool use_gpu, const ZacLoadOptions& options,
                    bool* aborted) {
  zac_model_reset(model);
  zac_clear_abort();
  const bool loaded = load(model, path, use_gpu, options);
  if (aborted) *aborted = zac_aborted();
  if (!loaded) zac_model_reset(model);
  return loaded;
}

// Cached graphs and the step allocator go before the backends. owns_weights turns true only after
// free_backends has read it, and a former twin is then an empty model that can own weights.
void zac_model_reset(ZacModel& model) {
  model.graph_cache.clear();
  model.step_alloc.reset();
  free_backends(model);
  model.tensors.clear();
  model.owns_weights = true;
}

// Settings and tables are copied, while weights, mapping and transform plans are shared. The graph
// cache and step allocator are not carried over, so the twin starts with none.
bool zac_model_share(ZacModel& destination, const ZacModel& source) {
  if (!source.backend) return false;
  zac_model_reset(destination);
  const std::map<std::string, ggml_tensor*> tensors = source.tensors;
  destination.weights_ctx = source.weights_ctx;
  destination.weights_buffer = source.weights_buffer;
  destination.repack_buffer = source.repack_buffer;
  destination.mapping = source.mapping;
  destination.mapping_buffer = source.mapping_buffer;
  destination.buffer_type = source.buffer_type;
  destination.on_gpu = source.on_gpu;
  destination.flash_attn = source.flash_attn;
  destination.implicit_conv = source.implicit_conv;
  destination.tensors = tensors;
  destination.n_codebooks = source.n_codebooks;
  destination.codebook_size = source.codebook_size;
  destination.latent_dim = source.latent_dim;
  destination.semantic_dim = source.semantic_dim;
  destination.sem_head_depth = source.sem_head_depth;
  destination.sample_rate = source.sample_rate;
  destination.internal_sample_rate = source.internal_sample_rate;
  destination.frame_rate = source.frame_rate;
  destination.hop = source.hop;
  destination.internal_hop = source.internal_hop;
  destination.stages = source.stages;
  destination.ln_eps = source.ln_eps;
  destination.convnext_eps = source.convnext_eps;
  destination.head_depth = source.head_depth;
  destination.head_hop = source.head_hop;
  destination.fir_kernel = source.fir_kernel;
  destination.n_fft = source.n_fft;
  destination.max_log_magnitude = source.max_log_magnitude;
  destination.headroom_db = source.headroom_db;
  destination.head_variant = source.head_variant;
  destination.mixer = source.mixer;
  destination.window = source.window;
  destination.fft_plan = source.fft_plan;
  destination.resample_orig = source.resample_orig;
  destination.resample_new = source.resample_new;
  destination.resample_width = source.resample_width;
  destination.resample_kernel = source.resample_kernel;
  destination.resample_spans = source.resample_spans;
  destination.resample_lanes = source.resample_lanes;
  destination.res_bias = source.res_bias;
  destination.res_biases = source.res_biases;
  // Set before init_backend, because the reset after a failure there must not free the source's
  // weights.
  destination.owns_weights = false;
  // The source's device is used again so that its weight buffers fit; 0 threads means ZAC_THREADS
  // or ggml's default, not the source's count.
  if (!init_backend(destination, ggml_backend_get_device(source.backend), 0)) {
    zac_model_reset(destination);
    return false;
  }
  return true;
}

// A db of 20 gives 0.1 and 0 gives 1; a negative one only selects the file's value and does not
// ask for amplification.
float headroom_gain(const ZacModel& model, double db) {
  const double used = db < 0 ? model.headroom_db : db;
  return std::pow(10.0f, static_cast<float>(-used / 20.0));
}

}  // namespace tavro::zezuz
