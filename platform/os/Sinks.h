#pragma once
// The debugger-output channel, the clipboard and message boxes. The host
// has none of them in a headless run, so each goes to a sink a test can
// read back: an in-process record, and, where the environment names one, a
// file (so a record survives a library boundary or a child process).
//
//   KS_DEBUG_OUTPUT_FILE   every debugger-output text is appended here
//   KS_CLIPBOARD_FILE      the clipboard text is written here
//   KS_MESSAGEBOX_FILE     each box is appended as caption, text, answer
//   KS_MESSAGEBOX_ANSWER   "ok", "abort", "retry", "ignore", "yes", "no",
//                          "cancel": the answer every box gives
//   KS_MESSAGEBOX_DELAY_MS a box stays "on screen" this long before it
//                          answers, so a test can act while it is shown

#include <string>
#include <vector>

namespace ksos {

// Debugger output: the text as given, no line end added.
void DebugOutput(const char* text);
std::vector<std::string> DebugOutputRecord();
void ClearDebugOutputRecord();

bool SetClipboardText(const char* text);
std::string ClipboardText();

enum class EMessageBoxButtons { Ok, OkCancel, YesNo, AbortRetryIgnore };
enum class EMessageBoxAnswer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };
enum class EMessageBoxIcon { None, Information, Warning, Error };

struct SMessageBoxRecord {
    std::string strCaption;
    std::string strText;
    EMessageBoxButtons eButtons;
    EMessageBoxAnswer eAnswer;
};

// A headless box: hands caption and text to the trace hook, prints them on
// standard error and answers with the chosen answer when it fits the
// buttons, else with the given default.
EMessageBoxAnswer ShowMessageBox(const char* caption, const char* text, EMessageBoxButtons buttons,
                                 EMessageBoxIcon icon, EMessageBoxAnswer defaultAnswer);
// Sets the answer every later box gives (overrides KS_MESSAGEBOX_ANSWER);
// pass the default again with ClearMessageBoxAnswer.
void SetMessageBoxAnswer(EMessageBoxAnswer answer);
void ClearMessageBoxAnswer();
std::vector<SMessageBoxRecord> MessageBoxRecord();
void ClearMessageBoxRecord();

// Where a box's caption and text are traced; the support library sets it.
using MessageBoxTraceHook = void (*)(const char* caption, const char* text);
void SetMessageBoxTraceHook(MessageBoxTraceHook hook);

// A box shown from a signal handler: no heap, no lock; writes caption and
// text on standard error and to the box file, answers OK.
void ShowFatalMessageBoxSignalSafe(const char* caption, const char* text);

}  // namespace ksos
