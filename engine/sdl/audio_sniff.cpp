#include "engine/sdl/audio_sniff.h"

#include <cstring>
#include <fstream>

namespace ge {

namespace {
bool startsWith(const unsigned char* bytes, std::size_t n, const char* magic, std::size_t at = 0) {
    const std::size_t len = std::strlen(magic);
    return n >= at + len && std::memcmp(bytes + at, magic, len) == 0;
}
}  // namespace

AudioFormat sniffAudio(const unsigned char* bytes, std::size_t n) {
    if (bytes == nullptr) return AudioFormat::unknown;
    if (startsWith(bytes, n, "OggS")) {
        // The first page holds the stream's header packet: Opus says so at byte 28.
        return startsWith(bytes, n, "OpusHead", 28) ? AudioFormat::opus : AudioFormat::ogg;
    }
    if (startsWith(bytes, n, "RIFF") && startsWith(bytes, n, "WAVE", 8)) return AudioFormat::wav;
    if (startsWith(bytes, n, "fLaC")) return AudioFormat::flac;
    if (startsWith(bytes, n, "ID3")) return AudioFormat::mp3;
    // An MPEG audio frame starts with eleven set bits, then a version and layer that are
    // not "reserved" (layer bits 00).
    if (n >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0 && (bytes[1] & 0x06) != 0 &&
        (bytes[1] & 0x18) != 0x08)
        return AudioFormat::mp3;
    return AudioFormat::unknown;
}

AudioFormat sniffAudioFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return AudioFormat::unknown;
    unsigned char head[64] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    return sniffAudio(head, static_cast<std::size_t>(in.gcount()));
}

}  // namespace ge
