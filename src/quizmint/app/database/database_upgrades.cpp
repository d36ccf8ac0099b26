/*
 * Rewrites older catalogues, custom-question stores and saved tests in memory so that their
 * question elements carry a uid attribute. Each Upgrade entry point first reads the document's
 * version. For a catalogue that is the text of its minversion child; for the other two it is the
 * root's version attribute, with a fallback when absent. It then runs each step whose target is
 * newer, oldest first. Each step stamps its own version and edits attributes through the small
 * element helpers.
 */
#include "quizmint/app/database/database_upgrades.h"

#include "quizmint/app/database/database_vocabulary.h"
#include "quizmint/app/database/leading_number.h"
#include "quizmint/app/database/question_database.h"
#include "util/version_number.h"

#include <climits>
#include <map>
#include <wx/xml/xml.h>

namespace {

// Both version checks and the "2.0.3" text written by each step must agree with this value.
const VersionNumber kUidVersion(2, 0, 3);
const VersionNumber kOneBasedVersion(1, 0, 1);

using Counters = std::map<wxString, long>;

} // namespace

// Removes the attribute it returns, so the old attribute does not survive the upgrade. When the
// attribute is absent, the element is left as it is and the fallback is returned.
wxString XmlTakeAttribute(wxXmlNode* element, const wxString& name, const wxString& fallback)
{
    wxString value;
    if (!element->GetAttribute(name, &value))
        return fallback;
    element->DeleteAttribute(name);
    return value;
}

// Deleting first leaves the element with a single attribute of this name instead of a second one
// beside the old.
void XmlSetAttribute(wxXmlNode* element, const wxString& name, const wxString& value)
{
    element->DeleteAttribute(name);
    element->AddAttribute(name, value);
}

void XmlRemoveChildren(wxXmlNode* element)
{
    // Each pass takes the current first child, because RemoveChild detaches it from the list, and
    // then frees the detached subtree.
    while (wxXmlNode* child = element->GetChildren()) {
        element->RemoveChild(child);
        delete child;
    }
}

void XmlSetText(wxXmlNode* element, const wxString& text)
{
    XmlRemoveChildren(element);
    element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), text));
}

// Text and comment nodes never match, and a null node gives false, so callers can pass sibling
// pointers straight through.
bool XmlIsElement(const wxXmlNode* node, const wxString& name)
{
    return node != nullptr && node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name;
}

void UpgradeDatabaseXml(wxXmlNode* root)
{
    if (root == nullptr)
        return;
    // A catalogue without a minversion element counts as 0.0.0 and is always upgraded.
    VersionNumber version(0, 0, 0);
    for (wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (XmlIsElement(child, dbvocab::kMinVersion)) {
            version = VersionNumber(child->GetNodeContent());
            // Only the first minversion element is read.
            break;
        }
    }
    if (version < kUidVersion)
        UpgradeDatabaseXmlTo203(root);
}

void UpgradeDatabaseXmlTo203(wxXmlNode* root)
{
    for (wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (XmlIsElement(child, dbvocab::kMinVersion)) {
            XmlSetText(child, "2.0.3");
        } else if (XmlIsElement(child, dbvocab::kQuestions)) {
            Counters counters;
            for (wxXmlNode* item = child->GetChildren(); item != nullptr; item = item->GetNext()) {
                if (!XmlIsElement(item, dbvocab::kQuestion))
                    continue;
                const wxString chText = item->GetAttribute(dbvocab::kCh, wxString());
                const long ch = LeadingLong(chText);
                // The old per-question number is dropped and replaced by the uid.
                item->DeleteAttribute(dbvocab::kNum);
                // Counts per ch text as written, in document order from 1, while the uid uses the
                // text's leading number. For example, three questions with ch="2" get 2-1, 2-2 and
                // 2-3.
                const long n = ++counters[chText];
                XmlSetAttribute(item, dbvocab::kUid, wxString::Format("%ld-%ld", ch, n));
            }
        }
    }
}

void UpgradeCustomXml(wxXmlNode* root, const QuestionDatabase& database)
{
    if (root == nullptr)
        return;
    // A store without a version attribute is taken as 1.2.0, so it is upgraded.
    const VersionNumber version(root->GetAttribute(dbvocab::kVersion, "1.2.0"));
    if (version < kUidVersion)
        UpgradeCustomXmlTo203(root, database);
}

void UpgradeCustomXmlTo203(wxXmlNode* root, const QuestionDatabase& database)
{
    XmlSetAttribute(root, dbvocab::kVersion, "2.0.3");
    Counters counters;
    // Seeds each chapter's count with its catalogue questions so custom uids follow them. A
    // chapter keyed "3" with 12 questions gives a first custom uid of "3-13". The database's
    // chapters must already be read.
    for (const auto& [key, chapter] : database.GetChapters())
        counters[key] = static_cast<long>(chapter->GetQuestions().size());
    for (wxXmlNode* item = root->GetChildren(); item != nullptr; item = item->GetNext()) {
        if (!XmlIsElement(item, dbvocab::kQuestion))
            continue;
        // The ch attribute is removed, and a missing one means chapter "1". An empty ch skips the
        // item, leaving it with neither ch nor uid.
        const wxString ch = XmlTakeAttribute(item, dbvocab::kCh, "1");
        if (ch.empty())
            continue;
        const long n = ++counters[ch];
        // Unlike the catalogue step, the uid takes the ch text as written rather than its leading
        // number.
        XmlSetAttribute(item, dbvocab::kUid, wxString::Format("%s-%ld", ch, n));
    }
}

void UpgradeTestXml(wxXmlNode* root)
{
    if (root == nullptr)
        return;
    // A test without a version attribute counts as 1.0.0 and runs both steps.
    const VersionNumber version(root->GetAttribute(dbvocab::kVersion, "1.0.0"));
    if (version < kOneBasedVersion)
        UpgradeTestXmlTo101(root);
    // Order matters: the 1.0.1 step makes num 1-based before this step turns num into the uid. For
    // example, num="0" with ch="4" becomes num 1, then uid "4-1".
    if (version < kUidVersion)
        UpgradeTestXmlTo203(root);
}

namespace {

// Visits only question elements that sit directly under a questions child of the root.
template <typename Visit>
void for_each_test_question(wxXmlNode* root, Visit visit)
{
    for (wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (!XmlIsElement(child, dbvocab::kQuestions))
            continue;
        for (wxXmlNode* item = child->GetChildren(); item != nullptr; item = item->GetNext()) {
            if (XmlIsElement(item, dbvocab::kQuestion))
                visit(item);
        }
    }
}

} // namespace

void UpgradeTestXmlTo101(wxXmlNode* root)
{
    XmlSetAttribute(root, dbvocab::kVersion, "1.0.1");
    for_each_test_question(root, [](wxXmlNode* item) {
        const long n = LeadingLong(item->GetAttribute(dbvocab::kNum, "0"));
        // A missing num reads as 0 and becomes 1. A num clamped to LONG_MAX is kept rather than
        // incremented past the range of long.
        XmlSetAttribute(item, dbvocab::kNum, wxString::Format("%ld", n == LONG_MAX ? n : n + 1));
    });
}

void UpgradeTestXmlTo203(wxXmlNode* root)
{
    XmlSetAttribute(root, dbvocab::kVersion, "2.0.3");
    for_each_test_question(root, [](wxXmlNode* item) {
        const long ch = LeadingLong(item->GetAttribute(dbvocab::kCh, "1"));
        // The num attribute is removed. A missing ch counts as 1 and a missing num as 0.
        const long num = LeadingLong(XmlTakeAttribute(item, dbvocab::kNum, "0"));
        XmlSetAttribute(item, dbvocab::kUid, wxString::Format("%ld-%ld", ch, num));
    });
}
