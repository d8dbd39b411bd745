/*
 * Writes a whole number with commas between its thousands.
 */
#include "tavro/ui/shared/grouped_number.hpp"

namespace tavro::ui {

std::string groupedNumber(std::int64_t number) {
  const std::string digits = std::to_string(number < 0 ? -number : number);
  std::string grouped = number < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // The digits still to come decide it, this one included: in 1234567 a comma goes in at i = 1
    // (six left) and i = 4 (three left).
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace tavro::ui
