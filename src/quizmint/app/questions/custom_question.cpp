/*
 * Custom questions load their metafiles through the database's custom reader rather than its main
 * archive, and they write their own catalogue element and archive entries for the custom store.
 */
#include "quizmint/app/questions/custom_question.h"

#include "quizmint/app/database/database_vocabulary.h"
#include "quizmint/app/database/question_database.h"
#include "util/xml_writer.h"

namespace Quizmint {

void CustomQuestion::Load()
{
    // With no database, LoadFrom is given a null reader.
    LoadFrom(GetDatabase() != nullptr ? GetDatabase()->GetCustomReader() : nullptr);
}

void CustomQuestion::WriteCatalogueEntry(XmlWriter& writer) const
{
    writer.OpenElement(dbvocab::kQuestion);
    writer.AddAttribute(dbvocab::kUid, GetUid());
    // The type is always written as the metafile type, whatever the question was read from.
    writer.AddAttribute(dbvocab::kType, dbvocab::kWmf);
    writer.AddIntAttribute(dbvocab::kMarks, GetMarks());
    writer.AddAttribute(dbvocab::kQFile, GetQuestionFile());
    writer.AddAttribute(dbvocab::kSFile, GetSolutionFile());
}

void CustomQuestion::WriteMetafiles(std::vector<ArchiveEntry>& entries)
{
    // Loads first so that GetMetafile has data to copy. A part that still has no metafile gets an
    // entry with its file name and empty bytes.
    Load();
    for (int part = 0; part < 2; ++part) {
        ArchiveEntry entry;
        entry.name = part == 0 ? GetQuestionFile() : GetSolutionFile();
        if (const Metafile* metafile = GetMetafile(part))
            entry.bytes = metafile->GetBytes();
        entries.push_back(std::move(entry));
    }
}

} // namespace Quizmint
