#pragma once
// What an audio file holds, told by its first bytes rather than its name: the pack's
// music is Ogg Vorbis data in files named ".mp3", and a decoder picked by the name would
// refuse it.

#include <cstddef>
#include <string>

namespace ge {

enum class AudioFormat { unknown, ogg, opus, mp3, wav, flac };

/// The format of data starting with `bytes` (the first `n` of them; 64 are plenty).
AudioFormat sniffAudio(const unsigned char* bytes, std::size_t n);
/// The format of the file at `path` (unknown when it cannot be read).
AudioFormat sniffAudioFile(const std::string& path);

}  // namespace ge
