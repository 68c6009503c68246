#pragma once
// Small picture and sound fixtures written at test time, so the desktop tests do not
// depend on the generated asset pack.

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/colour.h"

namespace testpics {

/// A fresh directory under the system's temporary one, removed with the object.
class TempDir {
public:
    explicit TempDir(const std::string& tag) {
        std::string tmpl = (std::filesystem::temp_directory_path() / ("hexbrew-" + tag + "-XXXXXX")).string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path_ = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct Block {
    int x, y, w, h;  // pixels, origin top-left
    ge::Rgba8 colour;
};

/// Writes a w x h PNG: transparent, then each block filled in turn.
inline bool writePng(const std::string& path, int w, int h, const std::vector<Block>& blocks) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    for (const Block& b : blocks) {
        SDL_Rect r{b.x, b.y, b.w, b.h};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, b.colour.r, b.colour.g, b.colour.b, b.colour.a));
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

/// A mono 16-bit PCM WAV of a quiet tone.
inline void writeWav(const std::string& path, double seconds) {
    const int rate = 22050;
    auto n = static_cast<std::uint32_t>(seconds * rate);
    std::string d;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) d.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        d.push_back(static_cast<char>(v & 0xFF));
        d.push_back(static_cast<char>(v >> 8));
    };
    d += "RIFF";
    u32(36 + n * 2);
    d += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    d += "data";
    u32(n * 2);
    for (std::uint32_t i = 0; i < n; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000 * std::sin(i * 0.1))));
    writeBytes(path, d);
}

}  // namespace testpics
