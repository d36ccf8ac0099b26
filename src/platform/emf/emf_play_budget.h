#pragma once
// What drawing one picture may cost. A metafile may hold pictures that it draws inside
// itself, and each of them may draw the one below it any number of times: a file of a few
// kilobytes could replay its innermost picture millions of times. Every record played
// counts against one budget of the outermost picture, those of the pictures inside it
// included, each time they are played; what lies beyond the budget is not drawn.
#include <cstdint>

namespace gfx {

// Records one outermost picture may play, replays included: more than the pictures of
// questions and headers hold (each of their records is played once), and about a second
// of drawing.
constexpr uint64_t kMaxPlayedRecords = uint64_t(1) << 20;

// Lives while a picture plays. The outermost one on a thread opens a fresh budget; the
// pictures played inside it share that budget.
class PictureBudget {
public:
    PictureBudget();
    ~PictureBudget();
    PictureBudget(const PictureBudget&) = delete;
    PictureBudget& operator=(const PictureBudget&) = delete;

    // Counts one record about to be played; false when the budget is spent and the record
    // is to be left out. The first refusal of a picture writes one log line.
    static bool charge();
    // Whether the budget of the picture being played is spent.
    static bool spent();
};

} // namespace gfx
