/*
 * Reads OBJ text in one pass, line by line, and builds a Mesh from it. Position, normal and
 * texture lines fill three source lists; face lines look corners up in them, merge equal corners
 * into shared vertices and add triangles to the current submesh. A corner can only name data on
 * earlier lines, because indices are resolved against the lists as they stand. The first bad line
 * ends the parse with an error and no mesh. Loading from disk reads the whole file into memory and
 * hands it to the same parser.
 */
#include "engine/render/obj_mesh_loader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <vector>

namespace engine {
namespace {

// Splits at spaces, tabs and carriage returns, so files with Windows line ends need no special
// case. The pieces are views into the line and live only as long as its text.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole word must be used up, so "1.5x" fails. from_chars ignores the locale, so the decimal
// sign is always a point; it also accepts "inf" and "nan", which the last test turns away.
bool number(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && at == end && std::isfinite(out);
}

bool integer(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && at == end;
}

}  // namespace

MeshLoad ObjMeshLoader::parse(std::string_view text, const std::string& name) {
    MeshLoad result;
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    // Each distinct corner (position, uv, normal) becomes one vertex.
    std::map<std::tuple<int, int, int>, int> corners;
    std::vector<Vector3> vertices, vertexNormals;
    std::vector<Vector2> vertexUvs;
    // Submesh 0 has the empty name and takes faces that come before any usemtl.
    std::vector<std::vector<int>> submeshes(1);
    std::vector<std::string> submeshNames{""};
    size_t current = 0;
    bool anyUv = false, anyNormal = false, allNormals = true;

    int lineNumber = 0;
    // Reports the line being read at the time of the call, so the check after the loop reports the
    // last line.
    auto fail = [&](const std::string& what) {
        result.mesh.reset();
        result.error = name + ":" + std::to_string(lineNumber) + ": " + what;
        return result;
    };
    // A 1-based or negative index into a list of `size`, as a 0-based index; -1 when out of range.
    auto resolve = [](int index, size_t size) {
        // With 8 entries, 3 becomes 2 and -1 becomes 7, while 9 and -9 are out of range. The sum
        // is done in long long so that extreme indices cannot overflow.
        const long long at = index > 0 ? index - 1LL : static_cast<long long>(size) + index;
        return at >= 0 && at < static_cast<long long>(size) ? static_cast<int>(at) : -1;
    };

    size_t start = 0;
    // The comparison includes the end, so text ending in a line break yields one more, empty line,
    // which is counted and skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> w = words(line);
        if (w.empty()) continue;
        const std::string_view kind = w[0];
        if (kind == "v" || kind == "vn") {
            // A position may carry a fourth number; it is accepted but not read.
            if (w.size() != 4 && !(kind == "v" && w.size() == 5)) return fail(std::string(kind) + " needs three numbers");
            Vector3 value;
            if (!number(w[1], value.x) || !number(w[2], value.y) || !number(w[3], value.z)) return fail("not a number");
            // Normals are mirrored along with positions, or they would no longer match the
            // surface.
            value.x = -value.x;  // right-handed to left-handed
            (kind == "v" ? positions : normals).push_back(value);
        } else if (kind == "vt") {
            // A third texture number is likewise accepted and ignored.
            if (w.size() < 3 || w.size() > 4) return fail("vt needs two numbers");
            Vector2 value;
            if (!number(w[1], value.x) || !number(w[2], value.y)) return fail("not a number");
            uvs.push_back(value);
        } else if (kind == "f") {
            if (w.size() < 4) return fail("a face needs at least three corners");
            std::vector<int> face;
            for (size_t i = 1; i < w.size(); ++i) {
                std::string_view c = w[i];
                std::string_view parts[3];
                int part = 0;
                size_t from = 0;
                // Runs one step past the last character so that the end closes the final part.
                // "5//2" gives "5", an empty part and "2".
                for (size_t k = 0; k <= c.size(); ++k) {
                    if (k == c.size() || c[k] == '/') {
                        // Must come before the store, as the array holds three parts.
                        if (part > 2) return fail("a corner has at most three parts");
                        parts[part++] = c.substr(from, k - from);
                        from = k + 1;
                    }
                }
                int v = 0, t = 0, n = 0;
                if (!integer(parts[0], v) || v == 0) return fail("bad corner '" + std::string(c) + "'");
                const int p = resolve(v, positions.size());
                if (p < 0) return fail("corner '" + std::string(c) + "' names no position");
                // -1 marks a part the corner leaves out; no resolved index can equal it, so such
                // corners get keys of their own.
                int uv = -1, normal = -1;
                if (part > 1 && !parts[1].empty()) {
                    if (!integer(parts[1], t) || (uv = resolve(t, uvs.size())) < 0) return fail("corner '" + std::string(c) + "' names no texture coordinate");
                }
                if (part > 2 && !parts[2].empty()) {
                    if (!integer(parts[2], n) || (normal = resolve(n, normals.size())) < 0) return fail("corner '" + std::string(c) + "' names no normal");
                }
                // Corners share a vertex only if all three indices agree. A cube with 8 positions
                // and a normal per side ends up with 24 vertices, since each position meets three
                // normals.
                const auto key = std::make_tuple(p, uv, normal);
                auto found = corners.find(key);
                if (found == corners.end()) {
                    found = corners.emplace(key, static_cast<int>(vertices.size())).first;
                    vertices.push_back(positions[static_cast<size_t>(p)]);
                    vertexUvs.push_back(uv >= 0 ? uvs[static_cast<size_t>(uv)] : Vector2{});
                    vertexNormals.push_back(normal >= 0 ? normals[static_cast<size_t>(normal)] : Vector3{});
                    anyUv |= uv >= 0;
                    anyNormal |= normal >= 0;
                    // Checking new vertices is enough, as a repeated corner has the same normal
                    // index.
                    allNormals &= normal >= 0;
                }
                face.push_back(found->second);
            }
            // A fan around the first corner. Mirroring turned the fronts round, so each triangle
            // is reversed to keep facing out (cross(b - a, c - a) out of the front, as Mesh says).
            for (size_t i = 1; i + 1 < face.size(); ++i) {
                // A face 0 1 2 3 becomes the triangles 0 2 1 and 0 3 2.
                submeshes[current].insert(submeshes[current].end(), {face[0], face[i + 1], face[i]});
            }
        } else if (kind == "usemtl") {
            // Only the first word of the name counts. A usemtl without a name leads back to
            // submesh 0.
            const std::string material = w.size() > 1 ? std::string(w[1]) : std::string();
            size_t index = 0;
            while (index < submeshNames.size() && submeshNames[index] != material) ++index;
            // A name seen before reopens its submesh, so faces of one material may be scattered
            // through the file.
            if (index == submeshNames.size()) {
                submeshNames.push_back(material);
                submeshes.emplace_back();
            }
            current = index;
        } else if (kind == "o" || kind == "g" || kind == "s" || kind == "mtllib") {
            continue;
        } else {
            return fail("unknown line '" + std::string(kind) + "'");
        }
    }
    // Vertices are made by faces alone, so a file with only positions ends here.
    if (vertices.empty()) return fail("no faces");
    // The unnamed first submesh only counts when faces came before any usemtl.
    if (submeshes[0].empty() && submeshes.size() > 1) submeshes.erase(submeshes.begin());

    auto mesh = std::make_shared<Mesh>(name);
    mesh->setVertices(std::move(vertices));
    // One textured corner gives the whole mesh texture coordinates; corners without any hold the
    // default value.
    if (anyUv) mesh->setUV(std::move(vertexUvs));
    // A material named but given no faces still takes a submesh index.
    for (size_t s = 0; s < submeshes.size(); ++s) mesh->setTriangles(std::move(submeshes[s]), static_cast<int>(s));
    // A single corner without a normal discards the file's normals, since a partial set would
    // leave vertices with none. Recalculating needs the vertices and triangles, so it comes after
    // both.
    if (anyNormal && allNormals) {
        mesh->setNormals(std::move(vertexNormals));
    } else {
        mesh->recalculateNormals();
    }
    result.mesh = std::move(mesh);
    return result;
}

MeshLoad ObjMeshLoader::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        MeshLoad failed;
        failed.error = file.string() + ": cannot be read";
        return failed;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The full path serves as the name while parsing so that errors show it; the finished mesh is
    // then renamed to the bare file name.
    MeshLoad loaded = parse(text, file.string());
    if (loaded.mesh) loaded.mesh->setName(file.stem().string());
    return loaded;
}

}  // namespace engine
