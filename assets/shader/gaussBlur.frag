#version 430 core
// One direction of a separable 9-tap Gaussian. Bilinear filtering merges pairs of taps, so
// the nine weights cost five fetches: software GL pays per fetch.

in vec2 uv;

uniform sampler2D screenTexture;
uniform int horizontal;

layout(location = 0) out vec4 blurred;

const float Offsets[3] = float[](0.0, 1.3846153846, 3.2307692308);
const float Weights[3] = float[](0.2270270270, 0.3162162162, 0.0702702703);
// Pixels no scene program wrote still hold the grey clear colour; they must not glow.
const vec3 ClearGrey = vec3(0.45);

vec3 fetch(vec2 at)
{
    vec3 c = texture(screenTexture, at).rgb;
    return all(lessThan(abs(c - ClearGrey), vec3(0.0005))) ? vec3(0.0) : c;
}

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(screenTexture, 0));
    vec2 step = horizontal == 1 ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    vec3 sum = fetch(uv) * Weights[0];
    for (int i = 1; i < 3; ++i) {
        sum += fetch(uv + step * Offsets[i]) * Weights[i];
        sum += fetch(uv - step * Offsets[i]) * Weights[i];
    }
    blurred = vec4(sum, 1.0);
}
