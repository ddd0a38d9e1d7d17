#pragma once
// Loading a scene or a prefab is reading its file into checked definitions, then building
// objects from them: both halves, for the code that does both.

#include "engine/scene_builder.hpp"
#include "engine/scene_reader.hpp"
