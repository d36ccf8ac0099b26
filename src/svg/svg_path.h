#pragma once
// The "path" element and the reader of its path data ("d").
#include "svg/svg_elements.h"

#include <string>
#include <vector>

namespace SVG {

class Path : public Shape {
public:
    Path(Document* document, Node* parent);
    Path(const Path& other) : Shape(other) {}
    std::string GetTagName() const override { return "path"; }
    std::unique_ptr<Node> CloneNode() const override { return std::make_unique<Path>(*this); }

    // Runs one command letter with all its argument groups on `path`; false for an
    // unknown letter or an argument count the command does not accept.
    bool ExecuteCommand(PathData& path, char command, const std::vector<std::string>& args);

protected:
    void BuildPath(PathData& path) override;

private:
    double x_ = 0.0;
    double y_ = 0.0;
};

} // namespace SVG
