// Writes small DVI files into a folder: the seed corpus of the DVI fuzz target.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tex_dvi_builder.h"

using dvitest::DviBuilder;
using dvitest::kPoint;

int main(int argc, char** argv)
{
    // Exactly one argument, the output folder, is required. Misuse exits with 2, apart from the 1
    // for a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: tex_dvi_samples FOLDER\n");
        return 2;
    }
    // Keyed by file name, so the files are written in name order and a repeated name would replace
    // the earlier bytes.
    std::map<std::string, std::string> samples;
    {
        DviBuilder b;
        // Each builder call returns the builder, so a whole page chains from bop to eop before
        // post closes the file.
        b.pre().bop().down(20 * kPoint).push().special("label").set_rule(kPoint, 10 * kPoint).pop();
        b.fnt_def(0, "cmr10").fnt_num(0).set_char('T').set_char('e').set_char('X').set_char(20).put2(0x263A);
        b.eop().post();
        samples["text_and_rules.dvi"] = b.bytes();
    }
    {
        DviBuilder b;
        // This sample passes pre an argument and has two pages; the second is written as raw bytes
        // through byte() and be().
        b.pre(1200).bop().special("!rgb 255 0 0").special("!bgnstrk").put_rule(kPoint, kPoint);
        b.right(30 * kPoint).down(10 * kPoint).special("!endstrk").put_rule(kPoint, kPoint);
        b.special("!bgnarrw 1").right(40 * kPoint).special("!endarrw 1 65536 655360 both down");
        b.special("!tx").fnt_def(1, "swtimesbi").fnt_num(1).put2(123).special("!tx");
        b.fnt_def(2, "aedimnah").fnt_num(2).set_char(48).set_char(49).eop();
        b.bop().byte(148).be(kPoint, 4).byte(147).byte(153).be(kPoint, 4).byte(152);
        b.byte(162).be(kPoint, 4).byte(161).byte(167).be(kPoint, 4).byte(166).eop().post();
        samples["drawing_specials.dvi"] = b.bytes();
    }
    // An empty file and one with only a preamble give the fuzzer inputs that end before any page.
    samples["empty.dvi"] = "";
    samples["preamble_only.dvi"] = DviBuilder().pre().bytes();

    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : samples) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Checks the stream after the write. The first failure stops with 1, and files already
        // written stay in place.
        if (!out) {
            std::fprintf(stderr, "tex_dvi_samples: cannot write %s\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
