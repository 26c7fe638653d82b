/*
 * Turns a command line into one headless script run and an exit code. RunKScript parses the
 * arguments, checks and reads the file, and then either prints the translated text or runs the
 * script. A run has three phases, the chunk itself, register_functions and new_game, and the first
 * that fails skips the rest and leads to CloseLine. The phases share one CLuaState, whose budget
 * is begun anew before each and whose print sink writes to the caller's stream.
 */
#include "tools/kscript/KScript.h"

#include "tools/kscript/KScriptNatives.h"

#include "Script/LuaState.h"
#include "Script/ScriptConstants.h"
#include "Script/ScriptDialect.h"
#include "Script/ScriptFile.h"
#include "Script/ScriptManager.h"

#include "libs/support/VHFileException.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace
{
constexpr const char* USAGE =
    "usage: kscript [--translate] <script file>\n"
    "  runs the script in the game's sandbox and prints what it printed and a\n"
    "  closing line; --translate prints the script as the interpreter runs it\n";

// Returns the exit code as well, so that a caller can print and leave in one statement. A null
// problem prints the usage alone.
int Usage(std::ostream& err, const char* problem)
{
    if (problem)
        err << "kscript: " << problem << "\n";
    err << USAGE;
    return 2;
}

// A readable plain file, or the reason why not.
const char* Unreadable(const char* path)
{
    struct stat info;
    if (::stat(path, &info) != 0)
        return "does not exist";
    if (S_ISDIR(info.st_mode))
        return "is a directory";
    if (!S_ISREG(info.st_mode))
        return "not a plain file";
    // A file of exactly SCRIPT_TEXT_MAX bytes still passes. Checking here keeps an overlong file
    // from being read at all.
    if (static_cast<unsigned long long>(info.st_size) > SCRIPT_TEXT_MAX)
        return "longer than the 1 MiB a script may have";
    return nullptr;
}

// Calls the global function when the script defined it, with the start-up
// budget; false on a stop or an error.
bool CallIfDefined(CLuaState& state, const char* name)
{
    state.GetBudget().Begin(SCRIPT_START_UP_INSTRUCTIONS);
    // The call reports through this whether the function exists; it is not looked at, since a
    // script may leave either entry out.
    bool defined = false;
    return state.CallGlobal(name, defined);
}

void CloseLine(std::ostream& out, CLuaState& state)
{
    const EScriptStop stop = state.GetLastStop();
    out << "script stopped after " << state.GetBudget().GetUsed() << " instructions: ";
    if (stop == EScriptStop::ERROR)
        out << "error: " << state.GetLastError() << "\n";
    else
        out << CScriptBudget::StopText(stop) << "\n";
}
}  // namespace

int RunKScript(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    bool translate = false;
    const char* path = nullptr;
    // Options and the path may come in any order, and the first argument that decides the outcome
    // wins: --help after an unknown option is never reached. A lone "-" counts as a path.
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            out << USAGE;
            return 0;
        }
        if (std::strcmp(argv[i], "--translate") == 0)
            translate = true;
        else if (argv[i][0] == '-' && argv[i][1] != '\0')
            return Usage(err, (std::string("unknown option ") + argv[i]).c_str());
        else if (path)
            return Usage(err, "one script file only");
        else
            path = argv[i];
    }
    if (!path)
        return Usage(err, nullptr);
    if (const char* reason = Unreadable(path))
    {
        err << "kscript: " << path << ": cannot be read: " << reason << "\n";
        return 2;
    }
    std::string text;
    try
    {
        // Opening can still fail after the check above, hence the catch. A null text is replaced
        // by "", since assign must not get a null pointer.
        const CStdScriptFile file(path);
        text.assign(file.GetText() ? file.GetText() : "", file.GetLength());
    }
    catch (CVHFileException&)
    {
        err << "kscript: " << path << ": cannot be read\n";
        return 2;
    }

    if (translate)
    {
        std::string translated;
        std::string error;
        // A script that cannot be translated gives 1, not 2, because the file itself was readable.
        if (!CScriptDialect::Prepare(text.data(), text.size(), translated, error))
        {
            err << "kscript: " << path << ": " << error << "\n";
            return 1;
        }
        out << translated;
        return 0;
    }

    CLuaState state;
    // A lambda without captures converts to a plain function pointer, so the stream travels as the
    // user pointer.
    state.GetBudget().SetPrintSink([](void* user, const char* line) { *static_cast<std::ostream*>(user) << line << "\n"; },
                                   &out);
    // Tables and natives must be in place before DoBuffer, since the top level of a script may
    // already use them.
    RegisterScriptTables(state);
    RegisterKScriptNatives(state);
    CScriptManager manager(state);
    state.GetBudget().Begin(SCRIPT_START_UP_INSTRUCTIONS);
    // Lua takes a chunk name that starts with "@" as a file name and shows it as such in its
    // messages.
    const std::string chunkName = std::string("@") + path;
    bool done = state.DoBuffer(text.data(), text.size(), chunkName.c_str());
    if (done)
    {
        // The window is open for register_functions alone and closes again whether or not the call
        // succeeded.
        manager.SetRegistrationWindow(true);
        done = CallIfDefined(state, "register_functions");
        manager.SetRegistrationWindow(false);
    }
    if (done)
        done = CallIfDefined(state, "new_game");
    if (!done)
    {
        CloseLine(out, state);
        return 1;
    }
    out << "script ended\n";
    return 0;
}
