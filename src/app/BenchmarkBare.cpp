/*
 * Loads just the post-processing shaders, from the files shaderSetFiles(false) gives.
 */
#include "app/BenchmarkBare.h"

#include "render/ShaderSet.h"

void loadPostProcessOnly(Game& game) { loadPostProcessShaders(game, shaderSetFiles(false)); }
