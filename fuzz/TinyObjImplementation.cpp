// The parser built from its header with our sanitizers, so libFuzzer sees inside it and ASan
// checks its reads (the packaged library is neither).
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
