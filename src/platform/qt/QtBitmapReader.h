#pragma once
// The engine's BMP decoder on Qt's BMP reader (see platform/BitmapReader.h).

namespace engine {

// Installs Qt's BMP reader as the engine's BMP decoder, program-wide.
void UseQtBitmapReader();

}  // namespace engine
