#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tavro_export/model.hpp"

// Word documents (Office Open XML) laid out as a standard manuscript.
namespace tavro::exporting {

// The bytes of the DOCX file; now stamps the core properties and the entries.
std::string exportDocx(const ExportManuscript& manuscript, std::chrono::system_clock::time_point now);

}  // namespace tavro::exporting
