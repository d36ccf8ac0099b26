// The application state's test document.
#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"

void TestDocumentDeleter::operator()(TestDocument* test) const
{
    delete test;
}

// Creates the test document on first use; every later call returns that same document.
TestDocument& AppState::GetTest()
{
    if (!m_test)
        m_test.reset(new TestDocument);
    return *m_test;
}
