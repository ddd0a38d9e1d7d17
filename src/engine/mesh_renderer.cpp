/*
 * Registers the component and its four fields by name with reflection, as a side effect of static
 * initialisation.
 */
#include "engine/mesh_renderer.hpp"

#include "engine/reflection.hpp"

namespace engine {

static const Register<MeshRenderer> registration("MeshRenderer", [](auto& t) {
    t.field("model", &MeshRenderer::model);
    t.field("material", &MeshRenderer::material);
    t.field("color", &MeshRenderer::color);
    t.field("cast_shadows", &MeshRenderer::cast_shadows);
});

}  // namespace engine
