// The framework's built-in GLSL: the debug program's two sources and the registry of small
// reference programs (plain colour, Gouraud and Phong, textures, Cook-Torrance, environment
// mapping). Nothing in the game draws with the registry; it is kept compiling by the tests.
#include "render/Framework.h"

const std::string debugVertexSource =
    "#version 330 core\nlayout(location = 0) in vec3 position;\nvoid main() {\n\tgl_Position = vec4(position.xy, "
    "-position.z, 1);\n}";

// The initialiser gives fragColor its value when the program links, so a draw works before any
// uniform has been set. The newline after the version directive must stay, because the directive
// ends only there.
const std::string debugFragmentSource =
    "#version 330 core \nuniform vec3 fragColor = vec3(1, 0, 0); \nout vec4 color; \nvoid main() {  \n\tcolor = "
    "vec4(fragColor, 1); \n}";

namespace {

// Position, normal and texture coordinate to world space; shared by every per-fragment program.
const char* const SurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 modelMatrix;
uniform mat3 normalMatrix;
uniform mat4 viewProjMatrix;
out vec3 worldPosition;
out vec3 worldNormal;
out vec2 texCoords;
void main() {
    vec4 world = modelMatrix * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = normalMatrix * normal;
    texCoords = uv;
    gl_Position = viewProjMatrix * world;
}
)";

// Lighting per vertex; the fragment stage only interpolates the colour.
const char* const GouraudVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 modelMatrix;
uniform mat3 normalMatrix;
uniform mat4 viewProjMatrix;
uniform vec3 camera_world;
uniform vec3 lightDirection = vec3(0.0, -0.7071, -0.7071);
uniform vec3 lightColor = vec3(1.0);
uniform vec3 materialColor = vec3(0.8);
uniform vec3 materialCoefficients = vec3(0.1, 0.7, 0.3);
uniform float specularAlpha = 16.0;
uniform vec3 pointPosition = vec3(0.0);
uniform vec3 pointColor = vec3(0.0);
out vec3 vertexColor;
vec3 phong(vec3 n, vec3 l, vec3 v, vec3 c) {
    vec3 r = reflect(-l, n);
    return c * (materialCoefficients.y * max(dot(n, l), 0.0) * materialColor
              + materialCoefficients.z * pow(max(dot(r, v), 0.0), specularAlpha));
}
void main() {
    vec4 world = modelMatrix * vec4(position, 1.0);
    vec3 n = normalize(normalMatrix * normal);
    vec3 v = normalize(camera_world - world.xyz);
    vertexColor = materialCoefficients.x * materialColor + phong(n, -lightDirection, v, lightColor);
    vec3 toPoint = pointPosition - world.xyz;
    float d = length(toPoint);
    vertexColor += phong(n, toPoint / max(d, 1e-4), v, pointColor) / (1.0 + 0.14 * d + 0.07 * d * d);
    gl_Position = viewProjMatrix * world;
}
)";

// The input must keep the name and type that GouraudVertex writes, or the pair will not link.
// Since the colour is interpolated between vertices, a highlight that falls inside a large
// triangle can be missed.
const char* const GouraudFragment = R"(#version 330 core
in vec3 vertexColor;
out vec4 color;
void main() { color = vec4(vertexColor, 1.0); }
)";

// Maps unbounded light into 0..1 instead of letting it clip: at exposure 1 a channel of 0 stays 0,
// 1 becomes about 0.63 and 3 about 0.95. The curve runs per fragment, after the vertex colours
// have been interpolated.
const char* const GouraudBonusFragment = R"(#version 330 core
in vec3 vertexColor;
uniform float exposure = 1.0;
out vec4 color;
void main() { color = vec4(vec3(1.0) - exp(-vertexColor * exposure), 1.0); }
)";

// Reads none of the outputs of SurfaceVertex, which GLSL allows, so the normal and uv have no
// effect on the result.
const char* const ColorFragment = R"(#version 330 core
uniform vec3 materialColor = vec3(1.0);
out vec4 color;
void main() { color = vec4(materialColor, 1.0); }
)";

// One body shared by the per-fragment Phong programs; the prefix picks the albedo source.
const char* const PhongBody = R"(
in vec3 worldPosition;
in vec3 worldNormal;
in vec2 texCoords;
uniform vec3 camera_world;
uniform vec3 lightDirection = vec3(0.0, -0.7071, -0.7071);
uniform vec3 lightColor = vec3(1.0);
uniform vec3 materialCoefficients = vec3(0.1, 0.7, 0.3);
uniform float specularAlpha = 16.0;
uniform vec3 pointPosition = vec3(0.0);
uniform vec3 pointColor = vec3(0.0);
out vec4 color;
vec3 phong(vec3 n, vec3 l, vec3 v, vec3 c, vec3 albedo, float specular) {
    vec3 r = reflect(-l, n);
    return c * (materialCoefficients.y * max(dot(n, l), 0.0) * albedo
              + materialCoefficients.z * specular * pow(max(dot(r, v), 0.0), specularAlpha));
}
void main() {
    vec3 n = normalize(worldNormal);
    vec3 v = normalize(camera_world - worldPosition);
    vec3 albedo = surfaceAlbedo(texCoords);
    float specular = surfaceSpecular(texCoords);
    vec3 lit = materialCoefficients.x * albedo + phong(n, -lightDirection, v, lightColor, albedo, specular);
#ifdef POINT_LIGHT
    vec3 toPoint = pointPosition - worldPosition;
    float d = length(toPoint);
    lit += phong(n, toPoint / max(d, 1e-4), v, pointColor, albedo, specular) / (1.0 + 0.14 * d + 0.07 * d * d);
#endif
    color = vec4(lit, 1.0);
}
)";

// Joins the parts in the order GLSL demands: the version directive first, then the defines, so
// that the body's #ifdef sees them, then the surface functions, which must be declared before the
// body's main calls them. The surface text must therefore carry no version line of its own, and
// defines is either empty or whole directive lines.
std::string phongFragment(const char* defines, const char* surface)
{
    // The first literal is made a std::string because two plain C strings cannot be added with +.
    return std::string("#version 330 core\n") + defines + surface + PhongBody;
}

const char* const UniformSurface = R"(
uniform vec3 materialColor = vec3(0.8);
vec3 surfaceAlbedo(vec2 uv) { return materialColor; }
float surfaceSpecular(vec2 uv) { return 1.0; }
)";

// The texel replaces materialColor in the ambient and diffuse terms; the highlight keeps the
// light's own colour, as PhongBody does not multiply it by the albedo.
const char* const TexturedSurface = R"(
uniform sampler2D diffuseTexture;
vec3 surfaceAlbedo(vec2 uv) { return texture(diffuseTexture, uv).rgb; }
float surfaceSpecular(vec2 uv) { return 1.0; }
)";

// Only the red channel of the specular map counts: 0 removes the highlight, 1 keeps it whole.
// Samplers start at unit 0, so the caller must give the two maps different units to read different
// textures.
const char* const SpecularMappedSurface = R"(
uniform sampler2D diffuseTexture;
uniform sampler2D specularTexture;
vec3 surfaceAlbedo(vec2 uv) { return texture(diffuseTexture, uv).rgb; }
float surfaceSpecular(vec2 uv) { return texture(specularTexture, uv).r; }
)";

// GGX microfacets; the prefix supplies the material.
const char* const CookTorranceBody = R"(
in vec3 worldPosition;
in vec3 worldNormal;
in vec2 texCoords;
uniform vec3 camera_world;
uniform vec3 lightDirection = vec3(0.0, -0.7071, -0.7071);
uniform vec3 lightColor = vec3(1.0);
out vec4 color;
const float PI = 3.14159265;
void main() {
    vec3 albedo; float metallic; float roughness;
    surface(texCoords, albedo, metallic, roughness);
    vec3 n = normalize(worldNormal);
    vec3 v = normalize(camera_world - worldPosition);
    vec3 l = -lightDirection;
    vec3 h = normalize(v + l);
    float a2 = pow(roughness, 4.0);
    float nh = max(dot(n, h), 0.0), nv = max(dot(n, v), 1e-4), nl = max(dot(n, l), 0.0);
    float d = a2 / (PI * pow(nh * nh * (a2 - 1.0) + 1.0, 2.0));
    float k = pow(roughness + 1.0, 2.0) / 8.0;
    float g = nv / (nv * (1.0 - k) + k) * nl / (nl * (1.0 - k) + k);
    vec3 f0 = mix(vec3(0.04), albedo, metallic);
    vec3 f = f0 + (1.0 - f0) * pow(1.0 - max(dot(h, v), 0.0), 5.0);
    vec3 diffuse = (1.0 - f) * (1.0 - metallic) * albedo / PI;
    color = vec4((diffuse + d * g * f / (4.0 * nv * max(nl, 1e-4))) * lightColor * nl + 0.03 * albedo, 1.0);
}
)";

// Unlike the Phong surfaces, this text begins with the version line, because CookTorranceBody is
// appended to it directly. surface() must write all three out parameters, as the body declares its
// variables without values. The default roughness of 0.5 gives the body a2 = 0.0625 and k = 2.25 /
// 8 = 0.28125.
const char* const UniformPbrSurface = R"(#version 330 core
uniform vec3 materialColor = vec3(0.8);
uniform float metallic = 0.0;
uniform float roughness = 0.5;
void surface(vec2 uv, out vec3 a, out float m, out float r) { a = materialColor; m = metallic; r = roughness; }
)";

// Offers the same surface() signature, so the body works unchanged. Metallic and roughness come
// from the red channels of two separate maps, and the three samplers need a unit each.
const char* const TexturedPbrSurface = R"(#version 330 core
uniform sampler2D albedoTexture;
uniform sampler2D metallicTexture;
uniform sampler2D roughTexture;
void surface(vec2 uv, out vec3 a, out float m, out float r) {
    a = texture(albedoTexture, uv).rgb;
    m = texture(metallicTexture, uv).r;
    r = texture(roughTexture, uv).r;
}
)";

// reflect() wants the incoming direction, so the subtraction runs from camera to surface, the
// reverse of v in the lighting programs, and it needs a unit normal. Reflectivity blends linearly:
// at 0.8, a material channel of 0.8 and an environment channel of 0.2 give 0.2 * 0.8 + 0.8 * 0.2 =
// 0.32.
const char* const EnvironmentFragment = R"(#version 330 core
in vec3 worldPosition;
in vec3 worldNormal;
uniform vec3 camera_world;
uniform samplerCube environment;
uniform float reflectivity = 0.8;
uniform vec3 materialColor = vec3(0.8);
out vec4 color;
void main() {
    vec3 r = reflect(normalize(worldPosition - camera_world), normalize(worldNormal));
    color = vec4(mix(materialColor, texture(environment, r).rgb, reflectivity), 1.0);
}
)";

} // namespace

// Filled during static initialisation, so static initialisers in other source files must not rely
// on it. Each fragment text must match the outputs of its vertex partner: the two Gouraud entries
// need GouraudVertex, the others use SurfaceVertex. The point light in the POINT_LIGHT entries
// adds nothing until pointColor is set, as its default is black.
const std::unordered_map<std::string, std::pair<std::string, std::string>> builtinShaders = {
    {"color", {SurfaceVertex, ColorFragment}},
    {"cookTorrance", {SurfaceVertex, std::string(UniformPbrSurface) + CookTorranceBody}},
    {"environmentMap", {SurfaceVertex, EnvironmentFragment}},
    {"pbr", {SurfaceVertex, std::string(TexturedPbrSurface) + CookTorranceBody}},
    {"phongGouraud", {GouraudVertex, GouraudFragment}},
    {"phongGouraudBonus", {GouraudVertex, GouraudBonusFragment}},
    {"phongPhong", {SurfaceVertex, phongFragment("", UniformSurface)}},
    {"phongPhongBonus", {SurfaceVertex, phongFragment("#define POINT_LIGHT\n", UniformSurface)}},
    {"specularMap", {SurfaceVertex, phongFragment("#define POINT_LIGHT\n", SpecularMappedSurface)}},
    {"texture", {SurfaceVertex, phongFragment("", TexturedSurface)}},
    {"textureBonus", {SurfaceVertex, phongFragment("#define POINT_LIGHT\n", TexturedSurface)}},
};
