// Writes a ModelDef as a binary glTF 2.0 file (.glb).
// Gives: one buffer holding every vertex stream, index list and embedded PNG; a mesh per node
// with one primitive per material (POSITION, NORMAL, TEXCOORD_0, indices); node names kept, so
// that wheels and lights can be found by name. The bytes depend only on the ModelDef.
#pragma once

#include <cstdint>
#include <vector>

#include "model.hpp"

namespace artgen {

std::vector<std::uint8_t> write_glb(const ModelDef& model);

}  // namespace artgen
