#include "Generators.h"

#include "HudImages.h"

#include <iostream>

namespace assetgen {

void generateHud(const Options& options, ImageSet& written)
{
    const auto save = [&](const std::string& name, Image image) {
        writePng(image, options.assets / name);
        written[name] = std::move(image);
    };
    save("fonts/holstein.png", makeFontAtlas(options.font, 64));
    save("textures/hud/heart_sparkle.png", makeHeart(64));
    save("textures/particle.png", makeParticle(64));
}

void generateAll(const Options& options)
{
    ImageSet images;
    generateHud(options, images);
    std::cout << "assetgen: HUD images written\n";
    if (!options.sheet.empty()) {
        writeContactSheet(images, options.sheet);
    }
}

} // namespace assetgen
