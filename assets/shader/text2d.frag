#version 430 core
// Font and heart images are loaded as plain RGB; they are sRGB pictures, so they are turned
// linear here to come out unchanged after the composite's gamma. The HUD never glows, and it
// hides the glow of what lies behind it.

in vec2 uv;

uniform sampler2D textureSampler;
// Multiplies the linear colour and the alpha; the text's dark outline is drawn with it.
uniform vec4 tint = vec4(1.0);
// 0 while the HUD is drawn into the scene's HDR target (the composite exposes and tone-maps
// it). At a reduced render scale the HUD is drawn on the window after the composite, at full
// size: then this is the composite's exposure and the same curve and gamma are applied here.
uniform float windowExposure = 0.0;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 brightColor;

// The composite's tone curve (framebuffer.frag).
vec3 acesFilm(vec3 x)
{
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main()
{
    vec4 texel = texture(textureSampler, uv);
    float alpha = texel.a * tint.a;
    vec3 color = pow(texel.rgb, vec3(2.2)) * tint.rgb;
    if (windowExposure > 0.0)
        color = pow(acesFilm(color * windowExposure), vec3(1.0 / 2.2));
    fragColor = vec4(color, alpha);
    brightColor = vec4(0.0, 0.0, 0.0, alpha);
}
