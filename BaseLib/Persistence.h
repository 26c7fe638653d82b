#pragma once
// The root of every object of the game that is saved one by one into a
// text stream: the object writes its class id first, then its version and
// its fields; a loader reads the class id back and lets the class registry
// build the right object from the rest of the stream.
//
// Class ids are handed out in a fixed registration order that is part of
// the saved-game format (see PersistentClassTable.h). The program registers
// one explicit list of every class of the table, in the table's order, with
// CreateUnbuilt standing in for each class that is not built yet; nothing
// registers itself.

#include "BaseLib/KZInvalidMapException.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string_view>

class CPersistence
{
public:
    // Builds an object of its class from the stream, positioned behind the class id.
    using TCreator = std::unique_ptr<CPersistence> (*)(std::istream& stream);
    static constexpr uint32_t NO_CLASS_ID = 0xFFFFFFFF;

    // Stream errors while loading are damaged data, so they derive from
    // the exception that every loader reports as a damaged file.
    class Error : public CKZInvalidMapException
    {
    public:
        virtual const char* GetText() const = 0;
    };
    class SerialError : public Error
    {
    public:
        const char* GetText() const override { return "persistence (de)-serialisation error"; }
    };
    class BadClassID : public Error
    {
    public:
        const char* GetText() const override { return "persistence bad class ID"; }
    };

    virtual uint32_t GetClassID() const { return 0; }
    virtual void Store(std::ostream& stream) const = 0;
    virtual ~CPersistence() = default;

    // Stores the id in *pIdVariable and enters (id, creator) into the
    // registry; requestedId 0 takes the next id of the counter. An id that
    // is already present gets the new creator.
    static void RegisterClass(uint32_t* pIdVariable, TCreator creator, uint32_t requestedId);

    // Writes a blank, the object's class id in decimal, a blank.
    void WriteClassID(std::ostream& stream) const;

    // Reads a class id and returns what its creator builds from the stream.
    // Throws SerialError on a failed stream (and for any standard exception
    // a loading constructor raises) and BadClassID for an id that is not
    // registered.
    static std::unique_ptr<CPersistence> CreateFromStream(std::istream& stream);

    // The creator that runs the class's loading constructor on the stream.
    template <typename T>
    static std::unique_ptr<CPersistence> Create(std::istream& stream)
    {
        return std::make_unique<T>(stream);
    }

    // The creator of a class of the table that is not built yet: its
    // objects cannot be loaded, so it throws BadClassID.
    static std::unique_ptr<CPersistence> CreateUnbuilt(std::istream& stream);

    struct SClassEntry
    {
        std::string_view m_Name;
        uint32_t* m_pIdVariable;  // receives the class id; null for none
        TCreator m_Creator;
    };
    // Registers the whole class table once per process: entry i gets id
    // i + 1. The list must name every class of the table in its order;
    // returns false (and registers nothing) for a list that does not. A
    // second call with the registry filled does nothing and returns true.
    static bool RegisterClassList(std::span<const SClassEntry> classes);

    // For tests that build a fresh registry: empties it and resets the counter.
    static void ResetRegistry();
};
