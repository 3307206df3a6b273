#version 430 core
// One step up the bloom chain: the smaller level, blurred a little as it is enlarged (four
// bilinear fetches on the diagonals, half a texel of the smaller level out), blended into the
// larger one by the constant the pass sets (GL_CONSTANT_ALPHA): a weighted mean, so the glow
// keeps its energy whatever the number of levels.

in vec2 uv;

uniform sampler2D screenTexture;

layout(location = 0) out vec4 level;

void main()
{
    vec2 reach = 0.5 / vec2(textureSize(screenTexture, 0));
    vec3 sum = texture(screenTexture, uv + vec2(-reach.x, -reach.y)).rgb;
    sum += texture(screenTexture, uv + vec2(reach.x, -reach.y)).rgb;
    sum += texture(screenTexture, uv + vec2(-reach.x, reach.y)).rgb;
    sum += texture(screenTexture, uv + vec2(reach.x, reach.y)).rgb;
    level = vec4(sum * 0.25, 0.0);
}
