// The night's two lights: the moon, and a lamp in the clearing.
#pragma once

#include "core/Math.h"

struct DirectionalLight {
    vec3 color;
    vec3 direction; // unit vector the light travels along
};

struct PointLight {
    vec3 color;
    vec3 position;
    vec3 attenuation; // constant, linear, quadratic
};

struct SceneLights {
    DirectionalLight moon{vec3(1.5f), glm::normalize(vec3(0.0f, -1.0f, -1.0f))};
    PointLight lamp{vec3(8.0f), vec3(5.0f, 5.0f, -3.0f), vec3(1.0f, 0.14f, 0.07f)};
};
