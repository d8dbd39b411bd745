// Loading the backbone: metadata first, then a checked tensor table, a backend
// with its buffers, the weights placed in the mapped file where the CPU reads
// them as stored and the rest read into their buffers, and the binding.
#include "abort_guard.h"
#include "diagnostics.h"
#include "gguf_file.h"
#include "mapped_model_file.h"
#include "zezuz3/model.h"
#include "zezuz3/model_binding.h"
#include "zezuz3/model_metadata.h"

#include <ggml-alloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace tavro::zezuz {
namespace {

// Upper limit for a count from the environment, for threads lent to prefill and for counts set
// after loading.
constexpr int32_t kMostThreads = 4096;

// Whether ggml stopped inside the guard during this thread's current load.
thread_local bool t_aborted = false;

// Runs a call inside the abort guard and remembers a stop in t_aborted, which zezuz3_model_load
// hands to its caller. False means only that ggml stopped; an ordinary failure comes back through
// the context's own fields.
bool guarded(void (*call)(void*), void* context) {
  if (run_guarded(call, context)) return true;
  t_aborted = true;
  return false;
}

// Every tensor is checked before anything is allocated from the table: a
// dimension of 0 or data outside the file cannot be read.
bool tensors_readable(const GgufFile& file) {
  // The loop goes on after a bad tensor so that each one gets its line.
  bool ok = true;
  for (const GgufTensor& t : file.tensors) {
    const bool empty = t.ne[0] < 1 || t.ne[1] < 1 || t.ne[2] < 1 || t.ne[3] < 1;
    if (empty || !t.in_file) {
      diagnose("zezuz3: cannot read tensor '%s'\n", t.name.c_str());
      ok = false;
    }
  }
  return ok;
}

// A quantised file's F16 output head becomes Q8_0 while it is read.
bool converts_output_head(const GgufFile& file, const GgufTensor& t) {
  // describe_tensors, lies_in_place and read_tensor each ask this question, and their answers must
  // agree: the first picks the tensor's type, the second keeps it out of the mapping and the third
  // converts the bytes. The row length must fill whole Q8_0 blocks, so with blocks of 32 values a
  // row of 1024 qualifies and one of 1000 stays F16.
  const GgufKeyValue* kv = file.find("general.file_type");
  const auto file_type = kv ? kv->as_uint32() : std::nullopt;
  return t.name == "output.weight" && file_type && *file_type > 1 && t.type == GGML_TYPE_F16 &&
         t.ne[0] % ggml_blck_size(GGML_TYPE_Q8_0) == 0;
}

// The metadata of every tensor, in file order, in a context without data.
ggml_context* describe_tensors(const GgufFile& file) {
  // With no_alloc set, the context needs room for the tensor headers alone. Later steps pair the
  // n-th tensor here with file.tensors[n], so nothing else may be created in this context.
  ggml_init_params params{(file.tensors.size() + 1) * ggml_tensor_overhead(), nullptr, true};
  ggml_context* ctx = ggml_init(params);
  if (!ctx) return nullptr;
  for (const GgufTensor& t : file.tensors) {
    const ggml_type type = converts_output_head(file, t) ? GGML_TYPE_Q8_0 : t.type;
    ggml_tensor* tensor = ggml_new_tensor(ctx, type, 4, t.ne);
    ggml_set_name(tensor, t.name.c_str());
  }
  return ctx;
}

// Falls back from a discrete GPU to an integrated one and then to the CPU, so asking for a GPU
// does not guarantee one. on_gpu records what was found, and later steps go by it. A backend
// opened here belongs to the model and is freed by its reset.
bool select_device(Zezuz3Model& m, bool use_gpu, ggml_backend_dev_t& device) {
  device = nullptr;
  if (use_gpu) {
    device = ggml_backend_dev_by_type(GGML_BACKEND_DEVICE_TYPE_GPU);
    if (!device) device = ggml_backend_dev_by_type(GGML_BACKEND_DEVICE_TYPE_IGPU);
  }
  if (!device) device = ggml_backend_dev_by_type(GGML_BACKEND_DEVICE_TYPE_CPU);
  if (!device) {
    diagnose("zezuz3: no backend\n");
    return false;
  }
  m.backend = ggml_backend_dev_init(device, nullptr);
  if (!m.backend) {
    diagnose("zezuz3: backend initialization failed\n");
    return false;
  }
  m.buffer_type = ggml_backend_get_default_buffer_type(m.backend);
  const auto kind = ggml_backend_dev_type(device);
  m.on_gpu = kind == GGML_BACKEND_DEVICE_TYPE_GPU || kind == GGML_BACKEND_DEVICE_TYPE_IGPU;
  return true;
}

// The setter is looked up by name in the backend's registry and stays null when the backend does
// not offer it. It is stored even when no count was chosen, so that later thread changes still
// work. load calls this for the CPU alone.
void set_threads(Zezuz3Model& m, ggml_backend_dev_t device, const int32_t* threads) {
  m.set_threads = reinterpret_cast<ggml_backend_set_n_threads_t>(
      ggml_backend_reg_get_proc_address(ggml_backend_dev_backend_reg(device), "ggml_backend_set_n_threads"));
  const int32_t count = zezuz3_thread_count(threads);
  if (count == 0 || !m.set_threads) return;
  m.set_threads(m.backend, count);
  m.threads = m.prefill_threads = count;
}

// Buffer types that the device offers besides its default one, in the device's own order. The list
// ends with a null entry; a backend without the function gives an empty result.
std::vector<ggml_backend_buffer_type_t> extra_buffer_types(ggml_backend_dev_t device) {
  std::vector<ggml_backend_buffer_type_t> types;
  auto get = reinterpret_cast<ggml_backend_dev_get_extra_bufts_t>(
      ggml_backend_reg_get_proc_address(ggml_backend_dev_backend_reg(device), "ggml_backend_dev_get_extra_bufts"));
  if (!get) return types;
  for (ggml_backend_buffer_type_t* list = get(device); list && *list; ++list) types.push_back(*list);
  return types;
}

// Whether the device runs a 512-row product of the weight held in a buffer of that type.
bool runs_products(ggml_backend_dev_t device, ggml_backend_buffer_type_t type, const ggml_tensor* weight) {
  // Room for exactly four tensor headers: the weight, the input, the expert ids and the result. A
  // further tensor in this probe needs a larger context.
  ggml_init_params params{4 * ggml_tensor_overhead(), nullptr, true};
  ggml_context* ctx = ggml_init(params);
  if (!ctx) return false;
  ggml_tensor* w = ggml_dup_tensor(ctx, weight);
  // The backend judges an operation by the buffer its weight lies in, so a buffer of size 0 stands
  // for the type without taking memory for the weight. It must stay alive until the query is done.
  ggml_backend_buffer_t empty = ggml_backend_buft_alloc_buffer(type, 0);
  w->buffer = empty;
  ggml_tensor* op = nullptr;
  const std::string_view name = ggml_get_name(weight);
  // Expert tables are three-dimensional and multiplied through ids, so they are probed with that
  // operation, here with two experts per row.
  if (name.ends_with("_exps.weight")) {
    ggml_tensor* input = ggml_new_tensor_3d(ctx, GGML_TYPE_F32, weight->ne[0], 2, 512);
    ggml_tensor* ids = ggml_new_tensor_2d(ctx, GGML_TYPE_I32, 2, 512);
    op = ggml_mul_mat_id(ctx, w, input, ids);
  } else {
    op = ggml_mul_mat(ctx, w, ggml_new_tensor_2d(ctx, GGML_TYPE_F32, weight->ne[0], 512));
  }
  const bool supported = empty && ggml_backend_dev_supports_op(device, op);
  if (empty) ggml_backend_buffer_free(empty);
  ggml_free(ctx);
  return supported;
}

// The weights that will share one buffer, and the bytes they need including the padding between
// them.
struct Group {
  ggml_backend_buffer_type_t type;
  std::vector<ggml_tensor*> tensors;
  size_t size = 0;
};

// The guard passes a single void pointer, so arguments and result travel together in a struct.
struct PlaceCall {
  ggml_backend_buffer_t buffer;
  ggml_tensor* const* tensors;
  size_t count;
  bool ok;
};

// Lays the tensors one after another into the buffer. It runs under the guard because ggml aborts,
// rather than returning an error, when a buffer is too small.
void place_tensors(void* context) {
  auto* call = static_cast<PlaceCall*>(context);
  ggml_tallocr allocator = ggml_tallocr_new(call->buffer);
  call->ok = true;
  for (size_t i = 0; i < call->count && call->ok; ++i) {
    call->ok = ggml_tallocr_alloc(&allocator, call->tensors[i]) == GGML_STATUS_SUCCESS;
  }
}

// Whether the CPU reads the tensor where it lies in the mapped file: stored
// as it is used, in the backend's own buffer type, at an address it accepts.
bool lies_in_place(const Zezuz3Model& m, const GgufFile& file, const GgufTensor& stored,
                   ggml_backend_buffer_type_t type) {
  // The alignment test uses the file offset: with an alignment of 32, offset 4096 passes, while
  // 4112 leaves a remainder of 16 and the weight is copied into a buffer instead.
  return !m.on_gpu && type == m.buffer_type && !converts_output_head(file, stored) &&
         stored.offset % ggml_backend_buft_get_alignment(type) == 0;
}

// Points the listed tensors at their bytes in the mapped file. in_place holds indices into
// file.tensors, which are also positions in weights_ctx.
bool place_mapped_weights(Zezuz3Model& m, const GgufFile& file, const std::vector<size_t>& in_place) {
  if (in_place.empty()) return true;
  ggml_backend_buffer_t buffer = m.mapping->make_cpu_buffer();
  if (!buffer) {
    diagnose("zezuz3: cannot map the weights\n");
    return false;
  }
  // Handed to the model before anything else can fail, so that the reset after a failed load frees
  // it.
  m.weight_buffers.push_back(buffer);
  std::vector<ggml_tensor*> tensors;
  for (ggml_tensor* t = ggml_get_first_tensor(m.weights_ctx); t; t = ggml_get_next_tensor(m.weights_ctx, t)) {
    tensors.push_back(t);
  }
  // The mapping is asked for the tensor's full byte count, and a null answer counts as an
  // unreadable tensor.
  for (const size_t index : in_place) {
    const GgufTensor& stored = file.tensors[index];
    const void* data = m.mapping->at(stored.offset, ggml_nbytes(tensors[index]));
    PlaceInMappingCall call{buffer, tensors[index], data, false};
    if (!data || !guarded(place_in_mapping, &call) || !call.ok) {
      diagnose("zezuz3: cannot read tensor '%s'\n", stored.name.c_str());
      return false;
    }
  }
  return true;
}

// Works in two passes: the first picks a buffer type for each weight and either notes it for the
// mapping or adds its size to a group, the second allocates one buffer per group. Mapped weights
// are placed last. Afterwards each tensor has an address, which read_weights relies on.
bool allocate_weights(Zezuz3Model& m, const GgufFile& file, ggml_backend_dev_t device) {
  const auto extras = m.on_gpu ? std::vector<ggml_backend_buffer_type_t>{} : extra_buffer_types(device);
  std::vector<Group> groups;
  std::vector<size_t> in_place;
  size_t index = 0;
  for (ggml_tensor* t = ggml_get_first_tensor(m.weights_ctx); t; t = ggml_get_next_tensor(m.weights_ctx, t), ++index) {
    const std::string_view name = ggml_get_name(t);
    // Embedding tables keep the default type even when quantised, because the probe below tests
    // matrix products and says nothing about looking up rows.
    const bool table = name.starts_with("audio_embd.") || name.starts_with("cond_embd.") || name == "text_embd.weight";
    ggml_backend_buffer_type_t type = m.buffer_type;
    if (!table && ggml_is_quantized(t->type)) {
      // The first extra type that can run the product wins, so the device's order decides between
      // several.
      for (ggml_backend_buffer_type_t extra : extras) {
        if (runs_products(device, extra, t)) {
          type = extra;
          break;
        }
      }
    }
    // This has to follow the choice of type, since a weight meant for an extra buffer type cannot
    // stay in the mapping. The loop header advances index, so the continue keeps tensors and file
    // entries in step.
    if (lies_in_place(m, file, file.tensors[index], type)) {
      in_place.push_back(index);
      continue;
    }
    auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.type == type; });
    if (group == groups.end()) group = groups.insert(groups.end(), Group{type, {}, 0});
    group->tensors.push_back(t);
    const size_t alignment = ggml_backend_buft_get_alignment(type);
    // The buffer type is asked for the size because it may need more than ggml_nbytes. Padding
    // each entry matches the aligned placement later: 100 bytes at an alignment of 32 count as
    // 128.
    group->size += GGML_PAD(ggml_backend_buft_get_alloc_size(type, t), alignment);
  }
  for (Group& group : groups) {
    ggml_backend_buffer_t buffer = ggml_backend_buft_alloc_buffer(group.type, group.size);
    if (!buffer) {
      diagnose("zezuz3: weight allocation failed (%s)\n", ggml_backend_buft_name(group.type));
      return false;
    }
    // Recorded before placing, so that a failure below leaves the buffer to the model's reset.
    m.weight_buffers.push_back(buffer);
    ggml_backend_buffer_set_usage(buffer, GGML_BACKEND_BUFFER_USAGE_WEIGHTS);
    PlaceCall call{buffer, group.tensors.data(), group.tensors.size(), false};
    if (!guarded(place_tensors, &call) || !call.ok) {
      diagnose("zezuz3: weight allocation failed (%s)\n", ggml_backend_buft_name(group.type));
      return false;
    }
    if (group.type != m.buffer_type) {
      diagnose("zezuz3: %s weights: %zu tensors, %.1f MiB\n", ggml_backend_buft_name(group.type), group.tensors.size(),
               ggml_backend_buffer_get_size(buffer) / 1048576.0);
    }
  }
  return place_mapped_weights(m, file, in_place);
}

struct SetCall {
  ggml_tensor* tensor;
  const void* data;
  size_t size;
};

void set_tensor(void* context) {
  auto* call = static_cast<SetCall*>(context);
  ggml_backend_tensor_set(call->tensor, call->data, 0, call->size);
}

// Quantises the stored F16 head into out (its Q8_0 bytes) a few rows at a
// time, so that the widened rows never take more than a block's memory.
bool quantise_head(const MappedModelFile& in, const GgufTensor& stored, char* out) {
  constexpr int64_t kRowsAtOnce = 64;
  const int64_t width = stored.ne[0];
  const size_t row_bytes = ggml_row_size(GGML_TYPE_Q8_0, width);
  std::vector<ggml_fp16_t> half(static_cast<size_t>(kRowsAtOnce * width));
  std::vector<float> wide(half.size());
  // The last block may be short: 40980 rows make 640 full blocks of 64 and a final one of 20.
  for (int64_t row = 0; row < stored.rows(); row += kRowsAtOnce) {
    const int64_t rows = std::min(kRowsAtOnce, stored.rows() - row);
    const auto count = static_cast<size_t>(rows * width);
    // Offsets into the file count F16 values, two bytes each, while offsets into out count Q8_0
    // rows of row_bytes.
    if (!in.read(stored.offset + static_cast<uint64_t>(row * width) * sizeof(ggml_fp16_t), half.data(),
                 count * sizeof(ggml_fp16_t))) {
      return false;
    }
    ggml_fp16_to_fp32_row(half.data(), wide.data(), static_cast<int64_t>(count));
    // The start argument would shift source and destination alike, but wide holds just the current
    // block, so it stays 0 and out is advanced by hand.
    ggml_quantize_chunk(GGML_TYPE_Q8_0, wide.data(), out + static_cast<size_t>(row) * row_bytes, 0, rows, width,
                        nullptr);
  }
  return true;
}

// Reads one tensor's data that does not lie in the mapping: into its buffer
// when that is host memory, else through the staging bytes; a converted
// output head is quantised on the way.
bool read_tensor(const MappedModelFile& in, const GgufFile& file, const GgufTensor& stored, ggml_tensor* t,
                 std::vector<char>& staging) {
  // This is the size in the type the model uses, so for a converted head it is the Q8_0 size and
  // not the stored one.
  const size_t size = ggml_nbytes(t);
  const bool host = ggml_backend_buffer_is_host(t->buffer);
  // The caller passes the same staging vector for each tensor, so its memory is reused and grows
  // to the largest tensor that needs it.
  if (!host) staging.resize(size);
  char* const out = host ? static_cast<char*>(t->data) : staging.data();
  if (converts_output_head(file, stored) ? !quantise_head(in, stored, out) : !in.read(stored.offset, out, size)) {
    return false;
  }
  if (host) return true;
  // Going through ggml lets a buffer that is not host memory transfer the bytes or store them in a
  // layout of its own.
  SetCall call{t, staging.data(), size};
  return guarded(set_tensor, &call);
}

// Fills the name table that the binding step searches, so it must run before it. Weights in the
// mapping need no reading, yet they are entered and counted like the rest.
bool read_weights(Zezuz3Model& m, const GgufFile& file, uint64_t& total) {
  std::vector<char> staging;
  size_t index = 0;
  for (ggml_tensor* t = ggml_get_first_tensor(m.weights_ctx); t; t = ggml_get_next_tensor(m.weights_ctx, t)) {
    const GgufTensor& stored = file.tensors[index++];
    if (!m.mapping->holds(t->data) && !read_tensor(*m.mapping, file, stored, t, staging)) {
      diagnose("zezuz3: cannot read tensor '%s'\n", stored.name.c_str());
      return false;
    }
    m.tensors[stored.name] = t;
    total += ggml_nbytes(t);
  }
  return true;
}

// The order matters: metadata and tensor table are checked before a device is opened, the thread
// count is set once the backend exists, and binding needs the name table from read_weights. An
// early return leaves a half-filled model, which zezuz3_model_load clears.
bool load(Zezuz3Model& m, const std::string& path, bool use_gpu, const int32_t* threads) {
  GgufFile file;
  std::string why;
  m.mapping = MappedModelFile::open(path, file, why);
  if (!m.mapping) {
    diagnose("zezuz3: cannot open '%s'\n", path.c_str());
    return false;
  }
  if (!read_backbone_metadata(m, file, path) || !tensors_readable(file)) return false;
  ggml_backend_dev_t device = nullptr;
  if (!select_device(m, use_gpu, device)) return false;
  m.weights_ctx = describe_tensors(file);
  if (!m.weights_ctx) return false;
  if (!m.on_gpu) set_threads(m, device, threads);
  uint64_t total = 0;
  if (!allocate_weights(m, file, device) || !read_weights(m, file, total)) return false;
  if (!bind_backbone_tensors(m)) return false;
  diagnose("zezuz3: backend = %s | %s; loaded %zu tensors, %.2f GiB\n", ggml_backend_dev_name(device),
           ggml_backend_dev_description(device), m.tensors.size(), static_cast<double>(total) / (1u << 30));
  return true;
}

}  // namespace

void zezuz3_lend_prefill_threads(Zezuz3Model& m, int32_t extra) {
  // Computed from the model's own count, so repeated calls replace the loan and do not add up: 8
  // threads with 4 lent give 12, and lending 2 afterwards gives 10. The backend is not touched
  // here; PrefillThreads applies the number.
  if (m.set_threads && extra > 0) m.prefill_threads = m.threads + std::min(extra, kMostThreads);
}

// Takes effect at once and ends an earlier loan, since both counts become equal. A count of 0 or
// less, or a backend without a setter, changes nothing.
void zezuz3_set_threads(Zezuz3Model& m, int32_t threads) {
  if (!m.set_threads || threads <= 0) return;
  m.threads = m.prefill_threads = std::min(threads, kMostThreads);
  m.set_threads(m.backend, m.threads);
}

int32_t zezuz3_thread_count(const int32_t* threads) {
  if (threads && *threads > 0) return *threads;
  const char* env = std::getenv("VIZAZ3_EVAZEZU");
  if (!env) return 0;
  // A count above 4096 is taken for a mistake rather than starting that many threads.
  const long value = std::strtol(env, nullptr, 10);
  // The range is tested on the long before it is narrowed. Text without a leading number parses as
  // 0, so "abc", "-2" and "5000" all give 0, while "8" gives 8.
  return value > 0 && value <= kMostThreads ? static_cast<int32_t>(value) : 0;
}

// The flag belongs to the thread and outlives a load, so it is cleared first. The caller's copy is
// written on success and on failure alike.
bool zezuz3_model_load(Zezuz3Model& model, const std::string& path, bool use_gpu, const int32_t* threads,
                       bool* aborted) {
  zezuz3_model_reset(model);
  t_aborted = false;
  const bool loaded = load(model, path, use_gpu, threads);
  if (aborted) *aborted = t_aborted;
  if (loaded) return true;
  zezuz3_model_reset(model);
  return false;
}

// Works on a model in any stage of loading, and twice in a row, because each handle is tested and
// the final assignment nulls it. Buffers go before the backend, and the mapping is let go last, by
// that assignment, after the buffer that points into it has been freed.
void zezuz3_model_reset(Zezuz3Model& model) {
  if (model.mask_buffer) ggml_backend_buffer_free(model.mask_buffer);
  if (model.mask_ctx) ggml_free(model.mask_ctx);
  for (ggml_backend_buffer_t buffer : model.weight_buffers) ggml_backend_buffer_free(buffer);
  if (model.weights_ctx) ggml_free(model.weights_ctx);
  if (model.backend) ggml_backend_free(model.backend);
  model = Zezuz3Model{};
}

}  // namespace tavro::zezuz
