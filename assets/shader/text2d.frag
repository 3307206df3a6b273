#version 430 core
// Font and heart images are loaded as plain RGB; they are sRGB pictures, so they are turned
// linear here to come out unchanged after the composite's gamma. The HUD never glows, and it
// hides the glow of what lies behind it.

in vec2 uv;

uniform sampler2D textureSampler;
// Multiplies the linear colour and the alpha; the text's dark outline is drawn with it.
uniform vec4 tint = vec4(1.0);

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 brightColor;

void main()
{
    vec4 texel = texture(textureSampler, uv);
    float alpha = texel.a * tint.a;
    fragColor = vec4(pow(texel.rgb, vec3(2.2)) * tint.rgb, alpha);
    brightColor = vec4(0.0, 0.0, 0.0, alpha);
}
