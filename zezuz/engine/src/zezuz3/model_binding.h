// Binding the loaded tensors to the model's fields, with their shapes checked.
#pragma once

#include "zezuz3/model.h"

namespace tavro::zezuz {

// Binds every weight and claims its name; false after reporting each missing
// or misshaped tensor and then each tensor no field claimed.
bool bind_backbone_tensors(Zezuz3Model& model);

}  // namespace tavro::zezuz
