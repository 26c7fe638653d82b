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

namespace ksos {

namespace {

constinit std::mutex g_sinkMutex;
constinit std::vector<std::string> g_debugRecord;
constinit std::string g_clipboard;
constinit std::vector<SMessageBoxRecord> g_boxRecord;
constinit std::optional<EMessageBoxAnswer> g_boxAnswer;
constinit std::atomic<MessageBoxTraceHook> g_boxTraceHook{nullptr};

constexpr size_t DEBUG_RECORD_LIMIT = 4096;

// Appends bytes to the file the environment variable names; no heap.
void AppendToNamedFile(const char* variable, const char* text, bool truncate) {
    const char* path = std::getenv(variable);
    if (!path || !*path || !text) {
        return;
    }
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND), 0666);
    if (fd < 0) {
        return;
    }
    size_t length = std::strlen(text);
    while (length > 0) {
        const ssize_t n = ::write(fd, text, length);
        if (n <= 0) break;
        text += n;
        length -= static_cast<size_t>(n);
    }
    ::close(fd);
}

void WriteStandardError(const char* text) {
    size_t length = std::strlen(text);
    while (length > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, length);
        if (n <= 0) break;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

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
        if (g_debugRecord.size() >= DEBUG_RECORD_LIMIT) {
            g_debugRecord.erase(g_debugRecord.begin(), g_debugRecord.begin() + DEBUG_RECORD_LIMIT / 2);
        }
        g_debugRecord.emplace_back(text);
    }
    AppendToNamedFile("KS_DEBUG_OUTPUT_FILE", text, false);
}

std::vector<std::string> DebugOutputRecord() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    return g_debugRecord;
}

void ClearDebugOutputRecord() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_debugRecord.clear();
}

bool SetClipboardText(const char* text) {
    if (!text) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        g_clipboard = text;
    }
    AppendToNamedFile("KS_CLIPBOARD_FILE", text, true);
    return true;
}

std::string ClipboardText() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    return g_clipboard;
}

EMessageBoxAnswer ShowMessageBox(const char* caption, const char* text, EMessageBoxButtons buttons,
                                 EMessageBoxIcon /*icon*/, EMessageBoxAnswer defaultAnswer) {
    const char* safeCaption = caption ? caption : "";
    const char* safeText = text ? text : "";
    if (MessageBoxTraceHook hook = g_boxTraceHook.load()) {
        hook(safeCaption, safeText);
    }
    std::optional<EMessageBoxAnswer> chosen;
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        chosen = g_boxAnswer;
    }
    if (!chosen) {
        chosen = AnswerFromName(std::getenv("KS_MESSAGEBOX_ANSWER"));
    }
    const EMessageBoxAnswer answer = chosen && AnswerFits(*chosen, buttons) ? *chosen : defaultAnswer;
    const std::string shown = std::string("[") + safeCaption + "] " + safeText + "\n";
    WriteStandardError(shown.c_str());
    if (const char* delay = std::getenv("KS_MESSAGEBOX_DELAY_MS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::strtol(delay, nullptr, 10)));
    }
    const std::string record = std::string(safeCaption) + "\n" + safeText + "\n" + AnswerName(answer) + "\n";
    AppendToNamedFile("KS_MESSAGEBOX_FILE", record.c_str(), false);
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_boxRecord.push_back(SMessageBoxRecord{safeCaption, safeText, buttons, answer});
    return answer;
}

void SetMessageBoxAnswer(EMessageBoxAnswer answer) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_boxAnswer = answer;
}

void ClearMessageBoxAnswer() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_boxAnswer.reset();
}

std::vector<SMessageBoxRecord> MessageBoxRecord() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    return g_boxRecord;
}

void ClearMessageBoxRecord() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_boxRecord.clear();
}

void SetMessageBoxTraceHook(MessageBoxTraceHook hook) { g_boxTraceHook.store(hook); }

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
