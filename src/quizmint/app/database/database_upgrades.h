#pragma once
// Upgrades of older documents, in memory, before they are read: catalogues and custom
// stores from before questions had uids (2.0.3), and saved tests from before 1-based
// question numbers (1.0.1) and uids (2.0.3).
#include <wx/string.h>

class QuestionDatabase;
class wxXmlNode;

// Each takes the root element of a freshly read document (null does nothing).
void UpgradeDatabaseXml(wxXmlNode* root);
// `database` is the database being opened: its chapters count the questions that come
// before a chapter's custom questions.
void UpgradeCustomXml(wxXmlNode* root, const QuestionDatabase& database);
void UpgradeTestXml(wxXmlNode* root);

void UpgradeDatabaseXmlTo203(wxXmlNode* root);
void UpgradeCustomXmlTo203(wxXmlNode* root, const QuestionDatabase& database);
void UpgradeTestXmlTo101(wxXmlNode* root);
void UpgradeTestXmlTo203(wxXmlNode* root);

// Element helpers.
wxString XmlTakeAttribute(wxXmlNode* element, const wxString& name, const wxString& fallback);
void XmlSetAttribute(wxXmlNode* element, const wxString& name, const wxString& value);
void XmlRemoveChildren(wxXmlNode* element);
void XmlSetText(wxXmlNode* element, const wxString& text);
bool XmlIsElement(const wxXmlNode* node, const wxString& name);
