/*
 * Keeps one count of played records per thread, shared by nested pictures: the outermost
 * PictureBudget resets it, charge spends it one record at a time, and spent tells whether it is
 * used up.
 */
#include "platform/emf/emf_play_budget.h"

#include <wx/log.h>

namespace gfx {

namespace {

struct Budget {
    int open_pictures = 0;
    uint64_t played = 0;
    bool refused = false;
};
thread_local Budget budget;

} // namespace

PictureBudget::PictureBudget()
{
    // Only the outermost picture, whose count goes from 0 to 1, resets the tally, so the pictures
    // nested in it keep spending its budget.
    if (budget.open_pictures++ == 0) {
        budget.played = 0;
        budget.refused = false;
    }
}

PictureBudget::~PictureBudget()
{
    --budget.open_pictures;
}

bool PictureBudget::charge()
{
    if (budget.played < kMaxPlayedRecords) {
        ++budget.played;
        return true;
    }
    if (!budget.refused) {
        budget.refused = true;
        wxLogWarning("A picture needs more than %llu records to be drawn; the rest of it is left out.",
                     static_cast<unsigned long long>(kMaxPlayedRecords));
    }
    return false;
}

bool PictureBudget::spent()
{
    return budget.played >= kMaxPlayedRecords;
}

} // namespace gfx
