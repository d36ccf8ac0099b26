/*
 * Opens a database through its archive reader. It streams and parses the catalogue, upgrades it
 * and reads its header. A full open then hands over the TeX format, points the Lua engine at the
 * reader and runs its library, and loads restrictions. It finishes by reading chapters and
 * questions, loading custom questions and numbering chapters. Close undoes the engine and
 * restriction state only after a full open. Chapters are keyed by their number text, and the
 * question methods find a question by scanning every chapter's list.
 */
#include "quizmint/app/database/question_database.h"

#include "quizmint/app/database/database_upgrades.h"
#include "quizmint/app/database/database_vocabulary.h"
#include "quizmint/app/database/leading_number.h"
#include "quizmint/app/database/tex_format_handoff.h"
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/questions/question_engine.h"
#include "quizmint/app/questions/question_factory.h"
#include "quizmint/app/user_interaction.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "util/xml_reader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <wx/log.h>
#include <wx/xml/xml.h>

using Quizmint::Question;

namespace {

// No progress object gives an empty function, which every caller tests before reporting.
QuestionDatabase::GaugeSink gauge_of(Quizmint::ProgressReport* progress)
{
    if (progress == nullptr)
        return {};
    return [progress](int value) { progress->Update(value); };
}

} // namespace

QuestionDatabase::QuestionDatabase()
{
    ResetHeader();
}

QuestionDatabase::~QuestionDatabase()
{
    Close();
}

void QuestionDatabase::ResetHeader()
{
    m_codes = false;
    m_title.clear();
    m_author.clear();
    m_id.clear();
    m_version.clear();
    m_minVersion.clear();
    // ReadHeader keeps this value when the catalogue's date does not parse.
    m_date = wxDateTime(0.0); // Julian day 0
}

bool QuestionDatabase::Open(std::unique_ptr<Quizmint::ZipFileReader> reader, bool headerOnly,
                            Quizmint::ProgressReport* progress)
{
    return OpenWithGauge(std::move(reader), headerOnly, gauge_of(progress));
}

bool QuestionDatabase::OpenWithGauge(std::unique_ptr<Quizmint::ZipFileReader> reader, bool headerOnly,
                                     const GaugeSink& gauge)
{
    // Cleared first so that an earlier refusal is never reported for this open, even when this one
    // fails for want of a reader.
    m_catalogueRefusal.clear();
    if (!reader)
        return false;
    // A null reader returns before this, leaving the current database open. Otherwise the previous
    // database is closed before the new reader is taken.
    Close();
    m_headerOnly = headerOnly;
    // Gauge values are 10 for a header-only open. A full open reports 20, then 20 to 90 across the
    // questions, then 99.
    if (gauge && headerOnly)
        gauge(10);
    m_reader = std::move(reader);

    // Streamed: a catalogue the XML reader refuses early is not inflated to its end.
    std::unique_ptr<wxInputStream> stream = m_reader->StreamEntry(dbvocab::kCatalogueEntry, true,
                                                                  Quizmint::ZipFileReader::EntryKind::Catalogue);
    if (!stream)
        return false;
    const qmutil::XmlTree document = qmutil::read_xml(*stream);
    stream.reset();
    // Only a refusal at a reader limit is recorded; a parse error or a wrong root leaves the
    // refusal empty. After this failure the new reader stays held while m_open is false.
    if (!document.HasRoot(dbvocab::kDatabase)) {
        if (document.ExceedsLimit())
            m_catalogueRefusal = document.GetError();
        return false;
    }
    wxXmlNode* root = document.GetRoot();
    // Runs before ReadHeader, so an upgraded catalogue reports its minversion as 2.0.3.
    UpgradeDatabaseXml(root);
    ReadHeader(root);
    if (gauge && !headerOnly)
        gauge(20);
    if (headerOnly) {
        // A header-only open sets up no engine state, so Close has nothing to release for it.
        m_open = true;
        return true;
    }

    // A full open prepares the other subsystems for this database. From here on Close
    // must undo it, so the database counts as fully open.
    m_open = true;
    // A database without a format must not typeset on the previous database's one:
    // hand over an empty format, which makes every run fail with a clear error.
    auto format = m_reader->HasEntry(dbvocab::kFormatEntry)
                      ? m_reader->ReadEntry(dbvocab::kFormatEntry, true, Quizmint::ZipFileReader::EntryKind::Format)
                      : std::nullopt;
    Quizmint::HandOverTexFormat(format ? std::move(*format) : std::vector<std::uint8_t>{});
    // The engine gets this reader before running the library entry from the same archive.
    qm::luaEngine.init(m_reader.get());
    qm::luaEngine.runFile(dbvocab::kLuaLibraryEntry);
    {
        qmutil::XmlTree restrictDoc;
        {
            wxLogNull quiet; // a restriction file that is absent or unreadable simply defines none
            if (m_reader->HasEntry(dbvocab::kRestrictionsEntry))
                if (auto restrictions = m_reader->OpenEntry(dbvocab::kRestrictionsEntry, true,
                                                            Quizmint::ZipFileReader::EntryKind::Source))
                    restrictDoc = qmutil::read_xml(*restrictions, qmutil::XmlLimits::SmallFile());
        }
        // What the file defines wrongly is worth the database author's warning.
        if (restrictDoc.GetRoot() != nullptr)
            Quizmint::question_engine_services().loadRestrictions(restrictDoc.GetRoot());
        else
            Quizmint::question_engine_services().clearRestrictions();
    }
    // Must run before LoadCustomQuestions, because the custom chapter is created here and the
    // custom upgrade counts each chapter's questions.
    ReadChaptersWithGauge(root, gauge, 20, 90);
    LoadCustomQuestions();
    if (gauge)
        gauge(99);
    // Runs last so the custom chapter and everything loaded into it receive positions.
    NumberChapters();
    return true;
}

void QuestionDatabase::Close()
{
    m_chapters.clear();
    // Engine and restriction state are touched only by a full open, so only a full open is undone
    // here.
    if (m_open && !m_headerOnly) {
        qm::luaEngine.releaseReader(m_reader.get());
        Quizmint::question_engine_services().clearRestrictions();
    }
    m_reader.reset();
    m_customReader.reset();
    m_customChapterNumber = 0;
    m_open = false;
    ResetHeader();
}

bool QuestionDatabase::ReadHeader(const wxXmlNode* root)
{
    wxString dateText;
    // Later elements of the same name overwrite earlier ones, and unknown names are ignored.
    for (const wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString name = child->GetName();
        const wxString text = child->GetNodeContent();
        if (name == dbvocab::kTitle)
            m_title = text;
        else if (name == dbvocab::kAuthor)
            m_author = text;
        else if (name == dbvocab::kDate)
            dateText = text;
        else if (name == dbvocab::kId)
            m_id = text;
        else if (name == dbvocab::kCodes)
            m_codes = text == "true";
        else if (name == dbvocab::kVersion)
            m_version = text;
        else if (name == dbvocab::kMinVersion)
            m_minVersion = text;
    }
    wxDateTime date;
    wxString::const_iterator end;
    // The parse must consume the whole text, so a time followed by anything else is rejected.
    if (!dateText.empty() && date.ParseFormat(dateText, dbvocab::kTimeStampFormat, &end) && end == dateText.end()) {
        // The catalogue's times are given in the fixed zone UTC+9:30.
        m_date = date.MakeFromTimezone(wxDateTime::TimeZone::Make(9 * 3600 + 30 * 60));
    } else {
        // ReadHeader returns true even when the date is rejected; it only logs the failure.
        wxLogWarning("Database <date> field is not of the form YYYY-MM-DD hh:mm:ss");
    }
    return true;
}

bool QuestionDatabase::ReadChapters(const wxXmlNode* root, Quizmint::ProgressReport* progress, int start, int limit)
{
    return ReadChaptersWithGauge(root, gauge_of(progress), start, limit);
}

bool QuestionDatabase::ReadChaptersWithGauge(const wxXmlNode* root, const GaugeSink& gauge, int start, int limit)
{
    wxLogVerbose("Loaded database: %s", m_id);
    wxLogVerbose("Author: %s", m_author);
    wxLogVerbose("Date created: %s", m_date.IsValid() ? m_date.Format(dbvocab::kTimeStampFormat) : wxString());
    // Held as long long so that adding 1 for the custom chapter cannot overflow int.
    long long highest = 0;
    double progress = start;
    int last = start;
    for (const wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() == dbvocab::kChapter) {
            // The key is the num text as written, defaulting to "1". When two chapters share a
            // key, the first one read wins.
            const wxString key = child->GetAttribute(dbvocab::kNum, "1");
            const int number = LeadingInt(key);
            highest = std::max<long long>(highest, number);
            if (m_chapters.find(key) == m_chapters.end()) {
                auto chapter = std::make_unique<Chapter>();
                chapter->SetTitle(child->GetNodeContent());
                chapter->SetNumber(number);
                m_chapters.emplace(key, std::move(chapter));
            }
        } else if (child->GetName() == dbvocab::kQuestions && !m_headerOnly) {
            for (const wxXmlNode* item = child->GetChildren(); item != nullptr; item = item->GetNext()) {
                if (item->GetType() == wxXML_ELEMENT_NODE && item->GetName() == dbvocab::kQuestion) {
                    const auto found = m_chapters.find(item->GetAttribute(dbvocab::kCh, "1"));
                    if (found != m_chapters.end()) {
                        // Chapters are built in this single pass, so a question whose ch names no
                        // chapter read so far is dropped. A null result from CreateQuestionFromXml
                        // is also dropped.
                        if (Question* question = Quizmint::CreateQuestionFromXml(this, item, false))
                            found->second->GetQuestions().push_back(question);
                    }
                }
                if (gauge) {
                    // Each child node advances the gauge by 0.15, text nodes included. It is
                    // reported only when the whole part rises and stays within limit: from 20,
                    // seven nodes reach 21.05 and report 21.
                    progress += 0.15;
                    const int whole = static_cast<int>(std::floor(progress));
                    if (whole > last && progress <= limit) {
                        last = whole;
                        gauge(last);
                    }
                }
            }
        }
    }
    // The custom chapter comes after the highest numbered chapter.
    const int customNumber = highest >= INT_MAX ? INT_MAX : static_cast<int>(highest + 1);
    auto custom = std::make_unique<Chapter>();
    custom->SetTitle("Custom Questions");
    custom->SetNumber(customNumber);
    m_customChapterNumber = customNumber;
    m_chapters.emplace(wxString::Format("%i", customNumber), std::move(custom));
    // Brings the gauge to limit when the loop stopped short of it.
    if (gauge && last < limit)
        gauge(limit);
    return true;
}

Chapter* QuestionDatabase::FindChapter(int number) const
{
    // The lookup goes through the number's decimal text, which is the same form the custom
    // chapter's key is made with.
    const auto found = m_chapters.find(wxString::Format("%i", number));
    return found != m_chapters.end() ? found->second.get() : nullptr;
}

Chapter* QuestionDatabase::GetChapterAt(int position) const
{
    // Positions are 1-based in the map's order, and reaching one walks the map from the start.
    if (position < 1 || position > static_cast<int>(m_chapters.size()))
        return nullptr;
    auto it = m_chapters.begin();
    std::advance(it, position - 1);
    return it->second.get();
}

void QuestionDatabase::NumberChapters()
{
    int position = 1;
    // Positions follow the map's key order under ChapterKeyLess, not the chapters' number
    // attributes.
    for (auto& [key, chapter] : m_chapters)
        chapter->SetPosition(position++);
}

int QuestionDatabase::CountQuestions() const
{
    int count = 0;
    for (const auto& [key, chapter] : m_chapters)
        count += static_cast<int>(chapter->GetQuestions().size());
    return count;
}

Question* QuestionDatabase::DuplicateQuestion(Question* question)
{
    // Only dynamic questions can be duplicated, and the clone is inserted straight after its
    // original in the same chapter.
    if (dynamic_cast<Quizmint::DynamicQuestion*>(question) == nullptr)
        return nullptr;
    for (auto& [key, chapter] : m_chapters) {
        auto& list = chapter->GetQuestions();
        const auto found = std::find(list.begin(), list.end(), question);
        if (found != list.end()) {
            Question* clone = question->Clone();
            list.insert(found + 1, clone);
            return clone;
        }
    }
    return nullptr;
}

void QuestionDatabase::DropVariations()
{
    for (auto& [key, chapter] : m_chapters) {
        // Iterates a copy because DropIfVariation erases from the live list.
        const std::vector<Question*> copy = chapter->GetQuestions();
        for (Question* question : copy)
            DropIfVariation(question);
    }
}

void QuestionDatabase::DropIfVariation(Question* question)
{
    // Keeps questions that have one or no variations, and keeps the first variation (index 1) of
    // those that have several.
    if (question == nullptr || question->GetVariationCount() <= 1 || question->GetVariationIndex() == 1)
        return;
    question->Unlink();
    RemoveQuestion(question);
}

void QuestionDatabase::RemoveQuestion(Question* question)
{
    for (auto& [key, chapter] : m_chapters) {
        auto& list = chapter->GetQuestions();
        const auto found = std::find(list.begin(), list.end(), question);
        if (found != list.end()) {
            list.erase(found);
            // Released only when found, once the list no longer holds it; a question in no chapter
            // is left untouched.
            question->Release();
            return;
        }
    }
}

wxString QuestionDatabase::ChapterKeyOf(const Question* question) const
{
    for (const auto& [key, chapter] : m_chapters) {
        const auto& list = chapter->GetQuestions();
        if (std::find(list.begin(), list.end(), question) != list.end())
            return key;
    }
    // Empty when the question belongs to no chapter.
    return wxString();
}
