#pragma once
// The root of every object of the game that is saved one by one into a
// text stream: the object writes its class id first, then its version and
// its fields; a loader reads the class id back and lets the class registry
// build the right object from the rest of the stream.
//
// Class ids are handed out in a fixed registration order that is part of
// the saved-game format (see PersistentClassTable.h). Each persistent class
// declares its creator with DeclareClass from its own code;
// RegisterPersistentClasses then gives every class of the table its id.

#include "BaseLib/KZInvalidMapException.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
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

    // Declares the creator of one class of the fixed class table, from that
    // class's own code; returns false for a name the table does not hold.
    // A class declared after RegisterPersistentClasses ran is registered at
    // once under its fixed id.
    static bool DeclareClass(std::string_view className, uint32_t* pIdVariable, TCreator creator);

    // The creator that runs the class's loading constructor on the stream.
    template <typename T>
    static std::unique_ptr<CPersistence> Create(std::istream& stream)
    {
        return std::make_unique<T>(stream);
    }

    // Declares T's creator at program start; T names itself in the table
    // through T::CLASS_NAME and keeps its id in T::s_uClassID. Put the
    // declaration in the class's own source file: the linker keeps it as
    // long as anything of that file is used.
    template <typename T>
    struct TDeclaration
    {
        TDeclaration() { CPersistence::DeclareClass(T::CLASS_NAME, &T::s_uClassID, &CPersistence::Create<T>); }
    };

    // For tests that build a fresh registry: empties it and resets the counter.
    static void ResetRegistry();
};

// Registers every class of the fixed table once per process, each under
// its fixed id; a class whose code is not part of the program keeps its id
// reserved and unregistered, so its objects load as BadClassID.
void RegisterPersistentClasses();
