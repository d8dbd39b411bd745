// Loading the speaker encoder: the metadata against its one accepted
// configuration, every tensor against the expected inventory and the file,
// then a backend, the weights read straight into its buffer, host copies of
// the front-end tables and a scheduler.
#include "abort_guard.h"
#include "diagnostics.h"
#include "gguf_file.h"
#include "spk/encoder.h"
#include "spk/inventory.h"

#include <ggml-alloc.h>
#include <ggml-cpu.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tavro::zezuz {
namespace {

using FilePtr = std::unique_ptr<FILE, int (*)(FILE*)>;

// False when the key is absent, is not a uint32 or differs from the required value. The comparison
// is unsigned, so a stored number beyond the int32 range is not turned negative before it is
// tested.
bool spk_meta_uint(const GgufFile& file, const char* suffix, int32_t& field, int32_t required) {
  const GgufKeyValue* kv = file.find(std::string("mect_spk.") + suffix);
  const auto value = kv ? kv->as_uint32() : std::nullopt;
  if (!value) return false;
  field = static_cast<int32_t>(*value);
  return *value == static_cast<uint32_t>(required);
}

// The comparison is exact, so the file must hold the same float32 as the constant; a value one bit
// away from 0.97f is refused.
bool spk_meta_float(const GgufFile& file, const char* suffix, float& field, float required) {
  const GgufKeyValue* kv = file.find(std::string("mect_spk.") + suffix);
  const auto value = kv ? kv->as_float32() : std::nullopt;
  if (!value) return false;
  field = *value;
  return *value == required;
}

// The architecture is tested first so that a different kind of GGUF gets its own message. The
// remaining keys form one && chain that stops at the first mismatch, so the fields after it are
// not filled.
bool read_metadata(SpkEncoder& e, const GgufFile& file) {
  const GgufKeyValue* arch = file.find("general.architecture");
  if (!arch || arch->as_string() != "mect_spk") {
    diagnose("spk: expected mect_spk (tools/convert_gguf.py speaker-encoder)\n");
    return false;
  }
  const GgufKeyValue* backbone = file.find("mect_spk.backbone");
  const bool ok =
      backbone && backbone->as_string() == "MECT_B2" && spk_meta_uint(file, "sample_rate", e.sample_rate, 16000) &&
      spk_meta_uint(file, "max_seconds", e.max_seconds, 60) &&
      spk_meta_uint(file, "embedding_length", e.embedding_length, 192) && spk_meta_uint(file, "n_mels", e.n_mels, 80) &&
      spk_meta_uint(file, "frame_length", e.frame_length, 400) &&
      spk_meta_uint(file, "frame_shift", e.frame_shift, 160) && spk_meta_uint(file, "n_fft", e.n_fft, 512) &&
      spk_meta_uint(file, "n_heads", e.n_heads, 4) && spk_meta_uint(file, "n_experts", e.n_experts, 4) &&
      spk_meta_uint(file, "pos_kernel", e.pos_kernel, 113) &&
      spk_meta_float(file, "preemphasis", e.preemphasis, 0.97f) &&
      spk_meta_float(file, "waveform_scale", e.waveform_scale, 32768.0f) &&
      spk_meta_float(file, "log_floor", e.log_floor, 1.1920929e-07f) &&
      spk_meta_float(file, "ln_eps", e.ln_eps, 1e-06f) &&
      spk_meta_float(file, "pool_var_floor", e.pool_var_floor, 1e-07f);
  if (!ok) diagnose("spk: unsupported or incomplete MECT-B2 speaker encoder metadata\n");
  return ok;
}

// Every tensor against the inventory, in name order, and its data against
// the file, before anything is allocated from the table.
bool check_tensors(const GgufFile& file, const SpkInventory& inventory) {
  // Equal counts, together with finding every expected name below, rule out extra and repeated
  // tensors: a repeated name would leave by_name smaller than the inventory, so some expected name
  // would be missing.
  if (file.tensors.size() != inventory.size()) {
    diagnose("spk: tensor count %lld does not match MECT-B2 architecture (%zu)\n",
             static_cast<long long>(file.tensors.size()), inventory.size());
    return false;
  }
  std::map<std::string, const GgufTensor*> by_name;
  for (const GgufTensor& t : file.tensors) by_name[t.name] = &t;
  for (const auto& [name, dims] : inventory) {
    const auto found = by_name.find(name);
    if (found == by_name.end()) {
      diagnose("spk: missing %s\n", name.c_str());
      return false;
    }
    const GgufTensor& t = *found->second;
    for (size_t d = 0; d < 4; ++d) {
      // Dimensions past the end of the listed shape must be 1, so {64} is compared as [64, 1, 1,
      // 1].
      if (t.ne[d] != (d < dims.size() ? dims[d] : 1)) {
        diagnose("spk: bad shape: %s\n", name.c_str());
        return false;
      }
    }
    if (t.type != GGML_TYPE_F32) {
      diagnose("spk: %s must be F32\n", name.c_str());
      return false;
    }
    if (!t.in_file) {
      diagnose("spk: read failed: %s\n", name.c_str());
      return false;
    }
  }
  return true;
}

// Descriptors of every tensor, in file order, in a context without data.
ggml_context* describe_tensors(const GgufFile& file) {
  // The final true is no_alloc: the context has room for descriptors only, and the tensors get
  // their data when allocate_weights runs.
  ggml_init_params params{(file.tensors.size() + 1) * ggml_tensor_overhead(), nullptr, true};
  ggml_context* ctx = ggml_init(params);
  if (!ctx) return nullptr;
  for (const GgufTensor& t : file.tensors) ggml_set_name(ggml_new_tensor(ctx, t.type, 4, t.ne), t.name.c_str());
  return ctx;
}

// Prefers a discrete GPU, then an integrated one, and falls back to the CPU when neither exists or
// none is wanted. The result can therefore differ from what use_gpu asked for, and load looks at
// the device's type to find out.
ggml_backend_dev_t choose_device(bool use_gpu) {
  ggml_backend_dev_t device = nullptr;
  if (use_gpu) {
    device = ggml_backend_dev_by_type(GGML_BACKEND_DEVICE_TYPE_GPU);
    if (!device) device = ggml_backend_dev_by_type(GGML_BACKEND_DEVICE_TYPE_IGPU);
  }
  return device ? device : ggml_backend_dev_by_type(GGML_BACKEND_DEVICE_TYPE_CPU);
}

// run_guarded takes a plain function and one void pointer, so arguments and result travel in a
// struct like this. The buffer starts as null and stays null when the call does not finish.
struct AllocCall {
  ggml_context* ctx;
  ggml_backend_t backend;
  ggml_backend_buffer_t buffer;
};

void allocate_weights(void* context) {
  auto* call = static_cast<AllocCall*>(context);
  call->buffer = ggml_backend_alloc_ctx_tensors(call->ctx, call->backend);
}

// Serves both directions: data is the source for set_tensor and the destination for get_tensor.
// The caller owns it and keeps it alive for the whole call.
struct TensorCall {
  ggml_tensor* tensor;
  void* data;
  size_t size;
};

void set_tensor(void* context) {
  auto* call = static_cast<TensorCall*>(context);
  ggml_backend_tensor_set(call->tensor, call->data, 0, call->size);
}

void get_tensor(void* context) {
  auto* call = static_cast<TensorCall*>(context);
  ggml_backend_tensor_get(call->tensor, call->data, 0, call->size);
}

// Backends in order of priority, of which the first count entries are used. The scheduler wants
// the CPU last, as the fallback for operations that the GPU cannot run.
struct SchedCall {
  ggml_backend_t backends[2];
  int count;
  ggml_backend_sched_t sched;
};

void new_sched(void* context) {
  auto* call = static_cast<SchedCall*>(context);
  // The null selects each backend's default buffer type, 32768 is the graph size the scheduler is
  // made for, and the two flags turn parallel copies off and operation offloading on.
  call->sched = ggml_backend_sched_new(call->backends, nullptr, call->count, 32768, false, true);
}

// A short read counts as failure, because the byte count must match exactly.
bool read_at(FILE* in, uint64_t offset, void* out, size_t size) {
  return fseeko(in, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(out, 1, size, in) == size;
}

// Fills a borrowed encoder step by step. Each handle is stored in the encoder as soon as it
// exists, so after a failure at any step spk_encoder_load can release everything through
// spk_encoder_reset.
class Loader {
 public:
  Loader(SpkEncoder& enc, bool& aborted) : e_(enc), aborted_(aborted) {}

  // A guarded call that did not finish is noted in aborted_, which lets the caller tell it from an
  // ordinary failure.
  bool guarded(void (*call)(void*), void* context) {
    if (run_guarded(call, context)) return true;
    aborted_ = true;
    return false;
  }

  // Weight data straight into host buffers, else through a staging copy.
  bool read_weights(const GgufFile& file, const std::string& path) {
    FilePtr in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in) return false;
    std::vector<char> staging;
    size_t index = 0;
    // describe_tensors created the descriptors in file order, so the running index pairs each one
    // with its table entry. Changing either order would load data into the wrong weights.
    // check_tensors has already matched shape and type, so ggml_nbytes is also the size to read.
    for (ggml_tensor* t = ggml_get_first_tensor(e_.weights_ctx); t; t = ggml_get_next_tensor(e_.weights_ctx, t)) {
      const GgufTensor& stored = file.tensors[index++];
      const size_t size = ggml_nbytes(t);
      bool read = false;
      if (ggml_backend_buffer_is_host(t->buffer)) {
        read = read_at(in.get(), stored.offset, t->data, size);
      } else {
        // The staging vector is reused for every tensor, so its storage grows only as far as the
        // largest one.
        staging.resize(size);
        TensorCall call{t, staging.data(), size};
        read = read_at(in.get(), stored.offset, staging.data(), size) && guarded(set_tensor, &call);
      }
      if (!read) {
        // An aborted call is reported through aborted_ instead, so no read error is printed for
        // it.
        if (!aborted_) diagnose("spk: read failed: %s\n", stored.name.c_str());
        return false;
      }
      e_.tensors[stored.name] = t;
    }
    return true;
  }

  // Works only after read_weights, which fills the name table searched here. check_tensors admits
  // nothing but F32, so the element count in floats is exactly ggml_nbytes: 400 window values take
  // 1600 bytes.
  bool host_copy(const char* name, std::vector<float>& out) {
    ggml_tensor* t = spk_encoder_tensor(e_, name);
    if (!t) return false;
    out.resize(static_cast<size_t>(ggml_nelements(t)));
    TensorCall call{t, out.data(), ggml_nbytes(t)};
    return guarded(get_tensor, &call);
  }

  bool load(const std::string& path, bool use_gpu, int32_t threads) {
    GgufFile file;
    std::string why;
    if (!read_gguf_table(path, file, why)) {
      diagnose("spk: cannot open GGUF '%s'\n", path.c_str());
      return false;
    }
    SpkInventory inventory;
    // The order matters: the inventory is built only for accepted metadata, and no backend or
    // buffer exists until all three checks have passed.
    if (!read_metadata(e_, file) || !spk_build_inventory(file, inventory) || !check_tensors(file, inventory)) {
      return false;
    }
    // choose_device falls back to the CPU device, so this test guarantees that it returns one. The
    // CPU is needed in a GPU run too, as the scheduler's second backend.
    if (!ggml_backend_dev_by_type(GGML_BACKEND_DEVICE_TYPE_CPU)) return false;
    ggml_backend_dev_t device = choose_device(use_gpu);
    const auto kind = ggml_backend_dev_type(device);
    e_.on_gpu = kind == GGML_BACKEND_DEVICE_TYPE_GPU || kind == GGML_BACKEND_DEVICE_TYPE_IGPU;
    e_.cpu_backend = ggml_backend_init_by_type(GGML_BACKEND_DEVICE_TYPE_CPU, nullptr);
    if (!e_.cpu_backend) return false;
    e_.threads = spk_thread_count(threads, std::getenv("SPK_THREADS"), sysconf(_SC_NPROCESSORS_ONLN));
    ggml_backend_cpu_set_n_threads(e_.cpu_backend, e_.threads);
    // In a CPU run both members hold the same backend; spk_encoder_reset compares them so that it
    // is freed once.
    e_.backend = e_.on_gpu ? ggml_backend_dev_init(device, nullptr) : e_.cpu_backend;
    if (!e_.backend) return false;

    e_.weights_ctx = describe_tensors(file);
    if (!e_.weights_ctx) return false;
    AllocCall alloc{e_.weights_ctx, e_.backend, nullptr};
    if (!guarded(allocate_weights, &alloc) || !alloc.buffer) return false;
    e_.weights_buffer = alloc.buffer;
    // Marking the buffer as weights lets the scheduler place operations on the backend where their
    // weights lie.
    ggml_backend_buffer_set_usage(e_.weights_buffer, GGML_BACKEND_BUFFER_USAGE_WEIGHTS);
    if (!read_weights(file, path)) return false;

    std::vector<float> resample;
    if (!host_copy("frontend.window", e_.window) || !host_copy("frontend.mel_banks", e_.mel_banks) ||
        !host_copy("frontend.resample_44100", resample)) {
      return false;
    }
    // The matrix goes through a local vector because the assignment also works out each row's
    // range of nonzero taps.
    spk_assign_resample_matrix(e_, std::move(resample));

    SchedCall sched{{e_.backend, e_.cpu_backend}, e_.on_gpu ? 2 : 1, nullptr};
    if (!e_.on_gpu) sched.backends[0] = e_.cpu_backend;
    if (!guarded(new_sched, &sched) || !sched.sched) return false;
    e_.sched = sched.sched;
    diagnose("spk: loaded %zu tensors on %s (MECT-B2, 192-d)\n", e_.tensors.size(), e_.on_gpu ? "GPU" : "CPU");
    return true;
  }

 private:
  SpkEncoder& e_;
  bool& aborted_;
};

}  // namespace

// Starts from an empty encoder and leaves an empty one after a failure, so a caller never sees
// half-loaded handles. The aborted pointer may be null; otherwise it is written on success as
// well.
bool spk_encoder_load(SpkEncoder& enc, const std::string& path, bool use_gpu, int32_t threads, bool* aborted) {
  spk_encoder_reset(enc);
  bool stopped = false;
  const bool loaded = Loader(enc, stopped).load(path, use_gpu, threads);
  if (aborted) *aborted = stopped;
  if (!loaded) spk_encoder_reset(enc);
  return loaded;
}

// Frees in order of dependence: the scheduler before the buffer and descriptors, and the backends
// last. Null checks and the clearing below make it fine to call on an empty encoder or twice in a
// row. Tensor pointers obtained earlier are dangling afterwards.
void spk_encoder_reset(SpkEncoder& enc) {
  std::lock_guard lock(enc.mutex);
  if (enc.sched) ggml_backend_sched_free(enc.sched);
  if (enc.weights_buffer) ggml_backend_buffer_free(enc.weights_buffer);
  if (enc.weights_ctx) ggml_free(enc.weights_ctx);
  if (enc.backend && enc.backend != enc.cpu_backend) ggml_backend_free(enc.backend);
  if (enc.cpu_backend) ggml_backend_free(enc.cpu_backend);
  enc.sched = nullptr;
  enc.weights_buffer = nullptr;
  enc.weights_ctx = nullptr;
  enc.backend = nullptr;
  enc.cpu_backend = nullptr;
  enc.tensors.clear();
  enc.window.clear();
  enc.mel_banks.clear();
  enc.resample_matrix.clear();
  enc.on_gpu = false;
}

ggml_tensor* spk_encoder_tensor(const SpkEncoder& enc, const std::string& name) {
  const auto found = enc.tensors.find(name);
  if (found != enc.tensors.end()) return found->second;
  diagnose("spk: missing tensor '%s'\n", name.c_str());
  return nullptr;
}

// Records for each row the half-open range [first, end) outside which all taps are zero. Taps 0,
// 0, 5, 0, 3, 0 give first 2 and end 5, with the inner zero kept. A row of zeros gets first ==
// end, an empty range. The matrix must hold kSpkResampleRows * kSpkResampleTaps values, which the
// inventory's shape ensures during loading.
void spk_assign_resample_matrix(SpkEncoder& enc, std::vector<float> m) {
  enc.resample_matrix = std::move(m);
  for (int32_t row = 0; row < kSpkResampleRows; ++row) {
    const float* taps = enc.resample_matrix.data() + static_cast<size_t>(row) * kSpkResampleTaps;
    int32_t first = kSpkResampleTaps;
    int32_t end = kSpkResampleTaps;
    for (int32_t v = 0; v < kSpkResampleTaps; ++v) {
      if (taps[v] != 0.0f) {  // true for a NaN as well
        if (first == kSpkResampleTaps) first = v;
        end = v + 1;
      }
    }
    enc.resample_first[static_cast<size_t>(row)] = first;
    enc.resample_end[static_cast<size_t>(row)] = end;
  }
}

}  // namespace tavro::zezuz
