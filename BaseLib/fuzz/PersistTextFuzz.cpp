// Reads arbitrary text as persistent objects: the class id, then a sample
// object that uses every typed reader. Damage must end in an exception of
// the damaged-file family, never in a crash or a hang. The persistence
// stream, which the readers read on its buffer, must read exactly what
// formatted input reads from a plain string stream.

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/Persistence.h"
#include "BaseLib/PersistentClassTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Stands in for a persistent class: one of each value the text form knows.
class CFuzzSample : public CPersistence
{
public:
    static constexpr const char* CLASS_NAME = "CEntityEvent";
    static inline uint32_t s_uClassID = NO_CLASS_ID;

    explicit CFuzzSample(std::istream& stream)
    {
        if (ReadUInt32(stream) > 3)
            throw CKZInvalidMapException();
        m_iA = ReadInt8(stream);
        m_uB = ReadUInt16(stream);
        m_dC = ReadDouble(stream);
        m_dD = ReadFloatToken(stream);
        m_cE = ReadEscapedCharValue(stream);
        m_strF = ReadQuotedString(stream);
        m_cG = ReadChar(stream);
    }
    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream&) const override {}

    int8_t m_iA = 0;
    uint16_t m_uB = 0;
    double m_dC = 0, m_dD = 0;
    char m_cE = 0, m_cG = 0;
    std::string m_strF;
};

// Everything the objects read, the failures and where the stream stopped.
std::string ReadObjects(std::istream& stream)
{
    std::ostringstream trace;
    try
    {
        while (stream.good())
        {
            const std::unique_ptr<CPersistence> object = CPersistence::CreateFromStream(stream);
            if (const auto* sample = dynamic_cast<const CFuzzSample*>(object.get()))
                trace << int(sample->m_iA) << ' ' << sample->m_uB << ' ' << sample->m_dC << ' ' << sample->m_dD << ' '
                      << int(sample->m_cE) << ' ' << sample->m_strF.size() << ':' << sample->m_strF << ' '
                      << int(sample->m_cG) << ';';
        }
    }
    catch (const CPersistence::Error& e)
    {
        trace << e.GetText();
    }
    catch (const CKZInvalidMapException&)
    {
        trace << "damaged";
    }
    trace << " state " << stream.rdstate() << " at " << stream.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
    return trace.str();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        std::vector<CPersistence::SClassEntry> list;
        for (const std::string_view name : PERSISTENT_CLASS_NAMES)
            list.push_back({name, nullptr, &CPersistence::CreateUnbuilt});
        list[GetPersistentClassID(CFuzzSample::CLASS_NAME) - 1] = {CFuzzSample::CLASS_NAME, &CFuzzSample::s_uClassID,
                                                                   &CPersistence::Create<CFuzzSample>};
        return CPersistence::RegisterClassList(list);
    }();
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CPersistInStream buffered(text);
    std::istringstream plain(text);
    plain.imbue(std::locale::classic());
    if (ReadObjects(buffered) != ReadObjects(plain))
        std::abort();
    return 0;
}
