#pragma once
// The symbol machinery shared by crash reports and report stack dumps:
// whether it is ready, and the text of one stack frame.

#include <cstdint>

#include "libs/support/FixedText.h"

namespace TallowkitLib {

constexpr size_t FRAME_TEXT_SIZE = 1200;
using CFrameText = CFixedText<FRAME_TEXT_SIZE>;

bool IsSymbolHandlerReady();

// How symbol names are written: readable (undecorated) needs the heap, so
// the crash report, which must not use it, keeps the linker's names.
enum class ESymbolNames { Linker, Undecorated };

// "cccc:aaaaaaaaaaaaaaaa  symbol+displacement  module(+0xoffset)" for a
// code address: the code segment, the address, the symbol when one is
// known and the module's file name with the offset into it, which the
// host's tools turn into a source line.
void DescribeFrame(uintptr_t address, uint16_t codeSegment, CFrameText& text,
                   ESymbolNames names = ESymbolNames::Linker);

// True when a symbol is known for the address; the text is then
// "symbol+displacement".
bool DescribeSymbol(uintptr_t address, CFrameText& text, ESymbolNames names = ESymbolNames::Linker);

uint16_t CurrentCodeSegment();

}  // namespace TallowkitLib
