#pragma once
// An object saved as one chunk. Implementations frame their data with
// 32-bit guard tags of their own (IKZChunk::WriteTag on saving,
// IKZChunk::ReadTag on loading). Save runs twice: once into a measuring
// chunk, once into a buffer of exactly the measured size, so both passes
// must write the same sequence.

class IKZChunk;

class IKZChunkObject
{
public:
    virtual void Load(IKZChunk& chunk) = 0;
    virtual void Save(IKZChunk& chunk) = 0;

protected:
    ~IKZChunkObject() = default;
};
