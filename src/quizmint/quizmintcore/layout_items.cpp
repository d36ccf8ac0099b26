/*
 * Turns the child elements of a qdata or sdata section into layout items, then has each variation
 * replay them in order. TeX templates are compiled into Lua chunks once, at load. Picture items
 * are built by the factory registered for their element name. Includes are read recursively under
 * a depth limit and a shared file budget. At instantiation every item runs in a child Environment
 * of the caller's scope, appending TeX text and pictures to the shared outputs. The factory table
 * and the nil-value counter live for the whole process.
 */
#include "quizmint/quizmintcore/layout_items.h"

#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/file_reader.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/lua_text.h"
#include "quizmint/quizmintcore/question_xml.h"

#include <lua.h>
#include <map>
#include <wx/log.h>
#include <wx/xml/xml.h>

namespace qm {

namespace {

// A function-local static, so the map exists on first use whatever order registerPictureItem calls
// from other translation units run in.
std::map<wxString, PictureItemFactory>& pictureFactories()
{
    static std::map<wxString, PictureItemFactory> factories;
    return factories;
}

// A picture item whose kind has no factory yet: read like every picture item, makes no
// picture.
class UnavailablePictureItem : public ImageData {
public:
    using ImageData::ImageData;
    std::unique_ptr<ImageInstance> createInstance(Environment&) const override { return nullptr; }
};

bool isPictureElement(const wxString& name)
{
    return name == "svg" || name == "geom" || name == "graph";
}

// Process-wide and only ever incremented; missingTemplateValues reads it.
std::size_t missingValues = 0;

// What a template's `expression` gives goes through here on its way to texform: a nil
// (or nothing at all) is a value the text shows empty. Passes on every value it gets.
int passShownValue(lua_State* L)
{
    // Returning every value unchanged means texform gets the same arguments as without this hook.
    // An expression yielding nothing (count 0) is counted like an explicit nil.
    const int count = lua_gettop(L);
    if (count == 0 || lua_isnil(L, 1))
        ++missingValues;
    return count;
}

} // namespace

std::size_t missingTemplateValues()
{
    return missingValues;
}

void registerPictureItem(const wxString& element, PictureItemFactory factory)
{
    pictureFactories()[element] = std::move(factory);
}

wxString LayoutData::readInputCode(const wxXmlNode& node)
{
    // Only the first "input" child is used; any later ones are ignored.
    for (const wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "input")
            return nodeText(*child) + "\n";
    return wxString();
}

// --- TeX items ---

TeXData::TeXData(FileReader* reader, const wxXmlNode& node)
{
    const wxString file = node.GetAttribute("file", wxString());
    if (file.empty())
        throw LoadError("<tex> element has no file attribute");
    const wxString cond = node.GetAttribute("cond", wxString());
    const wxString input = readInputCode(node);
    std::unique_ptr<wxInputStream> stream = reader != nullptr ? reader->Open(file) : nullptr;
    if (!stream)
        throw LoadError(notOpenedMessage(reader, file));
    wxString text;
    if (!readSourceText(*stream, text))
        throw LoadError("%s is too large to read", file);
    stream.reset();
    // One final line feed is dropped so that the template does not print an extra blank line into
    // the TeX.
    if (!text.empty() && text.Last() == '\n')
        text.RemoveLast();
    wxString code = input + "\n" + compileTemplate(text);
    // Wrapping the input code too means a false condition runs neither the input nor the template,
    // and the chunk prints nothing.
    if (!cond.empty())
        code = "if " + cond + " then\n" + code + "\nend\n";
    // On the first line, so that the template's lines keep their numbers in messages.
    code = wxString("local ") + shownValueName + " = ...; " + code;
    function = luaEngine.compileChunk(code, "<" + file + ">");
}

TeXData::~TeXData()
{
    // -2 is the value function starts with; only a chunk that was actually compiled holds an
    // engine reference to release.
    if (function != -2)
        luaEngine.unref(function);
}

wxString TeXData::compileTemplate(const wxString& text)
{
    // Example: "x=`a+1`" gives print("x=") followed by print(texform(__shown(a+1))). "\lua`y=2`"
    // gives the statements y=2 followed by a space. A backslash makes the next character literal,
    // so "\`" prints a backquote. After '%', backquotes stay literal up to the line end.
    enum State { Text, AfterBackslash, Comment, Expression, Statements };
    State state = Text;
    wxString literal;
    wxString out;
    const std::size_t n = text.length();
    for (std::size_t i = 0; i < n; ++i) {
        const wxUniChar c = text[i];
        switch (state) {
        case Text:
            if (c == '\\') {
                literal += c;
                state = AfterBackslash;
            } else if (c == '%') {
                literal += c;
                state = Comment;
            } else if (c == '`') {
                const std::size_t from = i >= 4 ? i - 4 : 0;
                const bool statements = text.Mid(from, 4) == "\\lua";
                // The four characters "\lua" were already copied into literal while in Text state,
                // so they are taken back out.
                if (statements)
                    literal.RemoveLast(4);
                if (!literal.empty()) {
                    out += "print(" + luaStringLiteral(literal) + ")";
                    literal.clear();
                }
                if (statements) {
                    state = Statements;
                } else {
                    out += wxString("print(texform(") + shownValueName + "(";
                    state = Expression;
                }
            } else {
                literal += c;
            }
            break;
        case AfterBackslash:
            literal += c;
            state = Text;
            break;
        case Comment:
            literal += c;
            if (c == '\n' || c == '\r')
                state = Text;
            break;
        case Expression:
            if (c == '`') {
                // Closes, in order, the calls to the shown-value function, texform and print.
                out += ")))";
                state = Text;
            } else {
                out += c;
            }
            break;
        case Statements:
            if (c == '`') {
                // The space keeps the statements apart from the next generated print call.
                out += " ";
                state = Text;
            } else {
                out += c;
            }
            break;
        }
    }
    if (state == Expression || state == Statements)
        throw LoadError("Unmatched ` in TeX data");
    if (!literal.empty())
        out += "print(" + luaStringLiteral(literal) + ")\n";
    return out;
}

void TeXData::instantiate(Environment& parent, wxString& tex, ImageList&) const
{
    // An item whose chunk was never compiled adds nothing to the text.
    if (function == -2)
        return;
    Environment scope(&parent);
    // passShownValue becomes the chunk's argument, bound to the shownValueName local by its first
    // line.
    tex += scope.callFunction(function, passShownValue);
}

// --- picture items ---

ImageData::ImageData(FileReader*, const wxXmlNode& node)
    : pos(node.GetAttribute("pos", wxString())),
      cond(node.GetAttribute("cond", wxString())),
      inputCode(readInputCode(node))
{
}

void ImageData::instantiate(Environment& parent, wxString&, ImageList& images) const
{
    Environment scope(&parent);
    // A false condition skips the input code as well as the picture.
    if (!cond.empty() && !scope.evalBool(cond))
        return;
    scope.run(inputCode, "<input>");
    // createInstance may give null, as the placeholder for an unregistered kind does; nothing is
    // appended then.
    if (auto picture = createInstance(scope))
        images.push_back(std::move(picture));
}

// Example: "a<?lua= x ?>b" gives print("a"), then print(stringform( x )), then print("b"). A
// single unclosed block discards the whole template.
wxString ImageData::compileTemplate(const wxString& text)
{
    wxString rest = text;
    wxString out;
    int p = rest.Find("<?lua");
    while (p != wxNOT_FOUND) {
        // Literal runs are quoted so that any text (an SVG's "]]>" included) survives.
        out += "print(" + luaStringLiteral(rest.Left(p)) + ")\n";
        const int close = rest.find("?>", p);
        if (close == wxNOT_FOUND)
            return wxString();
        // The 5 skips "<?lua"; the block runs up to, but not including, "?>".
        wxString block = rest.Mid(p + 5, close - (p + 5));
        if (!block.empty() && block[0] == '=')
            block = "print(stringform(" + block.Mid(1) + "))\n";
        out += block;
        rest = rest.Mid(close + 2);
        p = rest.Find("<?lua");
    }
    out += "print(" + luaStringLiteral(rest) + ")\n";
    return out;
}

// --- templates and includes ---

void LayoutTemplate::read(FileReader* reader, const wxXmlNode& node, int includeDepth, IncludeBudget* budget)
{
    IncludeBudget ownBudget;
    // Only a top-level read uses its own budget; nested includes pass theirs down, so every file
    // in one definition draws from one count.
    IncludeBudget& includes = budget != nullptr ? *budget : ownBudget;
    for (const wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString& name = child->GetName();
        if (name == "tex") {
            items.push_back(std::make_unique<TeXData>(reader, *child));
        } else if (isPictureElement(name)) {
            auto& factories = pictureFactories();
            auto it = factories.find(name);
            if (it != factories.end() && it->second)
                items.push_back(it->second(reader, *child));
            else
                items.push_back(std::make_unique<UnavailablePictureItem>(reader, *child));
        } else if (name == "include") {
            // Each nesting level adds one to the depth, so a file that includes itself fails once
            // the depth passes maxIncludeDepth.
            items.push_back(std::make_unique<IncludeData>(reader, *child, includeDepth + 1, includes));
        } else {
            // One unknown element fails the whole read.
            throw LoadError("<qdata> or <sdata> contains unknown element <%s>", name);
        }
    }
}

void LayoutTemplate::instantiate(Environment& parent, wxString& tex, ImageList& images) const
{
    for (const auto& item : items)
        item->instantiate(parent, tex, images);
}

IncludeData::IncludeData(FileReader* reader, const wxXmlNode& node, int includeDepth, IncludeBudget& budget)
{
    const wxString file = node.GetAttribute("file", wxString());
    // A missing file attribute is only warned about: the item keeps no condition, input or
    // children and adds nothing.
    if (file.empty()) {
        wxLogWarning("%s", "<include> element lacks file attribute");
        return;
    }
    cond = node.GetAttribute("cond", wxString());
    inputCode = readInputCode(node);
    // The depth is checked before the budget is charged, so a too-deep include costs no file.
    if (includeDepth > maxIncludeDepth)
        throw LoadError("Includes nested too deeply at %s", file);
    if (budget.filesLeft <= 0)
        throw LoadError("Too many included files (more than %d) at %s", IncludeBudget().filesLeft, file);
    --budget.filesLeft;
    std::unique_ptr<wxInputStream> stream = reader != nullptr ? reader->Open(file) : nullptr;
    if (!stream)
        throw LoadError(notOpenedMessage(reader, file));
    const qmutil::XmlTree document = parseQuestionXml(*stream);
    stream.reset();
    // A document that does not parse adds no items here and raises no error.
    if (document.IsOk())
        read(reader, *document.GetRoot(), includeDepth, &budget);
}

void IncludeData::instantiate(Environment& parent, wxString& tex, ImageList& images) const
{
    Environment scope(&parent);
    // The condition, the input code and the included items all share one scope, so values set by
    // the input are visible to the included items.
    if (!cond.empty() && !scope.evalBool(cond))
        return;
    scope.run(inputCode, "<input>");
    LayoutTemplate::instantiate(scope, tex, images);
}

} // namespace qm
