#version 430 core
// The frame as the player sees it: scene plus bloom, exposed, ACES tone-mapped, gamma 2.2.
// The grey clear colour only marks sky that no scene program reached; it is shown as the
// same night mist the fog fades into, so the far plane never shows.

in vec2 uv;

uniform sampler2D screenTexture;
uniform sampler2D bloomTexture;
// The player's brightness setting: a factor on the exposure (1.0 leaves the picture as it is).
uniform float brightness = 1.0;

out vec4 fragColor;

const vec3 ClearGrey = vec3(0.45);
const vec3 NightMist = vec3(0.010, 0.014, 0.022);
const float BloomStrength = 0.55;
const float Exposure = 1.1;

vec3 acesFilm(vec3 x)
{
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main()
{
    vec3 scene = texture(screenTexture, uv).rgb;
    if (all(lessThan(abs(scene - ClearGrey), vec3(0.0005))))
        scene = NightMist;
    vec3 bloom = texture(bloomTexture, uv).rgb;
    vec3 mapped = acesFilm((scene + bloom * BloomStrength) * (Exposure * brightness));
    fragColor = vec4(pow(mapped, vec3(1.0 / 2.2)), 1.0);
}
