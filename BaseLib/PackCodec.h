#pragma once
// The block codec of chunk payloads, archive members and network payloads:
// an LZ77 coder over a 64 KB window whose symbols are written with an
// adaptive prefix code of 16 groups, rebuilt every 4096 symbols. One
// compressor packs all blocks of one stream and one decoder unpacks them,
// so a match may reach into earlier blocks and the code carries over.

#include <cstdint>
#include <memory>

class CPackCompressor;
class CPackDecoder;

// Largest block the chunk writer hands to PackBlock at once.
constexpr uint32_t PACK_BLOCK_SIZE = 4000000;

// A new compressor in its initial state; null when memory is short.
CPackCompressor* CreatePackCompressor();
// Destroys a compressor; null is allowed.
void FreePackCompressor(CPackCompressor* pCompressor);

// Worst-case packed size of n input bytes: n + n/2 + 32.
constexpr uint32_t GetMaxPackedSize(uint32_t n) { return n + n / 2 + 32; }

// Packs one block of inputSize bytes (at most PACK_BLOCK_SIZE) into pOutput,
// which holds outputCapacity bytes; returns the packed size. Throws
// CKZInvalidMapException when the packed block would not fit; the output
// then holds nothing usable and the compressor must be dropped.
uint32_t PackBlock(CPackCompressor* pCompressor, uint8_t* pOutput, uint32_t outputCapacity,
                   const uint8_t* pInput, uint32_t inputSize);

// A new decoder in its initial state; null when memory is short.
CPackDecoder* CreatePackDecoder();
// Destroys a decoder; null is allowed.
void FreePackDecoder(CPackDecoder* pDecoder);

// Decodes one whole block (through its end symbol) from pInput into pOutput.
// On success returns true and subtracts the bytes written from
// outputRemaining and the bytes read from inputRemaining. Returns false,
// both counters unchanged, for every stream that is not well formed: input
// that ends before the block does, a code that names no symbol, a group
// width beyond 8, a match reaching before the first byte of the stream, or
// output beyond outputRemaining. After a false result the decoder's state
// is undefined and it must be dropped. Bytes of the remaining output space
// beyond those reported written may be overwritten. Never throws.
bool UnpackBlocks(CPackDecoder* pDecoder, uint8_t* pOutput, uint32_t& outputRemaining,
                  const uint8_t* pInput, uint32_t& inputRemaining);

// Packs a whole payload of inputSize bytes, cut into blocks of
// PACK_BLOCK_SIZE bytes packed with one compressor, into pOutput (capacity
// outputCapacity, GetMaxPackedSize(inputSize) is enough in practice);
// returns the packed size. An empty input gives an empty payload. Throws
// CKZInvalidMapException when the output does not fit.
uint32_t PackPayload(uint8_t* pOutput, uint32_t outputCapacity, const uint8_t* pInput, uint32_t inputSize);

// Unpacks a whole payload of packedSize bytes into exactly unpackedSize
// bytes with a fresh decoder; throws CKZInvalidMapException when the
// payload is damaged, ends early, or does not fill the output exactly.
void UnpackPayload(uint8_t* pOutput, uint32_t unpackedSize, const uint8_t* pInput, uint32_t packedSize);

// Owning handles for code that keeps a compressor or decoder in a scope.
struct SPackCompressorDeleter { void operator()(CPackCompressor* p) const { FreePackCompressor(p); } };
struct SPackDecoderDeleter { void operator()(CPackDecoder* p) const { FreePackDecoder(p); } };
using TPackCompressorPtr = std::unique_ptr<CPackCompressor, SPackCompressorDeleter>;
using TPackDecoderPtr = std::unique_ptr<CPackDecoder, SPackDecoderDeleter>;
