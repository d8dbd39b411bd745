/*
 * Converts a decoder model file to other tensor types and writes the result as a new file.
 * quantise reads the input, checks its architecture, picks a type for each tensor by name and
 * shape, and converts through 32-bit floats those whose type changes. The converted tensors stay
 * in memory until write_gguf stores them together. The cancel flag goes to the read and is checked
 * again before each tensor. Failures come back as a status code with the last error set.
 */
#include "decoder_quantiser.h"

#include "abort_guard.h"
#include "c_boundary.h"
#include "cancel_flag.h"
#include "gguf_file.h"
#include "tavro_zezuz/tavro_zezuz.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tavro::zezuz {
namespace {

constexpr uint32_t kFileTypeMostlyQ8_0 = 7;

bool starts_with_any(std::string_view name) {
  return name.starts_with("stage.") || name.starts_with("sem_head.") || name.starts_with("head.");
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The tensor's values as 32-bit floats; false for stored types other than F32 and F16.
bool widen(const GgufTensor& t, std::vector<float>& scratch) {
  const auto n = static_cast<size_t>(t.elements());
  scratch.resize(n);
  if (t.type == GGML_TYPE_F32) {
    std::memcpy(scratch.data(), t.data.data(), n * sizeof(float));
    return true;
  }
  if (t.type == GGML_TYPE_F16) {
    std::vector<ggml_fp16_t> halves(n);
    std::memcpy(halves.data(), t.data.data(), n * sizeof(ggml_fp16_t));
    ggml_fp16_to_fp32_row(halves.data(), scratch.data(), static_cast<int64_t>(n));
    return true;
  }
  return false;
}

void narrow(const std::vector<float>& values, const GgufTensor& t, ggml_type type, std::string& out) {
  out.resize(*tensor_bytes(type, t.ne));
  if (type == GGML_TYPE_F32) {
    std::memcpy(out.data(), values.data(), out.size());
  } else if (type == GGML_TYPE_F16) {
    ggml_fp32_to_fp16_row(values.data(), reinterpret_cast<ggml_fp16_t*>(out.data()), t.elements());
  } else {
    // Converts all rows in one call, starting at value 0. The row length must be a multiple of the
    // type's block size, which quantised_decoder_type sees to for Q8_0.
    ggml_quantize_chunk(type, values.data(), out.data(), 0, t.rows(), t.ne[0], nullptr);
  }
}

GgufKeyValue file_type_value() {
  GgufKeyValue kv{"general.file_type", kGgufUint32, std::string(sizeof(uint32_t), '\0')};
  std::memcpy(kv.raw.data(), &kFileTypeMostlyQ8_0, sizeof(uint32_t));
  return kv;
}

int32_t cancelled() {
  set_last_error("Cancelled.");
  return TZ_CANCELLED;
}

int32_t quantise(const char* input_path, const char* output_path, int64_t* progress, const int32_t* cancel) {
  if (!input_path || !output_path) {
    set_last_error("tavro_zezuz: bad arguments");
    return TZ_FAILED;
  }
  GgufFile input;
  std::string why;
  if (!read_gguf(input_path, input, why, cancel)) {
    // A cancelled read also ends up here, so the flag is checked before the failure is blamed on
    // the file.
    if (cancel_requested(cancel)) return cancelled();
    set_last_error(std::string("Could not open ") + input_path);
    return TZ_FAILED;
  }
  const GgufKeyValue* architecture = input.find("general.architecture");
  if (!architecture || architecture->as_string() != "mossdual_istft") {
    set_last_error("Not a ZEZUZ3 decoder file.");
    return TZ_FAILED;
  }

  std::vector<ggml_type> types;
  int64_t input_bytes = 0;
  for (const GgufTensor& t : input.tensors) {
    types.push_back(quantised_decoder_type(t.name, t.n_dims, t.ne[0]));
    input_bytes += static_cast<int64_t>(t.data.size());
  }
  // progress[0] holds the input bytes done and progress[1] their total; atomic stores let another
  // thread read them during the work.
  auto report = [&](int index, int64_t value) {
    if (progress) std::atomic_ref<int64_t>(progress[index]).store(value, std::memory_order_relaxed);
  };
  report(0, 0);
  report(1, input_bytes);

  std::vector<GgufKeyValue> values;
  for (const GgufKeyValue& kv : input.values) {
    // The old file type is left out, so that the new value added below doesn't make a second
    // entry.
    if (kv.key != "general.file_type") values.push_back(kv);
  }
  values.push_back(file_type_value());

  std::vector<std::string> converted(input.tensors.size());
  std::vector<GgufTensor> tensors;
  std::vector<float> scratch;
  int64_t done = 0;
  for (size_t i = 0; i < input.tensors.size(); ++i) {
    if (cancel_requested(cancel)) return cancelled();
    GgufTensor t = input.tensors[i];
    if (t.type != types[i]) {
      if (!widen(t, scratch)) {
        set_last_error("Unexpected tensor type in " + t.name);
        return TZ_FAILED;
      }
      narrow(scratch, t, types[i], converted[i]);
      t.type = types[i];
      t.data = converted[i];
    }
    tensors.push_back(t);
    // Counts input bytes, not converted ones, so that done ends equal to the total in progress[1];
    // the file is still to be written then.
    done += static_cast<int64_t>(input.tensors[i].data.size());
    report(0, done);
  }

  const std::string part_path = std::string(output_path) + ".part";
  if (!write_gguf(part_path, values, tensors, input.alignment)) {
    set_last_error("Could not write " + part_path);
    return TZ_FAILED;
  }
  // output_path gets its file by a rename after the write has succeeded, so a failed write doesn't
  // touch what is there.
  if (std::rename(part_path.c_str(), output_path) != 0) {
    std::remove(part_path.c_str());
    set_last_error(std::string("Could not write ") + output_path);
    return TZ_FAILED;
  }
  return 0;
}

}  // namespace

ggml_type quantised_decoder_type(std::string_view name, uint32_t n_dims, int64_t row_length) {
  // Tensors of one dimension get F32 before the name is looked at.
  if (n_dims <= 1) return GGML_TYPE_F32;
  if (starts_with_any(name) && name.ends_with(".weight") && !contains(name, ".dw.") && !contains(name, "norm") &&
      name != "head.mixer.weight") {
    // Q8_0 packs values in blocks of 32 along a row: a row of 768 can be stored so, while one of
    // 100 can't and falls back to F16.
    return row_length % 32 == 0 ? GGML_TYPE_Q8_0 : GGML_TYPE_F16;
  }
  if (name.ends_with(".table")) return GGML_TYPE_F16;
  return GGML_TYPE_F32;
}

}  // namespace tavro::zezuz

extern "C" int32_t tz_quantize_decoder(const char* input_path, const char* output_path, int64_t* progress,
                                       const int32_t* cancel) {
  using namespace tavro::zezuz;
  return at_c_boundary<int32_t>(TZ_FAILED, [&] {
    install_abort_hook();  // which also keeps ggml's log lines off standard error
    return quantise(input_path, output_path, progress, cancel);
  });
}
