/*
 * Names shared by the readers and the upgrade steps, so that both sides spell each element,
 * attribute and archive entry the same way; changing one changes the file formats read and
 * written.
 */
#pragma once
// Element and attribute names of the database catalogue, the custom-question store and
// the question elements of saved tests, and the catalogue's time-stamp format.
namespace dbvocab {

inline constexpr const char* kTitle = "title";
inline constexpr const char* kAuthor = "author";
inline constexpr const char* kDate = "date";
inline constexpr const char* kId = "id";
// This is a root attribute of custom stores and saved tests, whereas kMinVersion is a catalogue
// child element whose text decides the catalogue's upgrade.
inline constexpr const char* kVersion = "version";
inline constexpr const char* kMinVersion = "minversion";
inline constexpr const char* kDatabase = "database";
inline constexpr const char* kCodes = "codes";
inline constexpr const char* kCustom = "custom";
inline constexpr const char* kChapter = "chapter";
inline constexpr const char* kFile = "file";
inline constexpr const char* kQuestions = "questions";
inline constexpr const char* kQuestion = "question";
inline constexpr const char* kType = "type";
inline constexpr const char* kWmf = "wmf";
inline constexpr const char* kDynamic = "dynamic";
// Holds a chapter key as text, and it is looked up in the chapter map exactly as written.
inline constexpr const char* kCh = "ch";
inline constexpr const char* kUid = "uid";
inline constexpr const char* kMarks = "marks";
inline constexpr const char* kCode = "code";
inline constexpr const char* kQFile = "qfile";
inline constexpr const char* kSFile = "sfile";
inline constexpr const char* kQAnchor = "qanchor";
inline constexpr const char* kSAnchor = "sanchor";
inline constexpr const char* kQBreaks = "qbreaks";
inline constexpr const char* kSBreaks = "sbreaks";
// Serves two roles: on chapter elements it is the chapter's key, and on question elements of older
// catalogues and tests it is the question's number.
inline constexpr const char* kNum = "num";

// ReadHeader accepts a date only when this format consumes the whole text.
inline constexpr const char* kTimeStampFormat = "%Y-%m-%d %H:%M:%S";

// Archive entries an open uses.
inline constexpr const char* kCatalogueEntry = "database.xml";
// These entries are optional: an absent format hands over an empty one, and absent restrictions
// are cleared.
inline constexpr const char* kFormatEntry = "quizmint.fmt";
inline constexpr const char* kLuaLibraryEntry = "quizmint.lua";
inline constexpr const char* kRestrictionsEntry = "restrict.xml";
inline constexpr const char* kCustomCatalogueEntry = "custom.xml";

} // namespace dbvocab
