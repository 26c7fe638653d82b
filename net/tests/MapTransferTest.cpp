// Map files between host and client: the pieces, the busy signal, and a
// receiver that writes only a checked plain-named file under Map/Received.

#include "net/MapTransfer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

namespace
{
using namespace MapTransfer;
namespace fs = std::filesystem;

uint32_t CheckOf(const std::vector<uint8_t>& bytes)
{
    uint32_t hash = 2166136261u;
    for (uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
    return hash;
}

std::vector<uint8_t> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> MapBytes(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    std::mt19937 random(seed);
    for (uint8_t& b : bytes) b = uint8_t(random());
    return bytes;
}

// A game folder with a map of the user's own, and a check that reads the
// file it is given.
struct SGameFolder
{
    fs::path root = fs::temp_directory_path() / ("ks-maptransfer-" + std::to_string(::getpid()));
    std::vector<std::string> checkedPaths;
    SGameFolder()
    {
        fs::remove_all(root);
        fs::create_directories(root / "Map");
        std::ofstream(root / "Map" / "Isles.map", std::ios::binary) << "the user's own map";
    }
    ~SGameFolder() { fs::remove_all(root); }
    CReceiver Receiver()
    {
        return CReceiver(root.string(), [this](const std::string& path, uint32_t expected) {
            checkedPaths.push_back(path);
            return CheckOf(ReadAll(path)) == expected;
        });
    }
    // Every file below the folder, by its path inside it.
    std::set<std::string> Files() const
    {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).generic_string());
        return files;
    }
};

TEST(MapTransfer, PieceCounts)
{
    EXPECT_EQ(PieceCount(1), 1u);
    EXPECT_EQ(PieceCount(768), 1u);
    EXPECT_EQ(PieceCount(769), 2u);
    EXPECT_EQ(PieceCount(768 * 5), 5u);
    EXPECT_EQ(PieceCount(MAX_MAP_BYTES), MAX_MAP_BYTES / 768 + 1);
}

// Host to client through the sender and the receiver, pieces arriving out
// of order and repeated as a lossy link with repeats delivers them.
TEST(MapTransfer, FileArrivesWholeUnderReceived)
{
    struct SCase
    {
        size_t size;
        uint32_t pieces;
    } const cases[] = {{768 * 3, 3}, {768 * 3 + 5, 4}, {1, 1}, {768 * 1100 + 1, 1101}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.size);
        SGameFolder folder;
        const std::vector<uint8_t> map = MapBytes(c.size, uint32_t(c.size));
        std::vector<NetWire::SMapChunk> wire;
        std::vector<int> busy;
        CSender sender([&busy](int running) { busy.push_back(running); }, {},
                       [&wire](int slot, const NetWire::SMapChunk& piece) {
                           EXPECT_EQ(slot, 2);
                           wire.push_back(piece);
                       });
        ASSERT_TRUE(sender.Request(2, map));
        for (uint32_t pass = 0; pass <= c.pieces; ++pass) sender.Pass();
        EXPECT_EQ(wire.size(), c.pieces);
        EXPECT_FALSE(sender.Sending(2));
        EXPECT_EQ(busy, (std::vector<int>{1, 0}));
        // The last piece is padded with zeros on the wire.
        const size_t tail = c.size - (c.pieces - 1) * PIECE_BYTES;
        for (size_t i = tail; i < PIECE_BYTES; ++i) ASSERT_EQ(wire.back().m_abyBytes[i], 0) << i;

        // The piece that completes the file comes last; before it the
        // others arrive shuffled, every twentieth of them twice.
        std::mt19937 random(7);
        const size_t lastIndex = random() % wire.size();
        std::vector<NetWire::SMapChunk> arrivals;
        for (size_t i = 0; i < wire.size(); ++i)
        {
            if (i == lastIndex) continue;
            arrivals.push_back(wire[i]);
            if (i % 20 == 0) arrivals.push_back(wire[i]);
        }
        std::shuffle(arrivals.begin(), arrivals.end(), random);
        arrivals.push_back(wire[lastIndex]);

        CReceiver receiver = folder.Receiver();
        ASSERT_TRUE(receiver.Start("Isles.map", uint32_t(c.size), CheckOf(map)));
        size_t ignored = 0;
        for (size_t i = 0; i + 1 < arrivals.size(); ++i)
        {
            const EPiece taken = receiver.TakePiece(arrivals[i]);
            ASSERT_NE(taken, EPiece::COMPLETE) << i;
            if (taken == EPiece::IGNORED) ++ignored;
        }
        EXPECT_EQ(ignored, arrivals.size() - wire.size());
        EXPECT_EQ(receiver.Received(), c.pieces - 1);
        EXPECT_EQ(receiver.TakePiece(arrivals.back()), EPiece::COMPLETE) << receiver.LastError();
        EXPECT_FALSE(receiver.Receiving());
        EXPECT_EQ(ReadAll(folder.root / "Map" / "Received" / "Isles.map"), map);
        EXPECT_EQ(receiver.WrittenPath(), (folder.root / "Map" / "Received" / "Isles.map").string());
        // The user's own map of that name stays as it was; nothing else was left.
        const std::vector<uint8_t> own = ReadAll(folder.root / "Map" / "Isles.map");
        EXPECT_EQ(std::string(own.begin(), own.end()), "the user's own map");
        EXPECT_EQ(folder.Files(), (std::set<std::string>{"Map/Isles.map", "Map/Received/Isles.map"}));
        // The check saw the written bytes before they took the name.
        ASSERT_EQ(folder.checkedPaths.size(), 1u);
        EXPECT_NE(folder.checkedPaths[0], receiver.WrittenPath());
    }
}

TEST(MapTransfer, HostileStartsWriteNothing)
{
    struct SCase
    {
        const char* name;
        uint32_t size;
    } const cases[] = {
        {"../../x.map", 100}, {"../Isles.map", 100}, {"/tmp/x.map", 100}, {"sub/x.map", 100},
        {"sub\\x.map", 100}, {"C:x.map", 100}, {"x.txt", 100}, {".map", 100}, {"..map", 100}, {"", 100},
        {"x.map\n", 100}, {"Isles.map", 0}, {"Isles.map", MAX_MAP_BYTES + 1}, {"Isles.map", 0xFFFFFFFFu},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.size));
        SGameFolder folder;
        CReceiver receiver = folder.Receiver();
        EXPECT_FALSE(receiver.Start(c.name, c.size, 0));
        EXPECT_FALSE(receiver.LastError().empty());
        EXPECT_FALSE(receiver.Receiving());
        NetWire::SMapChunk piece;
        EXPECT_EQ(receiver.TakePiece(piece), EPiece::IGNORED);
        EXPECT_EQ(folder.Files(), (std::set<std::string>{"Map/Isles.map"}));
    }
    EXPECT_TRUE(IsReceivableName(std::string(251, 'a') + ".MAP"));
    EXPECT_FALSE(IsReceivableName(std::string(252, 'a') + ".map"));  // no room for its zero
    // A name field must hold its zero within 256 bytes.
    std::vector<uint8_t> field(300, 'a');
    std::copy_n(".map", 4, field.begin() + 256);
    field[260] = 0;
    EXPECT_FALSE(IsReceivableName(std::span<const uint8_t>(field)));
    const std::string fine = "Isles.map";
    std::vector<uint8_t> good(fine.begin(), fine.end());
    good.push_back(0);
    EXPECT_TRUE(IsReceivableName(std::span<const uint8_t>(good)));
    good.pop_back();
    EXPECT_FALSE(IsReceivableName(std::span<const uint8_t>(good)));
}

TEST(MapTransfer, PiecesOutsideTheTransferAreIgnored)
{
    SGameFolder folder;
    CReceiver receiver = folder.Receiver();
    const std::vector<uint8_t> map = MapBytes(768 * 2 + 1, 3);
    ASSERT_TRUE(receiver.Start("Isles.map", uint32_t(map.size()), CheckOf(map)));
    EXPECT_FALSE(receiver.Start("Other.map", 10, 0));  // one transfer at a time
    EXPECT_EQ(receiver.Expected(), 3u);
    NetWire::SMapChunk piece;
    for (int32_t index : {-1, 3, 1 << 30})
    {
        piece.m_iIndex = index;
        EXPECT_EQ(receiver.TakePiece(piece), EPiece::IGNORED) << index;
    }
    piece.m_iIndex = 0;
    EXPECT_EQ(receiver.TakePiece(piece), EPiece::TAKEN);
    EXPECT_EQ(receiver.TakePiece(piece), EPiece::IGNORED);
    EXPECT_EQ(receiver.Received(), 1u);
    receiver.Cancel();
    EXPECT_FALSE(receiver.Receiving());
    piece.m_iIndex = 1;
    EXPECT_EQ(receiver.TakePiece(piece), EPiece::IGNORED);
    EXPECT_EQ(folder.Files(), (std::set<std::string>{"Map/Isles.map"}));
}

// Whatever goes wrong at the end, the earlier received version stays and
// no temporary file is left.
TEST(MapTransfer, FailedWriteOrCheckLeavesNothing)
{
    const std::vector<uint8_t> map = MapBytes(800, 5);
    auto receiveAll = [&map](CReceiver& receiver, uint32_t check) {
        EXPECT_TRUE(receiver.Start("Isles.map", uint32_t(map.size()), check));
        NetWire::SMapChunk piece;
        EPiece last = EPiece::IGNORED;
        for (uint32_t i = 0; i < PieceCount(uint32_t(map.size())); ++i)
        {
            piece.m_iIndex = int32_t(i);
            piece.m_abyBytes.fill(0);
            std::copy_n(map.begin() + i * PIECE_BYTES, std::min<size_t>(PIECE_BYTES, map.size() - i * PIECE_BYTES),
                        piece.m_abyBytes.begin());
            last = receiver.TakePiece(piece);
        }
        return last;
    };
    {
        SGameFolder folder;
        fs::create_directories(folder.root / "Map" / "Received");
        std::ofstream(folder.root / "Map" / "Received" / "Isles.map") << "older version";
        CReceiver receiver = folder.Receiver();
        EXPECT_EQ(receiveAll(receiver, CheckOf(map) + 1), EPiece::FAILED);
        EXPECT_FALSE(receiver.LastError().empty());
        EXPECT_FALSE(receiver.Receiving());
        const std::vector<uint8_t> kept = ReadAll(folder.root / "Map" / "Received" / "Isles.map");
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "older version");
        EXPECT_EQ(folder.Files(), (std::set<std::string>{"Map/Isles.map", "Map/Received/Isles.map"}));
        // The same receiver takes the next transfer.
        EXPECT_EQ(receiveAll(receiver, CheckOf(map)), EPiece::COMPLETE) << receiver.LastError();
        EXPECT_EQ(ReadAll(folder.root / "Map" / "Received" / "Isles.map"), map);
    }
    {
        // The folder cannot be made (a file stands in its place; a root
        // user writes into a read-only folder, so permissions show nothing).
        SGameFolder folder;
        std::ofstream(folder.root / "Map" / "Received") << "in the way";
        CReceiver receiver = folder.Receiver();
        EXPECT_EQ(receiveAll(receiver, CheckOf(map)), EPiece::FAILED);
        EXPECT_FALSE(receiver.LastError().empty());
        EXPECT_EQ(folder.Files(), (std::set<std::string>{"Map/Isles.map", "Map/Received"}));
    }
    {
        // The map itself cannot be replaced: a folder holds its name.
        SGameFolder folder;
        fs::create_directories(folder.root / "Map" / "Received" / "Isles.map" / "inside");
        CReceiver receiver = folder.Receiver();
        EXPECT_EQ(receiveAll(receiver, CheckOf(map)), EPiece::FAILED);
        EXPECT_EQ(folder.Files(), (std::set<std::string>{"Map/Isles.map"}));
    }
}

TEST(MapTransfer, SenderSignalsBusyOnceAcrossConcurrentSends)
{
    std::vector<int> busy;
    std::vector<std::pair<int, int>> statuses;
    std::vector<std::pair<int, int32_t>> sent;
    CSender sender([&busy](int running) { busy.push_back(running); },
                   [&statuses](int slot, int status) { statuses.emplace_back(slot, status); },
                   [&sent](int slot, const NetWire::SMapChunk& piece) { sent.emplace_back(slot, piece.m_iIndex); });
    const std::vector<uint8_t> map = MapBytes(768 * 2, 9);
    EXPECT_FALSE(sender.Request(-1, map));  // a sender that holds no slot
    EXPECT_FALSE(sender.Request(8, map));
    EXPECT_FALSE(sender.Request(1, {}));
    ASSERT_TRUE(sender.Request(1, map));
    sender.Pass();
    EXPECT_FALSE(sender.Request(1, map));  // a repeat does not restart
    ASSERT_TRUE(sender.Request(4, map));
    EXPECT_EQ(sender.ActiveSends(), 2);
    for (int pass = 0; pass < 4; ++pass) sender.Pass();
    EXPECT_EQ(busy, (std::vector<int>{1, 0}));
    EXPECT_EQ(sender.ActiveSends(), 0);
    const std::vector<std::pair<int, int32_t>> expectedSent = {{1, 0}, {1, 1}, {4, 0}, {4, 1}};
    EXPECT_EQ(sent, expectedSent);
    const std::vector<std::pair<int, int>> expectedStatuses = {{1, 1}, {4, 1}, {1, 0}, {4, 0}};
    EXPECT_EQ(statuses, expectedStatuses);
    // A player who leaves mid-send ends it, and the last end says so.
    ASSERT_TRUE(sender.Request(0, map));
    sender.Drop(0);
    sender.Drop(0);
    EXPECT_EQ(busy, (std::vector<int>{1, 0, 1, 0}));
}
}  // namespace
