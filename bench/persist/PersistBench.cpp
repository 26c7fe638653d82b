// Storing and loading the text of many saved records through their field
// lists, as the entity chunks do: on the persistence streams, which work on
// their buffers, and on plain string streams, which go through formatted
// input and output, as the reference. Both give the same text.

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/PersistStream.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A settler-like record: ids, a position, small states and a name now and then.
struct SRecord
{
    uint32_t m_uId = 0;
    int16_t m_iX = 0;
    int16_t m_iY = 0;
    uint8_t m_byActivity = 0;
    uint8_t m_byPlayer = 0;
    int32_t m_iTarget = 0;
    uint16_t m_uJob = 0;
    bool m_bSelected = false;
    uint32_t m_uSerial = 0;
    // Not in the field list: Store and Load handle the name separately, right after the fields.
    std::string m_strName;

    // One list serves both directions: TSelf is const when storing and mutable when loading. The
    // order of the calls is the order in the text, so a change here changes what can be read back.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Version(3u);
        v.Field(self.m_uId);
        v.Field(self.m_iX);
        v.Field(self.m_iY);
        v.Field(self.m_byActivity);
        v.Field(self.m_byPlayer, FIELD.InRange(0, 7));
        v.Field(self.m_iTarget);
        v.Field(self.m_uJob);
        v.Field(self.m_bSelected);
        v.Field(self.m_uSerial);
    }
};

constexpr int RECORD_COUNT = 20000;

// Built once on the first call from a fixed seed, so storing, loading and the checks all see the
// same records.
const std::vector<SRecord>& Records()
{
    static const std::vector<SRecord> records = [] {
        std::vector<SRecord> v(RECORD_COUNT);
        uint32_t x = 17;
        // Steps the state, then returns its upper 20 bits, a number below 1048576.
        auto next = [&x] { return x = x * 1812433253u + 1, x >> 12; };
        for (int i = 0; i < RECORD_COUNT; ++i)
        {
            SRecord& r = v[size_t(i)];
            r.m_uId = uint32_t(i + 1);
            r.m_iX = int16_t(next() % 1024);
            r.m_iY = int16_t(next() % 1024);
            r.m_byActivity = uint8_t(next() % 40);
            r.m_byPlayer = uint8_t(next() % 8);
            // About one in three targets is -1, so negative numbers are stored and parsed too.
            r.m_iTarget = next() % 3 == 0 ? -1 : int32_t(next() % 60000);
            r.m_uJob = uint16_t(next() % 500);
            r.m_bSelected = next() % 17 == 0;
            r.m_uSerial = next() * 977u;
            // Names 400 of the 20000 records, with quotes and a tab inside that the quoted string
            // must carry through; the other names stay empty.
            if (i % 50 == 0)
                r.m_strName = "Settler \"" + std::to_string(i) + "\"\twalks";
        }
        return v;
    }();
    return records;
}

void Store(std::ostream& stream)
{
    for (const SRecord& r : Records())
    {
        CFieldWriter writer(stream);
        SRecord::Fields(r, writer);
        WriteQuotedString(stream, r.m_strName);
    }
}

// The text holds no record count, so the caller must size the vector to the number of records
// stored.
void Load(std::istream& stream, std::vector<SRecord>& records)
{
    for (SRecord& r : records)
    {
        CFieldReader reader(stream);
        SRecord::Fields(r, reader);
        r.m_strName = ReadQuotedString(stream);
    }
}

std::string StoredText()
{
    CPersistOutStream stream;
    Store(stream);
    return stream.str();
}

void BM_StoreRecords(benchmark::State& state)
{
    const bool buffered = state.range(0) != 0;
    std::string last;
    for (auto _ : state)
    {
        std::string text;
        if (buffered)
        {
            CPersistOutStream stream;
            Store(stream);
            text = stream.str();
        }
        else
        {
            std::ostringstream stream;
            // A new stream takes the global locale, whose digit grouping could write 20000 as
            // 20,000 and make the texts differ.
            stream.imbue(std::locale::classic());
            Store(stream);
            text = stream.str();
        }
        benchmark::DoNotOptimize(text.data());
        last = std::move(text);
    }
    // Compared after the loop, so the check is not timed. StoredText uses the persistence stream,
    // so it is the string stream run that sets the two kinds against each other.
    if (last != StoredText())
        state.SkipWithError("the two streams stored different texts");
    state.SetLabel(buffered ? "persistence stream" : "string stream");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * RECORD_COUNT));
}

void BM_LoadRecords(benchmark::State& state)
{
    const bool buffered = state.range(0) != 0;
    const std::string text = StoredText();
    // Reused by every pass, so later passes overwrite records that are already filled.
    std::vector<SRecord> records(RECORD_COUNT);
    for (auto _ : state)
    {
        if (buffered)
        {
            CPersistInStream stream(text);
            Load(stream, records);
        }
        else
        {
            std::istringstream stream(text);
            stream.imbue(std::locale::classic());
            Load(stream, records);
        }
        benchmark::DoNotOptimize(records.data());
    }
    // The last serial shows that the reader kept in step to the end of the text; record 50 is one
    // of those with a name, so it checks the quoted string as well.
    if (records.back().m_uSerial != Records().back().m_uSerial || records[50].m_strName != Records()[50].m_strName)
        state.SkipWithError("loaded records differ");
    state.SetLabel(buffered ? "persistence stream" : "string stream");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * RECORD_COUNT));
}
}  // namespace

// Argument 0 is the string stream as the reference, 1 the persistence stream.
BENCHMARK(BM_StoreRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
