#pragma once
// Reading the updates list: which program release and which database updates are offered
// to this installation.
#include "quizmint/app/online/update_entry.h"
#include "util/version_number.h"

#include <functional>
#include <string>
#include <vector>

class wxXmlNode;

// The header of one installed database archive.
struct InstalledArchive {
    wxString path;
    wxString id;
    wxString title;
    wxString version;
};

struct UpdatesListInput {
    VersionNumber programVersion{0, 0, 0};
    bool force = false; // offer the first stable program entry even when not newer
    wxString scriptUrl; // download-script address that bare file names are appended to
    // Lists the installed archives ("*.qmx" of the database folder, headers that read).
    std::function<std::vector<InstalledArchive>()> listDatabases;
    // Told the progress (a position out of 100) while the entries are walked.
    std::function<void(int)> progress;
};

// The offered entries in list order: at most one program entry ("executable") and at
// most one entry per installed database ("database", with its localPath set).
std::vector<UpdateEntry> collect_offered_updates(const wxXmlNode* root, const UpdatesListInput& input);

// True when text is an Ed25519 public key written as 64 hex digits (either case).
bool is_updates_public_key(const std::string& text);

// The elements the walk looks at: sections, database elements and entries.
std::size_t count_list_elements(const wxXmlNode* root);

// True when signature (64 bytes) is a valid Ed25519 signature of message by publicKey
// (32 bytes, given as 64 hex digits).
bool verify_updates_signature(const std::string& message, const std::string& signature,
                              const std::string& publicKeyHex);

// Lower-case hex of the SHA-256 of the bytes.
std::string sha256_hex(const std::string& bytes);
