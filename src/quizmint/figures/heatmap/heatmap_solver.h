#pragma once
// The label placement of geometry figures ("heat map"): the figure's raster spreads its
// ink into a heat map, each movable label gets a fitness over a disk around its anchor,
// labels on a common line are searched together so that they keep one distance from
// the line, and the rest are placed one by one at their best free place.
//
// Everything works in integer pixels of one map: the caller's bitmap with a border of
// 200 pixels on every side. A figure pixel p lies at bitmap pixel
// trunc(p / kFigurePixelsPerMapPixel + kMarginScale * margin) (label_raster_scale.h). The search is deterministic: the
// same figure gives the same places.
#include "quizmint/figures/heatmap/heatmap_geometry.h"
#include "quizmint/figures/heatmap/label_raster_scale.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class geom_figure;
class geom_obj;
struct geom_label_budget;

namespace qm {

class tex_label;

// A label rendered alone on white: grey bytes (255 white), rows top first.
struct LabelMask {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    tex_label* label = nullptr;
};

namespace heatmap {

constexpr int border = 200;
// How far beyond its own half size a label's search reaches, in map pixels each way.
constexpr int searchReach = 15;
constexpr float freeLimitAngle = 0.28f;
constexpr float freeLimitOther = 0.2f;

struct HeatMapSegment;
struct HeatMapGroup;
struct HeatMapVertex;

struct HeatMapLabel {
    enum Kind : int { free = 0, angle = 1, awayFromLines = 2, aligned = 3 };
    int kind = free;
    Point position, anchor, finalPosition;
    Point inkSize, halfSize, searchHalf;
    bool placed = false, processed = false, fixed = false;
    // Fitness over the box anchor ± fitnessHalf (zero outside it).
    std::vector<float> fitness;
    Point fitnessHalf;
    // One value per candidate offset: (dy + Ry) * (2 Rx + 1) + (dx + Rx).
    std::vector<float> placement;
    std::vector<HeatMapSegment*> segments;
    Point cornerOffset;
    Point inkCentre;
    std::vector<HeatMapGroup*> groups;
    std::vector<HeatMapLabel*> neighbours;
    int radius = 0;
    long long radius2 = 0;
    int searchRadius = 0;
    long long searchRadius2 = 0;
    float score = 0, bestScore = 0;
    std::vector<std::uint8_t> mask; // the ink box, rows of inkSize.x bytes
    std::string text;
    int searchMode = 0;
    tex_label* object = nullptr;
    // Angle labels.
    HeatMapVertex* vertex = nullptr;
    int bisectorSign = 1;
    Point wedgeFirst, wedgeVertex, wedgeLast;
    // Labels aligned to a line.
    Point lineA, lineB, normalA, normalB, centroid;

    float freeLimit() const { return kind == angle ? freeLimitAngle : freeLimitOther; }
    // True when the score is not clearly worse than the best this label reached.
    bool withinBestRatio() const;
};

struct HeatMapSegment {
    Point p0, p1;
    float length = 0, inverseLength = 0;
    bool mark = false;
    std::vector<HeatMapLabel*> labels;
    std::string name;
    const geom_obj* line = nullptr;

    // Stores the ends in order (smaller x first, then smaller y) and their length.
    void setEnds(Point a, Point b);
    Line asLine() const { return {p0, p1}; }
    bool isHorizontal() const { return std::abs(p0.y - p1.y) < 3; }
    bool isVertical() const { return std::abs(p0.x - p1.x) < 3; }
    Point pointAlong(Point p, int offset, int along) const;
    Line offsetLine(int offset) const;
};

struct HeatMapGroup {
    HeatMapSegment* segment = nullptr;
    int offset = 0;
    bool active = false;
    bool visited = false;
    std::vector<HeatMapLabel*> labels;
};

struct HeatMapWedge {
    Point first, vertex, last;
    float sign = 1;
};

struct HeatMapVertex {
    Point point;
    std::vector<HeatMapWedge> wedges;
};

struct HeatMapPlacement {
    HeatMapLabel* label = nullptr;
    Point position;
    float score = 0;
};

// The label sets a group of n labels tries, in order: all of them, then every set of
// one fewer, down to sets of two, each size in lexicographic order of places.
struct HeatMapSubsets {
    explicit HeatMapSubsets(std::size_t n);
    std::vector<std::vector<std::size_t>> sets;
};

// Process-wide diagnostic log: one hook taking one line; none by default.
void heatmap_set_log_hook(std::function<void(const std::string&)> hook);
bool heatmap_log_enabled();
void heatmap_log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

class HeatMapSolver {
public:
    HeatMapSolver(const std::vector<LabelMask>& masks, int margin, int offsetX, int offsetY);
    ~HeatMapSolver();
    HeatMapSolver(const HeatMapSolver&) = delete;
    HeatMapSolver& operator=(const HeatMapSolver&) = delete;

    // ---- set-up ----
    // rgb: w * h pixels of 3 bytes; the grey image and the ink map.
    void setImage(const std::uint8_t* rgb, int w, int h);
    void setGridFlag(bool on) { grid = on; }
    // A figure pixel as a bitmap pixel.
    int toBitmap(int figurePixel) const;
    HeatMapSegment* addSegment(const geom_obj* line, Point bitmapA, Point bitmapB);
    // Null when the label has no mask or an empty ink box.
    HeatMapLabel* addLabel(Point bitmapAnchor, const std::string& text, tex_label* object);
    // Angle labels: anchor on the bisector and search extents (points in figure pixels).
    void makeAngleLabel(HeatMapLabel& label, Point figA, Point figV, Point figB, double angle);
    void alignLabelsToLines();
    // Walks the figure's lines and labels and makes segments and labels.
    void collect(const geom_figure& figure);

    // ---- maps ----
    void buildHeatField(float threshold);
    void computeFitnessMaps();
    void labelFitness(HeatMapLabel& label);
    float placementScore(const HeatMapLabel& label, int x, int y) const;
    void placementMap(HeatMapLabel& label);
    float scoreAt(const HeatMapLabel& label) const;
    void levelPreference(HeatMapLabel& label);
    void alignedPreference(HeatMapLabel& label);
    void restrictToAngle(HeatMapLabel& label);
    void registerWedge(HeatMapLabel& label);

    // ---- search ----
    void buildConstraints();
    void solve();
    bool isFree(const std::vector<HeatMapLabel*>& list, const HeatMapLabel& label) const;
    void fitSingles(const std::vector<HeatMapLabel*>& list);

    // ---- result ----
    // Runs every step after the labels and segments were made.
    void run();
    // The crop box in bitmap pixels.
    void cropBox(double& x, double& y, double& width, double& height) const;

    const std::vector<std::unique_ptr<HeatMapLabel>>& labels() const { return labels_; }
    const std::vector<std::unique_ptr<HeatMapSegment>>& segments() const { return segments_; }
    float heatAt(int x, int y) const { return heat[static_cast<std::size_t>(y) * W + x]; }
    // Ink of the bitmap at a map pixel: 0 white, 1 black (0 in the border).
    float inkAt(int x, int y) const;
    // Candidate evaluations the group search may spend per component before it keeps its
    // best so far.
    void setSearchBudget(long long n) { budget = n; }
    // The figure's shared label budget: each angle label's search takes its candidates
    // from it, and a label it cannot pay for keeps the place its object gave it.
    void setLabelBudget(geom_label_budget* shared) { labelBudget = shared; }
    // Figures beyond these sizes are placed more simply: lines are not joined, and label
    // groups are left to the single placement.
    static constexpr std::size_t maxJoinedSegments = 1000;
    static constexpr std::size_t maxComponentLabels = 64;
    bool budgetExhausted() const { return budgetHit; }

private:
    float fitnessAt(const HeatMapLabel& label, int x, int y) const;
    float combinedAt(std::size_t i) const;
    float& fitnessRef(HeatMapLabel& label, int x, int y);
    void addConstraint(HeatMapSegment* segment);
    void findNeighbours();
    void collectComponent(HeatMapGroup* group, std::vector<HeatMapGroup*>& component);
    void solveGroup(const std::vector<HeatMapGroup*>& component);
    void searchGroup(const std::vector<HeatMapGroup*>& component);
    bool tryGroups(std::vector<std::unique_ptr<HeatMapGroup>>& copies);
    void searchLabel(std::size_t index);
    void tryCandidate(HeatMapLabel& label, Point candidate, std::size_t index,
                      const std::vector<HeatMapGroup*>& activated, bool raiseBest,
                      const std::vector<HeatMapLabel*>& against);
    void logGroup(const HeatMapGroup& group) const;

    const std::vector<LabelMask>& masks;
    int margin;
    int offsetX, offsetY;
    int w = 0, h = 0, W = 0, H = 0;
    std::vector<std::uint8_t> grey;
    // The ink moved by the caller's offsets and the heat spread from it; their larger
    // value is the combined map.
    std::vector<float> shiftedInk, heat;
    bool grid = false;
    std::vector<std::unique_ptr<HeatMapLabel>> labels_;
    std::vector<std::unique_ptr<HeatMapSegment>> segments_;
    std::vector<std::unique_ptr<HeatMapGroup>> groups;
    std::vector<std::unique_ptr<HeatMapVertex>> vertices;
    // The component being searched.
    std::vector<HeatMapLabel*> componentLabels;
    float bestTotal = 0;
    std::vector<HeatMapPlacement> bestSolution;
    long long budget = 2'000'000;
    long long spent = 0;
    bool budgetHit = false;
    geom_label_budget* labelBudget = nullptr;
};

} // namespace heatmap

// Moves the movable labels of the figure to free places; the crop box (bitmap pixels)
// of the final picture comes back in x, y, width, height. Returns the labels placed.
std::vector<const tex_label*> place_figure_labels(geom_figure& figure, const std::uint8_t* rgb, int w, int h,
                                                  int offsetX, int offsetY, const std::vector<LabelMask>& masks,
                                                  int margin, double& x, double& y, double& width, double& height);

} // namespace qm
