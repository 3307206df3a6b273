// Math types shared by every layer: single-precision GLM, column-major matrices.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using vec2 = glm::vec2;
using vec3 = glm::vec3;
using vec4 = glm::vec4;
using dvec3 = glm::dvec3;
using mat3 = glm::mat3;
using mat4 = glm::mat4;
using quat = glm::quat;

// Upper-left 3x3 of the transpose of the inverse: what normals are transformed with.
inline mat3 normalMatrix(const mat4& model) { return mat3(glm::transpose(glm::inverse(model))); }
