#version 430 core
// One direction of a separable 9-tap Gaussian. Bilinear filtering merges pairs of taps, so
// the nine weights cost five fetches: software GL pays per fetch.
//
// The first pass reads the scene's bright part, where pixels no scene program wrote still
// hold the grey clear colour; they must not glow. A merged fetch would blend that grey into
// its neighbour before it could be recognised, so the first pass reads single texels.
// The bright part is an RGB texture (its alpha reads as 1); the passes write alpha 0, which
// is how a pass knows it is the first.
//
// At half resolution (sourceStride 2) the first pass reads every second texel of the full-size
// bright part: one tap per 2 x 2 block. An averaging fetch there behind a branch doubled the
// cost of every full-size frame on llvmpipe, which pays for both sides of a branch.

in vec2 uv;

uniform sampler2D screenTexture;
uniform int horizontal;
uniform int sourceStride = 1;

layout(location = 0) out vec4 blurred;

const float MergedOffsets[3] = float[](0.0, 1.3846153846, 3.2307692308);
const float MergedWeights[3] = float[](0.2270270270, 0.3162162162, 0.0702702703);
const float TapWeights[5] = float[](0.2270270270, 0.1945945946, 0.1216216216, 0.0540540541, 0.0162162162);
const vec3 ClearGrey = vec3(0.45);

// A texel some shader left non-finite counts as black: summed in, it would spread over the
// whole kernel and, pass after pass, over a square of the screen.
vec3 unlessClearGrey(vec3 c)
{
    if (any(isnan(c)) || any(isinf(c)))
        return vec3(0.0);
    return all(lessThan(abs(c - ClearGrey), vec3(0.0005))) ? vec3(0.0) : c;
}

vec3 firstPass(ivec2 step)
{
    ivec2 size = textureSize(screenTexture, 0);
    ivec2 centre = ivec2(gl_FragCoord.xy) * sourceStride;
    step *= sourceStride;
    vec3 sum = unlessClearGrey(texelFetch(screenTexture, centre, 0).rgb) * TapWeights[0];
    for (int i = 1; i < 5; ++i) {
        ivec2 ahead = clamp(centre + step * i, ivec2(0), size - 1);
        ivec2 behind = clamp(centre - step * i, ivec2(0), size - 1);
        sum += unlessClearGrey(texelFetch(screenTexture, ahead, 0).rgb) * TapWeights[i];
        sum += unlessClearGrey(texelFetch(screenTexture, behind, 0).rgb) * TapWeights[i];
    }
    return sum;
}

vec3 laterPass(vec2 step)
{
    vec3 sum = texture(screenTexture, uv).rgb * MergedWeights[0];
    for (int i = 1; i < 3; ++i) {
        sum += texture(screenTexture, uv + step * MergedOffsets[i]).rgb * MergedWeights[i];
        sum += texture(screenTexture, uv - step * MergedOffsets[i]).rgb * MergedWeights[i];
    }
    return sum;
}

void main()
{
    bool across = horizontal == 1;
    bool first = texture(screenTexture, uv).a > 0.5;
    vec3 sum;
    if (first) {
        sum = firstPass(across ? ivec2(1, 0) : ivec2(0, 1));
    } else {
        vec2 texel = 1.0 / vec2(textureSize(screenTexture, 0));
        sum = laterPass(across ? vec2(texel.x, 0.0) : vec2(0.0, texel.y));
    }
    blurred = vec4(sum, 0.0);
}
