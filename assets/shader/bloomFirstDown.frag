#version 430 core
// The first level of the bloom chain: the scene's bright part at half its size, each texel the
// mean of the 2 x 2 block it covers. Read texel by texel: a merged fetch would blend the grey
// clear colour into its neighbour before it could be recognised (see gaussBlur.frag).

uniform sampler2D screenTexture;

layout(location = 0) out vec4 level;

const vec3 ClearGrey = vec3(0.45);

// Untouched sky and a texel some shader left non-finite count as black.
vec3 glowOf(vec3 c)
{
    if (any(isnan(c)) || any(isinf(c)))
        return vec3(0.0);
    return all(lessThan(abs(c - ClearGrey), vec3(0.0005))) ? vec3(0.0) : c;
}

void main()
{
    ivec2 last = textureSize(screenTexture, 0) - 1;
    ivec2 corner = ivec2(gl_FragCoord.xy) * 2;
    vec3 sum = glowOf(texelFetch(screenTexture, corner, 0).rgb);
    sum += glowOf(texelFetch(screenTexture, min(corner + ivec2(1, 0), last), 0).rgb);
    sum += glowOf(texelFetch(screenTexture, min(corner + ivec2(0, 1), last), 0).rgb);
    sum += glowOf(texelFetch(screenTexture, min(corner + ivec2(1, 1), last), 0).rgb);
    level = vec4(sum * 0.25, 0.0);
}
