/*
 * Holds a question drawn as two metafiles: part 0 is the question and any other part is the
 * solution. The archive entry names come from the database element's attributes or from
 * SetFileNames. Load passes the database's reader to LoadFrom, which reads each named entry at
 * most once into its slot, and Unload drops both pictures so a later Load reads them again.
 * Drawing and sizing look up the part's metafile and do nothing for a part that is not loaded.
 */
#include "quizmint/app/questions/wmf_question.h"

#include "quizmint/app/database/database_vocabulary.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/database/zip_file_reader.h"

#include <wx/xml/xml.h>

namespace Quizmint {

WmfQuestion::WmfQuestion(QuestionDatabase* database, const wxString& uid) : Question(database, uid) {}

WmfQuestion::WmfQuestion(QuestionDatabase* database, const wxXmlNode* element) : Question(database, element)
{
    if (element != nullptr) {
        m_qFile = element->GetAttribute(dbvocab::kQFile, wxString());
        m_sFile = element->GetAttribute(dbvocab::kSFile, wxString());
    }
}

// Each copy owns its own duplicate of every loaded picture, so a clone and its original never hold
// the same metafile.
WmfQuestion::WmfQuestion(const WmfQuestion& other)
    : Question(other),
      m_qFile(other.m_qFile),
      m_sFile(other.m_sFile),
      m_qMetafile(other.m_qMetafile ? other.m_qMetafile->Duplicate() : nullptr),
      m_sMetafile(other.m_sMetafile ? other.m_sMetafile->Duplicate() : nullptr)
{
}

void WmfQuestion::SetFileNames(const wxString& questionFile, const wxString& solutionFile)
{
    m_qFile = questionFile;
    m_sFile = solutionFile;
}

void WmfQuestion::Load()
{
    LoadFrom(GetDatabase() != nullptr ? GetDatabase()->GetReader() : nullptr);
}

void WmfQuestion::Unload()
{
    m_qMetafile.reset();
    m_sMetafile.reset();
}

void WmfQuestion::LoadFrom(ZipFileReader* reader)
{
    // IsLoaded checks only the question picture, so once that is read, a solution picture that
    // failed to load is not tried again here.
    if (IsLoaded() || reader == nullptr)
        return;
    WithQuestionBusyCursor([&] {
        if (!m_qFile.empty())
            ReadMetafile(reader, m_qFile, 0);
        if (!m_sFile.empty())
            ReadMetafile(reader, m_sFile, 1);
    });
}

void WmfQuestion::ReadMetafile(ZipFileReader* reader, const wxString& name, int part)
{
    // Any part other than 0 selects the solution slot; a slot that is already filled is kept, so a
    // second read never replaces a picture.
    std::unique_ptr<Metafile>& slot = part == 0 ? m_qMetafile : m_sMetafile;
    if (slot)
        return;
    auto bytes = reader->ReadEntry(name, true, ZipFileReader::EntryKind::Picture);
    // A failed read leaves the slot empty, and the part then draws nothing and has an empty size.
    if (!bytes)
        return;
    slot = Metafile::FromBytes(std::move(*bytes));
}

std::unique_ptr<Metafile> WmfQuestion::TakeMetafile(int part)
{
    return std::move(part == 0 ? m_qMetafile : m_sMetafile);
}

void WmfQuestion::SetMetafile(std::unique_ptr<Metafile> metafile, int part)
{
    (part == 0 ? m_qMetafile : m_sMetafile) = std::move(metafile);
    // A new picture makes both parts' layout stale: each part's breaks are reset to the single
    // break 0.0 and the cached sizes are dropped, so GetSize measures again.
    Breaks(0).assign(1, 0.0);
    Breaks(1).assign(1, 0.0);
    ForgetCachedSizes();
}

void WmfQuestion::Draw(wxGraphicsContext* gc, int part)
{
    if (const Metafile* metafile = GetMetafile(part))
        metafile->Draw(gc);
}

PartSize WmfQuestion::GetSize(int part)
{
    const Metafile* metafile = GetMetafile(part);
    if (metafile == nullptr)
        return PartSize{};
    // Metafile sizes are in hundredths of a millimetre; dividing by 100 gives millimetres, and 4
    // mm is added to the height. For example, 15000 by 8000 gives 150 by 84 mm.
    const PartSize size{metafile->GetWidthHundredthsMm() / 100.0, metafile->GetHeightHundredthsMm() / 100.0 + 4.0};
    // Every call refreshes the part's cached size; an unloaded part returns an empty size and
    // leaves the cache as it was.
    CachedSize(part) = size;
    return size;
}

} // namespace Quizmint
