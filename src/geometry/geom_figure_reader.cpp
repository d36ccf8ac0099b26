// Reading a figure from its "geomfigure" XML.
#include "geometry/geom_figure.h"

#include "geometry/geom_kinds.h"
#include "geometry/geom_line.h"
#include "graph/coord_sys.h"

#include <wx/ffile.h>
#include <wx/xml/xml.h>

namespace {

// Text nodes are bounded by the whole file size rather than by a smaller limit of their own.
qmutil::XmlLimits figure_limits()
{
    qmutil::XmlLimits limits;
    limits.maxDepth = geom_figure::max_depth;
    limits.maxInputBytes = geom_figure::max_file_bytes;
    limits.maxTextBytes = geom_figure::max_file_bytes;
    return limits;
}

// Character data as the reader hands it on: trailing white space cut, runs of white
// space made one space, leading white space dropped.
wxString squeeze_space(const wxString& text)
{
    // Example: "  a \n b  " becomes "a b": leading space is dropped because out is still empty,
    // the inner run becomes one space, and the trailing run never gets a character after it.
    wxString out;
    bool pending_space = false;
    for (wxUniChar c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            pending_space = !out.empty();
            continue;
        }
        if (pending_space)
            out += ' ';
        pending_space = false;
        out += c;
    }
    return out;
}

// The first attribute of an element when it has the given name.
const geom_attr* first_attribute(const geom_attr_list& attrs, const char* name)
{
    // Only the first attribute is looked at, so <parent x="1" ref="2"/> yields nothing.
    if (attrs.empty() || attrs.front().name != name)
        return nullptr;
    return &attrs.front();
}

const wxString* attribute(const geom_attr_list& attrs, const char* name)
{
    for (const geom_attr& a : attrs)
        if (a.name == name)
            return &a.value;
    return nullptr;
}

} // namespace

bool geom_figure::load(const wxXmlNode* root)
{
    // The figure is emptied even when there is nothing to read, so a failed load never leaves the
    // old objects behind.
    if (!root) {
        clear(true);
        error_ = "There is no figure to read.";
        return false;
    }
    // Copy first: the root may belong to the kept document itself.
    qmutil::XmlTree copy = qmutil::copy_xml_tree(*root);
    // clear(true) empties document_, which would destroy the root before it was copied if the two
    // steps were swapped.
    clear(true);
    document_ = std::move(copy);
    return walk_kept_document();
}

bool geom_figure::load_text(const std::string& bytes)
{
    clear(true);
    // The size is checked before parsing, so an oversized text is refused without being read into
    // a tree.
    if (bytes.size() > max_file_bytes) {
        error_ = wxString::Format("The figure is larger than %d MB.", static_cast<int>(max_file_bytes >> 20));
        limit_passed_ = true;
        return false;
    }
    qmutil::XmlTree tree = qmutil::read_xml(bytes, figure_limits());
    if (!tree) {
        error_ = tree.GetError();
        // A parse error that is not a limit leaves the flag false, which tells the caller the text
        // was malformed rather than too large.
        limit_passed_ = tree.ExceedsLimit();
        return false;
    }
    document_ = std::move(tree);
    return walk_kept_document();
}

bool geom_figure::load_file(const wxString& path)
{
    clear(true);
    wxFFile file(path, "rb");
    if (!file.IsOpened()) {
        error_ = "Cannot open the figure file " + path + ".";
        return false;
    }
    const wxFileOffset length = file.Length();
    // A length that cannot be determined is refused the same way as an oversized one and is
    // reported as passing the limit.
    if (length < 0 || static_cast<std::size_t>(length) > max_file_bytes) {
        error_ = wxString::Format("The figure file %s is larger than %d MB.", path,
                                  static_cast<int>(max_file_bytes >> 20));
        limit_passed_ = true;
        return false;
    }
    // The whole file is read into memory before parsing, which the size check above bounds at
    // max_file_bytes.
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (length > 0 && file.Read(bytes.data(), bytes.size()) != bytes.size()) {
        error_ = "Cannot read the figure file " + path + ".";
        return false;
    }
    return load_text(bytes);
}

void geom_figure::reload()
{
    // The kept document is walked again, so the objects return to their state as read, before any
    // step or drag changed them.
    clear(false);
    walk_kept_document();
}

bool geom_figure::walk_kept_document()
{
    error_.clear();
    read_node(document_.GetRoot(), 1);
    // A walk always ends with no record left open.
    current_.reset();
    current_step_record_.reset();
    current_changeparent_.reset();
    if (limit_passed_) {
        // clear(false) drops the objects read before the limit was reached, while the message and
        // the flag are saved around it so the caller can still tell why.
        const wxString why = error_;
        clear(false);
        error_ = why;
        // Every load clears it again before it reads.
        limit_passed_ = true;
        return false;
    }
    if (objects_.empty()) {
        error_ = "The figure has no objects (is the root element \"geomfigure\"?).";
        return false;
    }
    return true;
}

void geom_figure::read_node(const wxXmlNode* node, int depth)
{
    if (!node || limit_passed_)
        return;
    // The root is read at depth 1, so at most max_depth levels of elements are walked.
    if (depth > max_depth) {
        limit_passed_ = true;
        error_ = wxString::Format("The figure is nested more than %d elements deep.", max_depth);
        return;
    }
    const wxString name = node->GetName().Lower();
    // The grid element goes whole to the coordSys and returns before start_element, so its
    // children are never read as figure elements.
    if (name == "gridproperties") {
        // The coordSys reader knows its element as "gridProperties" only.
        if (coord_sys_) {
            coord_sys_->readProperties(node);
            coord_sys_->layout();
        }
        return;
    }
    geom_attr_list attrs;
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext())
        attrs.push_back(geom_attr{a->GetName().Lower(), a->GetValue()});
    start_element(name, attrs);
    // Once a limit is passed, no further children are read, and end_element still closes the
    // current one.
    for (const wxXmlNode* child = node->GetChildren(); child && !limit_passed_; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE)
            read_node(child, depth + 1);
        else if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE)
            character_data(squeeze_space(child->GetContent()));
    }
    end_element(name);
}

void geom_figure::start_element(const wxString& name, geom_attr_list& attrs)
{
    // The title attribute may appear in any position; every element outside a geomfigure is
    // ignored.
    if (name == "geomfigure") {
        if (const wxString* title = attribute(attrs, "title"))
            title_ = *title;
        in_figure_ = true;
    }
    if (!in_figure_)
        return;

    if (name == "categories")
        in_categories_ = true;
    else if (name == "steps")
        in_steps_ = true;
    if (in_steps_) {
        if (name == "description")
            in_description_ = true;
        else if (name == "changeparent")
            in_changeparent_ = true;
    }
    if (in_changeparent_) {
        if (name == "from")
            in_from_ = true;
        else if (name == "to")
            in_to_ = true;
    }

    if (in_categories_ && name == "category")
        for (const geom_attr& a : attrs)
            if (a.name == "name")
                categories_.push_back(a.value);

    // Repeated step attributes overwrite one another, so the last one written counts.
    if (in_steps_) {
        if (name == "step") {
            current_step_record_ = std::make_unique<geom_step>();
            for (const geom_attr& a : attrs) {
                if (a.name == "allowdrag")
                    current_step_record_->allowdrag = geom_bool(a.value);
                else if (a.name == "drawto")
                    current_step_record_->drawto = geom_leading_int(a.value);
                else if (a.name == "drawfrom")
                    current_step_record_->drawfrom = geom_leading_int(a.value);
                else if (a.name == "cleartrace")
                    current_step_record_->cleartrace = geom_bool(a.value);
            }
        } else if (name == "changeattr" && current_step_record_) {
            // A changeattr is recorded only inside an open step; missing attributes keep id 0 and
            // empty strings.
            geom_changeattr change;
            for (const geom_attr& a : attrs) {
                if (a.name == "id")
                    change.id = geom_leading_int(a.value);
                else if (a.name == "name")
                    change.name = a.value;
                else if (a.name == "from")
                    change.from = a.value;
                else if (a.name == "to")
                    change.to = a.value;
            }
            current_step_record_->changeattr.push_back(change);
        }
        // A parent's ref goes to the from list or the to list depending on which of the two is
        // currently open.
        if (in_changeparent_) {
            if (name == "changeparent") {
                current_changeparent_ = std::make_unique<geom_changeparent>();
                if (const wxString* id = attribute(attrs, "id"))
                    current_changeparent_->id = geom_leading_int(*id);
            } else if (name == "parent" && current_changeparent_) {
                if (const geom_attr* ref = first_attribute(attrs, "ref")) {
                    if (in_from_)
                        current_changeparent_->from.push_back(geom_leading_int(ref->value));
                    else if (in_to_)
                        current_changeparent_->to.push_back(geom_leading_int(ref->value));
                }
            }
        }
    }

    if (geom_is_object_element(name)) {
        // With max_objects at 20000, the 20001st object element stops the read.
        if (objects_.size() + 1 > max_objects) {
            limit_passed_ = true;
            error_ = wxString::Format("The figure has more than %d objects.", static_cast<int>(max_objects));
            return;
        }
        if (const wxString* label = attribute(attrs, "label"); label != nullptr && label->length() > max_label_chars) {
            limit_passed_ = true;
            error_ = wxString::Format("The figure has a label of more than %d characters.",
                                      static_cast<int>(max_label_chars));
            return;
        }
        // A kind this program does not know yet leaves no current object: its
        // children are skipped with it.
        current_ = geom_create_kind(name);
    }

    if (!current_)
        return;
    // Only objects read earlier can be found here; the link is recorded on both sides, so either
    // object can reach the other.
    if (name == "parent") {
        if (const geom_attr* ref = first_attribute(attrs, "ref")) {
            if (geom_obj* parent = find_read_object(geom_leading_int(ref->value))) {
                current_->add_parent(parent);
                current_->add_link(parent);
                parent->add_link(current_.get());
            }
        }
    } else if (name == "attached") {
        if (const geom_attr* ref = first_attribute(attrs, "ref")) {
            if (geom_obj* other = find_read_object(geom_leading_int(ref->value))) {
                current_->add_link(other);
                other->add_link(current_.get());
            }
        }
    } else if (name == "constraint") {
        // A further construction kind of a line, named by the first attribute "line".
        if (auto* line = dynamic_cast<geom_line*>(current_.get()); line && !attrs.empty() && attrs[0].name == "line")
            line->add_constraint(geom_line::parse_constraint_kind(attrs[0].value));
    } else if (name == "param") {
        // val must be the first attribute of the param element.
        if (const geom_attr* val = first_attribute(attrs, "val"))
            current_->add_param(val->value.to_number());
    } else {
        // Every other element inside an object, including the object's own element, hands its
        // attributes to the object, which gets its figure before reading them.
        current_->set_figure(this);
        current_->read_attributes(attrs);
    }
}

void geom_figure::end_element(const wxString& name)
{
    if (name == "geomfigure")
        in_figure_ = false;
    if (!in_figure_)
        return;
    if (name == "categories")
        in_categories_ = false;
    else if (name == "steps")
        in_steps_ = false;
    if (in_steps_) {
        if (name == "description") {
            in_description_ = false;
        } else if (name == "changeparent") {
            // A parent change outside an open step is discarded, but its record and flag are
            // cleared either way.
            if (current_changeparent_ && current_step_record_)
                current_step_record_->changeparent.push_back(*current_changeparent_);
            current_changeparent_.reset();
            in_changeparent_ = false;
        }
    }
    if (in_changeparent_) {
        if (name == "from")
            in_from_ = false;
        else if (name == "to")
            in_to_ = false;
    }
    // step_count_ grows together with steps_, so the two stay equal after a read.
    if (in_steps_ && name == "step" && current_step_record_) {
        steps_.push_back(*current_step_record_);
        ++step_count_;
        current_step_record_.reset();
    }
    if (geom_is_object_element(name) && current_) {
        // The object is solved once here, after all of its children have added its parents and
        // parameters.
        current_->update();
        current_->set_initialised(true);
        // The pointer is taken before the move because the move empties current_.
        geom_obj* added = current_.get();
        add_object(std::move(current_));
        // Ids handed out afterwards by add_object continue after the highest id read so far.
        id_counter_ = std::max(id_counter_, added->get_id());
    }
}

void geom_figure::character_data(const wxString& text)
{
    // Each text node arrives already squeezed, so the pieces of a description are appended with
    // nothing between them.
    if (!text.empty() && in_description_ && current_step_record_)
        current_step_record_->description += text;
}
