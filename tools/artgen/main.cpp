// The art generator: writes every model of Curbside's own as content/models/<name>.glb and the
// textures that materials name in content/assets.json as content/textures/<name>.png, and
// paves the road layout of content/roads.json as content/prefabs/streets.json.
//   artgen CONTENT_DIR           rewrite the files
//   artgen --check CONTENT_DIR   exit 1 naming every file that differs from what would be written
// The output depends only on this program's source, so the committed files can be checked.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "glb_writer.hpp"
#include "layout.hpp"
#include "models.hpp"
#include "textures.hpp"

namespace {

struct OutFile {
    std::string path;  // relative to the content folder
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> read(const std::filesystem::path& p);

std::vector<OutFile> everything(const std::filesystem::path& content) {
    using namespace artgen;
    std::vector<OutFile> out;
    const auto roads = read(content / "roads.json");
    const std::string prefab = streets_prefab({roads.begin(), roads.end()}, "roads.json");
    out.push_back({"prefabs/streets.json", {prefab.begin(), prefab.end()}});
    for (auto group : {player_vehicles, traffic_cars, figures, city_blocks, streets, props, zones})
        for (const ModelDef& m : group())
            out.push_back({"models/" + m.name() + ".glb", write_glb(m)});
    for (int i = 0; i < 3; ++i)
        out.push_back({"textures/driver_skin" + std::to_string(i) + ".png", driver_skin(i).png()});
    out.push_back({"textures/driver_base.png", figure_atlas().png()});
    return out;
}

std::vector<std::uint8_t> read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) try {
    bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: artgen [--check] CONTENT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[argc - 1];
    int differ = 0;
    for (const auto& f : everything(dir)) {
        const auto path = dir / f.path;
        if (check) {
            if (read(path) != f.bytes) {
                std::fprintf(stderr, "%s: differs from what the generator writes\n",
                             f.path.c_str());
                ++differ;
            }
            continue;
        }
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s: could not write\n", path.c_str());
            return 1;
        }
    }
    if (differ) std::fprintf(stderr, "run scripts/make-art to rebuild the art\n");
    return differ ? 1 : 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
}
