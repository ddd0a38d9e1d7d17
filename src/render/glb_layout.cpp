/*
 * Walks a glTF binary from the outside in and stops at the first thing that does not fit. check()
 * settles the container first, then the buffers, the views into them, and last the accessors and
 * images that use the views; each stage relies on the sizes the one before has proved, so the
 * order matters. The helpers throw Bad with a message, and check_glb_layout() turns that into the
 * returned string.
 */
#include "render/glb_layout.hpp"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace render {

namespace {

using nlohmann::json;

constexpr uint32_t kMagic = 0x46546C67;      // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr uint32_t kBinChunk = 0x004E4942;   // "BIN\0"
// JSON integers up to this are exact in a double; anything larger is no size in a file.
constexpr uint64_t kLargestCount = uint64_t{1} << 53;

// Carries the message from any depth of the checks to check_glb_layout(), the one place that
// catches it.
struct Bad {
    std::string what;
};

// The caller must have made sure that at + 4 bytes exist. The copy through memcpy keeps this valid
// at addresses that are not aligned for a uint32_t.
uint32_t word_at(std::span<const unsigned char> bytes, size_t at) {
    uint32_t w;
    std::memcpy(&w, bytes.data() + at, 4);
    return w;  // glTF is little-endian, as every machine the game runs on
}

// The field as a whole number from 0 to kLargestCount, `fallback` when it is absent.
uint64_t whole(const json& object, const char* field, const std::string& where,
               std::optional<uint64_t> fallback = std::nullopt) {
    // A missing field is an error only when no fallback was given; a field that is present but
    // malformed is refused even if there is a fallback.
    auto it = object.find(field);
    if (it == object.end()) {
        if (fallback) return *fallback;
        throw Bad{where + " has no " + field};
    }
    // The parser stores non-negative integers as unsigned and negative ones as signed. A number
    // written with a fraction or exponent, such as 3.0, is a float to it and ends in the throw
    // below.
    if (it->is_number_unsigned() && it->get<uint64_t>() <= kLargestCount)
        return it->get<uint64_t>();
    if (it->is_number_integer() && !it->is_number_unsigned() && it->get<int64_t>() >= 0 &&
        static_cast<uint64_t>(it->get<int64_t>()) <= kLargestCount)
        return static_cast<uint64_t>(it->get<int64_t>());
    // The offending value can be a whole nested object, so only its first 32 characters go into
    // the message.
    throw Bad{where + ": " + field + " is " + it->dump().substr(0, 32) +
              ", not a whole number from 0"};
}

// An absent list counts as empty, so the loops in check() need no special case. The empty array is
// static because a reference is returned; otherwise the reference points into `root`, which must
// outlive it.
const json& list(const json& root, const char* name) {
    static const json kNone = json::array();
    auto it = root.find(name);
    if (it == root.end()) return kNone;
    if (!it->is_array()) throw Bad{std::string(name) + " is not a list"};
    return *it;
}

// Bytes per element of an accessor: its component's size times its component count.
uint64_t element_size(const json& accessor, const std::string& where) {
    // For example componentType 5126 (4 bytes) with type VEC3 (3 components) gives 12 bytes an
    // element.
    const uint64_t component = whole(accessor, "componentType", where);
    uint64_t size = 0;
    switch (component) {
        case 5120:  // byte
        case 5121:  // unsigned byte
            size = 1;
            break;
        case 5122:  // short
        case 5123:  // unsigned short
            size = 2;
            break;
        case 5125:  // unsigned int
        case 5126:  // float
            size = 4;
            break;
        default:
            throw Bad{where + ": componentType " + std::to_string(component) + " is no glTF type"};
    }
    auto type = accessor.find("type");
    if (type == accessor.end() || !type->is_string()) throw Bad{where + " has no type"};
    const std::string t = type->get<std::string>();
    const uint64_t count = t == "SCALAR" ? 1
                           : t == "VEC2" ? 2
                           : t == "VEC3" ? 3
                           : t == "VEC4" ? 4
                           : t == "MAT2" ? 4
                           : t == "MAT3" ? 9
                           : t == "MAT4" ? 16
                                         : 0;
    if (count == 0) throw Bad{where + ": type \"" + t.substr(0, 16) + "\" is no glTF type"};
    return size * count;
}

// `to` is one past the last byte, so a range that exactly fills its container has `to` equal to
// `of`.
std::string range(uint64_t from, uint64_t to, uint64_t of) {
    return "bytes " + std::to_string(from) + " to " + std::to_string(to) + " of " +
           std::to_string(of);
}

void check(std::span<const unsigned char> bytes) {
    // The 12-byte file header and the 8-byte header of the first chunk: with these 20 bytes
    // present, the fixed reads up to offset 16 stay inside.
    if (bytes.size() < 20) throw Bad{"shorter than a glTF binary's header"};
    if (word_at(bytes, 0) != kMagic) throw Bad{"not a glTF binary (no \"glTF\" at its start)"};
    if (word_at(bytes, 4) != 2)
        throw Bad{"glTF binary version " + std::to_string(word_at(bytes, 4)) + ", not 2"};
    const uint64_t length = word_at(bytes, 8);
    if (length != bytes.size())
        throw Bad{"its header says " + std::to_string(length) + " bytes, the file has " +
                  std::to_string(bytes.size())};
    const uint64_t json_length = word_at(bytes, 12);
    if (word_at(bytes, 16) != kJsonChunk) throw Bad{"its first chunk is not JSON"};
    if (20 + json_length > length) throw Bad{"its JSON chunk runs past the end of the file"};
    uint64_t bin_length = 0;
    // Chunks start on 4-byte boundaries, so the JSON length is rounded up: 101 bytes of JSON count
    // as 104 and put the next chunk at 124. The sum is done in 64 bits, where a 32-bit length
    // cannot wrap it.
    const uint64_t bin_at = 20 + ((json_length + 3) & ~uint64_t{3});
    // The binary chunk is optional. Without one bin_length stays 0, and a buffer that claims any
    // bytes is refused further down.
    if (bin_at + 8 <= length && word_at(bytes, bin_at + 4) == kBinChunk) {
        bin_length = word_at(bytes, bin_at);
        if (bin_at + 8 + bin_length > length)
            throw Bad{"its binary chunk runs past the end of the file (" +
                      range(bin_at + 8, bin_at + 8 + bin_length, length) + ")"};
    }

    // The last argument turns parse exceptions off; bad JSON comes back as a discarded value,
    // which is tested next.
    const json root =
        json::parse(bytes.begin() + 20, bytes.begin() + 20 + json_length, nullptr, false);
    if (root.is_discarded() || !root.is_object()) throw Bad{"its JSON chunk is not a JSON object"};

    std::vector<uint64_t> buffer_sizes;
    const json& buffers = list(root, "buffers");
    for (size_t i = 0; i < buffers.size(); ++i) {
        const std::string where = "buffer " + std::to_string(i);
        if (!buffers[i].is_object()) throw Bad{where + " is not an object"};
        if (buffers[i].contains("uri"))
            throw Bad{where + " is outside the file (a URI); models are one .glb file"};
        // With this rule buffer_sizes never holds more than one entry, and that entry describes
        // the binary chunk.
        if (i != 0) throw Bad{where + ": a .glb holds one buffer of its own, buffer 0"};
        const uint64_t size = whole(buffers[i], "byteLength", where);
        // The chunk may be longer than the buffer, since its end can be padded; only a claim
        // beyond the chunk is wrong.
        if (size > bin_length)
            throw Bad{where + " claims " + std::to_string(size) + " bytes; the file holds " +
                      std::to_string(bin_length)};
        buffer_sizes.push_back(size);
    }

    struct View {
        uint64_t length, stride;
    };
    std::vector<View> views;
    const json& buffer_views = list(root, "bufferViews");
    for (size_t i = 0; i < buffer_views.size(); ++i) {
        const std::string where = "buffer view " + std::to_string(i);
        const json& v = buffer_views[i];
        if (!v.is_object()) throw Bad{where + " is not an object"};
        const uint64_t buffer = whole(v, "buffer", where);
        if (buffer >= buffer_sizes.size())
            throw Bad{where + " names buffer " + std::to_string(buffer) + ", which is not there"};
        const uint64_t offset = whole(v, "byteOffset", where, 0);
        const uint64_t size = whole(v, "byteLength", where);
        // Both numbers are at most 2^53 after whole(), so their sum cannot wrap in 64 bits.
        if (offset + size > buffer_sizes[buffer])
            throw Bad{where + " runs past its buffer (" +
                      range(offset, offset + size, buffer_sizes[buffer]) + ")"};
        views.push_back({size, whole(v, "byteStride", where, 0)});
    }

    const json& accessors = list(root, "accessors");
    for (size_t i = 0; i < accessors.size(); ++i) {
        const std::string where = "accessor " + std::to_string(i);
        const json& a = accessors[i];
        if (!a.is_object()) throw Bad{where + " is not an object"};
        if (a.contains("sparse")) throw Bad{where + " is sparse, which models here never are"};
        const uint64_t element = element_size(a, where);
        const uint64_t count = whole(a, "count", where);
        if (!a.contains("bufferView")) continue;  // all zeros, no bytes read
        const uint64_t view = whole(a, "bufferView", where);
        if (view >= views.size())
            throw Bad{where + " names buffer view " + std::to_string(view) +
                      ", which is not there"};
        const uint64_t offset = whole(a, "byteOffset", where, 0);
        // A stride of 0, also the fallback for an absent one, means the elements lie back to back.
        const uint64_t stride = views[view].stride ? views[view].stride : element;
        // An empty accessor reads nothing. Leaving here also keeps the division and the count - 1
        // below from meeting a zero.
        if (count == 0) continue;
        // Keeps count times stride within 2^53, so the multiplication in the next step cannot
        // overflow.
        if (stride > kLargestCount / count) throw Bad{where + " is larger than any file"};
        // The last element needs only its own bytes, not a full stride. Offset 4, three elements
        // of 12 bytes and a stride of 16 end at 4 + 2 * 16 + 12 = 48.
        const uint64_t end = offset + (count - 1) * stride + element;
        if (end > views[view].length)
            throw Bad{where + " runs past its buffer view (" +
                      range(offset, end, views[view].length) + ")"};
    }

    const json& images = list(root, "images");
    for (size_t i = 0; i < images.size(); ++i) {
        const std::string where = "image " + std::to_string(i);
        if (!images[i].is_object()) throw Bad{where + " is not an object"};
        if (images[i].contains("uri"))
            throw Bad{where + " is outside the file (a URI); models are one .glb file"};
        // Naming an existing view is enough here, as every view's range was already held against
        // its buffer.
        const uint64_t view = whole(images[i], "bufferView", where);
        if (view >= views.size())
            throw Bad{where + " names buffer view " + std::to_string(view) +
                      ", which is not there"};
    }
}

}  // namespace

std::string check_glb_layout(std::span<const unsigned char> bytes) {
    try {
        check(bytes);
        return {};
    } catch (const Bad& bad) {
        return bad.what;
    }
}

}  // namespace render
