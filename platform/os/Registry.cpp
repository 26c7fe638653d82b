/*
 * Keeps keys and values in a text file that is parsed anew for each call and rewritten whole on
 * each change, so no parsed state outlives a call. Lookups run through Load and FindKey or
 * FindValue; changes edit the loaded keys and hand them to Save. g_registryMutex is held over the
 * whole sequence, since two threads that each loaded the old file would otherwise lose one of the
 * changes.
 */
#include "platform/os/Registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <strings.h>
#include <vector>

#include "platform/os/File.h"
#include "platform/os/ReplaceOnCommit.h"
#include "platform/os/NeverDestroyed.h"

namespace ksos {

namespace {

// bDword tells which of uDword and strText counts; the other stays zero or empty.
struct SValue {
    std::string strName;
    bool bDword;
    uint32_t uDword;
    std::string strText;
};

struct SKey {
    std::string strPath;  // "ROOT\Key\Path"
    std::vector<SValue> values;
};

// constinit makes the mutex ready before any static constructor runs, so early callers can lock
// it.
constinit std::mutex g_registryMutex;
// The chosen store; used by static constructors of other modules too.
std::string& ChosenFile() {
    static TNeverDestroyed<std::string> file;
    return file.Get();
}

const char* RootName(ERegistryRoot root) {
    return root == ERegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// Brings a key to the spelling used in the file: "/Soft/App/" under CurrentUser becomes
// "HKEY_CURRENT_USER\Soft\App". A null or empty key gives the root alone.
std::string FullKey(ERegistryRoot root, const char* key) {
    std::string path = RootName(root);
    std::string rest = key ? key : "";
    while (!rest.empty() && (rest.back() == '\\' || rest.back() == '/')) rest.pop_back();
    size_t start = 0;
    while (start < rest.size() && (rest[start] == '\\' || rest[start] == '/')) ++start;
    rest = rest.substr(start);
    for (char& c : rest) {
        if (c == '/') c = '\\';
    }
    if (!rest.empty()) {
        path += "\\" + rest;
    }
    return path;
}

bool SameText(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

std::string Unescape(const std::string& quoted, size_t& pos) {
    // pos is at the opening quote; leaves pos after the closing quote.
    std::string text;
    ++pos;
    while (pos < quoted.size() && quoted[pos] != '"') {
        if (quoted[pos] == '\\' && pos + 1 < quoted.size()) {
            ++pos;
            // Only 'n' has a meaning of its own after a backslash; any other character stands for
            // itself, which covers quotes and backslashes.
            text += quoted[pos] == 'n' ? '\n' : quoted[pos];
            ++pos;
            continue;
        }
        text += quoted[pos++];
    }
    // Without a closing quote pos ends one past the size of the text, so a caller must test it
    // before indexing.
    ++pos;
    return text;
}

std::string Escape(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        // A raw newline would split the value over two lines, and Load reads line by line.
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::vector<SKey> Load() {
    std::vector<SKey> keys;
    std::vector<uint8_t> bytes;
    ReadWholeFile(RegistryFile().c_str(), bytes);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        // Accepts files with CR LF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            keys.push_back(SKey{line.substr(1, line.size() - 2), {}});
            continue;
        }
        // A value ahead of the first key line has no key to join. Other lines that do not start
        // with a quote are skipped as well, and since Save writes only what was loaded, they
        // vanish at the next change.
        if (keys.empty() || line.empty() || line[0] != '"') {
            continue;
        }
        size_t pos = 0;
        SValue value{Unescape(line, pos), false, 0, {}};
        if (pos >= line.size() || line[pos] != '=') continue;
        ++pos;
        // pos may equal the line's size here, which compare still accepts; a larger one would
        // throw.
        if (line.compare(pos, 6, "dword:") == 0) {
            char* end = nullptr;
            const unsigned long number = std::strtoul(line.c_str() + pos + 6, &end, 16);
            // strtoul did not move, so no hex number follows and the line is dropped.
            if (end == line.c_str() + pos + 6) continue;
            value.bDword = true;
            value.uDword = static_cast<uint32_t>(number);
        } else if (pos < line.size() && line[pos] == '"') {
            value.strText = Unescape(line, pos);
        } else {
            continue;
        }
        keys.back().values.push_back(value);
    }
    return keys;
}

// For "/a/b/c.txt" this makes "/a" and then "/a/b"; starting at 1 passes over the root slash.
// Results are ignored because mkdir also fails for folders that exist, and a real obstacle shows
// when the file is opened.
void MakeParentFolders(const std::string& file) {
    for (size_t i = 1; i < file.size(); ++i) {
        if (file[i] == '/') {
            ::mkdir(file.substr(0, i).c_str(), 0777);
        }
    }
}

bool Save(const std::vector<SKey>& keys) {
    const std::string file = RegistryFile();
    MakeParentFolders(file);
    std::ostringstream out;
    for (const SKey& key : keys) {
        out << '[' << key.strPath << "]\n";
        for (const SValue& value : key.values) {
            out << Escape(value.strName) << '=';
            if (value.bDword) {
                char hex[16];
                // Always eight digits, padded with zeros, which Load reads back in base 16.
                std::snprintf(hex, sizeof hex, "%08x", value.uDword);
                out << "dword:" << hex << '\n';
            } else {
                out << Escape(value.strText) << '\n';
            }
        }
    }
    const std::string text = out.str();
    // A store that cannot be written in full leaves the old file as it was
    // and no temporary file behind.
    CReplaceOnCommit replacement(file);
    {
        // The inner block closes the file before Commit renames it.
        CFile temporary;
        if (!temporary.Open(replacement.TemporaryPath().c_str(), FILE_WRITE | FILE_CREATE | FILE_TRUNCATE)
            || temporary.Write(text.data(), text.size()) != static_cast<int64_t>(text.size())) {
            return false;
        }
    }
    return replacement.Commit();
}

// The result points into keys and holds only until that vector grows or goes away.
SKey* FindKey(std::vector<SKey>& keys, const std::string& path) {
    for (SKey& key : keys) {
        if (SameText(key.strPath, path)) return &key;
    }
    return nullptr;
}

// A null name is looked up as the empty name. The result points into keys, so callers copy what
// they need while the vector lives.
const SValue* FindValue(std::vector<SKey>& keys, ERegistryRoot root, const char* key, const char* name) {
    SKey* found = FindKey(keys, FullKey(root, key));
    if (!found) return nullptr;
    for (const SValue& value : found->values) {
        if (SameText(value.strName, name ? name : "")) return &value;
    }
    return nullptr;
}

bool WriteValue(ERegistryRoot root, const char* key, const SValue& value) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    std::vector<SKey> keys = Load();
    const std::string path = FullKey(root, key);
    SKey* found = FindKey(keys, path);
    if (!found) {
        keys.push_back(SKey{path, {}});
        // Taken from the vector again, because push_back may have moved the keys.
        found = &keys.back();
    }
    for (SValue& existing : found->values) {
        if (SameText(existing.strName, value.strName)) {
            // Replaces the whole entry, so a write can turn a string into a dword, and the name
            // takes the newest spelling.
            existing = value;
            return Save(keys);
        }
    }
    found->values.push_back(value);
    return Save(keys);
}

}  // namespace

void SetRegistryFile(const char* path) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    ChosenFile() = path ? path : "";
}

// The first choice that is not empty wins: SetRegistryFile, KS_REGISTRY_FILE, XDG_CONFIG_HOME,
// then HOME, with the current folder as last resort. It takes no lock itself, because Load and
// Save call it with the mutex held and locking a std::mutex twice in one thread is not allowed.
std::string RegistryFile() {
    if (!ChosenFile().empty()) return ChosenFile();
    if (const char* chosen = std::getenv("KS_REGISTRY_FILE"); chosen && *chosen) return chosen;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        return std::string(config) + "/Keystead/registry.txt";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/Keystead/registry.txt";
}

bool RegistryKeyExists(ERegistryRoot root, const char* key) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    std::vector<SKey> keys = Load();
    return FindKey(keys, FullKey(root, key)) != nullptr;
}

// A string under this name counts as not found; nothing is converted. value is left untouched
// unless the result is true.
bool RegistryReadDword(ERegistryRoot root, const char* key, const char* name, uint32_t& value) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    std::vector<SKey> keys = Load();
    const SValue* found = FindValue(keys, root, key, name);
    if (!found || !found->bDword) return false;
    value = found->uDword;
    return true;
}

// The counterpart for text: a dword under this name gives false and leaves value as it was.
bool RegistryReadString(ERegistryRoot root, const char* key, const char* name, std::string& value) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    std::vector<SKey> keys = Load();
    const SValue* found = FindValue(keys, root, key, name);
    if (!found || found->bDword) return false;
    value = found->strText;
    return true;
}

bool RegistryWriteDword(ERegistryRoot root, const char* key, const char* name, uint32_t value) {
    return WriteValue(root, key, SValue{name ? name : "", true, value, {}});
}

bool RegistryWriteString(ERegistryRoot root, const char* key, const char* name, const char* value) {
    return WriteValue(root, key, SValue{name ? name : "", false, 0, value ? value : ""});
}

// Removes the value alone: a key left without values is still saved, and RegistryKeyExists goes on
// finding it. False when there was nothing to delete, and then the file is not rewritten.
bool RegistryDeleteValue(ERegistryRoot root, const char* key, const char* name) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    std::vector<SKey> keys = Load();
    SKey* found = FindKey(keys, FullKey(root, key));
    if (!found) return false;
    for (auto it = found->values.begin(); it != found->values.end(); ++it) {
        if (SameText(it->strName, name ? name : "")) {
            found->values.erase(it);
            // The erase invalidated the iterator, so the loop must not go on.
            return Save(keys);
        }
    }
    return false;
}

}  // namespace ksos
