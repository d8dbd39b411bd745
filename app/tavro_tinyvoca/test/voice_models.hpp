#pragma once

#include "python_oracle.hpp"

#include <tavro_testing/required_tool.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The stand-in acoustic models of test/oracle/make_voice_models.py, written
// once per test program, and the real runtime the build copied.
namespace tavro::tinyvoca::test {

inline std::filesystem::path voiceModels() {
  if (!pythonAvailable("onnx")) return {};
  return pythonDump("make_voice_models.py");
}

inline std::vector<std::uint8_t> modelBytes(const std::string& name) {
  std::ifstream in(voiceModels() / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool realRuntimePresent() { return std::filesystem::exists(TAVRO_ONNXRUNTIME); }

}  // namespace tavro::tinyvoca::test

// Ends a test that needs the stand-in models and the real runtime when
// either is missing.
#define TINYVOCA_REQUIRE_MODELS()                                                                          \
  TAVRO_REQUIRE_TOOL(!::tavro::tinyvoca::test::voiceModels().empty(),                                      \
                     "python3-onnx writes the stand-in voice models (scripts/apt-packages/tinyvoca.txt)"); \
  TAVRO_REQUIRE_TOOL(::tavro::tinyvoca::test::realRuntimePresent(),                                        \
                     "scripts/setup-deps unpacks ONNX Runtime into .deps/onnxruntime")

namespace tavro::tinyvoca::test {

// Installs the fixture front-end assets and one stand-in model as the
// voice's asset set under a data folder; returns the set's root.
inline std::filesystem::path installVoiceAssets(const std::filesystem::path& dataFolder,
                                                const std::string& model = "ramp.ort") {
  namespace fs = std::filesystem;
  const fs::path root = dataFolder / "packages" / "tavro_tinyvoca" / "assets";
  fs::create_directories(root / "model");
  fs::create_directories(root / "dizione");
  const fs::path fixtures = fs::path(TINYVOCA_FIXTURE_DIR) / "assets";
  for (const char* name : {"lexicon.tsv.gz", "align.json", "homographs.json", "g2p.json", "g2p.npz"}) {
    fs::copy_file(fixtures / name, root / "model" / name);
  }
  for (const auto& entry : fs::directory_iterator(fixtures)) {
    if (entry.path().extension() == ".txt") fs::copy_file(entry.path(), root / "dizione" / entry.path().filename());
  }
  if (!model.empty()) fs::copy_file(voiceModels() / model, root / "model" / "vezu-ruvu.ort");
  return root;
}

}  // namespace tavro::tinyvoca::test
