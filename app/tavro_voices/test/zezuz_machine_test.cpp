#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_voices/speakable_text.hpp>
#include <tavro_voices/zezuz_machine.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavro::voices {
namespace {

TEST(ZezuzMachine, LanguageCodes) {
  struct Case {
    const char* language;
    std::optional<std::string> code;
  };
  for (const auto& [language, code] : std::vector<Case>{{"English", "en_us"},
                                                        {"AUTO", "en_us"},
                                                        {"fr", "fr_fr"},
                                                        {"Portuguese", "pt_br"},
                                                        {"ja", "ja"},
                                                        {"Klingon", std::nullopt},
                                                        {"", std::nullopt}}) {
    EXPECT_EQ(zezuzLanguage(language), code) << language;
  }
}

TEST(ZezuzMachine, ProcessorFeatures) {
  struct Case {
    const char* cpuinfo;
    bool supported;
  };
  for (const auto& [cpuinfo, supported] : std::vector<Case>{
           {"processor\t: 0\nflags\t\t: fpu avx2 fma f16c bmi2 sse\n", true},
           {"processor\t: 0\nflags\t\t: fpu avx2 fma f16c sse\n", false},
           {"Features\t: fp asimd asimddp fphp evtstrm\n", true},
           {"Features\t: fp asimd fphp\n", false},
           {"processor\t: 0\nmodel name\t: something\n", false},
           {"xflags: avx2 fma f16c bmi2\n", false},
           {"flags: avx2 fma f16c bmi2\nflags: sse\n", true},
       }) {
    EXPECT_EQ(zezuzCpuSupportedBy(cpuinfo), supported) << cpuinfo;
  }
}

TEST(ZezuzMachine, ProcessorFileUnderItsRoot) {
  platform::testing::TempFolder root;
  EXPECT_FALSE(zezuzCpuSupported(root.path().string())) << "no file";
  std::filesystem::create_directories(root.path() / "proc");
  std::ofstream(root.path() / "proc/cpuinfo") << "flags\t: avx2 fma f16c bmi2\n";
  EXPECT_TRUE(zezuzCpuSupported(root.path().string()));
}

TEST(SpeakableWords, MarkupGoesAndCharactersAreComposed) {
  struct Case {
    const char* text;
    const char* words;
  };
  for (const auto& [text, words] : std::vector<Case>{
           {"Cafe\xcc\x81 au lait.", "Caf\xc3\xa9 au lait."},
           {"  Caf\xc3\xa9.  ", "Caf\xc3\xa9."},
           {"[laughs] [sighs]", ""},
           {"Bad \xff byte.", "Bad \xef\xbf\xbd byte."},
       }) {
    EXPECT_EQ(speakableWords(text), words) << text;
  }
}

}  // namespace
}  // namespace tavro::voices
