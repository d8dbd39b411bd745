#include "tavro_ai/json.hpp"

namespace tavro::ai {

std::string jsonText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace tavro::ai
