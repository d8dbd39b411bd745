// The shipped library over a generated backbone, loaded with dlopen as the
// application loads it: the backbone loads, and the decoder's stand-in stops
// the engine after it.
#include "backbone_generator.h"
#include "zezuz_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using tavro::zezuz::testing::BackboneFile;
using tavro::zezuz::testing::BackboneShape;

TzInitParams init_params(const std::string& backbone, const std::string& decoder) {
  TzInitParams p{};
  p.abi = TZ_ABI;
  p.backbone_path = backbone.c_str();
  p.decoder_path = decoder.c_str();
  p.backbone_threads = 1;
  p.decoder_threads = 1;
  return p;
}

TEST(ShippedLibrary, LoadsAGeneratedBackboneAndStopsAtTheDecoder) {
  ZezuzLibrary lib(TAVRO_ZEZUZ_LIBRARY);
  ASSERT_TRUE(lib.handle);
  const std::filesystem::path dir = scratch_folder();
  const std::string backbone = (dir / "backbone.gguf").string(), decoder = (dir / "decoder.gguf").string();
  ASSERT_TRUE(tavro::zezuz::testing::write_backbone(backbone, BackboneShape{}));
  const TzInitParams p = init_params(backbone, decoder);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(lib.init(&p), nullptr);
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::string(lib.last_error()), "Could not load the voice decoder (" + decoder + ")");
  EXPECT_NE(printed.find("zezuz3: backend = CPU"), std::string::npos) << printed;
  EXPECT_NE(printed.find("zac: cannot load '" + decoder + "'"), std::string::npos) << printed;
}

TEST(ShippedLibrary, ADamagedBackboneStopsTheEngineWithTheLoadersReasons) {
  ZezuzLibrary lib(TAVRO_ZEZUZ_LIBRARY);
  ASSERT_TRUE(lib.handle);
  const std::filesystem::path dir = scratch_folder();
  const std::string decoder = (dir / "decoder.gguf").string();
  struct Case {
    const char* name;
    std::function<void(BackboneFile&)> mutate;
    uintmax_t cut;  // bytes cut from the end
    std::string line;
  };
  const std::vector<Case> cases = {
      {"a missing tensor", [](BackboneFile& f) { f.erase_tensor("output_norm.weight"); }, 0,
       "zezuz3: missing/invalid tensor 'output_norm.weight'\n"},
      {"a truncated file", {}, 4096, "zezuz3: cannot read tensor 'blk.7.router_bias'\n"},
      {"another block count", [](BackboneFile& f) { f.set(tavro::zezuz::testing::key_u32("zezuz3.block_count", 9)); },
       0, "zezuz3: invalid expert_used_count_per_layer\n"},
  };
  for (const Case& c : cases) {
    const std::string backbone = (dir / "damaged.gguf").string();
    ASSERT_TRUE(tavro::zezuz::testing::write_backbone(backbone, BackboneShape{}, c.mutate));
    if (c.cut) std::filesystem::resize_file(backbone, std::filesystem::file_size(backbone) - c.cut);
    const TzInitParams p = init_params(backbone, decoder);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(lib.init(&p), nullptr) << c.name;
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(lib.last_error()), "Could not load the voice model (" + backbone + ")") << c.name;
    EXPECT_NE(printed.find(c.line), std::string::npos) << c.name << ": " << printed;
    EXPECT_EQ(printed.find("zac: "), std::string::npos) << c.name << ": the decoder was not to be tried";
  }
}

}  // namespace
