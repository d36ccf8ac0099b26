// A DVI as a list of what it draws, read from dvitype's full listing: pages, fonts,
// characters, rules and specials with their absolute positions, so that two DVIs that
// encode the same pages differently (other movement commands) compare equal.
#pragma once

#include <string>
#include <vector>

namespace texdiff {

struct DviEvent {
    std::string what; // "page 1", "font cmr10 655360", "char cmr10 72", "rule 100x200", "special abc"
    long h = 0;
    long v = 0;
};

struct DviListing {
    bool ok = false; // dvitype read the file
    std::string error;
    std::vector<DviEvent> events;
    std::string summary; // page count and fonts of the postamble
};

DviListing dvitype_listing(const std::string& dvi_bytes);

// Empty when equal within tolerance sp; otherwise where they first differ.
std::string compare_listings(const DviListing& ours, const DviListing& theirs, long tolerance);

bool debian_tex_available();
// Runs Debian's tex on source + "\n\\bye\n" as texput.tex with a DVI buffer of 800
// bytes; returns the DVI (empty when none was written) and puts the log in log.
std::string debian_tex_dvi(const std::string& source, std::string& log);

} // namespace texdiff
