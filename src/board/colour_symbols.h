#pragma once
// The colour-blind aid: a symbol of its own on each of the five bubble colours, so that
// no two colours are told apart by colour alone. Blue carries a drop, green a leaf, red a
// heart, yellow a star and violet a crescent moon, white with a dark outline so that each
// reads on every colour while the bubble's colour shows all round it.
//
// Bubbles draw their symbol themselves (Bubble::draw), from their type at the moment they
// are drawn, over the picture and under the bubble's attachments; a sea-horse, which
// covers the middle, gets it in the upper left corner over everything: the board, the shooter
// queue, the launcher, a shot in flight and a bubble falling into the pots all follow any change of
// colour at once. The result screens put the same symbols on their caught-colour counts.
//
// The aid is on when the player's setting is (DataManager::setColourSymbols, kept in the
// store with the other settings) or when the desktop program forces it (--colour-blind).

#include <cstdint>

#include "engine/core/colour.h"
#include "engine/core/geometry.h"

namespace ge {
class DrawList;
class Element;
}  // namespace ge

class ColourSymbols {
  public:
    ColourSymbols() = delete;

    /// Picture file of the symbol of colour `code` (0..4), or null for any other code.
    static const char* pictureOf(int code);

    /// The aid is drawn.
    static bool enabled() { return s_stored || s_forced; }
    /// The player's setting as stored (set when the progress is loaded and when the
    /// setting changes).
    static void setStored(bool on) { s_stored = on; }
    /// On for the whole run whatever the setting says (the desktop's --colour-blind).
    static void setForced(bool on) { s_forced = on; }

    /// Share of a bubble's width the symbol takes, centred; and in the upper left corner,
    /// where it goes when the middle is taken (the sea-horse sits there).
    static constexpr float kShare = 0.5f;
    static constexpr float kCornerShare = 0.36f;

    /// Emits the symbol of `code` on a bubble picture of `size` (node space), centred or
    /// in the corner, drawn through `world` at `opacity`. Nothing for a code that is not
    /// a colour or a missing symbol picture.
    static void draw(ge::DrawList& out, const ge::Element* source, int code, ge::Extent size,
                     const ge::Affine2& world, std::uint8_t opacity, bool corner = false);

    /// Puts the symbol of `code` on `picture` as a child named "colourSymbol", centred and
    /// sized as on a bubble; removes it for a code that is not a colour. Returns the child
    /// or null.
    static ge::Element* attach(ge::Element* picture, int code);

  private:
    static inline bool s_stored = false;
    static inline bool s_forced = false;
};
