// Writes the program's icon, as a PNG and as an SVG, into the folder named on the command line.
#include "tools/icon.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "spherarium_make_icon")
                  << " OUTPUT_FOLDER\n";
        return 1;
    }
    try {
        return writeAssetFiles(makeIconFiles(), argv[1], std::cerr);
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << '\n';
        return 1;
    }
}
