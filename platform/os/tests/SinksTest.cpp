/*
 * Checks debug output, the clipboard and message boxes through the records and texts they leave
 * behind. Records, the preset answer, the trace hook and the environment variables outlast a
 * single call, so the tests clear a record before they compare it and take back the hooks, answers
 * and variables they set. A message box answer can come from the environment, from code or from
 * the caller's default, and the tests pin down which one wins.
 */
#include "platform/os/Sinks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/os/tests/TempFolder.h"

namespace {

using ksos::EMessageBoxAnswer;
using ksos::EMessageBoxButtons;

// Returns the whole file with its line breaks, or an empty string if it cannot be opened.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DebugOutput, IsRecordedAndCopiedToTheNamedFile) {
    CTempFolder folder;
    const std::string file = (folder.Path() / "debug.txt").string();
    ::setenv("KS_DEBUG_OUTPUT_FILE", file.c_str(), 1);
    ksos::ClearDebugOutputRecord();
    ksos::DebugOutput("first\n");
    // A null text is passed over: it leaves neither an entry in the record nor anything in the
    // file.
    ksos::DebugOutput(nullptr);
    ksos::DebugOutput("second\n");
    ::unsetenv("KS_DEBUG_OUTPUT_FILE");
    EXPECT_EQ(ksos::DebugOutputRecord(), (std::vector<std::string>{"first\n", "second\n"}));
    // The second text follows the first, so each call adds to the file instead of starting it
    // anew.
    EXPECT_EQ(ReadFile(file), "first\nsecond\n");
}

TEST(Clipboard, KeepsTheLastText) {
    EXPECT_TRUE(ksos::SetClipboardText("one"));
    EXPECT_TRUE(ksos::SetClipboardText("two"));
    // A refused null leaves the earlier text in place.
    EXPECT_FALSE(ksos::SetClipboardText(nullptr));
    EXPECT_EQ(ksos::ClipboardText(), "two");
}

// The hook gets no context pointer, so what it saw has to go through a global.
std::string g_strTraced;
void RecordTrace(const char* caption, const char* text) { g_strTraced = std::string(caption) + "|" + text; }

TEST(MessageBox, AnswersWithTheChoiceWhenItFitsElseTheDefault) {
    struct SCase {
        const char* pEnvironment;
        EMessageBoxButtons eButtons;
        EMessageBoxAnswer eExpected;
    };
    // The default comes back as given, even where the box has no such button: "retry" on an Ok box
    // yields Abort.
    const SCase cases[] = {
        {nullptr, EMessageBoxButtons::AbortRetryIgnore, EMessageBoxAnswer::Abort},
        {"retry", EMessageBoxButtons::AbortRetryIgnore, EMessageBoxAnswer::Retry},
        {"ignore", EMessageBoxButtons::AbortRetryIgnore, EMessageBoxAnswer::Ignore},
        {"retry", EMessageBoxButtons::Ok, EMessageBoxAnswer::Abort},  // does not fit: the default
        {"nonsense", EMessageBoxButtons::YesNo, EMessageBoxAnswer::Abort},
        {"no", EMessageBoxButtons::YesNo, EMessageBoxAnswer::No},
    };
    ksos::ClearMessageBoxRecord();
    // The boxes print to stderr; capturing keeps that out of the test's own output, and the
    // captured text is dropped after the loop.
    testing::internal::CaptureStderr();
    for (const SCase& c : cases) {
        if (c.pEnvironment) {
            ::setenv("KS_MESSAGEBOX_ANSWER", c.pEnvironment, 1);
        } else {
            ::unsetenv("KS_MESSAGEBOX_ANSWER");
        }
        EXPECT_EQ(ksos::ShowMessageBox("Caption", "Text", c.eButtons, ksos::EMessageBoxIcon::Error,
                                       EMessageBoxAnswer::Abort),
                  c.eExpected)
            << (c.pEnvironment ? c.pEnvironment : "(none)");
    }
    ::unsetenv("KS_MESSAGEBOX_ANSWER");
    testing::internal::GetCapturedStderr();
    // Each of the six calls leaves an entry, including those that fell back to the default.
    EXPECT_EQ(ksos::MessageBoxRecord().size(), std::size(cases));
}

TEST(MessageBox, OverrideWinsTracesAndRecords) {
    ::setenv("KS_MESSAGEBOX_ANSWER", "ignore", 1);
    // Environment, override and default name three different answers, and all fit the buttons, so
    // Retry can only come from the override.
    ksos::SetMessageBoxAnswer(EMessageBoxAnswer::Retry);
    ksos::SetMessageBoxTraceHook(RecordTrace);
    ksos::ClearMessageBoxRecord();
    testing::internal::CaptureStderr();
    const EMessageBoxAnswer answer = ksos::ShowMessageBox(
        "Keystead - Error", "Error: broken", EMessageBoxButtons::AbortRetryIgnore, ksos::EMessageBoxIcon::Error,
        EMessageBoxAnswer::Abort);
    const std::string shown = testing::internal::GetCapturedStderr();
    // Hook and answer are taken back before the checks, since a failing ASSERT leaves the test
    // early and would pass them on to later tests.
    ksos::SetMessageBoxTraceHook(nullptr);
    ksos::ClearMessageBoxAnswer();
    ::unsetenv("KS_MESSAGEBOX_ANSWER");

    EXPECT_EQ(answer, EMessageBoxAnswer::Retry);
    EXPECT_EQ(g_strTraced, "Keystead - Error|Error: broken");
    EXPECT_NE(shown.find("[Keystead - Error] Error: broken"), std::string::npos);
    const auto record = ksos::MessageBoxRecord();
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0].strCaption, "Keystead - Error");
    EXPECT_EQ(record[0].eAnswer, EMessageBoxAnswer::Retry);
}

}  // namespace
