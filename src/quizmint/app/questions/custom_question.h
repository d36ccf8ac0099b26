#pragma once
// A metafile question of the user's custom-question store: its metafiles come from the
// store's reader, and the store writes its catalogue entry and metafiles.
#include "quizmint/app/database/archive_writer.h"
#include "quizmint/app/questions/wmf_question.h"

namespace Quizmint {

class CustomQuestion : public WmfQuestion {
public:
    using WmfQuestion::WmfQuestion;
    CustomQuestion(const CustomQuestion& other) = default;

    Question* Clone() const override { return new CustomQuestion(*this); }
    void Load() override;

    // Its "question" element in the store's catalogue.
    void WriteCatalogueEntry(XmlWriter& writer) const;
    // Loads the question and appends its two metafile entries (question file, then
    // solution file; an empty entry for a part without a metafile).
    void WriteMetafiles(std::vector<ArchiveEntry>& entries);
};

} // namespace Quizmint
