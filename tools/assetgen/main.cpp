// assetgen: writes every generated asset of Murkhollow below the given assets folder.
//   assetgen <assets dir> [--sheet <png>] [--no-audio] [--font <ttf>]
// Same input, same bytes: all randomness comes from fixed seeds.
#include "Generators.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    assetgen::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sheet" && i + 1 < argc) {
            options.sheet = argv[++i];
        } else if (arg == "--font" && i + 1 < argc) {
            options.font = argv[++i];
        } else if (arg == "--no-audio") {
            options.audio = false;
        } else if (!arg.empty() && arg[0] != '-' && options.assets.empty()) {
            options.assets = arg;
        } else {
            std::cerr << "usage: assetgen <assets dir> [--sheet <png>] [--no-audio] [--font <ttf>]\n";
            return 2;
        }
    }
    if (options.assets.empty()) {
        std::cerr << "usage: assetgen <assets dir> [--sheet <png>] [--no-audio] [--font <ttf>]\n";
        return 2;
    }
    try {
        assetgen::generateAll(options);
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
