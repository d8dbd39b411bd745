#include "tavro_dictation/moonshine_model.hpp"

#include <filesystem>
#include <numeric>
#include <system_error>

namespace tavro::dictation {

std::int64_t MoonshineModel::downloadBytes() const {
  return std::accumulate(files.begin(), files.end(), std::int64_t{0},
                         [](std::int64_t sum, const MoonshineModelFile& file) { return sum + file.size; });
}

bool MoonshineModel::isInstalled(const std::string& folder) const {
  for (const auto& file : files) {
    std::error_code error;
    const auto path = std::filesystem::path(folder) / file.name;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    const auto size = std::filesystem::file_size(path, error);
    if (error || static_cast<std::int64_t>(size) != file.size) return false;
  }
  return true;
}

std::string catalogueTitle(const MoonshineModel& model) {
  std::string name = model.label;
  if (model.id == "medium") name = "Heavy · most accurate";
  if (model.id == "small") name = "Balanced";
  if (model.id == "tiny") name = "Light · fastest";
  return name == model.label ? name : name + " · " + model.label;
}

const std::vector<MoonshineModel>& moonshineCatalogue() {
  using moonshine::MoonshineArch;
  static const std::vector<MoonshineModel> catalogue{
      {"small",
       "small-streaming-en",
       MoonshineArch::smallStreaming,
       {{"adapter.ort", 2870368},
        {"cross_kv.ort", 5356536},
        {"decoder_kv.ort", 81878600},
        {"decoder_kv_with_attention.ort", 81766608},
        {"encoder.ort", 44148576},
        {"frontend.model.ort", 26944},
        {"frontend.weights.ort", 7769464},
        {"streaming_config.json", 512},
        {"tokenizer.bin", 249974}},
       "Moonshine Small"},
      {"tiny",
       "tiny-streaming-en",
       MoonshineArch::tinyStreaming,
       {{"adapter.ort", 1319664},
        {"cross_kv.ort", 1287544},
        {"decoder_kv.ort", 32583720},
        {"decoder_kv_with_attention.ort", 32515016},
        {"encoder.ort", 7675440},
        {"frontend.model.ort", 23344},
        {"frontend.weights.ort", 2093464},
        {"streaming_config.json", 509},
        {"tokenizer.bin", 249974}},
       "Moonshine Tiny"},
  };
  return catalogue;
}

}  // namespace tavro::dictation
