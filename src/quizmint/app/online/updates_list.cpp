/*
 * Decides from a parsed updates list which releases to offer. collect_offered_updates walks the
 * root's element sections: "qm" sections go to the program check and "db" sections to the database
 * check, and the offered entries come back in the order they were met. One Walk object carries the
 * progress position, the entries offered so far and the installed archives, which are listed on
 * the first "db" section. The remaining functions check an Ed25519 public key's form, verify the
 * list's signature and hash bytes to hex.
 */
#include "quizmint/app/online/updates_list.h"

#include "platform/hex_digits.h"

#include <nettle/eddsa.h>
#include <nettle/sha2.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <cmath>
#include <optional>

namespace {

// Sizes the progress steps: it counts the element children of each element section. For a "db"
// section these are the database elements, not the entries below them.
int count_entries(const wxXmlNode* root)
{
    int n = 0;
    for (const wxXmlNode* section = root->GetChildren(); section; section = section->GetNext()) {
        if (section->GetType() != wxXML_ELEMENT_NODE)
            continue;
        for (const wxXmlNode* child = section->GetChildren(); child; child = child->GetNext())
            if (child->GetType() == wxXML_ELEMENT_NODE)
                ++n;
    }
    return n;
}

// State shared by one walk over the list. Progress starts at 5 and advances by step once per
// program entry or database entry visited.
struct Walk {
    const UpdatesListInput& input;
    // Matches the initial report(5) in collect_offered_updates, so the walk reports positions
    // above 5.
    double pos = 5;
    double step = 0;
    std::vector<UpdateEntry> offered;
    // The database folder is listed once, however many "db" sections the list holds.
    std::optional<std::vector<InstalledArchive>> installed;

    // Truncates to int, so 27.9 is reported as 27.
    void report(double at) const
    {
        if (input.progress)
            input.progress(int(at));
    }

    // Offers the first stable element that is newer than the running program, or the first stable
    // one at all when force is set. The first offered entry ends the scan of this section. Every
    // element visited advances progress, whether or not it is offered.
    void program_section(const wxXmlNode* section)
    {
        for (const wxXmlNode* child = section->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() != wxXML_ELEMENT_NODE)
                continue;
            pos += step;
            report(pos);
            UpdateEntry entry(child, input.scriptUrl);
            entry.SetType("executable");
            const VersionNumber version(entry.GetVersion());
            // Example: with the program at 2.1.0, a stable 2.0.5 entry is skipped unless force is
            // set, and a stable 2.2.0 entry is offered.
            const bool offer = (input.programVersion < version || input.force) && entry.IsStable();
            wxLogVerbose("%s", "Application update version: " + version.Describe());
            wxLogVerbose("%s", "Current version: " + input.programVersion.Describe());
            wxLogVerbose("%s",
                         (offer ? "Application update available: " : "Application update removed: ") + entry.GetLink());
            if (offer) {
                offered.push_back(entry);
                return;
            }
        }
    }

    // Each element child is named by a database id. Only ids that match an installed archive are
    // looked at, so updates for databases not installed are ignored.
    void database_section(const wxXmlNode* section)
    {
        // Lists the folder once per walk. Without a listDatabases callback it uses an empty list,
        // so no database entry is offered.
        if (!installed)
            installed = input.listDatabases ? input.listDatabases() : std::vector<InstalledArchive>();
        for (const wxXmlNode* dbElement = section->GetChildren(); dbElement; dbElement = dbElement->GetNext()) {
            if (dbElement->GetType() != wxXML_ELEMENT_NODE)
                continue;
            for (const InstalledArchive& db : *installed) {
                if (db.id != dbElement->GetName())
                    continue;
                database_entries(dbElement, db);
                break; // the first archive with this id decides
            }
        }
    }

    // Offers the first stable entry whose version is above the installed one, and stops at it. So
    // at most one entry is offered per database element.
    void database_entries(const wxXmlNode* dbElement, const InstalledArchive& db)
    {
        const VersionNumber current(db.version);
        for (const wxXmlNode* child = dbElement->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() != wxXML_ELEMENT_NODE)
                continue;
            // Reports before advancing, the reverse of program_section, so the first entry reports
            // the position reached so far.
            report(pos);
            pos += step;
            UpdateEntry entry(child, input.scriptUrl);
            entry.SetType("database");
            entry.SetId(db.id);
            const VersionNumber version(entry.GetVersion());
            if (!(entry.IsStable() && version > current))
                continue;
            entry.SetLocalPath(db.path);
            // A list entry without a description gets one built from the archive, such as "Physics
            // v3.2" for title "Physics" and version 3.2.
            if (entry.GetDesc().empty())
                entry.SetDesc(db.title + " v" + version.Describe());
            wxLogVerbose("%s", "Updating Database: " + db.title);
            wxLogVerbose("%s", "Current version: " + current.Describe());
            wxLogVerbose("%s", "Database update version: " + version.Describe());
            offered.push_back(entry);
            return;
        }
    }
};

} // namespace

// Counts the element nodes at depths one to three below root: sections, then their element
// children, then those elements' children. A null root gives 0.
std::size_t count_list_elements(const wxXmlNode* root)
{
    std::size_t n = 0;
    // The lambda passes itself as self so that it can recurse. levels drops by one per depth and
    // stops after the third.
    const auto count_below = [&n](const wxXmlNode* parent, int levels, const auto& self) -> void {
        for (const wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() != wxXML_ELEMENT_NODE)
                continue;
            ++n;
            if (levels > 1)
                self(child, levels - 1, self);
        }
    };
    if (root)
        count_below(root, 3, count_below);
    return n;
}

std::vector<UpdateEntry> collect_offered_updates(const wxXmlNode* root, const UpdatesListInput& input)
{
    // The Walk is built before the null check. With a null root nothing is reported and the result
    // is empty.
    Walk walk{input, 5, 0, {}, {}};
    if (!root)
        return {};
    const int n = count_entries(root);
    // Splits 95 points over the counted elements, rounding each step down. Example: 4 elements
    // give a step of 23, and the positions 28, 51, 74 and 97 stay within 100. With no elements the
    // step is 0.
    walk.step = n > 0 ? std::floor(95.0 / n) : 0.0;
    walk.report(5);
    for (const wxXmlNode* section = root->GetChildren(); section; section = section->GetNext()) {
        if (section->GetType() != wxXML_ELEMENT_NODE)
            continue;
        // Sections with any other name are skipped without advancing progress.
        if (section->GetName() == "qm")
            walk.program_section(section);
        else if (section->GetName() == "db")
            walk.database_section(section);
    }
    return walk.offered;
}

// True when platform::parse_hex_bytes accepts text as ED25519_KEY_SIZE (32) bytes. The parsed key
// is thrown away.
bool is_updates_public_key(const std::string& text)
{
    uint8_t key[ED25519_KEY_SIZE];
    return platform::parse_hex_bytes(text, key, ED25519_KEY_SIZE);
}

bool verify_updates_signature(const std::string& message, const std::string& signature, const std::string& publicKeyHex)
{
    // The signature must be raw bytes, exactly 64 of them. The key must be exactly 64 characters,
    // two hex digits per key byte. Anything else fails before parsing.
    if (signature.size() != ED25519_SIGNATURE_SIZE || publicKeyHex.size() != 2 * ED25519_KEY_SIZE)
        return false;
    uint8_t key[ED25519_KEY_SIZE];
    if (!platform::parse_hex_bytes(publicKeyHex, key, ED25519_KEY_SIZE))
        return false;
    // nettle's ed25519_sha512_verify returns 1 only for a valid signature of the whole message.
    return ed25519_sha512_verify(key, message.size(), reinterpret_cast<const uint8_t*>(message.data()),
                                 reinterpret_cast<const uint8_t*>(signature.data())) == 1;
}

// Hashes the whole string in one update and returns the 32-byte digest as hex, 64 characters.
std::string sha256_hex(const std::string& bytes)
{
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, SHA256_DIGEST_SIZE, digest);
    return platform::hex_string(digest, SHA256_DIGEST_SIZE);
}
