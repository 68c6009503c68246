/*
 * Writes pictures and texts under the pack root, and packs drawn sprites into one sheet picture
 * with a JSON description. Both writers build the full path, make its folder, write a sibling
 * ".part" file and rename it over the target. The shared atomic counter goes up only after the
 * rename, so parallel jobs can use one const Output and a failed write is not counted. Sheets are
 * placed first and painted second, because the canvas height is known only once each sprite has
 * its position.
 */
#include "output.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace ag {
namespace fs = std::filesystem;

namespace {
void makeParent(const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // The folder's presence decides, not ec: jobs running in parallel may create the same parent,
    // and one that already exists is fine.
    if (!fs::is_directory(file.parent_path()))
        throw std::runtime_error("cannot create folder " + file.parent_path().string());
}

// Writes next to the target and renames, so that an interrupted run leaves no half file.
void replaceWith(const fs::path& tmp, const fs::path& target) {
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) throw std::runtime_error("cannot write " + target.string() + ": " + ec.message());
}
}  // namespace

std::string Output::path(const std::string& name) const { return (fs::path(root_) / name).string(); }

void Output::png(const std::string& name, const Canvas& canvas) const {
    fs::path target = path(name);
    makeParent(target);
    fs::path tmp = target;
    // Appends to the full file name, as in "a.png.part", so the temporary file stays in the
    // target's folder and the rename does not cross file systems.
    tmp += ".part";
    cairo_surface_flush(canvas.surface());
    cairo_status_t st = cairo_surface_write_to_png(canvas.surface(), tmp.c_str());
    if (st != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + name + ": " + cairo_status_to_string(st));
    replaceWith(tmp, target);
    ++written_;
}

void Output::text(const std::string& name, const std::string& content) const {
    fs::path target = path(name);
    makeParent(target);
    fs::path tmp = target;
    tmp += ".part";
    {
        // The stream lives only in this block, so the file is closed before it is renamed.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << content;
        if (!f) throw std::runtime_error("cannot write " + name);
    }
    replaceWith(tmp, target);
    ++written_;
}

// ---- Sprite sheets ------------------------------------------------------------------------

namespace {
struct Placed {
    int x, y;
};

// Bottom-left skyline packing: each sprite goes where its top edge ends up highest
// (smallest y), leftmost on ties.
class Skyline {
public:
    // The segments run left to right, cover the whole width without gaps, and each holds the y at
    // which free space begins. At the start that is one segment at y 0.
    explicit Skyline(int width) : width_(width) { segs_.push_back({0, 0, width}); }

    Placed place(int w, int h) {
        int bestY = -1, bestX = 0;
        std::size_t bestI = 0;
        for (std::size_t i = 0; i < segs_.size(); ++i) {
            int x = segs_[i].x;
            // Segments are sorted by x, so once one start is too far right, all later ones are
            // too.
            if (x + w > width_) break;
            int y = 0, covered = 0;
            // A sprite may span several segments and must rest below the lowest of them, hence the
            // maximum. In width 100, after a 40x20 sprite at (0, 0), a 60x10 one would get y 20 at
            // x 0 but y 0 at x 40, so it goes to (40, 0).
            for (std::size_t j = i; j < segs_.size() && covered < w; ++j) {
                y = std::max(y, segs_[j].y);
                covered = segs_[j].x + segs_[j].w - x;
            }
            if (bestY < 0 || y < bestY) {
                bestY = y;
                bestX = x;
                bestI = i;
            }
        }
        if (bestY < 0) throw std::runtime_error("sprite wider than its sheet");
        insert(bestI, bestX, bestY + h, w);
        return {bestX, bestY};
    }

private:
    struct Seg {
        int x, y, w;
    };
    void insert(std::size_t i, int x, int y, int w) {
        // Rebuilds the skyline: segments left of i stay, the new one follows, and those under it
        // are dropped or cut to the part that sticks out on the right.
        std::vector<Seg> next(segs_.begin(), segs_.begin() + static_cast<std::ptrdiff_t>(i));
        next.push_back({x, y, w});
        int end = x + w;
        for (std::size_t j = i; j < segs_.size(); ++j) {
            int sEnd = segs_[j].x + segs_[j].w;
            if (sEnd <= end) continue;
            int sx = std::max(segs_[j].x, end);
            next.push_back({sx, segs_[j].y, sEnd - sx});
        }
        segs_.clear();
        for (const Seg& s : next) {
            // Joins neighbours of equal height, which keeps the list short without changing the
            // outline.
            if (!segs_.empty() && segs_.back().y == s.y)
                segs_.back().w += s.w;
            else
                segs_.push_back(s);
        }
    }
    int width_;
    std::vector<Seg> segs_;
};
}  // namespace

void writeSheet(const Output& out, const std::string& sheet, const std::string& image,
                std::vector<Sprite> sprites, int width) {
    constexpr int gap = 2;
    // Tall sprites go first, which packs tighter; width and then name settle ties, so the layout
    // does not depend on the order passed in.
    std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) {
        if (a.h != b.h) return a.h > b.h;
        if (a.w != b.w) return a.w > b.w;
        return a.name < b.name;
    });
    Skyline sky(width);
    std::vector<Placed> at;
    int height = 0;
    for (const Sprite& s : sprites) {
        // The gap is part of the reserved cell and the sprite sits 1 px inside it, which leaves 1
        // px at the sheet's edge and 2 px between neighbours.
        Placed p = sky.place(s.w + gap, s.h + gap);
        at.push_back({p.x + 1, p.y + 1});
        height = std::max(height, p.y + s.h + gap);
    }
    // Rounds up to a multiple of 4: 130 becomes 133 / 4 * 4 = 132.
    height = (height + 3) / 4 * 4;

    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        cairo_save(cr);
        cairo_translate(cr, at[i].x, at[i].y);
        cairo_rectangle(cr, 0, 0, sprites[i].w, sprites[i].h);
        cairo_clip(cr);
        sprites[i].draw(cr);
        cairo_restore(cr);
    }
    out.png(image, canvas);

    // Sorts indexes instead of sprites, because at[i] belongs to sprites[i]; the frames are then
    // listed by name.
    std::vector<std::size_t> order(sprites.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return sprites[a].name < sprites[b].name; });
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    std::string file = image.substr(image.rfind('/') + 1);
    std::string json = "{\n  \"format\": \"ge-atlas/1\",\n  \"image\": " + nlohmann::json(file).dump() +
                       ",\n  \"size\": [" + std::to_string(width) + ", " + std::to_string(height) +
                       "],\n  \"frames\": {\n";
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Sprite& s = sprites[order[k]];
        const Placed& p = at[order[k]];
        json += "    " + nlohmann::json(s.name).dump() + ": {\"rect\": [" + std::to_string(p.x) + ", " +
                std::to_string(p.y) + ", " + std::to_string(s.w) + ", " + std::to_string(s.h) +
                "], \"original\": [" + std::to_string(s.w) + ", " + std::to_string(s.h) +
                "], \"offset\": [0, 0], \"rotated\": false}";
        json += k + 1 < order.size() ? ",\n" : "\n";
    }
    json += "  }\n}\n";
    out.text(sheet, json);
}

}  // namespace ag
