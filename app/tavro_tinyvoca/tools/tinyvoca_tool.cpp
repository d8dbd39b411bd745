// tinyvoca-tool normalize [--tables FOLDER] [--words FILE] TEXT
//
// Prints TEXT as the small voice's normaliser rewrites it, with the marks
// it leaves for the tokenizer made visible, for a reviewer to try rules
// out. The tables default to the test fixtures of this library.
#include "tavro_tinyvoca/dizione/normalizer.hpp"
#include "tavro_tinyvoca/dizione/visible_marks.hpp"

#include <tavro_text/utf.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("The file " + path.string() + " could not be read.");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int usage() {
  std::cerr << "Usage: tinyvoca-tool normalize [--tables FOLDER] [--words FILE] TEXT\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavro;
  if (argc < 3 || std::string(argv[1]) != "normalize") return usage();
  std::filesystem::path tables = std::filesystem::path(TINYVOCA_FIXTURE_DIR) / "tables";
  std::filesystem::path wordFile = std::filesystem::path(TINYVOCA_FIXTURE_DIR) / "words.txt";
  std::string text;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--tables" || argument == "--words") && i + 1 < argc) {
      (argument == "--tables" ? tables : wordFile) = argv[++i];
    } else if (text.empty()) {
      text = argument;
    } else {
      return usage();
    }
  }
  try {
    tinyvoca::TableTexts texts;
    for (const char* name : {"abbreviations.txt", "units.txt", "chat.txt", "endings.txt"}) {
      texts[name] = text::utf8ToUtf16(readFile(tables / name));
    }
    std::set<std::u16string> known;
    std::u16string words = text::utf8ToUtf16(readFile(wordFile)), current;
    for (char16_t c : words + u"\n") {
      if (c == u'\n') {
        if (!current.empty()) known.insert(current);
        current.clear();
      } else if (c != u'\r') {
        current += c;
      }
    }
    tinyvoca::Normalizer normalizer([&](std::u16string_view w) { return known.contains(std::u16string(w)); }, texts);
    std::cout << text::utf16ToUtf8(tinyvoca::visibleMarks(normalizer.rewrite(text::utf8ToUtf16(text)))) << "\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
