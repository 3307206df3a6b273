#version 430 core
// Metallic-roughness PBR with normal mapping, fading into the night mist.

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

uniform vec3 diffuseColor;
uniform sampler2D albedoTexture;
// The mesh binds one texture of occlusion, metallic and roughness to all three of its maps'
// samplers; this program reads it through aoTexture.
uniform sampler2D aoTexture;

const float PI = 3.14159265;

// Cook-Torrance: GGX distribution, Smith-Schlick geometry, Schlick Fresnel.
vec3 cookTorrance(vec3 n, vec3 l, vec3 v, vec3 radiance, vec3 albedo, float metallic, float roughness)
{
    // Light straight against the view has no halfway vector; the normal stands in for it.
    vec3 halfway = v + l;
    vec3 h = dot(halfway, halfway) > 1e-12 ? normalize(halfway) : n;
    float nl = max(dot(n, l), 0.0);
    float nv = max(dot(n, v), 1e-4);
    float nh = max(dot(n, h), 0.0);
    float a = roughness * roughness;
    float a2 = a * a;
    float denom = nh * nh * (a2 - 1.0) + 1.0;
    float distribution = a2 / (PI * denom * denom);
    float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
    float geometry = (nv / (nv * (1.0 - k) + k)) * (nl / (nl * (1.0 - k) + k));
    vec3 f0 = mix(vec3(0.04), albedo, metallic);
    // dot(h, v) can round above 1 when the light is behind the eye: a negative base makes pow
    // undefined (NaN here), and the blur would spread that black over a square of the screen.
    vec3 fresnel = f0 + (1.0 - f0) * pow(clamp(1.0 - dot(h, v), 0.0, 1.0), 5.0);
    vec3 specular = distribution * geometry * fresnel / (4.0 * nv * max(nl, 1e-4));
    vec3 diffuse = (vec3(1.0) - fresnel) * (1.0 - metallic) * albedo / PI;
    return (diffuse + specular) * radiance * nl;
}

// textureAvailable: 0 untextured (diffuseColor), 1 maps without albedo, 2 with the albedo map.
// Albedo maps are sRGB textures, so the sample is already linear.
vec3 litColor(out vec3 albedo)
{
    vec3 n = normalize(worldNormal);
    float ao = 1.0;
    float metallic = 0.0;
    float roughness = 0.8;
    albedo = textureAvailable == 0 ? diffuseColor : vec3(0.5);
    if (textureAvailable >= 1) {
        if (textureAvailable >= 2)
            albedo = texture(albedoTexture, uv).rgb;
        // Occlusion, metallic and roughness come packed in one texture (r, g, b).
        vec3 surfaceMaps = texture(aoTexture, uv).rgb;
        ao = surfaceMaps.r;
        metallic = surfaceMaps.g;
        roughness = clamp(surfaceMaps.b, 0.05, 1.0);
        n = mappedNormal(n);
    }
    vec3 v = normalize(camera_world - worldPosition);
    vec3 color = NightAmbient * albedo * ao;
    color += cookTorrance(n, -normalize(dirL.direction), v, dirL.color * MoonTint, albedo, metallic, roughness);
    vec3 toLantern = pointL.position - worldPosition;
    color += cookTorrance(n, normalize(toLantern), v, pointL.color * LanternTint * pointFalloff(toLantern), albedo,
                          metallic, roughness);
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
