#version 430 core
// Phong lighting of textured or plain meshes, fading into the night mist.

in vec3 worldPosition;
in vec3 worldNormal;
in vec2 uv;

struct DirectionalLight {
    vec3 color;
    vec3 direction;
};
struct PointLight {
    vec3 color;
    vec3 position;
    vec3 attenuation; // constant, linear, quadratic
};

uniform vec3 camera_world;
uniform DirectionalLight dirL;
uniform PointLight pointL;
uniform int textureAvailable;
uniform sampler2D normalTexture;
uniform float fogActive = 1.0;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 brightColor;

// Night: the white key light becomes a faint blue moon, the point light a warm lantern, and
// what the lights miss sinks into a low blue ambient.
const vec3 MoonTint = vec3(0.10, 0.13, 0.20);
const vec3 LanternTint = vec3(1.00, 0.72, 0.42);
const vec3 NightAmbient = vec3(0.030, 0.036, 0.055);
// The mist the composite shows where nothing was drawn; fog fades everything into it, and it
// is thick enough by 40 units that the 45-unit far plane never shows.
const vec3 NightMist = vec3(0.010, 0.014, 0.022);
const float FogDensity = 0.055;

float fogVisibility(float dist, float density)
{
    float d = dist * density;
    return exp(-d * d);
}

float pointFalloff(vec3 toLight)
{
    float d = length(toLight);
    return 1.0 / (pointL.attenuation.x + pointL.attenuation.y * d + pointL.attenuation.z * d * d);
}

// The mesh carries no tangents: the frame comes from the screen-space change of position and
// uv. The loader flips v, so uv runs down the image and the map's green axis points along -B.
vec3 mappedNormal(vec3 n)
{
    vec3 dp1 = dFdx(worldPosition);
    vec3 dp2 = dFdy(worldPosition);
    vec2 duv1 = dFdx(uv);
    vec2 duv2 = dFdy(uv);
    vec3 dp2perp = cross(dp2, n);
    vec3 dp1perp = cross(n, dp1);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
    vec3 m = texture(normalTexture, uv).xyz * 2.0 - 1.0;
    vec3 mapped = mat3(t * scale, -b * scale, n) * m;
    return dot(mapped, mapped) > 1e-8 ? normalize(mapped) : n;
}

// Only what is brighter than white feeds the bloom, with a soft knee so it does not pop.
vec3 brightPart(vec3 color)
{
    float luminance = dot(color, vec3(0.2126, 0.7152, 0.0722));
    return color * smoothstep(0.9, 1.5, luminance);
}

uniform vec3 materialCoefficients; // ambient, diffuse and specular weights
uniform float specularAlpha;
uniform vec3 diffuseColor;
uniform vec3 ambientColor;
uniform vec3 specularColor;
uniform sampler2D diffuseTexture;
uniform sampler2D specularTexture;
uniform sampler2D ambientTexture;

vec3 phong(vec3 n, vec3 l, vec3 v, vec3 light, vec3 albedo, vec3 specular)
{
    vec3 r = reflect(-l, n);
    float shine = pow(max(dot(r, v), 0.0), max(specularAlpha, 1.0));
    return light * (materialCoefficients.y * max(dot(n, l), 0.0) * albedo + materialCoefficients.z * shine * specular);
}

// textureAvailable: 0 untextured (material colours), 1 textured, 2 with a specular map too.
vec3 litColor(out vec3 albedo)
{
    vec3 n = normalize(worldNormal);
    vec3 ambient;
    vec3 specular;
    if (textureAvailable == 0) {
        albedo = diffuseColor;
        ambient = ambientColor;
        specular = specularColor;
    } else {
        albedo = texture(diffuseTexture, uv).rgb;
        ambient = albedo * texture(ambientTexture, uv).rgb;
        specular = textureAvailable >= 2 ? texture(specularTexture, uv).rrr : vec3(0.5);
        n = mappedNormal(n);
    }
    vec3 v = normalize(camera_world - worldPosition);
    vec3 color = materialCoefficients.x * NightAmbient * ambient * 4.0;
    color += phong(n, -normalize(dirL.direction), v, dirL.color * MoonTint, albedo, specular);
    vec3 toLantern = pointL.position - worldPosition;
    color += phong(n, normalize(toLantern), v, pointL.color * LanternTint, albedo, specular) * pointFalloff(toLantern);
    return color;
}

void main()
{
    vec3 albedo;
    vec3 color = litColor(albedo);
    if (fogActive > 0.5)
        color = mix(NightMist, color, fogVisibility(length(worldPosition - camera_world), FogDensity));
    fragColor = vec4(color, 1.0);
    brightColor = vec4(brightPart(color), 1.0);
}
