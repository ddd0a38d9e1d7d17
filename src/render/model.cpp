// Reads a .glb with tinygltf and flattens its accessors into vertex and index arrays.
// The file's layout is checked whole before tinygltf sees it (glb_layout.hpp: no view, accessor
// or image points outside the file, which tinygltf's image decoding would read), and every
// accessor again against its view as it is read, so a truncated or hostile file is an error
// line and never a read past the end. The node tree is walked with a stack of its own: a file
// of 100,000 nodes each the child of the one before must not use up the thread's stack.

#include "render/model.hpp"

#include "engine/file_text.hpp"
#include "render/glb_layout.hpp"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <optional>
#include <system_error>
#include <utility>

namespace render {

// Scans from the front, so of several nodes with one name the first in tree order is returned.
// With no match the answer is -1, which model_matrix takes as "no node" and turns into the
// identity.
int Model::find_node(const std::string& name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

// Climbs from the node to its root and puts each parent's matrix in front: for c under p under r
// the result is r * p * c. The climb ends because a parent's index is lower than its child's and a
// root's parent is -1. `node` must be negative or an index into `nodes`.
glm::mat4 Model::model_matrix(int node) const {
    glm::mat4 m(1.0f);
    for (int n = node; n >= 0; n = nodes[static_cast<size_t>(n)].parent)
        m = nodes[static_cast<size_t>(n)].local * m;
    return m;
}

// Counts what the arrays hold, not what they have reserved; an index takes 4 bytes. A triangle
// with 3 vertices of 8 floats comes to 3 * 32 + 3 * 4 = 108 bytes.
size_t Model::bytes() const {
    size_t total = 0;
    for (const auto& mesh : meshes)
        for (const auto& p : mesh)
            total += p.vertices.size() * sizeof(ModelVertex) + p.indices.size() * 4;
    for (const auto& i : images) total += i.rgba.size();
    return total;
}

namespace {

// Thrown by the helpers below and caught in load_model, which puts the file's name in front;
// `what` therefore leaves the name out.
struct BadModel {
    std::string what;
};

// The bytes of element `i` of an accessor, checked against its view and buffer.
class AccessorReader {
  public:
    // Makes every range check once, so that number() and index() need none: after it returns, any
    // i below count() lies within the view. A negative `want_type` accepts any type.
    AccessorReader(const tinygltf::Model& m, int index, int want_type, const char* what) {
        if (index < 0 || static_cast<size_t>(index) >= m.accessors.size())
            throw BadModel{std::string("no accessor for ") + what};
        a_ = &m.accessors[static_cast<size_t>(index)];
        if (want_type >= 0 && a_->type != want_type)
            throw BadModel{std::string("wrong accessor type for ") + what};
        if (a_->bufferView < 0 || static_cast<size_t>(a_->bufferView) >= m.bufferViews.size())
            throw BadModel{std::string("no buffer view for ") + what};
        const auto& view = m.bufferViews[static_cast<size_t>(a_->bufferView)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= m.buffers.size())
            throw BadModel{std::string("no buffer for ") + what};
        const auto& buffer = m.buffers[static_cast<size_t>(view.buffer)].data;
        // Bytes of one element: a VEC3 of floats is 4 * 3 = 12.
        element_ = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(a_->componentType)) *
                   static_cast<size_t>(tinygltf::GetNumComponentsInType(a_->type));
        if (element_ == 0) throw BadModel{std::string("bad component type for ") + what};
        // In glTF a stride of 0 means that elements follow each other without gaps.
        stride_ = view.byteStride ? view.byteStride : element_;
        begin_ = view.byteOffset + a_->byteOffset;
        const size_t n = a_->count;
        // The last element needs its own bytes, not a whole stride: 3 positions of 12 bytes at a
        // stride of 32 take 2 * 32 + 12 = 76 bytes. Testing n > 0 first keeps n - 1 from wrapping
        // round for an empty accessor.
        if (view.byteOffset + view.byteLength > buffer.size() ||
            (n > 0 && begin_ + (n - 1) * stride_ + element_ > view.byteOffset + view.byteLength))
            throw BadModel{std::string("accessor for ") + what + " runs past its buffer"};
        data_ = buffer.data();
    }
    size_t count() const { return a_->count; }
    int component() const { return a_->componentType; }

    // Component `c` of element `i` as a float. Normalized integers are scaled to 0..1, so a byte
    // of 51 gives 0.2; others keep their value. The caller keeps `i` below count() and `c` below
    // the type's component count.
    float number(size_t i, size_t c) const {
        const uint8_t* p = data_ + begin_ + i * stride_;
        switch (a_->componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                // Copied rather than read through a float pointer, since the file's offsets need
                // not be aligned for one.
                std::memcpy(&f, p + c * 4, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t u;
                std::memcpy(&u, p + c * 2, 2);
                return a_->normalized ? u / 65535.0f : u;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return a_->normalized ? p[c] / 255.0f : p[c];
            default:
                throw BadModel{"unsupported component type"};
        }
    }
    // Widens the three index widths to 32 bits; any other component type throws.
    uint32_t index(size_t i) const {
        const uint8_t* p = data_ + begin_ + i * stride_;
        switch (a_->componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t u;
                std::memcpy(&u, p, 4);
                return u;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t u;
                std::memcpy(&u, p, 2);
                return u;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return p[0];
            default:
                throw BadModel{"unsupported index type"};
        }
    }

  private:
    // Both pointers are borrowed from the tinygltf model, which must outlive the reader and stay
    // unchanged.
    const tinygltf::Accessor* a_ = nullptr;
    const uint8_t* data_ = nullptr;
    // begin_ counts from the start of the buffer, not of the view, because data_ points at the
    // buffer.
    size_t element_ = 0, stride_ = 0, begin_ = 0;
};

// The position accessor sets the number of vertices. On return every index is below that number
// and the index count is a multiple of three, which the later steps rely on. The material is
// copied as it stands; convert checks its range.
ModelPrimitive read_primitive(const tinygltf::Model& m, const tinygltf::Primitive& p,
                              const std::string& mesh_name) {
    // -1 is tinygltf's unset mode, taken as glTF's default, triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
        throw BadModel{"mesh \"" + mesh_name + "\" is not made of triangles"};
    auto attribute = [&](const char* name) {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    if (attribute("POSITION") < 0) throw BadModel{"mesh \"" + mesh_name + "\" has no positions"};
    if (attribute("NORMAL") < 0) throw BadModel{"mesh \"" + mesh_name + "\" has no normals"};
    AccessorReader pos(m, attribute("POSITION"), TINYGLTF_TYPE_VEC3, "positions");
    AccessorReader nrm(m, attribute("NORMAL"), TINYGLTF_TYPE_VEC3, "normals");
    // Both accessors are read with the same `i`, so their counts must agree.
    if (nrm.count() != pos.count())
        throw BadModel{"mesh \"" + mesh_name + "\" has fewer normals than positions"};
    ModelPrimitive out;
    out.material = p.material;
    out.vertices.resize(pos.count());
    const int uv_index = attribute("TEXCOORD_0");
    for (size_t i = 0; i < pos.count(); ++i) {
        ModelVertex& v = out.vertices[i];
        v.position = {pos.number(i, 0), pos.number(i, 1), pos.number(i, 2)};
        v.normal = {nrm.number(i, 0), nrm.number(i, 1), nrm.number(i, 2)};
        // One infinite or NaN coordinate would spoil the bounds that convert takes over all
        // vertices.
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) ||
            !std::isfinite(v.position.z))
            throw BadModel{"mesh \"" + mesh_name + "\" has a position that is not a number"};
    }
    if (uv_index >= 0) {
        AccessorReader uv(m, uv_index, TINYGLTF_TYPE_VEC2, "texture coordinates");
        // Stops at the shorter of the two: 90 coordinates for 100 vertices fill the first 90, and
        // coordinates beyond the last vertex are ignored.
        for (size_t i = 0; i < std::min(uv.count(), out.vertices.size()); ++i)
            out.vertices[i].uv = {uv.number(i, 0), uv.number(i, 1)};
    }
    if (p.indices >= 0) {
        AccessorReader idx(m, p.indices, TINYGLTF_TYPE_SCALAR, "indices");
        out.indices.resize(idx.count());
        for (size_t i = 0; i < idx.count(); ++i) {
            out.indices[i] = idx.index(i);
            // With 24 vertices the indices 0 to 23 pass. Later code uses them without another
            // check.
            if (out.indices[i] >= out.vertices.size())
                throw BadModel{"mesh \"" + mesh_name + "\" has an index past its vertices"};
        }
    } else {
        // Without an index accessor each three vertices in a row are a triangle, so the indices
        // are 0, 1, 2 and on.
        for (uint32_t i = 0; i < out.vertices.size(); ++i) out.indices.push_back(i);
    }
    // Whole triangles only: 8 indices become 8 / 3 * 3 = 6.
    out.indices.resize(out.indices.size() / 3 * 3);
    return out;
}

// A full matrix wins over the separate parts. Otherwise the result is T * R * S: a point is
// scaled, then turned, then moved, and a part that is absent leaves the identity.
glm::mat4 local_matrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        // glTF and glm both store matrices column by column, so the numbers are copied in order.
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[i]);
        return m;
    }
    glm::mat4 m(1.0f);
    if (n.translation.size() == 3)
        m = glm::translate(m, {n.translation[0], n.translation[1], n.translation[2]});
    // glTF stores a quaternion as x, y, z, w; glm's constructor takes w first.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(
            glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, {n.scale[0], n.scale[1], n.scale[2]});
    return m;
}

// glTF is right-handed: a model's +X is its left when it faces +Z. The engine's world is
// left-handed (x east, z north, y up), where +X is the right of whatever faces +Z. Mirroring x
// keeps up and front and makes a model look as it did in the editor: signs read forwards and a
// wheel named left is on the left. Normals mirror with the positions; each triangle's winding is
// reversed so that it still turns the same way about its normal; node matrices become S M S.
void to_left_handed(Model& model) {
    for (auto& mesh : model.meshes)
        for (auto& p : mesh) {
            for (auto& v : p.vertices) {
                v.position.x = -v.position.x;
                v.normal.x = -v.normal.x;
            }
            // Corners (0, 1, 2) become (0, 2, 1).
            for (size_t i = 0; i + 2 < p.indices.size(); i += 3)
                std::swap(p.indices[i + 1], p.indices[i + 2]);
        }
    // The mirror is its own inverse, so in a product of S M S matrices the inner pairs cancel and
    // whole parent chains come out mirrored once. A node moved by (2, 0, 5) is then moved by (-2,
    // 0, 5).
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), {-1, 1, 1});
    for (auto& node : model.nodes) node.local = mirror * node.local * mirror;
}

// Images, materials and meshes keep the file's order, so the file's indices into them stay valid.
// Nodes are renumbered in the order they are walked.
Model convert(const tinygltf::Model& m) {
    Model out;
    for (const auto& image : m.images) {
        ModelImage i;
        if (image.width > 0 && image.height > 0 && image.component == 4 && image.bits == 8 &&
            image.image.size() == static_cast<size_t>(image.width) * image.height * 4) {
            i.width = image.width;
            i.height = image.height;
            i.rgba = image.image;
        }
        // An image that failed the test above is added empty, to keep the indices of those after
        // it.
        out.images.push_back(std::move(i));
    }
    for (const auto& mat : m.materials) {
        ModelMaterial o;
        const auto& pbr = mat.pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4)
            o.base_color = {pbr.baseColorFactor[0], pbr.baseColorFactor[1], pbr.baseColorFactor[2],
                            pbr.baseColorFactor[3]};
        if (mat.emissiveFactor.size() == 3)
            o.emissive = {mat.emissiveFactor[0], mat.emissiveFactor[1], mat.emissiveFactor[2]};
        o.blend = mat.alphaMode == "BLEND";
        const int tex = pbr.baseColorTexture.index;
        if (tex >= 0 && static_cast<size_t>(tex) < m.textures.size()) {
            // A material names a texture, and the texture names the image. If either link is
            // broken or the image is empty, `image` stays -1.
            const int src = m.textures[static_cast<size_t>(tex)].source;
            if (src >= 0 && static_cast<size_t>(src) < out.images.size() &&
                !out.images[static_cast<size_t>(src)].rgba.empty())
                o.image = src;
        }
        out.materials.push_back(o);
    }
    for (const auto& mesh : m.meshes) {
        std::vector<ModelPrimitive> prims;
        for (const auto& p : mesh.primitives) {
            prims.push_back(read_primitive(m, p, mesh.name));
            // A material past the end falls back to the default one, so later code need only test
            // for a negative index.
            if (prims.back().material >= static_cast<int>(out.materials.size()))
                prims.back().material = -1;
        }
        out.meshes.push_back(std::move(prims));
    }
    // The nodes of the default scene, depth first, so that parents precede children.
    std::vector<int> roots;
    // defaultScene is negative when the file names none; the first scene is then used.
    const int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
    if (static_cast<size_t>(scene) < m.scenes.size())
        roots = m.scenes[static_cast<size_t>(scene)].nodes;
    else
        for (size_t i = 0; i < m.nodes.size(); ++i) roots.push_back(static_cast<int>(i));
    // A node may be reached once. A second visit means two parents or a cycle, and refusing it is
    // also what makes the walk end.
    std::vector<bool> seen(m.nodes.size(), false);
    struct Visit {
        // `index` counts in the file's nodes, `parent` in out.nodes.
        int index, parent;
    };
    std::vector<Visit> to_visit;
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) to_visit.push_back({*r, -1});
    while (!to_visit.empty()) {
        const auto [index, parent] = to_visit.back();
        to_visit.pop_back();
        if (index < 0 || static_cast<size_t>(index) >= m.nodes.size() ||
            seen[static_cast<size_t>(index)])
            throw BadModel{"the node tree refers to a missing node or loops"};
        seen[static_cast<size_t>(index)] = true;
        const auto& n = m.nodes[static_cast<size_t>(index)];
        ModelNode node;
        node.name = n.name;
        node.parent = parent;
        node.local = local_matrix(n);
        node.mesh = n.mesh >= 0 && static_cast<size_t>(n.mesh) < out.meshes.size() ? n.mesh : -1;
        out.nodes.push_back(node);
        // The node's new index, which its children store as their parent: a file's node 7 that is
        // walked third becomes 2.
        const int me = static_cast<int>(out.nodes.size()) - 1;
        // Reversed onto the stack, so that the first child is walked first.
        for (auto c = n.children.rbegin(); c != n.children.rend(); ++c)
            to_visit.push_back({*c, me});
    }

    // Before the bounds are taken, so that lo and hi are in the engine's axes as well.
    to_left_handed(out);

    bool any = false;
    // Parents precede their children: each node's matrix is its parent's times its own, in one
    // pass (walking up from each node would take as long as the tree is deep, per node).
    std::vector<glm::mat4> worlds(out.nodes.size());
    for (size_t i = 0; i < out.nodes.size(); ++i) {
        const int parent = out.nodes[i].parent;
        worlds[i] = parent < 0 ? out.nodes[i].local
                               : worlds[static_cast<size_t>(parent)] * out.nodes[i].local;
        // Skipped only after its matrix is stored, since its children may need it.
        if (out.nodes[i].mesh < 0) continue;
        const glm::mat4& world = worlds[i];
        for (const auto& p : out.meshes[static_cast<size_t>(out.nodes[i].mesh)])
            for (const auto& v : p.vertices) {
                glm::vec3 w = glm::vec3(world * glm::vec4(v.position, 1));
                // The first vertex starts the box; starting from the zeros in lo and hi would
                // stretch it to the origin.
                out.lo = any ? glm::min(out.lo, w) : w;
                out.hi = any ? glm::max(out.hi, w) : w;
                any = true;
            }
    }
    if (!any) throw BadModel{"no mesh to draw"};
    // Catches a wrong unit: a 12 m bus saved in centimetres is 1200 across and is refused.
    const glm::vec3 size = out.hi - out.lo;
    const float largest = std::max({size.x, size.y, size.z});
    if (!std::isfinite(largest) || largest > kLargestModel)
        throw BadModel{"absurd size (" +
                       (std::isfinite(largest)
                            // Cut before the cast: a float past a long's range is no number.
                            ? std::to_string(static_cast<long long>(std::min(largest, 1e15f)))
                            : std::string("not a finite number of")) +
                       " m across; models are in metres, at most " +
                       std::to_string(static_cast<int>(kLargestModel)) + ")"};
    return out;
}

}  // namespace

// Gives either a model and an empty error, or no model and an error that tells why. The cheap
// checks of name, kind and size come before reading, and decoding comes last.
ModelLoad load_model(const std::filesystem::path& content_dir, const std::string& file) {
    if (file.empty()) return {nullptr, "no model file named"};
    const std::filesystem::path rel(file);
    // Two dots anywhere are refused, even within a name such as "a..b.glb".
    if (rel.is_absolute() || file.find("..") != std::string::npos)
        return {nullptr, file + ": not a path inside the content folder"};
    const std::filesystem::path path = content_dir / rel;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {nullptr, file + ": no such file"};
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return {nullptr, file + ": cannot be read (" + ec.message() + ")"};
    if (size > kLargestModelFile)
        return {nullptr, file + ": " + std::to_string(size) + " bytes, more than a model can be (" +
                             std::to_string(kLargestModelFile) + ")"};
    std::string why;
    std::optional<std::string> bytes = engine::try_read_file(path, why);
    if (!bytes) return {nullptr, file + ": cannot be read (" + why + ")"};
    // Checked again because the file can change after its size was asked. The limit also keeps the
    // cast to unsigned int below exact.
    if (bytes->size() > kLargestModelFile) return {nullptr, file + ": grew while it was read"};
    // Points into `bytes`, which must stay alive until tinygltf has read it.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
    if (std::string bad = check_glb_layout({data, bytes->size()}); !bad.empty())
        return {nullptr, file + ": not a glTF binary model (" + bad + ")"};
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&gltf, &err, &warn, data,
                                     static_cast<unsigned int>(bytes->size()),
                                     path.parent_path().string())) {
        while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.pop_back();
        // The error has to stay on one line; trailing line ends were cut first so that they don't
        // turn into spaces.
        for (char& c : err)
            if (c == '\n') c = ' ';
        return {nullptr, file + ": not a glTF binary model (" + err + ")"};
    }
    try {
        // The Model holds copies of its own, so the file's bytes and the tinygltf model may go
        // when this returns.
        return {std::make_shared<const Model>(convert(gltf)), {}};
    } catch (const BadModel& bad) {
        return {nullptr, file + ": " + bad.what};
    }
}

}  // namespace render
