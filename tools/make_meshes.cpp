// make_meshes: builds the low-poly meshes of the weapons and props into content/meshes as OBJ
// files. Every mesh is a few convex pieces (boxes, lofts of rings, a subdivided icosahedron) with
// one normal per face, so they look faceted, and the files are the same on every run.
//
// Usage:   build/debug/tools/make_meshes [OUTPUT_FOLDER]      (default: content/meshes)
//
// The meshes are committed; nothing builds them at run time. Run this again after changing a
// shape here, look at it in the game and commit the files (the test
// "tools.make_meshes_reproduces_the_meshes" compares them byte for byte).
//
// Sizes, in metres of the world (the boy is about 2 tall): swords point along +y from the grip,
// which is at the origin; props stand on the origin, facing +z.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 normalised(V3 a) {
    const double length = std::sqrt(dot(a, a));
    return length > 0 ? a * (1.0 / length) : V3{0, 1, 0};
}

using Face = std::vector<V3>;
// One convex piece: its faces are turned to face away from its middle, whatever order they came in.
using Piece = std::vector<Face>;

// The outward normal of a flat polygon (Newell's sum, which also copes with near-degenerate corners).
V3 faceNormal(const Face& face) {
    V3 n;
    for (size_t i = 0; i < face.size(); ++i) {
        const V3 a = face[i], b = face[(i + 1) % face.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return normalised(n);
}

V3 middle(const std::vector<V3>& points) {
    V3 sum;
    for (const V3& p : points) sum = sum + p;
    return sum * (1.0 / static_cast<double>(points.size()));
}

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) : name_(std::move(name)) {}

    void add(const Piece& piece) {
        std::vector<V3> corners;
        for (const Face& face : piece) corners.insert(corners.end(), face.begin(), face.end());
        const V3 centre = middle(corners);
        for (Face face : piece) {
            // Drop corners that repeat (a ring shrunk to a point), then the face if nothing is left of it.
            Face clean;
            for (const V3& p : face) {
                if (clean.empty() || dot(p - clean.back(), p - clean.back()) > 1e-12) clean.push_back(p);
            }
            while (clean.size() > 1 && dot(clean.front() - clean.back(), clean.front() - clean.back()) <= 1e-12) clean.pop_back();
            if (clean.size() < 3) continue;
            V3 n = faceNormal(clean);
            if (dot(n, middle(clean) - centre) < 0) {
                std::reverse(clean.begin(), clean.end());
                n = n * -1.0;
            }
            faces_.push_back({clean, n});
        }
    }

    // OBJ text: positions, texture coordinates and normals shared where they are equal; faces
    // counter-clockwise seen from the front, as OBJ files are.
    std::string text(const std::string& comment) const {
        std::map<std::string, int> positions, uvs, normals;
        std::string v, vt, vn, f;
        auto index = [](std::map<std::string, int>& table, std::string& lines, const std::string& prefix, const std::string& value) {
            auto [it, added] = table.emplace(value, static_cast<int>(table.size()) + 1);
            if (added) lines += prefix + value + "\n";
            return it->second;
        };
        for (const auto& [corners, n] : faces_) {
            const int normal = index(normals, vn, "vn ", format({n.x, n.y, n.z}));
            f += "f";
            for (const V3& p : corners) {
                const int position = index(positions, v, "v ", format({p.x, p.y, p.z}));
                // Each face takes the texture flat from the side it faces most: world units, so a
                // repeating texture keeps one scale over the whole mesh.
                const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
                const std::array<double, 2> uv = ax >= ay && ax >= az ? std::array<double, 2>{p.z, p.y}
                                                 : ay >= az           ? std::array<double, 2>{p.x, p.z}
                                                                      : std::array<double, 2>{p.x, p.y};
                const int texture = index(uvs, vt, "vt ", format({uv[0], uv[1]}));
                f += " " + std::to_string(position) + "/" + std::to_string(texture) + "/" + std::to_string(normal);
            }
            f += "\n";
        }
        return comment + "# Made by tools/make_meshes.cpp: flat faces, one normal each.\no " + name_ + "\n" + v + vt + vn + f;
    }

private:
    static std::string format(std::vector<double> values) {
        std::string out;
        for (double value : values) {
            char number[32];
            std::snprintf(number, sizeof number, "%.4f", value);
            std::string text = number;
            if (text == "-0.0000") text = "0.0000";
            if (!out.empty()) out += ' ';
            out += text;
        }
        return out;
    }

    struct Polygon {
        Face corners;
        V3 normal;
    };
    std::string name_;
    std::vector<Polygon> faces_;
};

// --- pieces --------------------------------------------------------------------------------------

Piece box(V3 low, V3 high) {
    const V3 c[8] = {{low.x, low.y, low.z},  {high.x, low.y, low.z},  {high.x, high.y, low.z},  {low.x, high.y, low.z},
                     {low.x, low.y, high.z}, {high.x, low.y, high.z}, {high.x, high.y, high.z}, {low.x, high.y, high.z}};
    return {{c[0], c[1], c[2], c[3]}, {c[4], c[5], c[6], c[7]}, {c[0], c[1], c[5], c[4]},
            {c[3], c[2], c[6], c[7]}, {c[0], c[3], c[7], c[4]}, {c[1], c[2], c[6], c[5]}};
}

// Rings of equal corner counts joined side by side, each end closed (a ring may be one point).
Piece loft(const std::vector<std::vector<V3>>& rings) {
    Piece piece;
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto &a = rings[r], &b = rings[r + 1];
        for (size_t i = 0; i < a.size(); ++i) {
            const size_t j = (i + 1) % a.size();
            piece.push_back({a[i], a[j], b[j], b[i]});
        }
    }
    piece.push_back(rings.front());
    piece.push_back(rings.back());
    return piece;
}

// A ring of `sides` corners around the y axis at height y, radii rx and rz, turned by `turn` (radians).
std::vector<V3> ring(int sides, double y, double rx, double rz, double turn = 0, V3 offset = {}) {
    std::vector<V3> corners;
    for (int i = 0; i < sides; ++i) {
        const double a = turn + 2.0 * kPi * i / sides;
        corners.push_back(V3{rx * std::cos(a), y, rz * std::sin(a)} + offset);
    }
    return corners;
}

// A ring around the x axis at x, for pieces that lie along x (the anvil's horn).
std::vector<V3> ringAlongX(int sides, double x, double ry, double rz, V3 offset = {}) {
    std::vector<V3> corners;
    for (int i = 0; i < sides; ++i) {
        const double a = 2.0 * kPi * i / sides;
        corners.push_back(V3{x, ry * std::cos(a), rz * std::sin(a)} + offset);
    }
    return corners;
}

// A blade's cross-section: a flat hexagon, `width` across (x) and `thickness` through (z), with
// the edges at ±x.
std::vector<V3> bladeSection(double y, double width, double thickness) {
    const double w = width / 2, t = thickness / 2, flat = width * 0.3;
    return {{w, y, 0}, {flat, y, t}, {-flat, y, t}, {-w, y, 0}, {-flat, y, -t}, {flat, y, -t}};
}

// A sphere of 80 faces: an icosahedron with each face cut in four, pushed out to the radius.
Piece orbSphere(double radius) {
    const double g = (1.0 + std::sqrt(5.0)) / 2.0;
    std::vector<V3> p = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
                         {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
    const int t[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                          {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                          {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    auto out = [&](V3 a) { return normalised(a) * radius; };
    Piece piece;
    for (const auto& tri : t) {
        const V3 a = p[tri[0]], b = p[tri[1]], c = p[tri[2]];
        const V3 ab = (a + b) * 0.5, bc = (b + c) * 0.5, ca = (c + a) * 0.5;
        piece.push_back({out(a), out(ab), out(ca)});
        piece.push_back({out(ab), out(b), out(bc)});
        piece.push_back({out(ca), out(bc), out(c)});
        piece.push_back({out(ab), out(bc), out(ca)});
    }
    return piece;
}

// --- the meshes ----------------------------------------------------------------------------------

// The first sword: a broad wooden blade with a blunt point, a square guard, about 1.2 long.
MeshBuilder woodenSword() {
    MeshBuilder mesh("wooden_sword");
    mesh.add(loft({ring(6, -0.13, 0.05, 0.05, kPi / 6), ring(6, -0.08, 0.05, 0.05, kPi / 6)}));  // pommel
    mesh.add(loft({ring(8, -0.08, 0.032, 0.032), ring(8, 0.15, 0.035, 0.035)}));                 // grip
    mesh.add(box({-0.15, 0.15, -0.045}, {0.15, 0.21, 0.045}));                                   // guard
    mesh.add(loft({bladeSection(0.21, 0.13, 0.045), bladeSection(0.95, 0.12, 0.04), {{0, 1.07, 0}, {0, 1.07, 0}, {0, 1.07, 0},
                                                                                      {0, 1.07, 0}, {0, 1.07, 0}, {0, 1.07, 0}}}));
    return mesh;
}

// The bought sword: a slimmer, longer blade, a cross guard with swept ends, a ring pommel.
MeshBuilder ceruleanBolt() {
    MeshBuilder mesh("cerulean_bolt");
    mesh.add(loft({ring(8, -0.16, 0.0, 0.0), ring(8, -0.13, 0.045, 0.045), ring(8, -0.09, 0.04, 0.04), ring(8, -0.07, 0.0, 0.0)}));
    mesh.add(loft({ring(8, -0.08, 0.028, 0.028), ring(8, 0.17, 0.03, 0.03)}));  // grip
    mesh.add(box({-0.07, 0.17, -0.035}, {0.07, 0.22, 0.035}));                  // the guard's middle
    for (double side : {-1.0, 1.0}) {
        // Each arm of the cross guard reaches out and a little up.
        mesh.add(loft({ringAlongX(4, 0.07 * side, 0.025, 0.03, {0, 0.195, 0}), ringAlongX(4, 0.24 * side, 0.018, 0.02, {0, 0.235, 0})}));
    }
    const V3 tip{0, 1.40, 0};
    mesh.add(loft({bladeSection(0.22, 0.085, 0.03), bladeSection(1.22, 0.07, 0.025), {tip, tip, tip, tip, tip, tip}}));
    return mesh;
}

// The stand's pedestal: a foot, an eight-sided column and a top slab, 1 unit high.
MeshBuilder pedestal() {
    MeshBuilder mesh("pedestal");
    mesh.add(loft({ring(8, 0.0, 0.42, 0.42, kPi / 8), ring(8, 0.14, 0.38, 0.38, kPi / 8)}));
    mesh.add(loft({ring(8, 0.14, 0.24, 0.24, kPi / 8), ring(8, 0.86, 0.2, 0.2, kPi / 8)}));
    mesh.add(loft({ring(8, 0.86, 0.34, 0.34, kPi / 8), ring(8, 1.0, 0.38, 0.38, kPi / 8)}));
    return mesh;
}

// What the boy hits to use a point: a sphere 0.5 across, its middle at the origin.
MeshBuilder orb() {
    MeshBuilder mesh("orb");
    mesh.add(orbSphere(0.25));
    return mesh;
}

// A lid screwed over the pedestal's top when it offers nothing: a low rim, a dome and a cap,
// standing on the origin (the pedestal's top face), as wide as the top slab.
MeshBuilder screwCover() {
    MeshBuilder mesh("screw_cover");
    mesh.add(loft({ring(12, 0.0, 0.38, 0.38), ring(12, 0.08, 0.38, 0.38), ring(12, 0.2, 0.3, 0.3), ring(12, 0.3, 0.16, 0.16),
                   ring(12, 0.33, 0.0, 0.0)}));
    mesh.add(loft({ring(6, 0.29, 0.07, 0.07), ring(6, 0.4, 0.07, 0.07)}));  // the knob it turns by
    return mesh;
}

// The upgrade station: a foot, a waist, the working face and a horn to one side, 0.8 high.
MeshBuilder anvil() {
    MeshBuilder mesh("anvil");
    mesh.add(box({-0.32, 0.0, -0.24}, {0.32, 0.14, 0.24}));
    mesh.add(loft({{{-0.24, 0.14, -0.2}, {0.24, 0.14, -0.2}, {0.24, 0.14, 0.2}, {-0.24, 0.14, 0.2}},
                   {{-0.15, 0.5, -0.13}, {0.15, 0.5, -0.13}, {0.15, 0.5, 0.13}, {-0.15, 0.5, 0.13}}}));
    mesh.add(box({-0.42, 0.5, -0.18}, {0.36, 0.8, 0.18}));
    mesh.add(loft({ringAlongX(6, 0.36, 0.13, 0.15, {0, 0.68, 0}), ringAlongX(6, 0.58, 0.06, 0.07, {0, 0.72, 0}),
                   ringAlongX(6, 0.72, 0.0, 0.0, {0, 0.76, 0})}));
    return mesh;
}

// A small board behind the stand on two posts, with two pegs in front for a sword.
MeshBuilder weaponRack() {
    MeshBuilder mesh("weapon_rack");
    for (double x : {-0.45, 0.45}) mesh.add(box({x - 0.05, 0.0, -0.05}, {x + 0.05, 1.5, 0.05}));
    mesh.add(box({-0.5, 0.4, 0.05}, {0.5, 1.4, 0.1}));
    for (double x : {-0.25, 0.25}) mesh.add(loft({{{x - 0.03, 0.9, 0.1}, {x + 0.03, 0.9, 0.1}, {x + 0.03, 0.96, 0.1}, {x - 0.03, 0.96, 0.1}},
                                                  {{x - 0.03, 0.9, 0.24}, {x + 0.03, 0.9, 0.24}, {x + 0.03, 0.98, 0.24}, {x - 0.03, 0.98, 0.24}}}));
    return mesh;
}

struct Made {
    const char* file;
    const char* comment;
    MeshBuilder (*build)();
};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "content/meshes";
    const Made meshes[] = {
        {"wooden_sword.obj", "# The wooden sword: 1.2 long, along +y from the grip at the origin.\n", woodenSword},
        {"cerulean_bolt.obj", "# The cerulean bolt: a slim blade 1.4 long with a cross guard, along +y from the grip.\n", ceruleanBolt},
        {"pedestal.obj", "# The weapon stand's pedestal, 1 unit high, standing on the origin.\n", pedestal},
        {"orb.obj", "# The orb the boy hits to use a point: 0.5 across, its middle at the origin.\n", orb},
        {"screw_cover.obj", "# The lid over an empty pedestal's top, standing on the origin.\n", screwCover},
        {"anvil.obj", "# The upgrade station's anvil, 0.8 high, standing on the origin, its horn to one side.\n", anvil},
        {"weapon_rack.obj", "# The board behind a weapon stand, 1.5 high, pegs towards +z.\n", weaponRack},
    };
    std::error_code error;
    std::filesystem::create_directories(out, error);
    for (const Made& made : meshes) {
        const std::filesystem::path file = out / made.file;
        std::ofstream stream(file, std::ios::binary);
        stream << made.build().text(made.comment);
        if (!stream) {
            std::fprintf(stderr, "make_meshes: can't write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("make_meshes: wrote %s\n", file.string().c_str());
    }
    return 0;
}
