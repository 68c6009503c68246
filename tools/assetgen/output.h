#pragma once
// Where the generator writes: the pack root, files named by their asset names, sprite
// sheets packed from drawn sprites, and the list of jobs the generator runs.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

namespace ag {

class Output {
public:
    explicit Output(std::string root) : root_(std::move(root)) {}

    /// Writes the canvas as PNG under the asset name (folders are made as needed). The
    /// bytes are PNG whatever the name's extension: the ".jpg" backgrounds are PNG inside,
    /// which the picture loaders recognise by content.
    void png(const std::string& name, const Canvas& canvas) const;
    void text(const std::string& name, const std::string& content) const;
    std::string path(const std::string& name) const;
    /// Files written so far, for the summary line.
    std::size_t count() const { return written_; }

private:
    std::string root_;
    mutable std::atomic<std::size_t> written_{0};
};

/// A picture drawn into a sprite sheet: `draw` paints it in its own box (0, 0, w, h).
struct Sprite {
    std::string name;
    int w = 0, h = 0;
    std::function<void(cairo_t*)> draw;
};

/// Packs the sprites into one picture (shelf packing, 2 px gaps, in a stable order),
/// writes it as `image` and its "ge-atlas/1" description as `sheet`. The description names
/// the picture by its file name, which the loader resolves next to the sheet.
void writeSheet(const Output& out, const std::string& sheet, const std::string& image,
                std::vector<Sprite> sprites, int width);

/// One unit of work; jobs run in parallel and each writes its own files.
struct Job {
    std::string name;
    std::function<void(const Output&)> run;
};

void addBubbleJobs(std::vector<Job>& jobs);
void addSheetJobs(std::vector<Job>& jobs);
void addScreenJobs(std::vector<Job>& jobs);
void addPictureJobs(std::vector<Job>& jobs);
void addFontJobs(std::vector<Job>& jobs);
void addTitleJobs(std::vector<Job>& jobs);
void addKitJobs(std::vector<Job>& jobs);
void addRigJobs(std::vector<Job>& jobs);

}  // namespace ag
