#version 430 core
// One step down the bloom chain: half the size of the level it reads. Four bilinear fetches on
// the diagonals, one texel out, each the mean of a 2 x 2 block: together the mean of the 4 x 4
// block centred on this texel, symmetric and without the flicker of a 2 x 2 box.

in vec2 uv;

uniform sampler2D screenTexture;

layout(location = 0) out vec4 level;

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(screenTexture, 0));
    vec3 sum = texture(screenTexture, uv + vec2(-texel.x, -texel.y)).rgb;
    sum += texture(screenTexture, uv + vec2(texel.x, -texel.y)).rgb;
    sum += texture(screenTexture, uv + vec2(-texel.x, texel.y)).rgb;
    sum += texture(screenTexture, uv + vec2(texel.x, texel.y)).rgb;
    level = vec4(sum * 0.25, 0.0);
}
