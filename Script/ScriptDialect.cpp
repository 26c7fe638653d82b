/*
 * Rewrites script text from an older Lua dialect into text that the current interpreter can load.
 * Prepare refuses binary and oversized input, then Translate runs a CTranslator over the rest in a
 * single forward pass. Each Token call consumes one piece of input and appends its new form to the
 * output, or fails and ends the run. Line breaks are kept throughout, so line numbers in the
 * output match those of the script.
 */
#include "Script/ScriptDialect.h"

#include "Script/ScriptFile.h"

#include <cstring>

namespace
{
constexpr char BINARY_SIGNATURE = '\x1b';
// Reserved words of the interpreter that scripts may use as plain names. Name puts an underscore
// in front, so a variable called in becomes _in wherever it occurs.
constexpr const char* RENAMED[] = {"for", "in", "break", "true", "false"};

bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// Keeps pointers into the source and a reference to the output, so both must outlive it.
class CTranslator
{
public:
    CTranslator(const char* pText, size_t length, std::string& out) : m_p(pText), m_pEnd(pText + length), m_Out(out) {}

    bool Run(std::string& error)
    {
        m_Out.reserve(static_cast<size_t>(m_pEnd - m_p) + 64);
        m_bLineStart = true;
        while (m_p < m_pEnd)
        {
            if (!Token())
            {
                error = "line " + std::to_string(m_iLine) + ": " + m_sError;
                return false;
            }
        }
        return true;
    }

private:
    bool Fail(const char* text)
    {
        m_sError = text;
        return false;
    }

    void Copy(const char* pFrom, const char* pTo)
    {
        // Strings may span lines, so their breaks are counted here; the other tokens stop before a
        // line break and leave it to Token.
        for (const char* q = pFrom; q < pTo; ++q)
            if (*q == '\n')
                ++m_iLine;
        m_Out.append(pFrom, pTo);
    }

    bool Token()
    {
        const char c = *m_p;
        if (c == '\n')
        {
            m_Out += c;
            ++m_p;
            ++m_iLine;
            m_bLineStart = true;
            return true;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v')
        {
            m_Out += c;
            ++m_p;
            return true;
        }
        // Blanks return before this point and leave the flag set, so an indented $debug still
        // counts as a directive. A '$' later in a line is copied as it is.
        const bool lineStart = m_bLineStart;
        m_bLineStart = false;
        if (c == '$' && lineStart)
            return Directive();
        if (c == '-' && m_p + 1 < m_pEnd && m_p[1] == '-')
            return Comment();
        if (c == '"' || c == '\'')
            return QuotedString(c);
        if (c == '[' && m_p + 1 < m_pEnd && m_p[1] == '[')
            return LongString();
        if (IsNameStart(c))
            return Name();
        if (c >= '0' && c <= '9')
            return Number();
        if (c == '.' && m_p + 1 < m_pEnd && m_p[1] >= '0' && m_p[1] <= '9')
            return Number();
        if (c == '%')
            return Upvalue();
        if (c == '^')
            return Fail("the power operator '^' is not available");
        m_Out += c;
        ++m_p;
        return true;
    }

    // A line holding a directive: the debug switches are dropped (the line
    // stays, empty), anything else is refused.
    bool Directive()
    {
        const char* q = m_p + 1;
        while (q < m_pEnd && IsNameChar(*q))
            ++q;
        const std::string word(m_p + 1, q);
        if (word != "debug" && word != "nodebug")
            return Fail(("the directive $" + word + " is not supported").c_str());
        while (q < m_pEnd && *q != '\n')
            ++q;
        m_p = q;
        return true;
    }

    // A comment runs to the end of the line; "--[[" would open a block
    // comment in the interpreter, so a space keeps it a line comment.
    bool Comment()
    {
        const char* q = m_p;
        while (q < m_pEnd && *q != '\n')
            ++q;
        m_Out += "--";
        // "--[[ note" becomes "-- [[ note".
        if (m_p + 2 < q && m_p[2] == '[')
            m_Out += ' ';
        m_Out.append(m_p + 2, q);
        m_p = q;
        return true;
    }

    bool QuotedString(char quote)
    {
        const char* q = m_p + 1;
        while (q < m_pEnd && *q != quote)
        {
            // Skipping the escaped character keeps \" from ending the string and lets a backslash
            // carry it over a line break.
            if (*q == '\\' && q + 1 < m_pEnd)
                ++q;
            else if (*q == '\n')
                return Fail("unfinished string");
            ++q;
        }
        if (q >= m_pEnd)
            return Fail("unfinished string");
        Copy(m_p, q + 1);
        m_p = q + 1;
        return true;
    }

    // The old long strings nest; the body is written inside brackets of a
    // level whose closing form it does not contain.
    bool LongString()
    {
        const char* q = m_p + 2;
        int depth = 1;
        while (q + 1 < m_pEnd)
        {
            // For [[a[[b]]c]] the depth goes 1, 2, 1, 0, which gives the body a[[b]]c and the
            // output [=[a[[b]]c]=].
            if (q[0] == '[' && q[1] == '[')
            {
                ++depth;
                q += 2;
            }
            else if (q[0] == ']' && q[1] == ']')
            {
                if (--depth == 0)
                    break;
                q += 2;
            }
            else
                ++q;
        }
        if (depth != 0)
            return Fail("unfinished long string");
        const std::string body(m_p + 2, q);
        // Starts at one '=' because an inner ]] would end a plain long bracket; a body holding ]=]
        // moves on to two.
        std::string level = "=";
        while (body.find("]" + level + "]") != std::string::npos)
            level += '=';
        m_Out += "[" + level + "[";
        Copy(body.data(), body.data() + body.size());
        m_Out += "]" + level + "]";
        m_p = q + 2;
        return true;
    }

    bool Name()
    {
        const char* q = m_p;
        while (q < m_pEnd && IsNameChar(*q))
            ++q;
        const size_t length = static_cast<size_t>(q - m_p);
        // Comparing lengths first keeps names such as format from matching for.
        for (const char* renamed : RENAMED)
            if (std::strlen(renamed) == length && std::memcmp(renamed, m_p, length) == 0)
            {
                m_Out += '_';
                break;
            }
        m_Out.append(m_p, q);
        m_p = q;
        return true;
    }

    bool Number()
    {
        const char* q = m_p;
        while (q < m_pEnd && (IsNameChar(*q) || *q == '.'))
        {
            // "1..2" is a number and a concatenation.
            if (*q == '.' && q + 1 < m_pEnd && q[1] == '.')
                break;
            // Takes the sign along with the exponent mark, so 1e-5 stays one number.
            if ((*q == 'e' || *q == 'E') && q + 1 < m_pEnd && (q[1] == '+' || q[1] == '-'))
                ++q;
            ++q;
        }
        m_Out.append(m_p, q);
        m_p = q;
        return true;
    }

    // An upvalue: the old dialect's "%name" reads the value the name had when
    // the function was made; the interpreter's closures see the variable.
    bool Upvalue()
    {
        const char* q = m_p + 1;
        while (q < m_pEnd && (*q == ' ' || *q == '\t'))
            ++q;
        if (q >= m_pEnd || !IsNameStart(*q))
            return Fail("'%' must be followed by a name (the dialect has no remainder operator)");
        // Drops the '%' and any blanks but leaves the name for the next Token call, so %in still
        // becomes _in.
        m_p = q;
        return true;
    }

    const char* m_p;
    const char* m_pEnd;
    std::string& m_Out;
    int m_iLine = 1;
    bool m_bLineStart = true;
    std::string m_sError;
};
}  // namespace

bool CScriptDialect::Translate(const char* pText, size_t length, std::string& out, std::string& error)
{
    // After a failure the output holds the part translated so far, so callers must check the
    // result before using it.
    out.clear();
    CTranslator translator(pText, length, out);
    return translator.Run(error);
}

bool CScriptDialect::Prepare(const char* pText, size_t length, std::string& out, std::string& error)
{
    // The length test comes first so that empty text is never read; it translates to empty output
    // and succeeds.
    if (length > 0 && pText[0] == BINARY_SIGNATURE)
    {
        error = "binary chunks are refused";
        return false;
    }
    if (length > SCRIPT_TEXT_MAX)
    {
        error = "script text of " + std::to_string(length) + " bytes is longer than " +
                std::to_string(SCRIPT_TEXT_MAX);
        return false;
    }
    return Translate(pText, length, out, error);
}
