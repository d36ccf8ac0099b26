// The search of the label placement: labels on one line are searched together so that
// their ink corners lie on one parallel to it; the others, and those no group placed,
// are placed one by one.
#include "quizmint/figures/heatmap/heatmap_solver.h"

#include "geometry/geom_label_placement.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace qm::heatmap {

namespace {

// Places the collected labels. buildConstraints merges the figure's segments and attaches free
// labels to segments within 2 pixels of their anchors; solve turns each segment holding at least
// two labels into a group, horizontal first, then vertical, then slanted. Groups linked by shared
// labels form components, each searched depth-first over working copies so that a group's labels
// end with their ink corners at one offset from its line, under a per-component candidate budget.
// Labels no group fixed then go through fitSingles, and cropBox sizes the picture around ink and
// placed labels.
bool hasLabels(const HeatMapSegment& s)
{
    return s.labels.size() > 1;
}

} // namespace

// Lists every index set of size n down to 2, largest first and lexicographic within a size: n = 3
// gives {0,1,2}, {0,1}, {0,2}, {1,2}, and n below 2 gives none.
HeatMapSubsets::HeatMapSubsets(std::size_t n)
{
    for (std::size_t k = n; k >= 2; --k) {
        std::vector<std::size_t> pick(k);
        for (std::size_t i = 0; i < k; ++i)
            pick[i] = i;
        for (;;) {
            sets.push_back(pick);
            std::size_t i = k;
            // Finds the rightmost index still below its highest value n - k + i - 1; for n = 4, k
            // = 2, {0,3} steps to {1,2}, and {2,3} ends the size.
            while (i > 0 && pick[i - 1] == n - k + i - 1)
                --i;
            if (i == 0)
                break;
            ++pick[i - 1];
            for (std::size_t j = i; j < k; ++j)
                pick[j] = pick[j - 1] + 1;
        }
    }
}

// Three merge passes run over the segments, then each free label is attached to every remaining
// segment within 2 pixels of its anchor.
void HeatMapSolver::buildConstraints()
{
    // Joining compares every pair again after each change; a figure of more lines than
    // any drawing needs keeps its lines as they are.
    const bool join = segments_.size() <= maxJoinedSegments;
    // A pass restarts from the first pair after each change, since the rule may erase either
    // segment and shift the indices; with join false it never starts.
    auto restartable = [this, join](const std::function<bool(HeatMapSegment&, HeatMapSegment&)>& rule) {
        for (bool changed = join; changed;) {
            changed = false;
            for (std::size_t i = 0; i < segments_.size() && !changed; ++i)
                for (std::size_t j = segments_.size(); j-- > i + 1;) {
                    if (rule(*segments_[i], *segments_[j])) {
                        changed = true;
                        break;
                    }
                }
        }
    };
    auto remove = [this](const HeatMapSegment& s) {
        for (std::size_t k = 0; k < segments_.size(); ++k)
            if (segments_[k].get() == &s) {
                segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(k));
                return;
            }
    };
    // Collinear segments that share an end become one.
    restartable([&](HeatMapSegment& a, HeatMapSegment& b) {
        const Point a0 = a.p0, a1 = a.p1, b0 = b.p0, b1 = b.p1;
        // End-to-end merge: the shared end must lie between the two far ends, so (0,0)-(10,0) and
        // (0,0)-(-5,0) become (-5,0)-(10,0).
        if (near(a0, b0, 1) && distanceToSegment(a0, a1, b1) < 1)
            a.setEnds(b1, a1);
        else if (near(a1, b1, 1) && distanceToSegment(a1, a0, b0) < 1)
            a.setEnds(a0, b0);
        else if (near(a0, b1, 1) && distanceToSegment(a0, a1, b0) < 1)
            a.setEnds(b0, a1);
        else if (near(a1, b0, 1) && distanceToSegment(a1, a0, b1) < 1)
            a.setEnds(a0, b1);
        else
            return false;
        remove(b);
        return true;
    });
    // Segments lying along others go.
    restartable([&](HeatMapSegment& a, HeatMapSegment& b) {
        // A segment with both ends within 2 pixels of the other is covered by it; of two identical
        // segments, a goes.
        if (distanceToSegment(a.p0, b.p0, b.p1) < 2 && distanceToSegment(a.p1, b.p0, b.p1) < 2) {
            remove(a);
            return true;
        }
        if (distanceToSegment(b.p0, a.p0, a.p1) < 2 && distanceToSegment(b.p1, a.p0, a.p1) < 2) {
            remove(b);
            return true;
        }
        return false;
    });
    // Overlapping collinear segments become one.
    restartable([&](HeatMapSegment& a, HeatMapSegment& b) {
        const Point a0 = a.p0, a1 = a.p1, b0 = b.p0, b1 = b.p1;
        auto on = [](Point p, Point s0, Point s1) { return distanceToSegment(p, s0, s1) < 2; };
        // One end of each must lie on the other and the shared end between the outer ones; a then
        // spans b's far end to its own.
        if (on(a0, b0, b1) && on(b0, a0, a1) && on(a0, a1, b1))
            a.setEnds(b1, a1);
        else if (on(a0, b0, b1) && on(b1, a0, a1) && on(a0, a1, b0))
            a.setEnds(b0, a1);
        else if (on(a1, b0, b1) && on(b0, a0, a1) && on(a1, a0, b1))
            a.setEnds(a0, b1);
        else if (on(a1, b0, b1) && on(b1, a0, a1) && on(a1, a0, b0))
            a.setEnds(a0, b0);
        else
            return false;
        remove(b);
        return true;
    });
    for (const auto& owned : labels_) {
        HeatMapLabel& label = *owned;
        // A label may join several segments, as at a corner.
        if (label.kind != HeatMapLabel::free)
            continue;
        for (const auto& s : segments_)
            if (distanceToSegment(label.anchor, s->p0, s->p1) <= 2) {
                s->labels.push_back(&label);
                label.segments.push_back(s.get());
            }
        if (grid && label.segments.empty())
            label.kind = HeatMapLabel::awayFromLines;
    }
}

// The group takes the segment's labels as they stand, and each label records the group so
// components can be walked through shared labels.
void HeatMapSolver::addConstraint(HeatMapSegment* segment)
{
    auto group = std::make_unique<HeatMapGroup>();
    group->segment = segment;
    group->labels = segment->labels;
    for (HeatMapLabel* label : group->labels)
        label->groups.push_back(group.get());
    groups.push_back(std::move(group));
}

void HeatMapSolver::findNeighbours()
{
    for (std::size_t i = 0; i < labels_.size(); ++i)
        for (std::size_t j = i + 1; j < labels_.size(); ++j) {
            HeatMapLabel& a = *labels_[i];
            HeatMapLabel& b = *labels_[j];
            // Squared test: with both squared radii 25, anchors 14 apart give 200 >= 196 and
            // become neighbours; 15 apart give 225 and do not.
            if (4 * (a.searchRadius2 + b.searchRadius2) >= squaredDistance(a.anchor, b.anchor)) {
                a.neighbours.push_back(&b);
                b.neighbours.push_back(&a);
            }
        }
}

// Nothing here clears visited, so across solve's loop each group lands in exactly one component.
void HeatMapSolver::collectComponent(HeatMapGroup* group, std::vector<HeatMapGroup*>& component)
{
    if (group->visited)
        return;
    group->visited = true;
    component.push_back(group);
    for (HeatMapLabel* label : group->labels)
        for (HeatMapGroup* other : label->groups)
            collectComponent(other, component);
}

void HeatMapSolver::solve()
{
    // mark keeps a segment from a second group; creation order below is the order components are
    // searched in.
    for (const auto& s : segments_)
        s->mark = false;
    for (const auto& s : segments_)
        if (s->isHorizontal() && hasLabels(*s)) {
            addConstraint(s.get());
            s->mark = true;
        }
    for (const auto& s : segments_)
        if (s->isVertical() && hasLabels(*s)) {
            addConstraint(s.get());
            s->mark = true;
        }
    // A slanted segment goes early only when it touches a label that also shares a horizontal and
    // a vertical group.
    for (const auto& owned : labels_) {
        const HeatMapLabel& label = *owned;
        if (label.fixed)
            continue;
        bool horizontal = false, vertical = false;
        for (const HeatMapSegment* s : label.segments) {
            if (!hasLabels(*s))
                continue;
            if (s->isHorizontal())
                horizontal = true;
            else if (s->isVertical())
                vertical = true;
        }
        if (!horizontal || !vertical)
            continue;
        for (HeatMapSegment* s : label.segments)
            if (!s->isHorizontal() && !s->isVertical() && hasLabels(*s) && !s->mark) {
                addConstraint(s);
                s->mark = true;
            }
    }
    for (const auto& s : segments_)
        if (hasLabels(*s) && !s->mark) {
            addConstraint(s.get());
            s->mark = true;
        }

    findNeighbours();
    // Each pass starts at the first group not yet visited, since collectComponent adds nothing for
    // visited ones; it ends once all are searched.
    for (;;) {
        std::vector<HeatMapGroup*> component;
        for (const auto& g : groups) {
            collectComponent(g.get(), component);
            if (!component.empty())
                break;
        }
        if (component.empty())
            break;
        // In the order of the run's groups.
        std::vector<HeatMapGroup*> ordered;
        // Creation order replaces walk order, so horizontal groups lead.
        for (const auto& g : groups)
            if (std::find(component.begin(), component.end(), g.get()) != component.end())
                ordered.push_back(g.get());
        solveGroup(ordered);
    }

    // Labels of failed groups and labels outside groups go to fitSingles; fixed, placed ones are
    // only marked processed.
    std::vector<HeatMapLabel*> singles;
    for (const auto& owned : labels_) {
        if (owned->fixed && owned->placed)
            owned->processed = true;
        else
            singles.push_back(owned.get());
    }
    fitSingles(singles);
}

void HeatMapSolver::logGroup(const HeatMapGroup& group) const
{
    if (!heatmap_log_enabled())
        return;
    std::string line = "Constraint: ";
    for (const HeatMapLabel* label : group.labels)
        line += "'" + label->text + "' ";
    line += "on '" + group.segment->name + "'.";
    heatmap_log("%s", line.c_str());
}

// bestTotal, bestSolution and spent restart per component, so the budget applies per component;
// labels of the kept solution become fixed.
void HeatMapSolver::solveGroup(const std::vector<HeatMapGroup*>& component)
{
    heatmap_log("%s", "");
    heatmap_log(">>>>>>>>>>>>>");
    for (const HeatMapGroup* g : component)
        logGroup(*g);
    heatmap_log("<<<<<<<<<<<<<");
    heatmap_log("%s", "");
    bestTotal = 0;
    bestSolution.clear();
    spent = 0;
    searchGroup(component);
    for (const HeatMapPlacement& p : bestSolution)
        p.label->fixed = true;
}

// Adds a working copy of each group in turn and tries its subsets largest first alongside the
// copies already kept; the first subset that places keeps the copy, otherwise it is dropped, so
// earlier groups constrain later ones.
void HeatMapSolver::searchGroup(const std::vector<HeatMapGroup*>& component)
{
    // The labels' own group lists come back after the search over the working copies.
    std::vector<std::pair<HeatMapLabel*, std::vector<HeatMapGroup*>>> saved;
    for (const HeatMapGroup* g : component)
        for (HeatMapLabel* label : g->labels)
            if (std::none_of(saved.begin(), saved.end(), [label](const auto& e) { return e.first == label; }))
                saved.emplace_back(label, label->groups);

    std::vector<std::unique_ptr<HeatMapGroup>> copies;
    for (const HeatMapGroup* g : component) {
        auto copy = std::make_unique<HeatMapGroup>(*g);
        copy->active = false;
        copies.push_back(std::move(copy));
        const std::vector<HeatMapLabel*> all = g->labels;
        bool success = false;
        // Large groups would have too many sets to list: from 16 labels on only the
        // whole group and the groups of one fewer are tried.
        const std::size_t n = all.size();
        std::vector<std::vector<std::size_t>> sets;
        // No sets: success stays false, the copy is dropped and its labels fall to fitSingles.
        if (n > maxComponentLabels) {
            // Too many to search together: they are placed one by one.
        } else if (n <= 16) {
            // For n = 16 this is 65536 - 17 = 65519 sets.
            sets = HeatMapSubsets(n).sets;
        } else {
            // n + 1 sets: the whole group, then each one-label omission, last index first.
            sets.emplace_back();
            for (std::size_t i = 0; i < n; ++i)
                sets.back().push_back(i);
            for (std::size_t omit = n; omit-- > 0;) {
                std::vector<std::size_t> pick;
                for (std::size_t i = 0; i < n; ++i)
                    if (i != omit)
                        pick.push_back(i);
                sets.push_back(pick);
            }
        }
        for (const std::vector<std::size_t>& pick : sets) {
            if (budgetHit)
                break;
            std::vector<HeatMapLabel*> set;
            for (std::size_t i : pick)
                set.push_back(all[i]);
            // Only the newest copy changes; earlier copies keep the subsets they were accepted
            // with.
            copies.back()->labels = set;
            success = tryGroups(copies);
            if (success)
                break;
        }
        // bestTotal holds the best of the interrupted search, so one scored complete assignment
        // counts as success.
        if (budgetHit && !success) {
            // The search ran out of its budget: the best found so far stands.
            success = bestTotal > 0;
            heatmap_log("Search budget spent: the best placement found so far is kept.");
        }
        // bestScore is set only where still zero.
        if (success) {
            float total = 0, lo = 1, hi = 0, am = 0, gm = 1;
            for (const HeatMapPlacement& p : bestSolution) {
                if (p.label->bestScore == 0)
                    p.label->bestScore = p.score;
                p.label->placed = true;
                p.label->finalPosition = p.position;
                total += p.score;
                lo = std::min(lo, p.score);
                hi = std::max(hi, p.score);
            }
            // Deviation is max / min - 1 and flatness GM / AM: scores 1 and 4 give AM 2.5, GM 2
            // and flatness 0.8.
            if (heatmap_log_enabled() && !bestSolution.empty()) {
                const float n = static_cast<float>(bestSolution.size());
                am = total / n;
                for (const HeatMapPlacement& p : bestSolution)
                    gm *= std::pow(p.score, 1.0f / n);
                heatmap_log("Fitness = %.6f", static_cast<double>(bestTotal));
                for (const HeatMapPlacement& p : bestSolution)
                    heatmap_log("%s = %.6f", p.label->text.c_str(), static_cast<double>(p.score));
                heatmap_log("min = %.6f, max = %.6f, deviation = %.6f", static_cast<double>(lo),
                            static_cast<double>(hi), static_cast<double>(lo > 0 ? hi / lo - 1 : 0));
                heatmap_log("AM = %.6f, GM = %.6f, spectral flatness = %.6f", static_cast<double>(am),
                            static_cast<double>(gm), static_cast<double>(am > 0 ? gm / am : 0));
                for (const auto& c : copies)
                    logGroup(*c);
                heatmap_log("%s", "");
            }
        } else {
            // The failed group stops constraining later groups.
            copies.pop_back();
        }
        if (budgetHit)
            break;
    }
    // Restores each label's own groups, which tryGroups pointed at copies freed on return.
    for (auto& [label, list] : saved)
        label->groups = list;
}

// Gathers the distinct labels of all copies in first-seen order, links each only to the copies
// holding it and searches from label 0; true when a complete assignment scored above zero.
bool HeatMapSolver::tryGroups(std::vector<std::unique_ptr<HeatMapGroup>>& copies)
{
    componentLabels.clear();
    std::unordered_set<const HeatMapLabel*> seen;
    for (const auto& copy : copies) {
        copy->active = false;
        for (HeatMapLabel* label : copy->labels) {
            label->processed = false;
            label->searchMode = 1;
            if (seen.insert(label).second)
                componentLabels.push_back(label);
        }
    }
    // The search recurses once per label: larger components go to the single placement.
    if (componentLabels.empty() || componentLabels.size() > maxComponentLabels)
        return false;
    for (HeatMapLabel* label : componentLabels) {
        label->groups.clear();
        for (const auto& copy : copies)
            if (std::find(copy->labels.begin(), copy->labels.end(), label) != copy->labels.end())
                label->groups.push_back(copy.get());
    }
    bestTotal = 0;
    ++spent;
    searchLabel(0);
    return bestTotal > 0;
}

// Checks against labels placed or processed in this search, with a 4-pixel gap: a label spanning x
// 90 to 110 clashes in x with one of half width 5 at x 119, as 119 - 5 - 4 = 110.
bool HeatMapSolver::isFree(const std::vector<HeatMapLabel*>& list, const HeatMapLabel& label) const
{
    const int left = label.position.x - label.halfSize.x, right = label.position.x + label.halfSize.x;
    const int top = label.position.y - label.halfSize.y, bottom = label.position.y + label.halfSize.y;
    for (const HeatMapLabel* r : list) {
        if (r == &label || !(r->processed || r->placed))
            continue;
        const Point s = r->placed ? r->finalPosition : r->position;
        // Boxes closer than 4 pixels overlap.
        if (right >= s.x - r->halfSize.x - 4 && s.x + r->halfSize.x + 4 >= left && bottom >= s.y - r->halfSize.y - 4 &&
            s.y + r->halfSize.y + 4 >= top)
            return false;
    }
    return true;
}

void HeatMapSolver::tryCandidate(HeatMapLabel& label, Point candidate, std::size_t index,
                                 const std::vector<HeatMapGroup*>& activated, bool raiseBest,
                                 const std::vector<HeatMapLabel*>& against)
{
    // Every call counts, even for rejected candidates; past the budget budgetHit stops the whole
    // search.
    if (++spent > budget) {
        budgetHit = true;
        return;
    }
    label.position = candidate;
    const float score = scoreAt(label);
    if (score <= 0)
        return;
    label.score = score;
    if (!label.withinBestRatio() || !isFree(against, label))
        return;
    if (raiseBest && score > label.bestScore)
        label.bestScore = score;
    // The ink corner's signed distance from the segment's line becomes the offset, so later labels
    // of the group sit on that parallel.
    for (HeatMapGroup* g : activated)
        g->offset = static_cast<int>(signedDistance(candidate - label.cornerOffset, g->segment->asLine()));
    searchLabel(index + 1);
}

void HeatMapSolver::searchLabel(std::size_t index)
{
    // Leaf: every component label holds a candidate, and the best score sum is kept with its
    // positions.
    if (index >= componentLabels.size()) {
        float total = 0;
        for (const HeatMapLabel* l : componentLabels)
            total += l->score;
        if (total > bestTotal) {
            bestTotal = total;
            bestSolution.clear();
            for (HeatMapLabel* l : componentLabels)
                bestSolution.push_back({l, l->position, l->score});
        }
        return;
    }
    if (budgetHit)
        return;
    HeatMapLabel& label = *componentLabels[index];
    label.processed = true;
    HeatMapGroup* g1 = nullptr;
    HeatMapGroup* g2 = nullptr;
    // The count of active groups picks the mode: two fix a point, one a line, none leaves a disc;
    // groups past the second are ignored.
    for (HeatMapGroup* g : label.groups)
        if (g->active) {
            if (g1 == nullptr) {
                g1 = g;
            } else {
                g2 = g;
                break;
            }
        }
    const int rx = label.searchHalf.x, ry = label.searchHalf.y;
    const Point a = label.anchor;
    auto inBox = [&](Point c) { return std::abs(c.x - a.x) <= rx && std::abs(c.y - a.y) <= ry; };
    std::vector<HeatMapGroup*> activated;
    for (HeatMapGroup* g : label.groups)
        if (!g->active)
            activated.push_back(g);

    if (g1 != nullptr && g2 != nullptr) {
        label.searchMode = 3;
        Point crossing;
        // Without a crossing the label gets no candidate and the branch ends.
        if (intersection(g1->segment->offsetLine(g1->offset), g2->segment->offsetLine(g2->offset), crossing)) {
            const Point c = crossing + label.cornerOffset;
            if (squaredDistance(c, a) < label.searchRadius2 && inBox(c)) {
                for (HeatMapGroup* g : activated)
                    g->active = true;
                tryCandidate(label, c, index, activated, false, componentLabels);
                // Deactivating after the call restores the state for sibling branches as the
                // search backtracks.
                for (HeatMapGroup* g : activated)
                    g->active = false;
            }
        }
    } else if (g1 != nullptr) {
        label.searchMode = 2;
        for (HeatMapGroup* g : activated)
            g->active = true;
        const int r = label.searchRadius;
        for (int i = 1; i <= 2 * r + 1 && !budgetHit; ++i) {
            // Walks outward from the anchor: r = 2 gives e = 0, 1, -1, 2, -2.
            const int e = (i % 2 == 1) ? -(i / 2) : i / 2;
            const Point c = g1->segment->pointAlong(a, g1->offset, e) + label.cornerOffset;
            if (inBox(c) && squaredDistance(c, a) < label.searchRadius2)
                tryCandidate(label, c, index, activated, true, label.neighbours);
        }
        for (HeatMapGroup* g : activated)
            g->active = false;
    } else {
        label.searchMode = 1;
        for (HeatMapGroup* g : label.groups)
            g->active = true;
        // No active group: each point of the square within the disc, edge included, is tried, and
        // all its groups take their offset from it.
        for (int dy = -ry; dy <= ry && !budgetHit; ++dy)
            for (int dx = -rx; dx <= rx && !budgetHit; ++dx)
                if (static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy <= label.searchRadius2)
                    tryCandidate(label, a + Point(dx, dy), index, label.groups, true, label.neighbours);
        for (HeatMapGroup* g : label.groups)
            g->active = false;
    }
    // Cleared on return so isFree ignores this label in sibling branches.
    label.processed = false;
}

// Places each remaining label in list order at the best-scoring free point of its disc, against
// labels placed or processed before it.
void HeatMapSolver::fitSingles(const std::vector<HeatMapLabel*>& list)
{
    if (heatmap_log_enabled()) {
        std::string line = "Fit singles: [";
        for (const HeatMapLabel* label : list)
            line += "'" + label->text + "' ";
        line += "]";
        heatmap_log("%s", line.c_str());
        heatmap_log("%s", "");
    }
    std::vector<HeatMapLabel*> all;
    for (const auto& owned : labels_)
        all.push_back(owned.get());
    // All wedges are registered before any label is placed.
    for (HeatMapLabel* label : list)
        if (label->kind == HeatMapLabel::angle)
            registerWedge(*label);
    for (HeatMapLabel* label : list) {
        if (label->kind == HeatMapLabel::angle) {
            // The take is the square's size: searchHalf 10 by 5 takes 21 * 11 = 231.
            const long long candidates = static_cast<long long>(2 * label->searchHalf.x + 1) *
                                         (2 * label->searchHalf.y + 1);
            if (labelBudget != nullptr && !labelBudget->take(candidates)) {
                heatmap_log("Label budget spent: '%s' keeps its place.", label->text.c_str());
                label->processed = true;
                // Refused labels are processed but unplaced, parked at anchor plus searchHalf,
                // where they still block later labels.
                label->position = label->anchor + label->searchHalf;
                continue;
            }
            restrictToAngle(*label);
        } else if (label->kind == HeatMapLabel::awayFromLines)
            levelPreference(*label);
        // Only labels whose search boxes can reach this one's can overlap it.
        std::vector<HeatMapLabel*> near;
        for (HeatMapLabel* r : all) {
            // Both labels with searchHalf 10 and halfSize 20 reach 10 + 20 + 10 + 20 + 4 = 64
            // pixels.
            const int reachX = label->searchHalf.x + label->halfSize.x + r->searchHalf.x + r->halfSize.x + 4;
            const int reachY = label->searchHalf.y + label->halfSize.y + r->searchHalf.y + r->halfSize.y + 4;
            const Point p = r->placed ? r->finalPosition : r->position;
            if ((std::abs(r->anchor.x - label->anchor.x) <= reachX &&
                 std::abs(r->anchor.y - label->anchor.y) <= reachY) ||
                (std::abs(p.x - label->anchor.x) <= reachX && std::abs(p.y - label->anchor.y) <= reachY))
                near.push_back(r);
        }
        const int rx = label->searchHalf.x, ry = label->searchHalf.y;
        float best = 0;
        Point bestOffset;
        for (int dy = -ry; dy <= ry; ++dy)
            for (int dx = -rx; dx <= rx; ++dx) {
                // Strict here, unlike the group search.
                if (static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy >= label->searchRadius2)
                    continue;
                label->position = label->anchor + Point(dx, dy);
                const float score = scoreAt(*label);
                if (score > best && isFree(near, *label)) {
                    best = score;
                    bestOffset = Point(dx, dy);
                }
            }
        label->processed = true;
        if (best > 0) {
            label->score = best;
            label->placed = true;
            label->position = label->finalPosition = label->anchor + bestOffset;
        } else {
            // Unplaced labels stay processed at the corner and still count as obstacles.
            label->position = label->anchor + Point(rx, ry);
        }
    }
}

void HeatMapSolver::run()
{
    alignLabelsToLines();
    // Without labels nothing past alignLabelsToLines runs.
    if (labels_.empty())
        return;
    buildConstraints();
    buildHeatField(grid ? 0.1f : 0.2f);
    computeFitnessMaps();
    solve();
}

// Crops to the ink in grey, any value below 255, moved by the offsets and widened to placed
// labels; a margin below 1 keeps the whole image less the margin.
void HeatMapSolver::cropBox(double& x, double& y, double& width, double& height) const
{
    const int m = margin;
    const int M = truncInt(kRasterScale * m);
    if (m < 1) {
        x = y = 0;
        width = w - 2 * m;
        height = h - 2 * m;
        return;
    }
    auto columnInk = [&](int c) {
        for (int r = 0; r < h; ++r)
            if (grey[static_cast<std::size_t>(r) * w + c] < 255)
                return true;
        return false;
    };
    auto rowInk = [&](int r) {
        for (int c = 0; c < w; ++c)
            if (grey[static_cast<std::size_t>(r) * w + c] < 255)
                return true;
        return false;
    };
    // Without ink the bounds stay inverted; the right and bottom scans stop before index 0.
    int left = w, right = 0, top = h, bottom = 0;
    for (int c = 0; c < w; ++c)
        if (columnInk(c)) {
            left = c;
            break;
        }
    for (int c = w - 1; c >= 1; --c)
        if (columnInk(c)) {
            right = c;
            break;
        }
    for (int r = 0; r < h; ++r)
        if (rowInk(r)) {
            top = r;
            break;
        }
    for (int r = h - 1; r >= 1; --r)
        if (rowInk(r)) {
            bottom = r;
            break;
        }
    auto clampColumn = [&](double v) { return truncInt(std::clamp(v, 0.0, static_cast<double>(std::max(0, w - 1)))); };
    left = clampColumn(left - kColumnShiftPerOffset * offsetX);
    right = clampColumn(right - kColumnShiftPerOffset * offsetX);
    const double down = kRasterScale * std::max(offsetY, 0);
    top = truncInt(std::min(static_cast<double>(h - 1), top + down));
    bottom = truncInt(std::min(static_cast<double>(h - 1), bottom + down));
    bool labelBelow = false;
    for (const auto& owned : labels_) {
        const HeatMapLabel& l = *owned;
        if (!l.placed)
            continue;
        // The border is taken off final positions before widening; a label extending the bottom
        // sets labelBelow.
        const Point c = l.finalPosition - Point(border, border);
        left = std::min(left, c.x - l.halfSize.x);
        right = std::max(right, c.x + l.halfSize.x);
        top = std::min(top, c.y - l.halfSize.y);
        if (c.y + l.halfSize.y > bottom) {
            bottom = c.y + l.halfSize.y;
            labelBelow = true;
        }
    }
    // x is nonzero only when ink or a label comes within M of the left edge: M 10 and left 4 give
    // 6 * kRasterScale.
    x = left < M ? (M - left) * kRasterScale : 0;
    y = top < M ? (M - top) * kRasterScale + std::min(offsetY, 0) * kRasterScale : M - top;
    const double rightEdge = right > w - M ? right : w - m;
    double bottomEdge = bottom;
    // The bottom is trimmed to h - M only when no label set it and it lies beyond both h - M and M
    // + m.
    if (!labelBelow && bottom > h - M && bottom > M + m)
        bottomEdge = h - M;
    width = rightEdge - (m - x);
    height = bottomEdge - (m - y);
}

} // namespace qm::heatmap
