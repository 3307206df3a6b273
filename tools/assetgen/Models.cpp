/*
 * Shapes the ground, tree, stone, backpack, grail and ghost from formulas and small tables of
 * numbers. Round parts are described as rings of points by two callbacks, one for position and one
 * for uv, which addWrappedGrid turns into triangles; the stone starts from a subdivided sphere
 * instead. Ring order decides which way a surface faces, so reversing a table or callback also
 * means flipping the outward flag. Where a model mixes materials, its parts take separate areas of
 * one image.
 */
#include "Models.h"

#include "Angles.h"
#include "Rng.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {
namespace {


// The minus on z makes growing angles run the way addWrappedGrid expects, so rings that climb face
// away from the axis. Angle 0 lies on +x and a quarter turn on -z.
glm::vec3 around(float radius, float angle, float y)
{
    return {radius * std::cos(angle), y, -radius * std::sin(angle)};
}

float angleOf(int column, int columns) { return kTau * static_cast<float>(column) / static_cast<float>(columns); }

// Smooth 3D value noise for shaping rocks, about [-1, 1].
float valueNoise3(glm::vec3 p, unsigned seed)
{
    const glm::vec3 i = glm::floor(p);
    const glm::vec3 f = p - i;
    // Eases the weight so the slope is zero at cell borders and no crease shows there; f = 0.25
    // gives 0.0625 * 2.5 = 0.156.
    const glm::vec3 w = f * f * (3.0f - 2.0f * f);
    const auto corner = [&](int dx, int dy, int dz) {
        // Goes through int first, since converting a negative float straight to unsigned is
        // undefined.
        const auto x = static_cast<std::uint32_t>(static_cast<int>(i.x) + dx);
        const auto y = static_cast<std::uint32_t>(static_cast<int>(i.y) + dy);
        const auto z = static_cast<std::uint32_t>(static_cast<int>(i.z) + dz);
        return hashUnit(x, y * 7919u + z * 104729u, seed) * 2.0f - 1.0f;
    };
    const float x00 = glm::mix(corner(0, 0, 0), corner(1, 0, 0), w.x);
    const float x10 = glm::mix(corner(0, 1, 0), corner(1, 1, 0), w.x);
    const float x01 = glm::mix(corner(0, 0, 1), corner(1, 0, 1), w.x);
    const float x11 = glm::mix(corner(0, 1, 1), corner(1, 1, 1), w.x);
    return glm::mix(glm::mix(x00, x10, w.y), glm::mix(x01, x11, w.y), w.z);
}

// Each pass splits every face in four: 20 faces become 80, then 320 with 162 vertices at two
// subdivisions.
MeshBuilder icosphere(int subdivisions)
{
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> points = {{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                     {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (glm::vec3& p : points) {
        p = glm::normalize(p);
    }
    for (int s = 0; s < subdivisions; ++s) {
        std::vector<std::array<int, 3>> next;
        std::vector<std::pair<std::pair<int, int>, int>> midpoints;
        const auto midpoint = [&](int a, int b) {
            // Neighbouring faces walk their common edge in opposite directions, so the key is
            // sorted. Without the lookup each face would add its own midpoint, and computeNormals
            // would leave a crease between them.
            const std::pair<int, int> key = std::minmax(a, b);
            for (const auto& [k, index] : midpoints) {
                if (k == key) {
                    return index;
                }
            }
            points.push_back(glm::normalize(points[static_cast<std::size_t>(a)] + points[static_cast<std::size_t>(b)]));
            const int index = static_cast<int>(points.size()) - 1;
            midpoints.push_back({key, index});
            return index;
        };
        for (const auto& f : faces) {
            const int ab = midpoint(f[0], f[1]);
            const int bc = midpoint(f[1], f[2]);
            const int ca = midpoint(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    MeshBuilder mesh;
    for (const glm::vec3& p : points) {
        mesh.addVertex(p, p, glm::vec2(0.0f));
    }
    for (const auto& f : faces) {
        mesh.addTriangle(f[0], f[1], f[2]);
    }
    return mesh;
}

// A tube along a quadratic curve with an elliptic cross-section, for straps and handles.
void addStrap(MeshBuilder& mesh, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 side, float halfWidth,
              float halfThickness, glm::vec2 uvMin, glm::vec2 uvMax)
{
    constexpr int kRings = 8;
    constexpr int kColumns = 6;
    // p1 pulls the curve but does not lie on it: halfway along, the point is a quarter p0, half p1
    // and a quarter p2.
    const auto curve = [&](float t) { return (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2; };
    const auto frame = [&](int ring, glm::vec3& n1, glm::vec3& n2) {
        const float t = static_cast<float>(ring) / (kRings - 1);
        const glm::vec3 tangent = glm::normalize(2 * (1 - t) * (p1 - p0) + 2 * t * (p2 - p1));
        // Removes the part of side that runs along the tangent, so the cross-section stays square
        // to the curve. side must not be parallel to the curve at any ring.
        n1 = glm::normalize(side - tangent * glm::dot(side, tangent));
        n2 = glm::cross(tangent, n1);
    };
    mesh.addWrappedGrid(
        kRings, kColumns,
        [&](int ring, int column) {
            glm::vec3 n1;
            glm::vec3 n2;
            frame(ring, n1, n2);
            const float a = angleOf(column, kColumns);
            return curve(static_cast<float>(ring) / (kRings - 1)) + n1 * (std::cos(a) * halfWidth) +
                   n2 * (std::sin(a) * halfThickness);
        },
        [&](int ring, int column) {
            // Runs from 1 down to 0 and back up, so the two halves of the strap mirror the same
            // texture and columns 0 and 6 meet without a seam.
            const float across = 0.5f + 0.5f * std::cos(angleOf(column, kColumns));
            return glm::vec2(glm::mix(uvMin.x, uvMax.x, across),
                             glm::mix(uvMin.y, uvMax.y, static_cast<float>(ring) / (kRings - 1)));
        },
        true);
}

} // namespace

// A flat square 140 units wide at y = 0, in 64 quads; with 35 repeats, one texture tile covers 4
// units.
MeshBuilder makeGroundPlane()
{
    constexpr int kCells = 8;
    constexpr float kHalf = 70.0f;
    constexpr float kRepeats = 35.0f;
    MeshBuilder mesh;
    for (int j = 0; j <= kCells; ++j) {
        for (int i = 0; i <= kCells; ++i) {
            const float fx = static_cast<float>(i) / kCells;
            const float fz = static_cast<float>(j) / kCells;
            mesh.addVertex({-kHalf + 2 * kHalf * fx, 0.0f, -kHalf + 2 * kHalf * fz}, {0, 1, 0},
                           {fx * kRepeats, fz * kRepeats});
        }
    }
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            const int a = j * (kCells + 1) + i;
            // Stepping to the next z row before the next x makes the quad counter-clockwise from
            // above, so it faces up.
            mesh.addQuad(a, a + kCells + 1, a + kCells + 2, a + 1);
        }
    }
    return mesh;
}

MeshBuilder makeTree()
{
    MeshBuilder mesh;
    Rng rng(17);

    // Trunk: a tapering cylinder closed by a pole hidden in the top layer of needles.
    constexpr int kTrunkColumns = 10;
    constexpr float kTrunkTop = 3.9f;
    const std::array<float, 6> trunkY = {0.0f, 0.15f, 0.8f, 1.8f, 3.0f, kTrunkTop};
    mesh.addWrappedGrid(
        static_cast<int>(trunkY.size()), kTrunkColumns,
        [&](int ring, int column) {
            const float y = trunkY[static_cast<std::size_t>(ring)];
            // The last ring gets no taper radius, and the flare left at y = 3.9 is below 1e-13,
            // small enough for addWrappedGrid to treat the ring as a pole.
            const float taper = ring + 1 == static_cast<int>(trunkY.size()) ? 0.0f : 0.17f * (1.0f - 0.7f * y / kTrunkTop);
            // Three root bulges that fade quickly with height: at the ground the radius swings
            // between 0.19 and 0.23, and by y = 0.8 the flare is almost gone.
            const float flare = 0.04f * std::exp(-y * 7.0f) * (1.0f + 0.5f * std::cos(3.0f * angleOf(column, kTrunkColumns)));
            return around(taper + flare, angleOf(column, kTrunkColumns), y);
        },
        [&](int ring, int column) {
            return glm::vec2(0.01f + 0.47f * static_cast<float>(column) / kTrunkColumns,
                             trunkY[static_cast<std::size_t>(ring)] / kTrunkTop * 2.0f);
        },
        true);

    // Four drooping layers of needles, each a cone over a concave underside.
    struct Layer {
        float base, top, radius;
    };
    constexpr std::array<Layer, 4> layers = {{{0.7f, 2.3f, 1.35f}, {1.5f, 3.0f, 1.1f}, {2.3f, 3.7f, 0.85f}, {3.1f, 4.4f, 0.55f}}};
    constexpr int kColumns = 16;
    constexpr int kBranches = 7;
    for (const Layer& layer : layers) {
        const float phase = rng.range(0.0f, kTau);
        // Drawn once per column and stored, because the grid asks for the same point several times
        // and the top side and underside must share one rim.
        std::array<float, kColumns> lobe{};
        for (int c = 0; c < kColumns; ++c) {
            lobe[static_cast<std::size_t>(c)] = 0.13f * std::cos(kBranches * angleOf(c, kColumns) + phase) + rng.range(-0.05f, 0.05f);
        }
        const float height = layer.top - layer.base;
        const auto rim = [&](int column) {
            const float l = lobe[static_cast<std::size_t>(column)];
            // Tips that reach further out also hang lower: in the first layer a lobe of 0.13 gives
            // radius 1.53 and y 0.50, while -0.13 gives 1.17 and 0.66.
            return around(layer.radius * (1.0f + l), angleOf(column, kColumns), layer.base - 0.12f - 0.6f * l);
        };
        const auto needlesU = [](int column) { return 0.52f + 0.46f * static_cast<float>(column) / kColumns; };
        mesh.addWrappedGrid(
            3, kColumns,
            [&](int ring, int column) {
                if (ring == 0) return rim(column);
                if (ring == 1) {
                    return around(layer.radius * 0.5f * (1.0f + 0.5f * lobe[static_cast<std::size_t>(column)]),
                                  angleOf(column, kColumns), layer.base + 0.42f * height);
                }
                return glm::vec3(0.0f, layer.top, 0.0f);
            },
            [&](int ring, int column) { return glm::vec2(needlesU(column), 0.05f + 0.45f * static_cast<float>(ring)); },
            true);
        // The rings run inwards and upwards here, which would face the surface up; false turns it
        // down.
        mesh.addWrappedGrid(
            2, kColumns,
            [&](int ring, int column) {
                if (ring == 0) return rim(column);
                return around(0.12f, angleOf(column, kColumns), layer.base + 0.3f * height);
            },
            // Its own strip of v: a rim corner shared with the top side would be merged with it by
            // the game's loader and take the top side's normal.
            [&](int ring, int column) { return glm::vec2(needlesU(column), 0.6f + 0.3f * static_cast<float>(ring)); },
            false);
    }
    return mesh;
}

MeshBuilder makeStone(float radius, unsigned seed)
{
    MeshBuilder sphere = icosphere(2);
    Rng rng(seed);
    // A few flat chips make it read as broken rock rather than a lumpy ball.
    std::array<glm::vec4, 5> chips{};
    for (glm::vec4& chip : chips) {
        const glm::vec3 n = glm::normalize(glm::vec3(rng.range(-1, 1), rng.range(-0.6f, 1), rng.range(-1, 1)));
        chip = glm::vec4(n, rng.range(0.8f, 0.9f));
    }
    const glm::vec3 offset(rng.range(0, 50), rng.range(0, 50), rng.range(0, 50));
    for (MeshVertex& v : sphere.vertices()) {
        const glm::vec3 d = v.position;
        float r = 1.0f + 0.14f * valueNoise3(d * 1.6f + offset, seed) + 0.05f * valueNoise3(d * 4.0f + offset, seed + 1);
        for (const glm::vec4& chip : chips) {
            const float facing = glm::dot(d, glm::vec3(chip));
            if (facing > 0.0f) {
                // The chip is the plane dot(n, x) = w, which a ray along d meets at w / facing.
                // With w = 0.85, a point straight in front is cut to 0.85; at facing 0.5 the limit
                // is 1.7 and nothing changes.
                r = std::min(r, chip.w / facing);
            }
        }
        v.position = d * r * glm::vec3(1.0f, 0.88f, 1.0f) * radius * 1.04f;
    }
    // Has to come before the split below: here neighbouring triangles still share vertices, so the
    // shading is smooth across the rock.
    sphere.computeNormals();

    // Split the corners and map each triangle by its dominant axis; the rock texture tiles, so
    // the seams between projections vanish in its grain. One texture repeat per unit.
    MeshBuilder mesh;
    const auto& vertices = sphere.vertices();
    const auto& indices = sphere.indices();
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const MeshVertex& a = vertices[static_cast<std::size_t>(indices[i])];
        const MeshVertex& b = vertices[static_cast<std::size_t>(indices[i + 1])];
        const MeshVertex& c = vertices[static_cast<std::size_t>(indices[i + 2])];
        const glm::vec3 n = glm::abs(glm::cross(b.position - a.position, c.position - a.position));
        // x has to beat both others, then y has to beat z, so ties go to the later axis.
        // Projecting along the largest component stretches the texture least.
        const int axis = n.x > n.y && n.x > n.z ? 0 : (n.y > n.z ? 1 : 2);
        const auto project = [axis](glm::vec3 p) {
            if (axis == 0) return glm::vec2(p.z, p.y);
            if (axis == 1) return glm::vec2(p.x, p.z);
            return glm::vec2(p.x, p.y);
        };
        // The 320 triangles become 960 vertices, since a corner may need a different uv in each
        // triangle.
        const int ia = mesh.addVertex(a.position, a.normal, project(a.position));
        const int ib = mesh.addVertex(b.position, b.normal, project(b.position));
        const int ic = mesh.addVertex(c.position, c.normal, project(c.position));
        mesh.addTriangle(ia, ib, ic);
    }
    return mesh;
}

MeshBuilder makeBackpack()
{
    using namespace atlas;
    MeshBuilder mesh;
    // The sheet holds leather on the left and, to its right, straps above brass in v. The small
    // insets keep the rectangles from touching their neighbours.
    const glm::vec2 leatherMin(0.0f, 0.0f);
    const glm::vec2 leatherMax(kBackpackLeatherEnd - 0.01f, 1.0f);
    const glm::vec2 strapMin(kBackpackLeatherEnd + 0.01f, kBackpackBrassTop + 0.01f);
    const glm::vec2 strapMax(0.99f, 0.99f);
    const glm::vec2 brassMin(kBackpackLeatherEnd + 0.02f, 0.02f);
    const glm::vec2 brassMax(0.98f, kBackpackBrassTop - 0.02f);

    // The parts are separate closed boxes pushed into each other rather than joined. The body ends
    // at z = 0.9 and the flap spans 0.82 to 1.02, so the flap's back is buried.
    mesh.addRoundedBox({0.0f, -0.15f, 0.0f}, {1.6f, 1.85f, 0.9f}, 0.35f, leatherMin, leatherMax);         // body
    mesh.addRoundedBox({0.0f, 1.72f, 0.05f}, {1.66f, 0.2f, 0.98f}, 0.15f, leatherMin, leatherMax);        // lid
    mesh.addRoundedBox({0.0f, 1.05f, 0.92f}, {1.5f, 0.72f, 0.1f}, 0.08f, leatherMin, leatherMax);         // flap
    mesh.addRoundedBox({0.0f, -0.8f, 1.02f}, {1.2f, 0.9f, 0.34f}, 0.25f, leatherMin, leatherMax);         // pocket
    mesh.addRoundedBox({1.72f, -0.6f, 0.0f}, {0.25f, 0.8f, 0.6f}, 0.2f, leatherMin, leatherMax);          // side pockets
    mesh.addRoundedBox({-1.72f, -0.6f, 0.0f}, {0.25f, 0.8f, 0.6f}, 0.2f, leatherMin, leatherMax);
    for (float x : {-0.7f, 0.7f}) {
        // Reaches z = 1.06, just proud of the flap at 1.02. Such small parts make do with coarser
        // edges, 96 vertices a box instead of 216.
        mesh.addRoundedBox({x, 0.95f, 1.03f}, {0.13f, 0.68f, 0.03f}, 0.02f, strapMin, strapMax, false);  // flap strap
        // Covers the lower end of the strap: the buckle spans y 0.19 to 0.45 and the strap stops
        // at 0.27.
        mesh.addRoundedBox({x, 0.32f, 1.07f}, {0.17f, 0.13f, 0.04f}, 0.03f, brassMin, brassMax, false);  // buckle
        // Shoulder strap, arching out behind the back.
        addStrap(mesh, {x * 1.1f, 1.45f, -0.85f}, {x * 1.2f, 0.1f, -1.75f}, {x * 1.35f, -1.65f, -0.85f}, {1, 0, 0},
                 0.22f, 0.06f, strapMin, strapMax);
    }
    // Carrying loop on the lid.
    addStrap(mesh, {-0.45f, 1.85f, -0.3f}, {0.0f, 2.25f, -0.3f}, {0.45f, 1.85f, -0.3f}, {0, 0, 1}, 0.09f, 0.04f,
             strapMin, strapMax);
    return mesh;
}

MeshBuilder makeGrail()
{
    using namespace atlas;
    // Profile from the centre of the foot's underside, up the outside, over the rim and down
    // into the cup; v is given per point so the gem ring lands on the knot.
    struct ProfilePoint {
        float r, y, v;
    };
    // Radius 0 at both ends closes the shape with two poles. The profile is one continuous line,
    // so a single facing suits all of it: down under the foot, away from the axis outside, towards
    // it inside the cup. Points 9 and 12, counted from 0, tie the gem band to the two sides of the
    // knot; v should keep rising from point to point.
    static constexpr std::array<ProfilePoint, 25> profile = {{
        {0.0f, -0.5f, 0.0f},      {0.18f, -0.5f, 0.04f},    {0.31f, -0.5f, 0.08f},   {0.315f, -0.475f, 0.10f},
        {0.28f, -0.44f, 0.13f},   {0.2f, -0.4f, 0.18f},     {0.12f, -0.33f, 0.23f},  {0.075f, -0.25f, 0.28f},
        {0.06f, -0.15f, 0.33f},   {0.085f, -0.095f, kGrailGemBandLow}, {0.11f, -0.065f, 0.42f},
        {0.11f, -0.035f, 0.44f},  {0.085f, -0.005f, kGrailGemBandHigh}, {0.06f, 0.04f, 0.5f},
        {0.09f, 0.1f, 0.54f},     {0.18f, 0.14f, 0.58f},    {0.27f, 0.2f, 0.63f},    {0.335f, 0.29f, 0.69f},
        {0.365f, 0.39f, 0.75f},   {0.375f, 0.49f, 0.81f},   {0.362f, 0.5f, 0.83f},   {0.345f, 0.42f, 0.87f},
        {0.31f, 0.3f, 0.92f},     {0.2f, 0.2f, 0.97f},      {0.0f, 0.17f, 1.0f},
    }};
    constexpr int kColumns = 24;
    MeshBuilder mesh;
    mesh.addWrappedGrid(
        static_cast<int>(profile.size()), kColumns,
        [&](int ring, int column) {
            const ProfilePoint& p = profile[static_cast<std::size_t>(ring)];
            return around(p.r, angleOf(column, kColumns), p.y);
        },
        [&](int ring, int column) {
            return glm::vec2(static_cast<float>(column) / kColumns, profile[static_cast<std::size_t>(ring)].v);
        },
        true);
    return mesh;
}

MeshBuilder makeGhost()
{
    using namespace atlas;
    constexpr int kColumns = 28;
    constexpr float kBottom = -0.6f;
    constexpr float kTop = 2.2f;
    // Hem waves: the sheet hangs in folds that also swing the hem up and down.
    const auto hemWave = [](float angle) { return std::sin(5.0f * angle + 0.4f) * 0.7f + std::sin(9.0f * angle) * 0.3f; };
    const auto radiusAt = [&](float y, float angle) {
        float r;
        if (y > 1.6f) {
            // Both branches give 0.46 at y = 1.6, so the head joins the body without a step.
            const float t = std::min((y - 1.6f) / (kTop - 1.6f), 1.0f);
            r = 0.46f * std::sqrt(std::max(1.0f - t * t, 0.0f)); // dome of the head
        } else {
            const float t = (1.6f - y) / (1.6f - kBottom);
            r = 0.46f + 0.19f * t * t + 0.03f * std::sin(t * 3.1416f);
        }
        // Folds grow from nothing at y = 0.9 to full strength, 6 percent of the radius, at -0.5
        // and below.
        const float folds = 1.0f + 0.06f * hemWave(angle) * std::clamp((0.9f - y) / 1.4f, 0.0f, 1.0f);
        // Sleeves: the sheet bulges over the arms at the sides.
        const float sleeve = 0.12f * std::exp(-std::pow((y - 0.85f) / 0.3f, 2.0f)) *
                             std::pow(std::abs(std::cos(angle)), 6.0f);
        // The sleeve is strongest at y = 0.85 on the x axis; the sixth power leaves only 1/64 of
        // it at 60 degrees from there.
        return r * folds + sleeve;
    };
    const auto hemY = [&](float angle) { return kBottom + 0.09f + 0.09f * hemWave(angle); };
    const auto vOf = [](float y) { return (y - kBottom) / (kTop - kBottom); };

    constexpr int kRings = 20;
    MeshBuilder mesh;
    const auto outerY = [&](int ring, float angle) {
        const float t = static_cast<float>(ring) / (kRings - 1);
        const float hem = hemY(angle);
        // Rings bunch towards the head, where the face and the dome need the detail.
        return hem + (kTop - hem) * (1.0f - (1.0f - t) * (1.0f - 0.35f * t));
    };
    mesh.addWrappedGrid(
        kRings, kColumns,
        [&](int ring, int column) {
            const float a = angleOf(column, kColumns);
            const float y = outerY(ring, a);
            // The top radius is set to 0 outright, as y can round to just under kTop, where the
            // dome formula still gives a small opening.
            return around(ring == kRings - 1 ? 0.0f : radiusAt(y, a), a, y);
        },
        [&](int ring, int column) {
            // The repeated last column takes column 0's angle, so its v is exactly the same.
            const float a = angleOf(column % kColumns, kColumns);
            return glm::vec2(static_cast<float>(column) / kColumns, vOf(outerY(ring, a)));
        },
        true);

    // The inside of the sheet, seen from below, closed by a dome under the shoulders.
    constexpr std::array<float, 6> innerT = {0.0f, 0.25f, 0.5f, 0.75f, 0.92f, 1.0f};
    const auto innerPoint = [&](int ring, float a) {
        const float t = innerT[static_cast<std::size_t>(ring)];
        const float hem = hemY(a);
        const float y = hem + (1.15f - hem) * t;
        // Starts at 93 percent of the outer radius and narrows with height; the last ring is a
        // pole.
        const float shrink = ring == static_cast<int>(innerT.size()) - 1 ? 0.0f : 0.93f * std::sqrt(1.0f - t * t * 0.6f);
        return around(radiusAt(std::min(y, 0.5f), a) * shrink, a, y);
    };
    mesh.addWrappedGrid(
        static_cast<int>(innerT.size()), kColumns,
        [&](int ring, int column) { return innerPoint(ring, angleOf(column, kColumns)); },
        [&](int ring, int column) {
            return glm::vec2(static_cast<float>(column) / kColumns, 0.02f + 0.1f * innerT[static_cast<std::size_t>(ring)]);
        },
        false);
    // The hem's edge between the two layers.
    mesh.addWrappedGrid(
        2, kColumns,
        [&](int ring, int column) {
            const float a = angleOf(column, kColumns);
            // Reuses the first ring of each layer, so the strip meets both edges. Going from the
            // inner ring to the outer one makes it face down.
            return ring == 0 ? innerPoint(0, a) : around(radiusAt(hemY(a), a), a, hemY(a));
        },
        [&](int ring, int column) { return glm::vec2(static_cast<float>(column) / kColumns, 0.01f + 0.01f * ring); },
        true);
    return mesh;
}

} // namespace assetgen
