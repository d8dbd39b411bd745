/*
 * Builds a G2pModel from a JSON description and the bytes of an npz archive, reading letters,
 * symbols and layer counts first and the arrays last, whose shapes are checked only when
 * logProbabilities() uses them.
 */
#include "tavro_tinyvoca/dizione/g2p_model.hpp"

#include "json_shape.hpp"

namespace tavro::tinyvoca {

G2pModel G2pModel::load(std::string_view jsonText, std::span<const std::uint8_t> npzBytes) {
  const detail::JsonShape shape("g2p.json");
  const nlohmann::json config = shape.object(jsonText);
  G2pModel model;
  const std::u16string letters = shape.text(shape.member(config, "letters"), "\"letters\"");
  // A letter listed twice keeps the id of its last place.
  for (std::size_t k = 0; k < letters.size(); ++k)
    model.letterIds_.insert_or_assign(letters[k], static_cast<int>(k + 1));
  for (const nlohmann::json& symbol : shape.list(shape.member(config, "symbols"), "\"symbols\"")) {
    model.outputSymbols_.push_back(shape.text(symbol, "a symbol"));
  }
  auto count = [&](const char* key) {
    const nlohmann::json& value = shape.member(config, key);
    if (!value.is_number_integer()) shape.fault(std::string("\"") + key + "\" is not an integer");
    return value.get<std::int64_t>();
  };
  model.slots_ = count("slots");
  model.convs_ = count("convs");
  model.layers_ = count("layers");
  model.arrays_ = readNpz(npzBytes);
  return model;
}

// Ids start at 1, since load() stores k + 1, so a found letter does not yield 0; a letter outside
// the table gives nullopt.
std::optional<int> G2pModel::letterId(char16_t letter) const {
  auto found = letterIds_.find(letter);
  if (found == letterIds_.end()) return std::nullopt;
  return found->second;
}

}  // namespace tavro::tinyvoca
