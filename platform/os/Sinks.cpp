/*
 * Gives debug text, the clipboard and message boxes an in-process record guarded by one mutex, and
 * copies the text to files named by environment variables. Writers update the record under the
 * lock and touch the files outside it, while readers take the lock and return copies. A message
 * box never waits for a user: its answer comes from SetMessageBoxAnswer, then from the
 * environment, then from the caller's default. The fatal variant bypasses the mutex and the
 * records altogether.
 */
#include "platform/os/Sinks.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/os/File.h"
#include "platform/os/NeverDestroyed.h"

namespace ksos {

namespace {

// Constant-initialised, so both globals are usable from static constructors that run before this
// module's own dynamic initialisation.
constinit std::mutex g_sinkMutex;
constinit std::atomic<MessageBoxTraceHook> g_boxTraceHook{nullptr};

// Touched only while g_sinkMutex is held. The mutex is not recursive, so code holding it must not
// call another public sink function.
struct SSinkState {
    std::vector<std::string> debugRecord;
    std::string strClipboard;
    std::vector<SMessageBoxRecord> boxRecord;
    // Empty means no answer was set in the process, which lets the environment variable decide.
    std::optional<EMessageBoxAnswer> boxAnswer;
};

// Used by static constructors and destructors of other modules too.
SSinkState& State() {
    static TNeverDestroyed<SSinkState> state;
    return state.Get();
}

constexpr size_t DEBUG_RECORD_LIMIT = 4096;

// Appends bytes to the file the environment variable names; no heap.
void AppendToNamedFile(const char* variable, const char* text, bool truncate) {
    const char* path = std::getenv(variable);
    if (!path || !*path || !text) {
        return;
    }
    // Appending keeps earlier entries, as the debug and box files need; truncating leaves just the
    // latest text, as a clipboard does. O_CLOEXEC keeps the descriptor out of programs started by
    // exec.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND), 0666);
    if (fd < 0) {
        return;
    }
    WriteDescriptor(fd, text, std::strlen(text));
    ::close(fd);
}

void WriteStandardError(const char* text) { WriteDescriptor(STDERR_FILENO, text, std::strlen(text)); }

const char* AnswerName(EMessageBoxAnswer answer) {
    switch (answer) {
        case EMessageBoxAnswer::Ok: return "ok";
        case EMessageBoxAnswer::Cancel: return "cancel";
        case EMessageBoxAnswer::Yes: return "yes";
        case EMessageBoxAnswer::No: return "no";
        case EMessageBoxAnswer::Abort: return "abort";
        case EMessageBoxAnswer::Retry: return "retry";
        case EMessageBoxAnswer::Ignore: return "ignore";
    }
    return "ok";
}

// Compares against AnswerName so the spellings live in one place. The match is exact and
// case-sensitive; a new answer must be added to this list as well as to that switch.
std::optional<EMessageBoxAnswer> AnswerFromName(const char* name) {
    if (!name) {
        return std::nullopt;
    }
    for (EMessageBoxAnswer answer : {EMessageBoxAnswer::Ok, EMessageBoxAnswer::Cancel, EMessageBoxAnswer::Yes,
                                     EMessageBoxAnswer::No, EMessageBoxAnswer::Abort, EMessageBoxAnswer::Retry,
                                     EMessageBoxAnswer::Ignore}) {
        if (std::strcmp(name, AnswerName(answer)) == 0) {
            return answer;
        }
    }
    return std::nullopt;
}

// Keeps a preset answer from being returned by a box that has no such button: Cancel does not fit
// YesNo, so ShowMessageBox falls back to its default there.
bool AnswerFits(EMessageBoxAnswer answer, EMessageBoxButtons buttons) {
    switch (buttons) {
        case EMessageBoxButtons::Ok: return answer == EMessageBoxAnswer::Ok;
        case EMessageBoxButtons::OkCancel: return answer == EMessageBoxAnswer::Ok || answer == EMessageBoxAnswer::Cancel;
        case EMessageBoxButtons::YesNo: return answer == EMessageBoxAnswer::Yes || answer == EMessageBoxAnswer::No;
        case EMessageBoxButtons::AbortRetryIgnore:
            return answer == EMessageBoxAnswer::Abort || answer == EMessageBoxAnswer::Retry ||
                   answer == EMessageBoxAnswer::Ignore;
    }
    return false;
}

}  // namespace

void DebugOutput(const char* text) {
    if (!text) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        // Bounds the record by dropping the oldest half at once, so the costly shift happens
        // rarely: at 4096 entries 2048 go, and the new text makes 2049.
        if (State().debugRecord.size() >= DEBUG_RECORD_LIMIT) {
            std::vector<std::string>& record = State().debugRecord;
            record.erase(record.begin(), record.begin() + DEBUG_RECORD_LIMIT / 2);
        }
        State().debugRecord.emplace_back(text);
    }
    AppendToNamedFile("KS_DEBUG_OUTPUT_FILE", text, false);
}

std::vector<std::string> DebugOutputRecord() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    return State().debugRecord;
}

void ClearDebugOutputRecord() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    State().debugRecord.clear();
}

bool SetClipboardText(const char* text) {
    if (!text) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        State().strClipboard = text;
    }
    AppendToNamedFile("KS_CLIPBOARD_FILE", text, true);
    return true;
}

std::string ClipboardText() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    return State().strClipboard;
}

EMessageBoxAnswer ShowMessageBox(const char* caption, const char* text, EMessageBoxButtons buttons,
                                 EMessageBoxIcon /*icon*/, EMessageBoxAnswer defaultAnswer) {
    const char* safeCaption = caption ? caption : "";
    const char* safeText = text ? text : "";
    // Runs before the lock is taken, so a hook may itself call DebugOutput or another sink without
    // deadlocking.
    if (MessageBoxTraceHook hook = g_boxTraceHook.load()) {
        hook(safeCaption, safeText);
    }
    std::optional<EMessageBoxAnswer> chosen;
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        chosen = State().boxAnswer;
    }
    if (!chosen) {
        // An unset or unknown name gives no answer, and the caller's default applies.
        chosen = AnswerFromName(std::getenv("KS_MESSAGEBOX_ANSWER"));
    }
    const EMessageBoxAnswer answer = chosen && AnswerFits(*chosen, buttons) ? *chosen : defaultAnswer;
    const std::string shown = std::string("[") + safeCaption + "] " + safeText + "\n";
    WriteStandardError(shown.c_str());
    // Sleeps without the lock, so other threads can use the sinks meanwhile. The box enters the
    // file and the record only after the delay. Text that is no number parses as 0, meaning no
    // wait.
    if (const char* delay = std::getenv("KS_MESSAGEBOX_DELAY_MS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::strtol(delay, nullptr, 10)));
    }
    // Caption "A", text "B" and answer Yes give the lines A, B and yes.
    const std::string record = std::string(safeCaption) + "\n" + safeText + "\n" + AnswerName(answer) + "\n";
    AppendToNamedFile("KS_MESSAGEBOX_FILE", record.c_str(), false);
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    State().boxRecord.push_back(SMessageBoxRecord{safeCaption, safeText, buttons, answer});
    return answer;
}

void SetMessageBoxAnswer(EMessageBoxAnswer answer) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    State().boxAnswer = answer;
}

void ClearMessageBoxAnswer() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    State().boxAnswer.reset();
}

std::vector<SMessageBoxRecord> MessageBoxRecord() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    return State().boxRecord;
}

void ClearMessageBoxRecord() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    State().boxRecord.clear();
}

void SetMessageBoxTraceHook(MessageBoxTraceHook hook) { g_boxTraceHook.store(hook); }

// Writes piece by piece because joining the strings would need the heap. The pieces form the same
// caption, text, answer layout as ShowMessageBox, but MessageBoxRecord does not list this box.
// Both arguments must be non-null, as their lengths are measured directly.
void ShowFatalMessageBoxSignalSafe(const char* caption, const char* text) {
    WriteStandardError("[");
    WriteStandardError(caption);
    WriteStandardError("] ");
    WriteStandardError(text);
    WriteStandardError("\n");
    AppendToNamedFile("KS_MESSAGEBOX_FILE", caption, false);
    AppendToNamedFile("KS_MESSAGEBOX_FILE", "\n", false);
    AppendToNamedFile("KS_MESSAGEBOX_FILE", text, false);
    AppendToNamedFile("KS_MESSAGEBOX_FILE", "\nok\n", false);
}

}  // namespace ksos
