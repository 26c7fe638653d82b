// The session messages against byte images laid out by hand at their
// fields' offsets, both ways, and the refusals of every reader.

#include "net/NetWire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace NetWire;

namespace
{
using TBytes = std::vector<uint8_t>;

// Writing through at() makes an offset outside the image throw and fail the test instead of
// quietly writing past the vector; the wider helpers below rely on the same check.
void Put8(TBytes& b, size_t at, uint8_t v) { b.at(at) = v; }
// Stores the low byte first whatever the host's byte order, so 0xBEEF at 86 becomes EF at 86 and
// BE at 87.
void Put16(TBytes& b, size_t at, uint16_t v)
{
    b.at(at) = uint8_t(v);
    b.at(at + 1) = uint8_t(v >> 8);
}
// Writes byte by byte because many fields lie at odd offsets, such as 329, where a direct 32-bit
// store would be unaligned. 0xCAFEBABE comes out as BE BA FE CA.
void Put32(TBytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.at(at + size_t(i)) = uint8_t(v >> (8 * i));
}
// Widens each character to one 16-bit unit, which is right for the plain ASCII names used here.
// The closing zero is not written: it comes from the zero-filled image, so text must be shorter
// than its field.
void PutWide(TBytes& b, size_t at, const char* text)
{
    for (size_t i = 0; text[i]; ++i)
        Put16(b, at + 2 * i, uint16_t(text[i]));
}

// A writer's output without its id, after checking the id.
TBytes DataOf(const TBytes& message, uint16_t id)
{
    EXPECT_GE(message.size(), 2u);
    // The shift binds before the or, so the id is the first byte plus 256 times the second: 01 04
    // is 0x0401.
    EXPECT_EQ(message[0] | message[1] << 8, id);
    return TBytes(message.begin() + 2, message.end());
}

// Builds the 351-byte game record without a message id. The fields are packed with no padding, so
// the single byte at 328 pushes every later number off its natural alignment. Nearly every field
// gets its own value, so a reader that mixes up two offsets is caught.
TBytes GameImage()
{
    TBytes b(351, 0);
    PutWide(b, 0, "Nordmark");
    // The map name is plain bytes in a 256-byte field, unlike the 16-bit game name before it. Only
    // the 12 characters are copied; the zero fill ends the string.
    std::memcpy(&b[64], "Map\\Tiny.map", 12);
    Put32(b, 320, 0xCAFEBABE);
    Put32(b, 324, 123456);
    Put8(b, 328, 0x5A);
    Put32(b, 329, 4);
    Put32(b, 333, 2);
    Put8(b, 337, 1);
    Put32(b, 338, 77);
    Put32(b, 342, 0x01020304);
    Put8(b, 346, 1);
    Put32(b, 347, 9000);
    return b;
}

// Reads the image, checks each field, then writes the record back and compares all 351 bytes. The
// second half also proves that the writer fills the unused tail of both text fields with zeros.
TEST(NetWireTest, TheGameRecordLiesAtItsOffsets)
{
    const auto read = ReadGameRecord(GameImage());
    // Value() is only meaningful after a successful read, so the test has to stop here on a
    // refusal; the reason is printed with the failure.
    ASSERT_TRUE(read) << read.Reason();
    const SGameRecord& g = read.Value();
    EXPECT_EQ(g.m_GameName, u"Nordmark");
    EXPECT_EQ(g.m_MapFileName, "Map\\Tiny.map");
    EXPECT_EQ(g.m_uMapCheck, 0xCAFEBABEu);
    EXPECT_EQ(g.m_uMapFileSize, 123456u);
    EXPECT_EQ(g.m_byDescriptionByte, 0x5A);
    EXPECT_EQ(g.m_iPlayers, 4);
    EXPECT_EQ(g.m_iJoinedPlayers, 2);
    EXPECT_EQ(g.m_byFlag, 1);
    EXPECT_EQ(g.m_uChannelGame, 77u);
    EXPECT_EQ(g.m_uDescriptionValue, 0x01020304u);
    EXPECT_EQ(g.m_bySavedGame, 1);
    EXPECT_EQ(g.m_uStartTick, 9000u);
    TBytes out;
    ASSERT_TRUE(WriteGameRecord(g, out));
    EXPECT_EQ(DataOf(out, GAME_INFO), GameImage());
}

// The two join records share length, name, address and check offsets but differ from 89 on: the
// first carries a channel game, a description value and a saved game slot, while the second must
// leave 89 to 92 and 94 to 99 zero.
TEST(NetWireTest, TheJoinRecordsLieAtTheirOffsets)
{
    TBytes join(100, 0);
    PutWide(join, 0, "Ada");
    Put8(join, 64, 1);
    Put32(join, 65, 0x0200007F);
    // The shift is done first, giving 0x00010002, stored as 02 00 01 00.
    Put32(join, 69, 1 << 16 | 2);
    Put32(join, 73, 3);
    Put32(join, 77, 0x11111111);
    Put32(join, 81, 0x22222222);
    Put32(join, 85, 0x33333333);
    Put32(join, 89, 55);
    Put8(join, 93, 1);
    Put8(join, 94, 1);
    Put32(join, 95, 0xA0B0C0D0);
    Put8(join, 99, 6);
    const auto j = ReadJoinRecord(join);
    ASSERT_TRUE(j) << j.Reason();
    EXPECT_EQ(j.Value().m_PlayerName, u"Ada");
    EXPECT_EQ(j.Value().m_uLocalAddress, 0x0200007Fu);
    // The initialisers follow the order of the five numbers at 69, 73, 77, 81 and 85, so swapping
    // two members of the struct would break this compare.
    const SProgramChecks checks{1 << 16 | 2, 3, 0x11111111, 0x22222222, 0x33333333};
    EXPECT_EQ(j.Value().m_Checks, checks);
    EXPECT_EQ(j.Value().m_uChannelGame, 55u);
    EXPECT_EQ(j.Value().m_uDescriptionValue, 0xA0B0C0D0u);
    EXPECT_EQ(j.Value().m_bySavedGameSlot, 6);
    TBytes out;
    ASSERT_TRUE(WriteJoinRecord(j.Value(), out));
    // The flags at 64, 93 and 94 have no check of their own above; this whole-image compare is
    // what shows that they survive the round trip.
    EXPECT_EQ(DataOf(out, JOIN_REQUEST), join);

    TBytes joinGame(100, 0);
    PutWide(joinGame, 0, "Bo");
    Put8(joinGame, 64, 1);
    Put32(joinGame, 65, 0x0300007F);
    Put32(joinGame, 69, 1 << 16 | 2);
    Put32(joinGame, 73, 3);
    Put32(joinGame, 77, 0x11111111);
    Put32(joinGame, 81, 0x22222222);
    Put32(joinGame, 85, 0x33333333);
    // Here the byte at 93 is the internet game flag, checked by name below.
    Put8(joinGame, 93, 1);
    const auto g = ReadJoinGameRecord(joinGame);
    ASSERT_TRUE(g) << g.Reason();
    EXPECT_EQ(g.Value().m_PlayerName, u"Bo");
    EXPECT_EQ(g.Value().m_uLocalAddress, 0x0300007Fu);
    EXPECT_EQ(g.Value().m_Checks, checks);
    EXPECT_EQ(g.Value().m_byInternetGame, 1);
    // out is reused, so it is emptied before the next write; otherwise bytes of the previous
    // message could end up in the compare.
    out.clear();
    ASSERT_TRUE(WriteJoinGameRecord(g.Value(), out));
    EXPECT_EQ(DataOf(out, JOIN_GAME), joinGame);
}

// Builds the 95-byte slot record. The byte at 4 is left zero because the reader refuses the record
// if it is set, and the name fills 5 to 68, which puts the address at 69.
TBytes SlotImage(uint8_t final)
{
    TBytes b(95, 0);
    Put8(b, 0, final);
    Put8(b, 1, 3);
    Put8(b, 2, 4);
    Put8(b, 3, 2);
    PutWide(b, 5, "Cy");
    Put32(b, 69, 0x0400007F);
    Put8(b, 73, 1);
    Put8(b, 74, 5);
    Put8(b, 75, 9);
    Put8(b, 76, 2);
    Put8(b, 77, 1);
    Put8(b, 78, 1);
    Put8(b, 79, 3);
    Put8(b, 80, 2);
    Put8(b, 81, 4);
    Put32(b, 82, 0xDEADBEEF);
    Put16(b, 86, 0xBEEF);
    Put8(b, 88, 0x42);
    Put16(b, 89, 800);
    Put32(b, 91, 1234);
    return b;
}

TEST(NetWireTest, TheSlotRecordLiesAtItsOffsetsAndItsFinalFlagMatchesTheMessage)
{
    for (const uint8_t final : {0, 1})
    {
        // The same fact is told twice on the wire, by the message id and by the byte at 0, and the
        // two must agree.
        const uint16_t id = final ? FINAL_SLOT : LOBBY_SLOT;
        const auto s = ReadSlotRecord(id, SlotImage(final));
        ASSERT_TRUE(s) << s.Reason();
        const SSlotRecord& r = s.Value();
        EXPECT_EQ(r.m_byJoinedPlayers, 3);
        EXPECT_EQ(r.m_byPlayers, 4);
        EXPECT_EQ(r.m_bySlot, 2);
        EXPECT_EQ(r.m_PlayerName, u"Cy");
        EXPECT_EQ(r.m_uAddress, 0x0400007Fu);
        EXPECT_EQ(r.m_byPeople, 1);
        EXPECT_EQ(r.m_byColour, 5);
        EXPECT_EQ(r.m_byFourthSetting, 9);
        EXPECT_EQ(r.m_byTeam, 2);
        EXPECT_EQ(r.m_byKind, 1);
        EXPECT_EQ(r.m_bySlotOpen, 1);
        EXPECT_EQ(r.m_byStatus, 3);
        EXPECT_EQ(r.m_byResources, 2);
        EXPECT_EQ(r.m_byGameMode, 4);
        EXPECT_EQ(r.m_uSetting1, 0xDEADBEEFu);
        EXPECT_EQ(r.m_uSetting2, 0xBEEF);
        EXPECT_EQ(r.m_bySetting3, 0x42);
        EXPECT_EQ(r.m_uLeadTime, 800);
        EXPECT_EQ(r.m_uChannelGame, 1234u);
        TBytes out;
        ASSERT_TRUE(WriteSlotRecord(r, out));
        // WriteSlotRecord gets no id, so it must choose between the two from the record itself;
        // DataOf checks that choice.
        EXPECT_EQ(DataOf(out, id), SlotImage(final));
        // The same image under the other id must be refused, in both directions: 0 with FINAL_SLOT
        // and 1 with LOBBY_SLOT.
        EXPECT_FALSE(ReadSlotRecord(final ? LOBBY_SLOT : FINAL_SLOT, SlotImage(final)));
    }
}

// The smaller records: each image, what it reads as, and back.
TEST(NetWireTest, TheSmallRecordsLieAtTheirOffsets)
{
    TBytes chat(256, 0);
    PutWide(chat, 0, "Di");
    PutWide(chat, 64, "hello all");
    const auto c = ReadChatRecord(chat);
    ASSERT_TRUE(c) << c.Reason();
    EXPECT_EQ(c.Value().m_SenderName, u"Di");
    EXPECT_EQ(c.Value().m_Line, u"hello all");
    TBytes out;
    ASSERT_TRUE(WriteChatRecord(c.Value(), out));
    EXPECT_EQ(DataOf(out, CHAT), chat);

    // Three 32-bit numbers: slot, setting and direction. TEAM is therefore 2 and DOWN is 6 on the
    // wire, and renumbering either constant breaks this test.
    const TBytes change = {5, 0, 0, 0, 2, 0, 0, 0, 6, 0, 0, 0};
    const auto s = ReadSlotChange(change);
    ASSERT_TRUE(s) << s.Reason();
    EXPECT_EQ(s.Value().m_iSlot, 5);
    EXPECT_EQ(s.Value().m_iSetting, SSlotChange::TEAM);
    EXPECT_EQ(s.Value().m_iDirection, SSlotChange::DOWN);
    out.clear();
    ASSERT_TRUE(WriteSlotChange(s.Value(), out));
    EXPECT_EQ(DataOf(out, SLOT_CHANGE), change);

    TBytes mapChunk(772, 0);
    Put32(mapChunk, 0, 17);
    // Neighbouring bytes differ by 7 and the pattern repeats only after 256, so a shifted copy
    // shows up. The last byte is 767 * 7 = 5369, which is 249 after the cut to eight bits.
    for (size_t i = 0; i < 768; ++i)
        mapChunk[4 + i] = uint8_t(i * 7);
    const auto m = ReadMapChunk(mapChunk);
    ASSERT_TRUE(m) << m.Reason();
    EXPECT_EQ(m.Value().m_iIndex, 17);
    EXPECT_EQ(m.Value().m_abyBytes[767], uint8_t(767 * 7));
    out.clear();
    ASSERT_TRUE(WriteMapChunk(m.Value(), out));
    EXPECT_EQ(DataOf(out, MAP_CHUNK), mapChunk);

    const TBytes empty = {0x10, 0x20, 0x30, 0x40, 3};
    const auto e = ReadEmptyTick(empty);
    ASSERT_TRUE(e) << e.Reason();
    EXPECT_EQ(e.Value().m_uTick, 0x40302010u);
    EXPECT_EQ(e.Value().m_byPlayer, 3);
    out.clear();
    ASSERT_TRUE(WriteEmptyTick(e.Value(), out));
    EXPECT_EQ(DataOf(out, EMPTY_TICK), empty);

    const TBytes ping = {0x78, 0x56, 0x34, 0x12};
    // Both messages carry the same four bytes, so the reader needs no id and only the writer is
    // told which of the two to send.
    for (const uint16_t id : {uint16_t(PING), uint16_t(PONG)})
    {
        const auto p = ReadPingTime(ping);
        ASSERT_TRUE(p);
        EXPECT_EQ(p.Value().m_uTime, 0x12345678u);
        out.clear();
        ASSERT_TRUE(WritePingTime(id, p.Value(), out));
        EXPECT_EQ(DataOf(out, id), ping);
    }

    // The 32-bit ping starts at offset 1, right after the slot byte: E8 03 00 00 is 0x03E8, or
    // 1000.
    const TBytes entry = {7, 0xE8, 0x03, 0, 0};
    const auto pe = ReadPingEntry(entry);
    ASSERT_TRUE(pe) << pe.Reason();
    EXPECT_EQ(pe.Value().m_bySlot, 7);
    EXPECT_EQ(pe.Value().m_uPing, 1000u);
    out.clear();
    ASSERT_TRUE(WritePingEntry(pe.Value(), out));
    EXPECT_EQ(DataOf(out, PING_ENTRY), entry);

    const TBytes still = {6};
    const auto sh = ReadStillHere(still);
    ASSERT_TRUE(sh);
    EXPECT_EQ(sh.Value().m_byPlayerIndex, 6);
    out.clear();
    ASSERT_TRUE(WriteStillHere(sh.Value(), out));
    EXPECT_EQ(DataOf(out, STILL_HERE), still);

    // Two values share the byte at 4: the count in the low four bits and the index above it, so
    // 0x35 is 3 << 4 | 5.
    const TBytes mark = {9, 0, 0, 0, 0x35, 0, 0, 0};  // 5 events of player index 3
    const auto tm = ReadTickMark(mark);
    ASSERT_TRUE(tm) << tm.Reason();
    EXPECT_EQ(tm.Value().m_uTick, 9u);
    EXPECT_EQ(tm.Value().m_byEventCount, 5);
    EXPECT_EQ(tm.Value().m_byPlayerIndex, 3);
    out.clear();
    ASSERT_TRUE(WriteTickMark(tm.Value(), out));
    EXPECT_EQ(DataOf(out, TICK_MARK), mark);

    out.clear();
    WriteBareMessage(JOIN_ACCEPTED, out);
    // A bare message is the id alone, low byte first. Read back, it has an id and empty data.
    EXPECT_EQ(out, (TBytes{0x01, 0x04}));
    const auto bare = ReadMessage(out);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare.Value().m_uId, JOIN_ACCEPTED);
    EXPECT_TRUE(IsBareMessage(bare.Value().m_Data));
    // One byte cannot hold a 16-bit id, so the message is refused before any record reader is
    // involved.
    EXPECT_FALSE(ReadMessage(TBytes{0x01}));
}

// An event record at its offsets: the ids follow as 16-bit values.
TBytes EventImage(uint32_t stamp, uint8_t flag, uint8_t player, const std::vector<uint16_t>& ids)
{
    // A fixed 32-byte head is followed by two bytes per id, so {301, 302} makes 36 bytes and an
    // empty list makes 32.
    TBytes b(32 + 2 * ids.size(), 0);
    Put32(b, 0, 0);
    Put32(b, 4, 5014);
    Put32(b, 8, 0x000B000A);
    Put32(b, 12, 2);
    Put32(b, 16, stamp);
    Put8(b, 20, flag);
    // The word at 24 says whether ids follow, and the one at 28 gives their size in bytes, not
    // their number: two ids give 1 and 4. The logic event reader refuses ids whose word here is 0.
    Put32(b, 24, ids.empty() ? 0 : 1);
    Put16(b, 28, uint16_t(2 * ids.size()));
    Put8(b, 30, player);
    for (size_t i = 0; i < ids.size(); ++i)
        Put16(b, 32 + 2 * i, ids[i]);
    return b;
}

TEST(NetWireTest, TheTickRecordCarriesItsEventsAndTheirIds)
{
    // The 11-byte head is the repeated id, a 32-bit count at 2, the sender index at 6 and the tick
    // at 7. Events follow without gaps, each finding its end from its own id size, so the order
    // and the sizes must both be right.
    TBytes tick = {0x1E, 0x04, 2, 0, 0, 0, 5, 0x30, 0, 0, 0};  // 1054 again, 2 events, index 5, tick 48
    const TBytes first = EventImage(48, 0, 0, {301, 302});
    const TBytes second = EventImage(48, 0, 0, {});
    tick.insert(tick.end(), first.begin(), first.end());
    tick.insert(tick.end(), second.begin(), second.end());
    const auto t = ReadTickEvents(tick);
    ASSERT_TRUE(t) << t.Reason();
    EXPECT_EQ(t.Value().m_bySenderIndex, 5);
    EXPECT_EQ(t.Value().m_uTick, 48u);
    ASSERT_EQ(t.Value().m_Events.size(), 2u);
    const SWireEvent& e = t.Value().m_Events[0];
    EXPECT_EQ(e.m_uType, 5014u);
    EXPECT_EQ(e.m_iParam1, 0x000B000A);
    EXPECT_EQ(e.m_iParam2, 2);
    EXPECT_EQ(e.m_uTimeStamp, 48u);
    EXPECT_EQ(e.m_Ids, (std::vector<uint16_t>{301, 302}));
    EXPECT_TRUE(t.Value().m_Events[1].m_Ids.empty());
    TBytes out;
    ASSERT_TRUE(WriteTickEvents(t.Value(), out));
    EXPECT_EQ(DataOf(out, TICK_EVENTS), tick);

    // The writer clears what a tick record leaves 0 and stamps the tick.
    STickEvents loud = t.Value();
    // Each of these values differs from what the image holds, so a field the writer failed to
    // overwrite would show in the compare below. The stamp 7, for example, has to become the
    // record's tick, 48.
    loud.m_Events[0].m_byFlag = 9;
    loud.m_Events[0].m_abyMoreFlags = {1, 2, 3};
    loud.m_Events[0].m_byPlayer = 4;
    loud.m_Events[0].m_uTimeStamp = 7;
    out.clear();
    ASSERT_TRUE(WriteTickEvents(loud, out));
    EXPECT_EQ(DataOf(out, TICK_EVENTS), tick);

    // A logic event on its own keeps what a tick record clears: its stamp, its flag and its
    // player, which must be 1 to 8 here and not 0.
    const TBytes single = EventImage(12, 3, 2, {9, 10, 11});
    for (const uint16_t id : {uint16_t(LOGIC_EVENT), uint16_t(LOGIC_EVENT_SINGLE)})
    {
        const auto l = ReadLogicEvent(id, single);
        ASSERT_TRUE(l) << l.Reason();
        EXPECT_EQ(l.Value().m_uTimeStamp, 12u);
        EXPECT_EQ(l.Value().m_byFlag, 3);
        EXPECT_EQ(l.Value().m_byPlayer, 2);
        EXPECT_EQ(l.Value().m_Ids, (std::vector<uint16_t>{9, 10, 11}));
        out.clear();
        ASSERT_TRUE(WriteLogicEvent(id, l.Value(), out));
        EXPECT_EQ(DataOf(out, id), single);
    }
}

// 15 events of 60 bytes each fill the 960 bytes exactly.
TEST(NetWireTest, FifteenEventsFitAndASixteenthDoesNot)
{
    // The limit is 960 bytes for the record with its 11-byte head. Fifteen of these events leave
    // 49 bytes free, and a sixteenth would bring the total to 971.
    STickEvents full;
    full.m_uTick = 4;
    SWireEvent event;
    event.m_uType = 5001;
    event.m_Ids.assign(14, 7);  // 32 + 28 bytes
    full.m_Events.assign(15, event);
    TBytes out;
    ASSERT_TRUE(WriteTickEvents(full, out)) << "11 + 15 × 60 = 911 bytes";
    EXPECT_TRUE(ReadTickEvents(DataOf(out, TICK_EVENTS)));
    full.m_Events.push_back(event);
    out.clear();
    EXPECT_FALSE(WriteTickEvents(full, out));
    EXPECT_TRUE(out.empty()) << "a refused record writes nothing";

    STickEvents big;
    SWireEvent wide;
    // 100 ids, or 200 bytes, are the most one event may carry, so these events are at their own
    // limit while the record is still inside its.
    wide.m_Ids.assign(100, 1);  // 232 bytes each
    big.m_Events.assign(4, wide);
    out.clear();
    EXPECT_TRUE(WriteTickEvents(big, out)) << "11 + 4 × 232 = 939 bytes";
    // A default event has no ids and adds only its 32-byte head, which is already more than the 21
    // bytes left.
    big.m_Events.push_back(SWireEvent{});
    out.clear();
    EXPECT_FALSE(WriteTickEvents(big, out)) << "939 + 32 = 971 bytes is more than 960";
}

// Each reader's refusals: one fault at a time in an otherwise good image.
TEST(NetWireTest, EveryReaderRefusesADamagedImage)
{
    using TRead = std::function<bool(const TBytes&)>;
    // One row of the table: the text printed when the check fails, the reader to call and the
    // image it must refuse.
    struct SCase
    {
        const char* name;
        TRead read;
        TBytes image;
    };
    // The readers return different result types. Folding each into a bool lets one table hold them
    // all, at the price of losing the reason for a refusal.
    const auto game = [](const TBytes& b) { return bool(ReadGameRecord(b)); };
    const auto join = [](const TBytes& b) { return bool(ReadJoinRecord(b)); };
    const auto joinGame = [](const TBytes& b) { return bool(ReadJoinGameRecord(b)); };
    // The id is fixed to LOBBY_SLOT, so the slot cases must start from SlotImage(0); SlotImage(1)
    // would be refused for its final flag and hide the fault under test.
    const auto slot = [](const TBytes& b) { return bool(ReadSlotRecord(LOBBY_SLOT, b)); };
    const auto chat = [](const TBytes& b) { return bool(ReadChatRecord(b)); };
    const auto change = [](const TBytes& b) { return bool(ReadSlotChange(b)); };
    const auto tick = [](const TBytes& b) { return bool(ReadTickEvents(b)); };
    const auto logic = [](const TBytes& b) { return bool(ReadLogicEvent(LOGIC_EVENT, b)); };
    const auto empty = [](const TBytes& b) { return bool(ReadEmptyTick(b)); };
    const auto entry = [](const TBytes& b) { return bool(ReadPingEntry(b)); };
    const auto still = [](const TBytes& b) { return bool(ReadStillHere(b)); };
    const auto mapChunk = [](const TBytes& b) { return bool(ReadMapChunk(b)); };

    // Takes the image by value, so the damage stays in the copy and the good image can serve the
    // next case. The two helpers below work the same way.
    const auto changed = [](TBytes b, const std::function<void(TBytes&)>& change) {
        change(b);
        return b;
    };
    const auto shorter = [](TBytes b) {
        b.pop_back();
        return b;
    };
    const auto longer = [](TBytes b) {
        b.push_back(0);
        return b;
    };
    // An all-zero join record is valid: the name is empty and the flag at 64 may be 0. The join
    // game record differs in that its byte at 64 must be 1.
    TBytes goodJoin(100, 0);
    TBytes goodJoinGame(100, 0);
    goodJoinGame[64] = 1;
    const TBytes goodChat(256, 0);
    const TBytes goodChange = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // One event, sender index 2, tick 8. The event added below has two ids and so 36 bytes, making
    // 47 in all, with its fields at 11 plus their own offsets.
    TBytes goodTick = {0x1E, 0x04, 1, 0, 0, 0, 2, 8, 0, 0, 0};
    const TBytes event = EventImage(8, 0, 0, {5, 6});
    goodTick.insert(goodTick.end(), event.begin(), event.end());
    const TBytes goodLogic = EventImage(8, 0, 3, {5});
    TBytes goodChunk(772, 0);

    // Values are picked so that the named fault is what remains. A count of 0x11 still has 1 in
    // its low four bits, matching the single event, so ignoring the spare bit would let it
    // through. Five joined is above the image's four players. An id size of 6 is even and small
    // but only 4 bytes follow. Filling a whole text field leaves no zero to end it.
    const SCase cases[] = {
        {"game: a byte short", game, shorter(GameImage())},
        {"game: a byte long", game, longer(GameImage())},
        {"game: unterminated name", game, changed(GameImage(), [](TBytes& b) { std::fill(b.begin(), b.begin() + 64, 'a'); })},
        {"game: unterminated map name", game, changed(GameImage(), [](TBytes& b) { std::fill(b.begin() + 64, b.begin() + 320, 'm'); })},
        {"game: 9 players", game, changed(GameImage(), [](TBytes& b) { Put32(b, 329, 9); })},
        {"game: 0 players", game, changed(GameImage(), [](TBytes& b) { Put32(b, 329, 0); })},
        {"game: more joined than players", game, changed(GameImage(), [](TBytes& b) { Put32(b, 333, 5); })},
        {"game: a flag of 2", game, changed(GameImage(), [](TBytes& b) { Put8(b, 337, 2); })},
        {"join: a byte short", join, shorter(goodJoin)},
        {"join: a byte long", join, longer(goodJoin)},
        {"join: unterminated name", join, changed(goodJoin, [](TBytes& b) { std::fill(b.begin(), b.begin() + 64, 1); })},
        {"join: map flag 2", join, changed(goodJoin, [](TBytes& b) { Put8(b, 64, 2); })},
        {"join game: byte 64 not 1", joinGame, changed(goodJoinGame, [](TBytes& b) { Put8(b, 64, 0); })},
        {"join game: a spare byte set at 89", joinGame, changed(goodJoinGame, [](TBytes& b) { Put8(b, 90, 1); })},
        {"join game: a spare byte set at 99", joinGame, changed(goodJoinGame, [](TBytes& b) { Put8(b, 99, 1); })},
        {"slot: a byte short", slot, shorter(SlotImage(0))},
        {"slot: a byte long", slot, longer(SlotImage(0))},
        {"slot: slot 8", slot, changed(SlotImage(0), [](TBytes& b) { Put8(b, 3, 8); })},
        {"slot: the zero byte set", slot, changed(SlotImage(0), [](TBytes& b) { Put8(b, 4, 1); })},
        {"slot: unterminated name", slot, changed(SlotImage(0), [](TBytes& b) { std::fill(b.begin() + 5, b.begin() + 69, 'x'); })},
        {"chat: a byte short", chat, shorter(goodChat)},
        {"chat: unterminated line", chat, changed(goodChat, [](TBytes& b) { std::fill(b.begin() + 64, b.end(), 'y'); })},
        {"slot change: slot 8", change, changed(goodChange, [](TBytes& b) { Put32(b, 0, 8); })},
        {"slot change: slot -1", change, changed(goodChange, [](TBytes& b) { Put32(b, 0, 0xFFFFFFFF); })},
        {"slot change: setting 3", change, changed(goodChange, [](TBytes& b) { Put32(b, 4, 3); })},
        {"map chunk: a byte short", mapChunk, shorter(goodChunk)},
        {"map chunk: negative number", mapChunk, changed(goodChunk, [](TBytes& b) { Put32(b, 0, 0x80000000); })},
        {"tick: a byte short", tick, shorter(goodTick)},
        {"tick: a byte long", tick, longer(goodTick)},
        {"tick: id not repeated", tick, changed(goodTick, [](TBytes& b) { Put16(b, 0, 1055); })},
        {"tick: a spare bit of the count", tick, changed(goodTick, [](TBytes& b) { Put32(b, 2, 0x11); })},
        {"tick: count 2, one event", tick, changed(goodTick, [](TBytes& b) { Put32(b, 2, 2); })},
        {"tick: count 0, one event", tick, changed(goodTick, [](TBytes& b) { Put32(b, 2, 0); })},
        {"tick: a spare bit of the index", tick, changed(goodTick, [](TBytes& b) { Put8(b, 6, 0x12); })},
        {"tick: index 8", tick, changed(goodTick, [](TBytes& b) { Put8(b, 6, 8); })},
        {"tick: odd id size", tick, changed(goodTick, [](TBytes& b) { Put16(b, 11 + 28, 3); })},
        {"tick: id size beyond the bytes", tick, changed(goodTick, [](TBytes& b) { Put16(b, 11 + 28, 6); })},
        {"tick: 202-byte id size", tick, changed(goodTick, [](TBytes& b) {
             // The image is grown to 11 + 32 + 202 = 245 bytes so that the ids are really there;
             // size and bytes agree, and only the 200-byte limit is broken.
             Put16(b, 11 + 28, 202);
             b.resize(11 + 32 + 202, 0);
         })},
        {"tick: above 960 bytes", tick, TBytes(961, 0)},
        {"logic: a byte short", logic, shorter(goodLogic)},
        {"logic: a byte long", logic, longer(goodLogic)},
        {"logic: player 0", logic, changed(goodLogic, [](TBytes& b) { Put8(b, 30, 0); })},
        {"logic: player 9", logic, changed(goodLogic, [](TBytes& b) { Put8(b, 30, 9); })},
        {"logic: odd id size", logic, changed(goodLogic, [](TBytes& b) { Put16(b, 28, 1); })},
        {"logic: ids without the flag", logic, changed(goodLogic, [](TBytes& b) { Put32(b, 24, 0); })},
        {"empty tick: player 0", empty, TBytes{1, 0, 0, 0, 0}},
        {"empty tick: player 9", empty, TBytes{1, 0, 0, 0, 9}},
        {"empty tick: a byte long", empty, TBytes{1, 0, 0, 0, 1, 0}},
        {"ping entry: slot 8", entry, TBytes{8, 0, 0, 0, 0}},
        {"ping entry: a byte short", entry, TBytes{1, 0, 0, 0}},
        {"still here: index 8", still, TBytes{8}},
        {"still here: empty", still, TBytes{}},
    };
    // EXPECT rather than ASSERT lets the loop go on, so one run names every case that was wrongly
    // accepted.
    for (const SCase& c : cases)
        EXPECT_FALSE(c.read(c.image)) << c.name;
    // The good images the cases start from are taken.
    EXPECT_TRUE(join(goodJoin));
    // Without these checks a reader that refused everything would pass the whole table.
    EXPECT_TRUE(joinGame(goodJoinGame));
    EXPECT_TRUE(chat(goodChat));
    EXPECT_TRUE(change(goodChange));
    EXPECT_TRUE(tick(goodTick));
    EXPECT_TRUE(logic(goodLogic));
    EXPECT_TRUE(mapChunk(goodChunk));
    // Players in an empty tick count from 1, so 8 is the highest accepted and 0 is refused, while
    // the slot and index in the next two records count from 0 and end at 7.
    EXPECT_TRUE(empty(TBytes{1, 0, 0, 0, 8}));
    EXPECT_TRUE(entry(TBytes{7, 0, 0, 0, 0}));
    EXPECT_TRUE(still(TBytes{7}));
    // Only the size is set to 0 and the two ids cut off; the word at 24 still holds 1. The reader
    // accepts that, so a nonzero word with no ids is not an error in a tick record.
    TBytes noIds = goodTick;
    Put16(noIds, 11 + 28, 0);
    noIds.resize(11 + 32);
    EXPECT_TRUE(tick(noIds));
    TBytes widest = goodTick;
    // The upper edge: 200 id bytes in a 243-byte record pass, where the 202-byte case above is
    // refused.
    Put16(widest, 11 + 28, 200);
    widest.resize(11 + 32 + 200, 0);
    EXPECT_TRUE(tick(widest)) << "200 id bytes, just inside";
}

// A writer refuses what its reader would refuse; it writes nothing then.
TEST(NetWireTest, WritersRefuseWhatTheReadersWould)
{
    // out is not cleared between the refusals that follow, so the single check for emptiness after
    // them covers all seven.
    TBytes out;
    SGameRecord game;
    game.m_iPlayers = 9;
    EXPECT_FALSE(WriteGameRecord(game, out));
    // A valid player count is put back first, so that the next refusal can only come from the
    // name.
    game.m_iPlayers = 2;
    // The explicit length keeps the zero inside the string; built from the pointer alone it would
    // end after the a. On the wire such a zero would end the name early, so the writer refuses it
    // instead of losing the b.
    game.m_GameName = std::u16string(u"a\0b", 3);
    EXPECT_FALSE(WriteGameRecord(game, out));
    SSlotRecord slot;
    slot.m_byPlayers = 2;
    slot.m_bySlot = 8;
    EXPECT_FALSE(WriteSlotRecord(slot, out));
    SWireEvent event;
    event.m_byPlayer = 0;
    EXPECT_FALSE(WriteLogicEvent(LOGIC_EVENT, event, out));
    event.m_byPlayer = 1;
    // 101 ids take 202 bytes, two over the limit, and the player is valid by now, so the ids are
    // the cause.
    event.m_Ids.assign(101, 1);
    EXPECT_FALSE(WriteLogicEvent(LOGIC_EVENT, event, out));
    EXPECT_FALSE(WriteEmptyTick(SEmptyTick{1, 9}, out));
    EXPECT_FALSE(WriteStillHere(SStillHere{8}, out));
    EXPECT_TRUE(out.empty());

    // A long name is cut so that its zero fits.
    game.m_GameName = std::u16string(40, u'n');
    // Too long is not an error, unlike an embedded zero: the 64-byte field holds 32 units, so 40
    // characters are cut to 31 plus the closing zero, and the reader then accepts the record.
    ASSERT_TRUE(WriteGameRecord(game, out));
    const auto read = ReadGameRecord(DataOf(out, GAME_INFO));
    ASSERT_TRUE(read);
    EXPECT_EQ(read.Value().m_GameName, std::u16string(31, u'n'));
}
}  // namespace
