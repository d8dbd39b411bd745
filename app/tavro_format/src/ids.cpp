#include "tavro_format/ids.hpp"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace tavro::format {

std::string newId(std::size_t count) {
  static constexpr char digits[] = "0123456789abcdef";
  std::vector<unsigned char> random(count);
  if (count > 0 && RAND_bytes(random.data(), static_cast<int>(count)) != 1) {
    throw std::runtime_error("The secure random source failed.");
  }
  std::string id(count, '0');
  // 256 byte values spread evenly over 16 digits.
  for (std::size_t i = 0; i < count; ++i) id[i] = digits[random[i] % 16];
  return id;
}

std::string newParagraphId(const std::set<std::string>& taken) {
  std::string id = newId(6);
  while (taken.contains(id)) id = newId(6);
  return id;
}

}  // namespace tavro::format
