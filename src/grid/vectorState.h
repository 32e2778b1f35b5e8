#pragma once

// Clears the upper halves of the CPU's 256-bit vector registers where the CPU has them.
//
// Qt's rasteriser uses AVX; code that runs afterwards with SSE instructions (zlib's window
// slide) can run several times slower while those halves are dirty. Cheap, and harmless to
// call on any CPU.
void clearUpperVectorState();
