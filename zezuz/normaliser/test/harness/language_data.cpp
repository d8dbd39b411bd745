// The data folder of the language whose checks a program runs: compiled
// once per language, so that the checks themselves compile once for all.

#include "harness/language_data.h"

namespace tavro::normaliser::harness {

std::string data_path(const std::string& file)
{
    return std::string(TN_LANGUAGE_DATA) + "/" + file;
}

} // namespace tavro::normaliser::harness
