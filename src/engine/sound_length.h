#pragma once
// The length of a sound file read from its headers, without decoding it or opening a device:
// what the silent backend needs to know how long a clip keeps a source busy.
#include <optional>
#include <string_view>

namespace engine {

/// Seconds of sound in an Ogg Vorbis, MP3 or WAV file held in memory; nullopt when the bytes
/// are none of these or are cut short before any sound.
std::optional<double> SoundLength(std::string_view bytes);

}  // namespace engine
