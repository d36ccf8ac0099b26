#pragma once
// A question of two fixed enhanced metafiles (question and solution) read from the
// database archive.
#include "quizmint/app/questions/metafile.h"
#include "quizmint/app/questions/question.h"

#include <memory>

class wxInputStream;

namespace Quizmint {

class ZipFileReader;

class WmfQuestion : public Question {
public:
    WmfQuestion(QuestionDatabase* database, const wxString& uid);
    WmfQuestion(QuestionDatabase* database, const wxXmlNode* element);
    WmfQuestion(const WmfQuestion& other);

    Question* Clone() const override { return new WmfQuestion(*this); }
    void Load() override;
    void Unload() override;
    bool IsLoaded() const override { return m_qMetafile != nullptr; }
    void Draw(wxGraphicsContext* gc, int part) override;
    PartSize GetSize(int part) override;

    // Reads both metafiles through the reader (deciphered), unless already loaded.
    void LoadFrom(ZipFileReader* reader);
    std::unique_ptr<Metafile> TakeMetafile(int part);
    // Takes the metafile for the part; the other part's stays; breaks become [0] and the
    // cached sizes are forgotten.
    void SetMetafile(std::unique_ptr<Metafile> metafile, int part);
    const Metafile* GetMetafile(int part) const { return part == 0 ? m_qMetafile.get() : m_sMetafile.get(); }

    const wxString& GetQuestionFile() const { return m_qFile; }
    const wxString& GetSolutionFile() const { return m_sFile; }
    void SetFileNames(const wxString& questionFile, const wxString& solutionFile);

protected:
    void ReadMetafile(ZipFileReader* reader, const wxString& name, int part);

private:
    wxString m_qFile;
    wxString m_sFile;
    std::unique_ptr<Metafile> m_qMetafile;
    std::unique_ptr<Metafile> m_sMetafile;
};

} // namespace Quizmint
