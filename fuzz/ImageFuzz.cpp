// Any bytes as a texture file, through the decoder the game uses (PNG and JPEG only, with its
// size cap). A decoded image is one the upload path can take whole.
#include "FuzzScratch.h"

#include "scene/Image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::scratchDirectory() + "fuzz.img";
    fuzz::writeFile(path, data, size);

    // The cache would answer every later input with the first decode (and keep it forever).
    clearImageCache();
    const std::shared_ptr<const DecodedImage> image = decodeImageCached(path);
    if (!image) return 0;

    fuzz::require(image->width > 0 && image->height > 0, "a decoded image has pixels");
    fuzz::require(static_cast<long long>(image->width) * image->height <= MaxImagePixels, "within the size cap");
    // 1 to 4: the channel counts the upload path has a GL format for.
    fuzz::require(image->channels >= 1 && image->channels <= 4, "a channel count GL can take");
    fuzz::require(image->pixels.size()
                      == static_cast<std::size_t>(image->width) * image->height * image->channels,
                  "one value per pixel and channel");
    return 0;
}
