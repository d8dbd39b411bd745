/*
 * Runs a full forward pass and brings the tensors it tapped back to the host, either as one .npy
 * file per tap or gathered into one record per layer. Both ways share the guarded read and an
 * owner that frees the pass's graph memory on every return.
 */
#include "zezuz3/dumps.h"
#include "diagnostics.h"

#include "abort_guard.h"
#include "zezuz3/forward_full.h"
#include "zezuz3/guarded_steps.h"

#include <ggml-backend.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace tavro::zezuz {
namespace {

// Sizes out by element count but reads the tensor's full byte size, so T must be as wide as the
// tensor's element type.
template <typename T>
bool read_all(const ggml_tensor* t, std::vector<T>& out) {
  out.resize(static_cast<size_t>(ggml_nelements(t)));
  Zezuz3ReadCall call{t, out.data(), 0, ggml_nbytes(t)};
  return run_guarded(zezuz3_read_tensor, &call);
}

// The pass's graph memory, freed when the dump is done.
struct PassMemory {
  ggml_context* ctx = nullptr;
  ggml_gallocr_t alloc = nullptr;
  // Either member may still be null when the pass fails early. The taps live in this memory, so
  // they must be read before it goes out of scope.
  ~PassMemory() {
    if (alloc) ggml_gallocr_free(alloc);
    if (ctx) ggml_free(ctx);
  }
};

}  // namespace

bool write_npy(const std::string& path, const float* data, const std::vector<int64_t>& shape) {
  std::string header = "{'descr': '<f4', 'fortran_order': False, 'shape': (";
  int64_t count = 1;
  for (size_t i = 0; i < shape.size(); ++i) {
    // The comma after the last size makes a one-dimensional shape a Python tuple: (5,) rather than
    // the number (5).
    header += std::to_string(shape[i]) + (i + 1 < shape.size() ? ", " : ",");
    count *= shape[i];
  }
  header += "), }";
  // Pads so that the data starts at a multiple of 64 bytes; 11 counts the 10 bytes before the text
  // and the newline. Shape {2, 3} gives 60 characters, so 57 spaces are added: 10 + 60 + 57 + 1 =
  // 128.
  header.append((64 - (header.size() + 11) % 64) % 64, ' ');
  header += '\n';
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!out) return false;
  const unsigned char magic[8] = {0x93, 'N', 'U', 'M', 'P', 'Y', 1, 0};
  const uint16_t length = static_cast<uint16_t>(header.size());
  const unsigned char length_bytes[2] = {static_cast<unsigned char>(length & 0xff),
                                         static_cast<unsigned char>(length >> 8)};
  bool ok = std::fwrite(magic, 1, 8, out.get()) == 8 && std::fwrite(length_bytes, 1, 2, out.get()) == 2 &&
            std::fwrite(header.data(), 1, header.size(), out.get()) == header.size() &&
            std::fwrite(data, sizeof(float), static_cast<size_t>(count), out.get()) == static_cast<size_t>(count);
  // Closing flushes buffered data and can fail, so its result counts too. It stands first in the
  // condition to run even after a failed write, and release keeps the pointer from closing the
  // file again.
  ok = std::fclose(out.release()) == 0 && ok;
  return ok;
}

bool zezuz3_validate_dump(const Zezuz3Model& model, const float* rows, int32_t n_rows, const Zezuz3Prompt& conditioning,
                          const std::string& dir, int32_t n_layers) {
  Zezuz3GraphBuilder builder;
  PassMemory memory;
  bool aborted = false;
  if (!zezuz3_forward_full(model, rows, n_rows, conditioning, true, n_layers, builder, &memory.ctx, &memory.alloc,
                           aborted)) {
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // The error code is tested rather than the return value, which is also false when the directory
  // already exists.
  if (error) return false;
  std::vector<float> values;
  for (const auto& [name, tap] : builder.taps) {
    if (tap->type != GGML_TYPE_F32) {
      diagnose("validate: skip %s (type %s)\n", name.c_str(), ggml_type_name(tap->type));
      continue;
    }
    std::vector<int64_t> shape;
    // ggml puts the fastest-varying dimension first and C order puts it last, so the sizes are
    // reversed: ne = [4, 3] becomes shape (3, 4).
    for (int d = std::max(ggml_n_dims(tap), 1) - 1; d >= 0; --d) shape.push_back(tap->ne[d]);
    if (!read_all(tap, values) || !write_npy(dir + "/" + name + ".npy", values.data(), shape)) return false;
  }
  diagnose("zezuz3: validation wrote %zu tensors to %s\n", builder.taps.size(), dir.c_str());
  return true;
}

bool zezuz3_capture_moe(const Zezuz3Model& model, const float* rows, int32_t n_rows, const Zezuz3Prompt& conditioning,
                        std::vector<MoeCapture>& out) {
  Zezuz3GraphBuilder builder;
  builder.moe_capture = true;
  PassMemory memory;
  bool aborted = false;
  if (!zezuz3_forward_full(model, rows, n_rows, conditioning, false, -1, builder, &memory.ctx, &memory.alloc,
                           aborted)) {
    return false;
  }
  std::map<int32_t, MoeCapture> records;
  for (const auto& [name, tap] : builder.taps) {
    // Every tap name must end in an underscore and the layer number, since stoi throws otherwise:
    // moe_in_12 gives 12. A layer's taps thus meet in one record whatever their order.
    const int32_t layer = std::stoi(name.substr(name.rfind('_') + 1));
    MoeCapture& record = records[layer];
    record.layer = layer;
    if (name.starts_with("moe_in_")) {
      record.latent_width = static_cast<int32_t>(tap->ne[0]);
      record.n_tokens = static_cast<int32_t>(tap->ne[1]);
      if (!read_all(tap, record.latent)) return false;
    } else if (name.starts_with("moe_y_")) {
      record.hidden_width = static_cast<int32_t>(tap->ne[0]);
      record.experts_used = static_cast<int32_t>(tap->ne[1]);
      record.n_tokens = static_cast<int32_t>(tap->ne[2]);
      if (!read_all(tap, record.hidden)) return false;
    } else if (name.starts_with("moe_sel_")) {
      if (!read_all(tap, record.selected)) return false;
    }
  }
  // Reached only when every read succeeded, so a failure leaves out unchanged. The map yields the
  // records in ascending layer order, appended to what out already holds.
  for (auto& [layer, record] : records) out.push_back(std::move(record));
  return true;
}

}  // namespace tavro::zezuz
