#include "platform/richtext/editor/row_model.h"

#include "platform/richtext/editor/cell_paragraph_ends.h"
#include "platform/richtext/editor/display_resolution.h"
#include "platform/richtext/editor/editor_hidden_field.h"
#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/richtext/editor/row_paragraph.h"

#include <wx/dc.h>
#include <algorithm>
#include <cwchar>

namespace richtext {

namespace {

// Whether two variants hold the same data object (both null counts as the same).
bool same_data(const wxVariant& a, const wxVariant& b)
{
    return a.GetData() == b.GetData();
}

// The edits a row paragraph counted (none of another paragraph, which keeps no model).
unsigned long edits_of(const wxRichTextParagraph& paragraph)
{
    const auto* row = dynamic_cast<const RowParagraph*>(&paragraph);
    return row ? row->Edits() : 0;
}

} // namespace

RowModel::Source::Source(const wxRichTextParagraph& paragraph)
    : range(paragraph.GetRange()),
      objects(paragraph.GetChildCount()),
      row_property(row_property_value(paragraph, false)),
      formats_property(row_property_value(paragraph, true)),
      edits(edits_of(paragraph))
{
}

bool RowModel::Source::same_row(const Source& other) const
{
    return same_data(row_property, other.row_property) && same_data(formats_property, other.formats_property);
}

bool RowModel::Source::is_of(const wxRichTextParagraph& paragraph) const
{
    return edits_of(paragraph) == edits && paragraph.GetRange() == range && paragraph.GetChildCount() == objects &&
           same_data(row_property_value(paragraph, false), row_property) &&
           same_data(row_property_value(paragraph, true), formats_property);
}

RowModel::RowModel(const wxRichTextParagraph& paragraph) : row_(editor_row(paragraph, true)), source_(paragraph)
{
    edges_ = cell_text_edges(row_);
    // The paragraphs of the cells in order: the row's first from its start, a cell's first
    // after each cell end, the next one after each paragraph end. A paragraph end names the
    // paragraph it starts; one in hidden text, which the editor cannot mark, starts the one
    // after the paragraph before it.
    Place place;
    starts_.push_back({source_.range.GetStart(), place});
    const auto start = [&](long position) {
        if (starts_.back().position == position)
            starts_.back().place = place;
        else
            starts_.push_back({position, place});
    };
    for (wxRichTextObjectList::compatibility_iterator node = paragraph.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const wxRichTextObject& object = *node->GetData();
        index_.emplace(&object, objects_.size());
        objects_.push_back(node->GetData());
        const long first = object.GetRange().GetStart();
        if (const std::optional<int> number = cell_paragraph_started(object)) {
            line_breaks_.push_back(first);
            paragraph_starts_.push_back(*number);
            place.paragraph = *number;
            start(first + 1);
            continue;
        }
        if (wxString hidden; hidden_field_text(object, hidden)) {
            const size_t ends = hidden.Freq(wxUniChar(kCellParagraphEnd));
            for (size_t i = 0; i < ends; ++i)
                paragraph_starts_.push_back(++place.paragraph);
            if (ends > 0)
                start(object.GetRange().GetEnd() + 1);
            continue;
        }
        const auto* text = dynamic_cast<const wxRichTextPlainText*>(&object);
        if (!text || is_tab_field(object))
            continue;
        const wxString& chars = text->GetText();
        long position = first;
        for (wxString::const_iterator c = chars.begin(); c != chars.end(); ++c, ++position) {
            if (*c == wxRichTextLineBreakChar) {
                line_breaks_.push_back(position);
            } else if (*c == '\t') {
                cell_ends_.push_back(position);
                ++place.cell;
                place.paragraph = 0;
                start(position + 1);
            }
        }
    }
    // Nothing stands after the last cell end: the row's end is of the last cell.
    if (starts_.size() > 1 && starts_.back().position >= source_.range.GetEnd() && !cell_ends_.empty() &&
        starts_.back().position == cell_ends_.back() + 1)
        starts_.pop_back();
}

RowModel::Place RowModel::place_at(long position) const
{
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), position,
                                        [](long p, const Start& s) { return p < s.position; });
    return after == starts_.begin() ? starts_.front().place : std::prev(after)->place;
}

long RowModel::paragraph_start(long position) const
{
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), position,
                                        [](long p, const Start& s) { return p < s.position; });
    return after == starts_.begin() ? starts_.front().position : std::prev(after)->position;
}

CellParagraph RowModel::cell_paragraph(const Place& place) const
{
    if (place.cell >= row_.cells.size())
        return CellParagraph{};
    const TableCell& cell = row_.cells[place.cell];
    if (place.paragraph >= 0 && size_t(place.paragraph) < cell.paragraphs.size())
        return cell.paragraphs[size_t(place.paragraph)];
    CellParagraph plain;
    plain.format.align = cell.align;
    plain.format.tabs = cell.tabs;
    return plain;
}

std::vector<RowModel::Place> RowModel::places_in(long first, long last) const
{
    std::vector<Place> places;
    if (last < first)
        return places;
    places.push_back(place_at(first));
    for (auto start = std::upper_bound(starts_.begin(), starts_.end(), first,
                                       [](long p, const Start&s) { return p < s.position; });
         start != starts_.end() && start->position <= last; ++start)
        if (!(start->place == places.back()))
            places.push_back(start->place);
    return places;
}

wxRichTextRange RowModel::line_at(long position) const
{
    // Nothing stands after the last cell end: the row's end is of its last cell's last line.
    if (!cell_ends_.empty() && position > cell_ends_.back())
        position = cell_ends_.back();
    // The breaks that end lines in cells: line breaks and cell ends, in order.
    const auto before = [position](const std::vector<long>& ends) {
        const auto it = std::lower_bound(ends.begin(), ends.end(), position);
        return it == ends.begin() ? -1L : *std::prev(it);
    };
    const auto from = [position](const std::vector<long>& ends, long none) {
        const auto it = std::lower_bound(ends.begin(), ends.end(), position);
        return it == ends.end() ? none : *it;
    };
    const long start = std::max({source_.range.GetStart() - 1, before(line_breaks_), before(cell_ends_)}) + 1;
    const long end = std::min(from(line_breaks_, source_.range.GetEnd()), from(cell_ends_, source_.range.GetEnd()));
    return wxRichTextRange(start, end);
}

wxRichTextRange RowModel::cell_text(size_t cell) const
{
    const long start = cell == 0                   ? source_.range.GetStart()
                       : cell <= cell_ends_.size() ? cell_ends_[cell - 1] + 1
                                                   : source_.range.GetEnd();
    const long end = cell < cell_ends_.size() ? cell_ends_[cell] : source_.range.GetEnd();
    return wxRichTextRange(start, end - 1);
}

std::optional<size_t> RowModel::index_of(const wxRichTextObject& object) const
{
    // (a row's objects are mostly asked for in order: the one after the last asked first)
    for (size_t i = last_index_; i < objects_.size() && i <= last_index_ + 1; ++i)
        if (objects_[i] == &object)
            return last_index_ = i;
    const auto it = index_.find(&object);
    if (it == index_.end())
        return std::nullopt;
    return last_index_ = it->second;
}

std::optional<size_t> RowModel::object_at(long position) const
{
    const auto after = std::upper_bound(objects_.begin(), objects_.end(), position,
                                        [](long p, const wxRichTextObject* o) { return p < o->GetRange().GetStart(); });
    if (after == objects_.begin() || position > (*std::prev(after))->GetRange().GetEnd())
        return std::nullopt;
    return size_t(std::prev(after) - objects_.begin());
}

RowModel::Kept& RowModel::kept_at(double scale, std::optional<double> pixels_per_mm,
                                  const std::optional<ShownAt>& shown) const
{
    if (kept_.scale != scale) {
        kept_ = Kept{};
        kept_.scale = scale;
    }
    if (pixels_per_mm && kept_.pixels_per_mm != *pixels_per_mm) {
        // (and the tabs measured there: the parts measured without letters)
        kept_.tab_places.clear();
        std::erase_if(kept_.measures, [](const auto& part) { return part.second.text.empty(); });
        kept_.pixels_per_mm = *pixels_per_mm;
    }
    if (shown && kept_.shown && !(kept_.shown->at == *shown))
        kept_.shown.reset();
    return kept_;
}

std::unordered_map<size_t, RowModel::TabPlace>& RowModel::tab_places(double pixels_per_mm, double scale) const
{
    return kept_at(scale, pixels_per_mm).tab_places;
}

std::optional<std::shared_ptr<const RowLines>> RowModel::shown_lines(const ShownAt& at) const
{
    const Kept& kept = kept_at(at.scale, std::nullopt, at);
    if (!kept.shown)
        return std::nullopt;
    return kept.shown->lines;
}

void RowModel::keep_shown_lines(const ShownAt& at, std::shared_ptr<const RowLines> lines) const
{
    kept_at(at.scale).shown = ShownLines{at, std::move(lines)};
}

size_t RowModel::MeasureKeyHash::operator()(const MeasureKey& key) const noexcept
{
    const size_t h = std::hash<size_t>()(key.object);
    return (h * 1000003u) ^ std::hash<long>()(key.from) ^ (std::hash<long>()(key.to) << 21);
}

RowModel::Extent RowModel::measure(wxRichTextObject& object, const wxRichTextRange& range, const wxPoint& at, wxDC& dc,
                                   wxRichTextDrawingContext& context) const
{
    const auto measured = [&] {
        Extent extent;
        object.GetRangeSize(range, extent.size, extent.descent, dc, context, wxRICHTEXT_UNFORMATTED, at);
        return extent;
    };
    const wxRichTextRange own = object.GetRange();
    if (!range.IsWithin(own))
        return measured();
    // A tab character (a cell end) reaches from where it stands to the next stop; a tab
    // field of a row is as wide as its place in its cell says (of a paragraph that is no
    // row, from where it stands), which is kept at the resolution it was placed at.
    std::optional<double> resolution;
    if (const auto* text = dynamic_cast<const wxRichTextPlainText*>(&object)) {
        const wxString& chars = text->GetText();
        const size_t from = size_t(range.GetStart() - own.GetStart()), count = size_t(range.GetLength());
        if (from + count > chars.length() || std::wmemchr(chars.wc_str() + from, L'\t', count))
            return measured();
    } else if (source_.row_property.IsNull() || !is_tab_field(object)) {
        return measured();
    } else {
        resolution = editor_pixels_per_mm(object, dc);
    }
    const std::optional<size_t> index = index_of(object);
    if (!index)
        return measured();
    double scale = 1, unused = 1;
    dc.GetUserScale(&scale, &unused);
    auto& measures = kept_at(scale, resolution).measures;
    const MeasureKey key{*index, range.GetStart() - own.GetStart(), range.GetEnd() - own.GetStart()};
    if (const auto kept = measures.find(key); kept != measures.end())
        return kept->second.extent;
    Measured part{measured(), {}};
    if (const auto* text = dynamic_cast<const wxRichTextPlainText*>(&object))
        part.text = text->GetText().Mid(size_t(key.from), size_t(key.to - key.from + 1));
    return measures.emplace(key, std::move(part)).first->second.extent;
}

void RowModel::take_measures(const std::shared_ptr<const RowModel>& before_model, const wxRichTextRange& changed)
{
    const RowModel& before = *before_model;
    // A tab stands where its line's text before it puts it, in its cell as the row's
    // properties lay it out: one on a line the edit did not touch, in a row of the same
    // properties, is where it was.
    const bool same_row = before.source_.same_row(source_);
    const auto untouched_tab = [&](const wxRichTextObject& object) {
        return same_row && is_tab_field(object) && line_at(object.GetRange().GetStart()).IsOutside(changed);
    };
    // (what the model before kept holds at the scale and resolution it was measured at; the
    // lines it showed are measured anew)
    if (before.kept_.scale == 0)
        return;
    // Where each object of the row before stands now, if it is still of the row: the objects
    // keep their order, those the edit did not reach one after another.
    std::vector<std::optional<size_t>> now(before.objects_.size());
    for (size_t old = 0, next = 0; old < before.objects_.size(); ++old) {
        if (next < objects_.size() && objects_[next] == before.objects_[old]) {
            now[old] = next++;
        } else if (const auto found = index_.find(before.objects_[old]); found != index_.end()) {
            now[old] = found->second;
            next = found->second + 1;
        }
    }
    // Where a part measured before stands now, if its measure holds.
    const auto taken = [&](const MeasureKey& key, const Measured& part) -> std::optional<size_t> {
        const std::optional<size_t> index = key.object < now.size() ? now[key.object] : std::nullopt;
        if (!index)
            return std::nullopt;
        const wxRichTextObject& object = *objects_[*index];
        const auto* text = dynamic_cast<const wxRichTextPlainText*>(&object);
        const bool same_text = text && !part.text.empty() && text->GetRange().IsOutside(changed) &&
                               size_t(key.to) < text->GetText().length() &&
                               text->GetText().compare(size_t(key.from), size_t(key.to - key.from + 1), part.text) == 0;
        return same_text || (!text && untouched_tab(object)) ? index : std::nullopt;
    };
    kept_ = Kept{};
    kept_.scale = before.kept_.scale;
    kept_.pixels_per_mm = before.kept_.pixels_per_mm;
    kept_.measures.reserve(before.kept_.measures.size());
    auto& measures = before.kept_.measures;
    const bool own = before_model.use_count() == 1;
    for (auto it = measures.begin(); it != measures.end();) {
        const auto next = std::next(it);
        if (const std::optional<size_t> index = taken(it->first, it->second); index && own) {
            auto node = measures.extract(it);
            node.key().object = *index;
            kept_.measures.insert(std::move(node));
        } else if (index) {
            kept_.measures.emplace(MeasureKey{*index, it->first.from, it->first.to}, it->second);
        }
        it = next;
    }
    for (const auto& [old_index, place] : before.kept_.tab_places)
        if (const std::optional<size_t> index = old_index < now.size() ? now[old_index] : std::nullopt;
            index && untouched_tab(*objects_[*index]))
            kept_.tab_places.emplace(*index, place);
    // A row found to read left to right throughout has its formats so outside what the edit
    // reached: the range it changed and the objects new to the row.
    if (before.kept_.may_read_from_the_right == false) {
        std::vector<bool> found(objects_.size());
        for (const std::optional<size_t>& index : now)
            if (index)
                found[*index] = true;
        wxRichTextRange reached = changed;
        for (size_t i = 0; i < objects_.size(); ++i)
            if (!found[i])
                reached = wxRichTextRange(std::min(reached.GetStart(), objects_[i]->GetRange().GetStart()),
                                          std::max(reached.GetEnd(), objects_[i]->GetRange().GetEnd()));
        kept_.formats_unread = reached;
    }
}

bool RowModel::may_read_from_the_right(const std::function<bool(const wxRichTextRange&)>& read) const
{
    // (read from the row's text and formats alone, but kept with the rest: read again at
    // another scale)
    if (!kept_.may_read_from_the_right)
        kept_.may_read_from_the_right = read(kept_.formats_unread.value_or(source_.range));
    return *kept_.may_read_from_the_right;
}

bool RowModel::describes(const wxRichTextParagraph& paragraph) const
{
    return source_.is_of(paragraph);
}

std::shared_ptr<const RowModel> row_model(const wxRichTextParagraph& paragraph)
{
    if (const auto* row = dynamic_cast<const RowParagraph*>(&paragraph))
        return row->Model();
    return std::make_shared<const RowModel>(paragraph);
}

const std::vector<PrintedRowLine>& RowModel::printed_lines(const wxRichTextParagraph& row) const
{
    if (!printed_)
        printed_ = printed_row_lines(row, *this);
    return *printed_;
}

} // namespace richtext
