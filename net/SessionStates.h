#pragma once
// The session's states, its events and the transitions between them: one
// table of data that the session loads into its state machine. An event
// without a row for the current state changes nothing.

#include <array>
#include <cstdint>

enum ESessionState : int32_t
{
    NS_HOST_OPENING = 1,
    NS_CLIENT_OPENING = 2,
    NS_HOST_LOBBY = 3,
    NS_CLIENT_SEARCHING = 4,
    NS_CLIENT_LOBBY = 5,
    NS_CLIENT_REJOIN = 10,
    NS_CLIENT_JOINED = 11,
    NS_HOST_DIRECT_OPEN = 14,
    NS_HOST_WAIT_JOINS = 15,
    NS_RUNNING = 17,
    NS_HOST_LOADING = 18,
    NS_CLIENT_FINAL_SLOTS = 20,
    NS_CLIENT_LOADING = 25,
    NS_CLIENT_START_WAIT = 27,
    NS_HOST_START_WAIT = 30,
    NS_IDLE = 34,
    NS_CLIENT_JOINING = 40,
    NS_CLIENT_IDLE = 55,
};

// Every state, in the order of their numbers.
constexpr std::array<int32_t, 18> SESSION_STATES = {1, 2, 3, 4, 5, 10, 11, 14, 15, 17, 18, 20, 25, 27, 30, 34, 40, 55};

// The session's events: the messages of other machines keep their message
// ids; the rest are posted by this machine only.
enum ESessionEvent : int32_t
{
    SE_SEARCH_GAMES = 1000,
    SE_SEARCH_ANSWERED = 1001,
    SE_HOST_LOBBY = 1007,
    SE_JOIN_LOBBY = 1008,
    SE_LOBBY_OPEN = 1009,
    SE_CLIENT_READY = 1010,
    SE_HOST_DIRECT = 1012,
    SE_JOIN_GAME = 1013,
    SE_ALL_JOINED = 1014,
    SE_START_RUNNING = 1015,
    SE_JOIN_DIRECT = 1016,
    SE_GAME_STARTING = 1017,
    SE_CLIENT_LOADED = 1018,
    SE_START_GAME = 1019,
    SE_LOCAL_LOADED = 1020,
    SE_GAME_INFO = 1022,
    SE_JOIN_REQUEST = 1023,
    SE_SEND_JOIN_REQUEST = 1024,
    SE_JOIN_ACCEPTED = 1025,
    SE_LOBBY_SLOT = 1026,
    SE_SEND_LOBBY_SLOTS = 1027,
    SE_LOBBY_START = 1029,
    SE_LOBBY_STARTING = 1030,
    SE_PEERS_KNOWN = 1031,
    SE_FINAL_SLOT = 1032,
    SE_JOIN_CONFIRMED = 1033,
    SE_PING_ENTRY = 1034,
    SE_SEND_PING_TABLE = 1035,
    SE_CHAT = 1036,
    SE_JOIN_REFUSED = 1038,
    SE_LOGIC_EVENT = 1039,
    SE_WAITING = 1040,
    SE_STILL_HERE = 1041,
    SE_MAP_TRANSFER = 1042,
    SE_MAP_CHUNK = 1043,
    SE_REJOIN_RETRY = 1045,
    SE_SEARCH = 1046,
    SE_LEAVE = 1047,
    SE_VERSION_MISMATCH = 1048,
    SE_SEND_LEAVE = 1049,
    SE_SEND_CHAT = 1050,
    SE_FILL_LOBBY = 1051,
    SE_SLOT_CHANGE = 1052,
    SE_KICK = 1053,
    SE_TICK_EVENTS = 1054,
    SE_EMPTY_TICK = 1055,
};

struct SSessionTransition
{
    int32_t m_iState;
    int32_t m_iEvent;
    int32_t m_iNextState;
    int32_t m_iAction;
};

// The table as the machine is loaded with it. The tick mark (1005) and the
// single logic event (1021) have no row: no machine sends them. A loading
// client takes tick messages that overtook the start.
constexpr std::array<SSessionTransition, 65> SESSION_TRANSITIONS = {{
    {34, 1007, 1, 1},   {34, 1008, 2, 2},   {34, 1012, 14, 50}, {34, 1016, 20, 51},
    {1, 1051, 1, 60},   {1, 1000, 1, 36},   {1, 1009, 3, 3},
    {3, 1000, 3, 35},   {3, 1001, 3, 36},   {3, 1023, 3, 39},   {3, 1027, 3, 6},
    {3, 1035, 3, 44},   {3, 1036, 3, 45},   {3, 1050, 3, 61},   {3, 1047, 3, 56},
    {3, 1052, 3, 62},   {3, 1053, 3, 63},   {3, 1042, 3, 52},   {3, 1029, 3, 8},
    {3, 1030, 15, 9},
    {14, 1009, 15, 16},
    {15, 1012, 15, 36}, {15, 1013, 15, 16}, {15, 1014, 18, 18},
    {18, 1020, 30, 31}, {18, 1018, 18, 31},
    {30, 1018, 30, 31}, {30, 1039, 30, 47}, {30, 1015, 17, 19},
    {2, 1010, 55, 36},
    {55, 1046, 4, 4},   {55, 1024, 40, 40},
    {4, 1022, 4, 38},   {4, 1046, 4, 4},    {4, 1024, 40, 40},
    {40, 1025, 5, 41},  {40, 1022, 40, 36}, {40, 1038, 4, 46},  {40, 1048, 4, 57},
    {5, 1026, 5, 42},   {5, 1034, 5, 43},   {5, 1036, 5, 45},   {5, 1049, 5, 59},
    {5, 1050, 5, 61},   {5, 1053, 5, 64},   {5, 1043, 5, 53},   {5, 1032, 20, 7},
    {20, 1032, 20, 7},  {20, 1031, 10, 23}, {20, 1010, 10, 23},
    {10, 1048, 10, 58}, {10, 1045, 10, 23}, {10, 1033, 11, 24},
    {11, 1017, 25, 26},
    {25, 1020, 27, 28}, {25, 1054, 25, 65}, {25, 1055, 25, 66},
    {27, 1019, 17, 29}, {27, 1040, 17, 29}, {27, 1039, 27, 47},
    {17, 1054, 17, 65}, {17, 1055, 17, 66}, {17, 1039, 17, 47}, {17, 1040, 17, 48},
    {17, 1041, 17, 49},
}};

// The state machine's table size: a few free slots beyond the rows.
constexpr int32_t SESSION_MACHINE_CAPACITY = 67;
