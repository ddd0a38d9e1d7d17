/*
 * Turns a model definition into glTF bytes by filling a tinygltf model and serialising it in
 * memory. Textures go first, then materials, then nodes, each copied in its original order so that
 * the indices the definition holds stay valid in the output without any remapping. The packer
 * keeps a reference to the same output model, so PNG bytes and vertex data land in its buffer 0
 * while the loops add the objects that refer to them.
 */
#include "glb_writer.hpp"

#include <cstring>
#include <sstream>
#include <stdexcept>

#include <tiny_gltf.h>

namespace artgen {

namespace {

// Must be constructed before anything is packed, since its constructor creates the buffer that
// view() takes to be number 0. The model it is given has to outlive it.
class BufferPacker {
  public:
    explicit BufferPacker(tinygltf::Model& m) : m_(m) { m_.buffers.emplace_back(); }

    // Appends bytes as a buffer view (4-byte aligned, as accessors require).
    int view(const void* data, size_t size, int target) {
        auto& bytes = m_.buffers[0].data;
        while (bytes.size() % 4) bytes.push_back(0);
        // The offset is read after the padding: three 16-bit indices fill 6 bytes, so a view that
        // follows them starts at 8.
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = bytes.size();
        v.byteLength = size;
        v.target = target;
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        m_.bufferViews.push_back(v);
        return int(m_.bufferViews.size()) - 1;
    }

    // T must be tightly packed and match component and type, because the view's length comes from
    // sizeof(T) while count is in elements: 24 vec3 positions make 288 bytes and a count of 24.
    template <class T>
    int accessor(const std::vector<T>& values, int component, int type, int target) {
        tinygltf::Accessor a;
        a.bufferView = view(values.data(), values.size() * sizeof(T), target);
        a.componentType = component;
        a.type = type;
        a.count = values.size();
        m_.accessors.push_back(a);
        return int(m_.accessors.size()) - 1;
    }

  private:
    tinygltf::Model& m_;
};

int add_primitive_mesh(tinygltf::Model& out, BufferPacker& pack, const NodeDef& node) {
    tinygltf::Mesh mesh;
    mesh.name = node.name;
    for (const auto& [material, p] : node.mesh.primitives()) {
        tinygltf::Primitive prim;
        prim.material = material;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        int pos = pack.accessor(p.positions, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                TINYGLTF_TARGET_ARRAY_BUFFER);
        // glTF requires bounds on the POSITION accessor. They start inverted so that the first
        // vertex replaces both. The accessor is reached by index, as later pushes may move the
        // vector's storage.
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (auto& v : p.positions) lo = glm::min(lo, v), hi = glm::max(hi, v);
        out.accessors[pos].minValues = {lo.x, lo.y, lo.z};
        out.accessors[pos].maxValues = {hi.x, hi.y, hi.z};
        prim.attributes["POSITION"] = pos;
        prim.attributes["NORMAL"] = pack.accessor(p.normals, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                  TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
        prim.attributes["TEXCOORD_0"] = pack.accessor(
            p.uvs, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, TINYGLTF_TARGET_ARRAY_BUFFER);
        // With 65535 vertices the highest index is 65534, which keeps 65535 free: glTF reserves
        // the largest value of an index type for primitive restart. Larger meshes take 32-bit
        // indices.
        if (p.positions.size() <= 65535) {
            std::vector<std::uint16_t> small(p.indices.begin(), p.indices.end());
            prim.indices =
                pack.accessor(small, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                              TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        } else {
            prim.indices =
                pack.accessor(p.indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                              TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        }
        mesh.primitives.push_back(prim);
    }
    out.meshes.push_back(mesh);
    return int(out.meshes.size()) - 1;
}

}  // namespace

std::vector<std::uint8_t> write_glb(const ModelDef& def) {
    tinygltf::Model out;
    out.asset.version = "2.0";
    out.asset.generator = "curbside artgen";
    BufferPacker pack(out);

    if (!def.textures().empty()) {
        tinygltf::Sampler s;
        s.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        s.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
        s.wrapS = s.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
        out.samplers.push_back(s);
    }
    // Each texture gets one image of its own, so texture i uses image i, and they share sampler 0.
    // The view's target is 0 because PNG bytes are neither vertex nor index data.
    for (const auto& t : def.textures()) {
        tinygltf::Image img;
        img.name = t.name;
        img.mimeType = "image/png";
        img.bufferView = pack.view(t.png.data(), t.png.size(), 0);
        out.images.push_back(img);
        tinygltf::Texture tex;
        tex.name = t.name;
        tex.source = int(out.images.size()) - 1;
        tex.sampler = 0;
        out.textures.push_back(tex);
    }
    for (const auto& m : def.materials()) {
        tinygltf::Material mat;
        mat.name = m.name;
        mat.pbrMetallicRoughness.baseColorFactor = {m.color.r, m.color.g, m.color.b, m.color.a};
        mat.pbrMetallicRoughness.metallicFactor = m.metallic;
        mat.pbrMetallicRoughness.roughnessFactor = m.roughness;
        // A negative index means untextured; the base colour factor then stands alone, otherwise
        // it multiplies the texture.
        if (m.texture >= 0) mat.pbrMetallicRoughness.baseColorTexture.index = m.texture;
        if (m.emissive != glm::vec3(0))
            mat.emissiveFactor = {m.emissive.r, m.emissive.g, m.emissive.b};
        if (m.color.a < 1.0f) mat.alphaMode = "BLEND";
        out.materials.push_back(mat);
    }
    for (const auto& n : def.nodes()) {
        tinygltf::Node node;
        node.name = n.name;
        if (n.translation != glm::vec3(0))
            node.translation = {n.translation.x, n.translation.y, n.translation.z};
        // A node without geometry keeps tinygltf's default mesh of -1 and still carries its name,
        // translation and children.
        if (!n.mesh.empty()) node.mesh = add_primitive_mesh(out, pack, n);
        node.children = n.children;
        out.nodes.push_back(node);
    }
    tinygltf::Scene scene;
    scene.name = def.name();
    // Node 0 is the scene's single root, so other nodes are drawn only if they can be reached
    // through its children.
    scene.nodes = {0};
    out.scenes.push_back(scene);
    out.defaultScene = 0;

    tinygltf::TinyGLTF writer;
    std::ostringstream stream;
    // The last two arguments turn pretty printing off and choose the binary container.
    if (!writer.WriteGltfSceneToStream(&out, stream, false, true))
        throw std::runtime_error("could not write the glTF model " + def.name());
    std::string s = stream.str();
    return {s.begin(), s.end()};
}

}  // namespace artgen
