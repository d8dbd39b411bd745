// Encodes texts with a tokenizer document, for comparison with another
// implementation: reads the document's path and a JSON array of texts, prints
// a JSON array of id lists without the begin and end ids and the offset.
#include "text_tokenisation.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zezuz_tokenize tokenizer.json texts.json\n";
    return 2;
  }
  std::ifstream doc_file(argv[1]);
  std::stringstream doc;
  doc << doc_file.rdbuf();
  tavro::zezuz::TextTokenizer tokenizer;
  std::string error;
  if (!tavro::zezuz::read_tokenizer_json(tokenizer, doc.str(), 4, 2, 3, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::ifstream texts_file(argv[2]);
  const auto texts = nlohmann::json::parse(texts_file);
  nlohmann::json out = nlohmann::json::array();
  for (const auto& text : texts) {
    std::vector<int32_t> ids;
    if (!tavro::zezuz::tokenizer_encode(tokenizer, text.get<std::string>(), ids, error)) {
      std::cerr << error << "\n";
      return 1;
    }
    nlohmann::json row = nlohmann::json::array();
    for (size_t i = 1; i + 1 < ids.size(); ++i) row.push_back(ids[i] - tokenizer.offset);
    out.push_back(row);
  }
  std::cout << out.dump() << "\n";
  return 0;
}
