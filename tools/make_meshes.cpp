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

    // Faces added after this call belong to the named submesh ("usemtl"); a mesh that never calls
    // it has one unnamed submesh.
    void material(const std::string& name) { material_ = name; }

    void add(const Piece& piece) {
        std::vector<V3> corners;
        for (const Face& face : piece) corners.insert(corners.end(), face.begin(), face.end());
        add(piece, middle(corners));
    }

    // A piece that is not convex but seen whole from `centre` (a bumpy ground): each face is
    // turned away from that point.
    void add(const Piece& piece, V3 centre) {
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
            faces_.push_back({clean, n, material_});
        }
    }

    // OBJ text: positions, texture coordinates and normals shared where they are equal; faces
    // counter-clockwise seen from the front, as OBJ files are.
    std::string text(const std::string& comment) const {
        std::map<std::string, int> positions, uvs, normals;
        std::string v, vt, vn, f;
        // Faces are written submesh by submesh, in the order the submeshes were first named.
        std::vector<std::string> order;
        for (const Polygon& face : faces_) {
            if (std::find(order.begin(), order.end(), face.material) == order.end()) order.push_back(face.material);
        }
        auto index = [](std::map<std::string, int>& table, std::string& lines, const std::string& prefix, const std::string& value) {
            auto [it, added] = table.emplace(value, static_cast<int>(table.size()) + 1);
            if (added) lines += prefix + value + "\n";
            return it->second;
        };
        for (const std::string& group : order) {
            if (!group.empty()) f += "usemtl " + group + "\n";
            for (const auto& [corners, n, faceMaterial] : faces_) {
                if (faceMaterial != group) continue;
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
        std::string material;
    };
    std::string name_;
    std::string material_;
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

// --- the outdoor kit ----------------------------------------------------------------------------

// A whole number spread over the range 0 to 1, the same on every machine (no library random).
double hashed(unsigned seed, unsigned index) {
    unsigned h = seed * 0x9E3779B1u + index * 0x85EBCA77u + 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<double>(h & 0xFFFFFFu) / static_cast<double>(0xFFFFFFu);
}

// A lumpy ball: the 80-face sphere with each corner pushed in or out by up to `lumps` of the
// radius (a corner shared by faces moves once), squashed by `squash` in y. Its faces are
// triangles, so they stay flat however the corners move.
Piece lumpyBall(double radius, double squash, double lumps, unsigned seed, V3 at = {}) {
    const Piece ball = orbSphere(1.0);
    std::map<std::string, double> push;
    auto key = [](V3 p) {
        char text[64];
        std::snprintf(text, sizeof text, "%.5f %.5f %.5f", p.x, p.y, p.z);
        return std::string(text);
    };
    Piece piece;
    for (const Face& face : ball) {
        Face moved;
        for (const V3& p : face) {
            auto [it, added] = push.emplace(key(p), 0.0);
            if (added) it->second = 1.0 + lumps * (2.0 * hashed(seed, static_cast<unsigned>(push.size())) - 1.0);
            const double r = radius * it->second;
            moved.push_back(V3{p.x * r, p.y * r * squash, p.z * r} + at);
        }
        piece.push_back(moved);
    }
    return piece;
}

// A cone of `sides` from a ring at y0 to a point at y1.
Piece cone(int sides, double y0, double radius, double y1, double turn = 0, V3 at = {}) {
    const V3 tip = V3{0, y1, 0} + at;
    return loft({ring(sides, y0, radius, radius, turn, at), std::vector<V3>(static_cast<size_t>(sides), tip)});
}

// A tall fir: a six-sided trunk and three stacked cones of needles, about 4.2 high.
MeshBuilder pineTree() {
    MeshBuilder mesh("pine_tree");
    mesh.material("bark");
    mesh.add(loft({ring(6, 0.0, 0.2, 0.2), ring(6, 1.2, 0.14, 0.14)}));
    mesh.material("needles");
    mesh.add(cone(7, 0.8, 1.25, 2.5, 0.2));
    mesh.add(cone(7, 1.7, 1.0, 3.4, 0.6));
    mesh.add(cone(7, 2.6, 0.7, 4.2, 1.0));
    return mesh;
}

// A broad leafy tree: a leaning trunk with a branch and two lumpy crowns, about 3.6 high.
MeshBuilder roundTree() {
    MeshBuilder mesh("round_tree");
    mesh.material("bark");
    mesh.add(loft({ring(6, 0.0, 0.26, 0.26), ring(6, 1.0, 0.18, 0.18, 0, {0.05, 0, 0}), ring(6, 2.0, 0.12, 0.12, 0, {0.1, 0, 0})}));
    mesh.add(loft({ring(5, 1.1, 0.08, 0.08, 0, {0.1, 0, 0}), ring(5, 1.8, 0.05, 0.05, 0, {0.65, 0, 0.1})}));
    mesh.material("leaves");
    mesh.add(lumpyBall(1.15, 0.85, 0.12, 3, {0.05, 2.55, 0}));
    mesh.add(lumpyBall(0.6, 0.9, 0.15, 4, {0.75, 2.0, 0.15}));
    return mesh;
}

// A slim poplar: a thin trunk and a tall eight-sided crown narrowing to a point, about 4.6 high.
MeshBuilder tallTree() {
    MeshBuilder mesh("tall_tree");
    mesh.material("bark");
    mesh.add(loft({ring(5, 0.0, 0.15, 0.15), ring(5, 1.3, 0.1, 0.1)}));
    mesh.material("leaves");
    mesh.add(loft({ring(8, 0.9, 0.25, 0.25, 0.3), ring(8, 1.6, 0.72, 0.68, 0.1), ring(8, 2.8, 0.78, 0.74, 0.25),
                   ring(8, 3.9, 0.5, 0.48, 0.4), std::vector<V3>(8, V3{0.05, 4.6, 0})}));
    return mesh;
}

// Rocks: lumpy balls 1 across with their middle at the origin (so they stand in for a unit
// sphere and its collider), each of its own shape.
MeshBuilder rock(const char* name, double squash, double lumps, unsigned seed) {
    MeshBuilder mesh(name);
    mesh.add(lumpyBall(0.5, squash, lumps, seed));
    return mesh;
}
MeshBuilder rockRound() { return rock("rock_round", 0.85, 0.16, 7); }
MeshBuilder rockFlat() { return rock("rock_flat", 0.55, 0.22, 12); }
MeshBuilder rockTall() { return rock("rock_tall", 1.0, 0.25, 31); }

// A crate filling the unit cube around the origin (it stands in for a unit box and its collider):
// planked sides set a little in, framed by beams along every edge.
MeshBuilder crate() {
    MeshBuilder mesh("crate");
    mesh.material("planks");
    mesh.add(box({-0.46, -0.46, -0.46}, {0.46, 0.46, 0.46}));
    mesh.material("frame");
    const double a = 0.5, b = 0.4;
    for (double y : {-1.0, 1.0}) {
        for (double z : {-1.0, 1.0}) mesh.add(box({-a, y > 0 ? b : -a, z > 0 ? b : -a}, {a, y > 0 ? a : -b, z > 0 ? a : -b}));
        for (double x : {-1.0, 1.0}) mesh.add(box({x > 0 ? b : -a, y > 0 ? b : -a, -b}, {x > 0 ? a : -b, y > 0 ? a : -b, b}));
    }
    for (double x : {-1.0, 1.0}) {
        for (double z : {-1.0, 1.0}) mesh.add(box({x > 0 ? b : -a, -b, z > 0 ? b : -a}, {x > 0 ? a : -b, b, z > 0 ? a : -b}));
    }
    return mesh;
}

// A fence along x, `length` long and 1.2 high, centred on the origin (as the box it dresses):
// pointed posts no more than 2 apart and two rails between them.
MeshBuilder fence(const char* name, double length) {
    MeshBuilder mesh(name);
    const int spans = static_cast<int>(std::ceil(length / 2.0 - 1e-9));
    const double step = length / spans, half = length / 2, post = 0.09;
    for (int i = 0; i <= spans; ++i) {
        const double x = std::clamp(-half + i * step, -half + post, half - post);
        mesh.add(loft({ring(4, -0.6, post * 1.41, post * 1.41, kPi / 4, {x, 0, 0}), ring(4, 0.45, post * 1.41, post * 1.41, kPi / 4, {x, 0, 0}),
                       std::vector<V3>(4, V3{x, 0.6, 0})}));
    }
    for (double y : {-0.15, 0.3}) mesh.add(box({-half + 0.02, y - 0.07, -0.05}, {half - 0.02, y + 0.07, 0.05}));
    return mesh;
}
MeshBuilder fence14() { return fence("fence_14", 14); }
MeshBuilder fence18() { return fence("fence_18", 18); }
MeshBuilder fence7() { return fence("fence_7_5", 7.5); }
MeshBuilder fence5() { return fence("fence_5_5", 5.5); }

// A single post filling the unit cube around the origin, pointed at the top.
MeshBuilder fencePost() {
    MeshBuilder mesh("fence_post");
    mesh.add(loft({ring(4, -0.5, 0.56, 0.56, kPi / 4), ring(4, 0.3, 0.56, 0.56, kPi / 4), std::vector<V3>(4, V3{0, 0.5, 0})}));
    return mesh;
}

// The camp's tent: a ridge along x, 2.6 long, 1.7 high and 2.4 wide, standing on the origin,
// its opening (a dark flap) at the +x end, with a pole out of each end.
MeshBuilder tent() {
    MeshBuilder mesh("tent");
    mesh.material("canvas");
    mesh.add({{{-1.3, 0, -1.2}, {1.3, 0, -1.2}, {1.3, 1.7, 0}, {-1.3, 1.7, 0}},
              {{-1.3, 0, 1.2}, {1.3, 0, 1.2}, {1.3, 1.7, 0}, {-1.3, 1.7, 0}},
              {{-1.3, 0, -1.2}, {-1.3, 0, 1.2}, {-1.3, 1.7, 0}},
              {{1.3, 0, -1.2}, {1.3, 0, 1.2}, {1.3, 1.7, 0}},
              {{-1.3, 0, -1.2}, {1.3, 0, -1.2}, {1.3, 0, 1.2}, {-1.3, 0, 1.2}}});
    mesh.material("flap");
    // The opening: a dark triangle just proud of the +x end.
    mesh.add(loft({{{1.31, 0, -0.6}, {1.31, 0, 0.6}, {1.31, 0.85, 0}}, {{1.33, 0, -0.6}, {1.33, 0, 0.6}, {1.33, 0.85, 0}}}));
    mesh.material("pole");
    for (double x : {-1.45, 1.45}) mesh.add(box({x - 0.04, 0.0, -0.04}, {x + 0.04, 2.0, 0.04}));
    return mesh;
}

// The campfire: a ring of stones, two crossed logs and a flame, standing on the origin, 1.2 across.
MeshBuilder campfire() {
    MeshBuilder mesh("campfire");
    mesh.material("stones");
    for (int i = 0; i < 8; ++i) {
        const double a = 2.0 * kPi * i / 8;
        mesh.add(lumpyBall(0.14, 0.8, 0.2, 40u + static_cast<unsigned>(i), {0.52 * std::cos(a), 0.08, 0.52 * std::sin(a)}));
    }
    mesh.material("logs");
    mesh.add(loft({ringAlongX(5, -0.4, 0.07, 0.07, {0, 0.08, 0.05}), ringAlongX(5, 0.4, 0.07, 0.07, {0, 0.14, -0.05})}));
    mesh.add(loft({{{-0.05, 0.1, -0.4}, {0.05, 0.1, -0.4}, {0.05, 0.2, -0.4}, {-0.05, 0.2, -0.4}},
                   {{-0.05, 0.16, 0.4}, {0.05, 0.16, 0.4}, {0.05, 0.26, 0.4}, {-0.05, 0.26, 0.4}}}));
    mesh.material("flame");
    mesh.add(cone(5, 0.12, 0.26, 0.85, 0.3));
    mesh.add(cone(4, 0.12, 0.16, 0.65, 0.0, {0.14, 0, 0.08}));
    mesh.add(cone(4, 0.12, 0.14, 0.58, 0.5, {-0.12, 0, -0.06}));
    return mesh;
}

// A stone wall along x, `length` long, 2 high and 0.5 thick, centred on the origin (as the box it
// dresses): a plinth, the wall, a coping with merlons and a buttress at least every 4.
MeshBuilder arenaWall(const char* name, double length) {
    MeshBuilder mesh(name);
    const double half = length / 2;
    mesh.add(box({-half, -1.0, -0.25}, {half, 0.7, 0.25}));
    mesh.add(box({-half, -1.0, -0.32}, {half, -0.7, 0.32}));  // the plinth
    mesh.add(box({-half, 0.7, -0.3}, {half, 0.82, 0.3}));     // the coping
    const int merlons = static_cast<int>(std::floor(length / 1.0));
    const double step = length / merlons;
    for (int i = 0; i < merlons; ++i) {
        const double x = -half + (i + 0.5) * step;
        mesh.add(box({x - step * 0.28, 0.82, -0.22}, {x + step * 0.28, 1.0, 0.22}));
    }
    const int buttresses = static_cast<int>(std::ceil(length / 4.0 - 1e-9));
    for (int i = 0; i <= buttresses; ++i) {
        const double x = std::clamp(-half + i * length / buttresses, -half + 0.3, half - 0.3);
        mesh.add(box({x - 0.3, -1.0, -0.35}, {x + 0.3, 0.9, 0.35}));
    }
    return mesh;
}
MeshBuilder arenaWall22() { return arenaWall("arena_wall_22", 22); }
MeshBuilder arenaWall16() { return arenaWall("arena_wall_16_5", 16.5); }

// The arena's gate along x, 16 wide, 2 high and 0.5 thick, centred on the origin: iron-shod
// wooden bars with two bands across and a post at each end.
MeshBuilder arenaGate() {
    MeshBuilder mesh("arena_gate");
    mesh.material("wood");
    for (int i = 0; i < 32; ++i) {
        const double x = -7.75 + i * 0.5;
        mesh.add(loft({ring(4, -1.0, 0.1, 0.1, kPi / 4, {x, 0, 0}), ring(4, 0.85, 0.1, 0.1, kPi / 4, {x, 0, 0}), std::vector<V3>(4, V3{x, 1.0, 0})}));
    }
    for (double x : {-7.85, 7.85}) mesh.add(box({x - 0.15, -1.0, -0.25}, {x + 0.15, 1.0, 0.25}));
    mesh.material("iron");
    for (double y : {-0.45, 0.45}) mesh.add(box({-8.0, y - 0.08, -0.14}, {8.0, y + 0.08, 0.14}));
    return mesh;
}

// A ground piece `width` by `depth` and `height` deep, centred on the origin (as the box it
// dresses): a top of 1-unit facets that rise and fall a little (never above the box's top by
// more than `bumps`), edges bevelled down, and sides of earth or stone reaching 0.3 below it.
MeshBuilder ground(const char* name, int width, int depth, double height, double bumps, unsigned seed) {
    MeshBuilder mesh(name);
    const double hx = width / 2.0, hz = depth / 2.0, top = height / 2.0, bevel = 0.12;
    // Corners of the top: the grid of whole units, the outer ring pulled in to the bevel.
    auto corner = [&](int i, int k) {
        double x = -hx + i, z = -hz + k;
        const bool edge = i == 0 || k == 0 || i == width || k == depth;
        if (i == 0) x += bevel;
        if (i == width) x -= bevel;
        if (k == 0) z += bevel;
        if (k == depth) z -= bevel;
        const double y = edge ? top - 0.02 : top - bumps * hashed(seed, static_cast<unsigned>(i * 1000 + k)) + bumps * 0.5;
        return V3{x, y, z};
    };
    mesh.material("top");
    Piece topFaces;
    for (int i = 0; i < width; ++i) {
        for (int k = 0; k < depth; ++k) {
            const V3 a = corner(i, k), b = corner(i + 1, k), c = corner(i + 1, k + 1), d = corner(i, k + 1);
            // Split each cell along alternating diagonals, so the facets don't all lean one way.
            if ((i + k) % 2 == 0) {
                topFaces.push_back({a, b, c});
                topFaces.push_back({a, c, d});
            } else {
                topFaces.push_back({a, b, d});
                topFaces.push_back({b, c, d});
            }
        }
    }
    // The bevel: from the top's outer ring down to the box's edge, one strip per unit.
    const double low = top - bevel;
    for (int i = 0; i < width; ++i) {
        topFaces.push_back({corner(i, 0), corner(i + 1, 0), {-hx + i + 1.0, low, -hz}, {-hx + i * 1.0, low, -hz}});
        topFaces.push_back({corner(i, depth), corner(i + 1, depth), {-hx + i + 1.0, low, hz}, {-hx + i * 1.0, low, hz}});
    }
    for (int k = 0; k < depth; ++k) {
        topFaces.push_back({corner(0, k), corner(0, k + 1), {-hx, low, -hz + k + 1.0}, {-hx, low, -hz + k * 1.0}});
        topFaces.push_back({corner(width, k), corner(width, k + 1), {hx, low, -hz + k + 1.0}, {hx, low, -hz + k * 1.0}});
    }
    // The top and its bevels face up: they are turned away from a point far below (the middle of
    // a wide, flat piece would turn a facet that leans away from it upside down).
    mesh.add(topFaces, V3{0, -1e4, 0});
    mesh.material("side");
    // The sides reach a little below the box, so no sky shows under the edge of a lower piece's bevel.
    const Piece sides = box({-hx, -top - 0.3, -hz}, {hx, low, hz});
    mesh.add({sides[0], sides[1], sides[2], sides[4], sides[5]});
    return mesh;
}
MeshBuilder groundLedge() { return ground("ground_16x8", 16, 8, 1, 0.08, 1); }
MeshBuilder groundField() { return ground("ground_14x8", 14, 8, 1, 0.08, 2); }
MeshBuilder groundHigh() { return ground("ground_8x8_high", 8, 8, 3, 0.06, 3); }
MeshBuilder groundTraining() { return ground("ground_16x14", 16, 14, 1, 0.08, 4); }
MeshBuilder groundEnemyField() { return ground("ground_16x18", 16, 18, 1, 0.1, 5); }
MeshBuilder groundArena() { return ground("ground_16x22", 16, 22, 1, 0.05, 6); }
MeshBuilder groundMeadow() { return ground("ground_12x64", 12, 64, 1, 0.14, 7); }

// A tuft of grass: five thin blades leaning out from the origin, up to 0.45 high.
MeshBuilder grassTuft() {
    MeshBuilder mesh("grass_tuft");
    for (int i = 0; i < 5; ++i) {
        const double a = 2.0 * kPi * i / 5 + 0.4 * hashed(9, static_cast<unsigned>(i));
        const double lean = 0.12 + 0.1 * hashed(10, static_cast<unsigned>(i)), tall = 0.3 + 0.15 * hashed(11, static_cast<unsigned>(i));
        const V3 foot{0.06 * std::cos(a), -0.02, 0.06 * std::sin(a)};
        const V3 side{-std::sin(a) * 0.035, 0, std::cos(a) * 0.035};
        const V3 tip = foot + V3{lean * std::cos(a), tall, lean * std::sin(a)};
        const V3 back{std::cos(a) * -0.015, 0, std::sin(a) * -0.015};
        mesh.add({{foot + side, foot - side, tip}, {foot + side, foot + back, tip}, {foot - side, foot + back, tip}, {foot + side, foot - side, foot + back}});
    }
    return mesh;
}

// A training dummy filling the unit cube around the origin (it stands in for the target's box and
// collider): a post, a stuffed body with a painted ring, a crossbar for arms and a head.
MeshBuilder trainingDummy() {
    MeshBuilder mesh("training_dummy");
    mesh.material("wood");
    mesh.add(box({-0.08, -0.5, -0.08}, {0.08, 0.3, 0.08}));
    mesh.add(box({-0.5, 0.1, -0.07}, {0.5, 0.2, 0.07}));  // the arms
    mesh.add(box({-0.45, -0.5, -0.45}, {0.45, -0.42, 0.45}));  // the foot
    mesh.material("body");
    mesh.add(loft({ring(8, -0.25, 0.3, 0.3, kPi / 8), ring(8, 0.0, 0.36, 0.36, kPi / 8), ring(8, 0.25, 0.32, 0.32, kPi / 8),
                   ring(8, 0.3, 0.22, 0.22, kPi / 8)}));
    mesh.add(lumpyBall(0.17, 1.0, 0.05, 21, {0, 0.32, 0}));
    mesh.material("mark");
    // A painted band round its middle, where the sword lands.
    mesh.add(loft({ring(8, -0.05, 0.372, 0.372, kPi / 8), ring(8, 0.08, 0.372, 0.372, kPi / 8)}));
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
        {"pine_tree.obj", "# A fir 4.2 high standing on the origin: submeshes bark, needles.\n", pineTree},
        {"round_tree.obj", "# A leafy tree 3.6 high standing on the origin: submeshes bark, leaves.\n", roundTree},
        {"tall_tree.obj", "# A poplar 4.6 high standing on the origin: submeshes bark, leaves.\n", tallTree},
        {"rock_round.obj", "# A rock 1 across, its middle at the origin.\n", rockRound},
        {"rock_flat.obj", "# A flat rock 1 across, its middle at the origin.\n", rockFlat},
        {"rock_tall.obj", "# A jagged rock 1 across, its middle at the origin.\n", rockTall},
        {"crate.obj", "# A crate filling the unit cube around the origin: submeshes planks, frame.\n", crate},
        {"fence_14.obj", "# A fence 14 long (x), 1.2 high, centred on the origin.\n", fence14},
        {"fence_18.obj", "# A fence 18 long (x), 1.2 high, centred on the origin.\n", fence18},
        {"fence_7_5.obj", "# A fence 7.5 long (x), 1.2 high, centred on the origin.\n", fence7},
        {"fence_5_5.obj", "# A fence 5.5 long (x), 1.2 high, centred on the origin.\n", fence5},
        {"fence_post.obj", "# A pointed post filling the unit cube around the origin.\n", fencePost},
        {"tent.obj", "# The camp's tent, 1.7 high, standing on the origin: submeshes canvas, flap, pole.\n", tent},
        {"campfire.obj", "# The camp's fire, standing on the origin: submeshes stones, logs, flame.\n", campfire},
        {"arena_wall_22.obj", "# An arena wall 22 long (x), 2 high, centred on the origin.\n", arenaWall22},
        {"arena_wall_16_5.obj", "# An arena wall 16.5 long (x), 2 high, centred on the origin.\n", arenaWall16},
        {"arena_gate.obj", "# The arena's gate, 16 long (x), 2 high, centred on the origin: submeshes wood, iron.\n", arenaGate},
        {"ground_16x8.obj", "# Ground 16 by 8 (x, z), 1 deep, centred on the origin: submeshes top, side.\n", groundLedge},
        {"ground_14x8.obj", "# Ground 14 by 8 (x, z), 1 deep, centred on the origin: submeshes top, side.\n", groundField},
        {"ground_8x8_high.obj", "# Ground 8 by 8 (x, z), 3 deep, centred on the origin: submeshes top, side.\n", groundHigh},
        {"ground_16x14.obj", "# Ground 16 by 14 (x, z), 1 deep, centred on the origin: submeshes top, side.\n", groundTraining},
        {"ground_16x18.obj", "# Ground 16 by 18 (x, z), 1 deep, centred on the origin: submeshes top, side.\n", groundEnemyField},
        {"ground_16x22.obj", "# Ground 16 by 22 (x, z), 1 deep, centred on the origin: submeshes top, side.\n", groundArena},
        {"ground_12x64.obj", "# Rough meadow 12 by 64 (x, z), 1 deep, centred on the origin: submeshes top, side.\n", groundMeadow},
        {"grass_tuft.obj", "# A tuft of grass 0.45 high standing on the origin.\n", grassTuft},
        {"training_dummy.obj", "# A training dummy filling the unit cube around the origin: submeshes wood, body, mark.\n", trainingDummy},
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
