// Writes the small forms of the hostile XML cases as seed files for a fuzz target:
//   write_hostile_seeds FOLDER ROOT
#include "hostile_xml.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: write_hostile_seeds FOLDER ROOT\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const hostile_xml::Case& c : hostile_xml::seeds(argv[2])) {
        std::string name = c.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        std::ofstream out(folder / (name + ".xml"), std::ios::binary);
        out << c.xml;
        if (!out) {
            std::cerr << "cannot write " << (folder / name).string() << "\n";
            return 1;
        }
    }
    return 0;
}
