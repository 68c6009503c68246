#pragma once
// Reusable drawings: the creatures, items and UI pieces that appear on several pictures.
// Each draws centred on (cx, cy) at the given size, in the current Cairo state.

#include "canvas.h"

namespace ag {

// Items and symbols.
void coin(cairo_t* cr, double cx, double cy, double r);
void goldStar(cairo_t* cr, double cx, double cy, double r, bool lit = true);
void sparkle(cairo_t* cr, double cx, double cy, double r, Rgb c = {1, 1, 1}, double alpha = 1.0);
void padlock(cairo_t* cr, double cx, double cy, double h);
void potion(cairo_t* cr, double cx, double cy, double h, Rgb liquid);
void witchHat(cairo_t* cr, double cx, double cy, double h, Rgb band);
void flame(cairo_t* cr, double cx, double cy, double h);
void heart(cairo_t* cr, double cx, double cy, double size);
void giftBox(cairo_t* cr, double cx, double cy, double s);
void spellBook(cairo_t* cr, double cx, double cy, double w);
void cauldron(cairo_t* cr, double cx, double cy, double w);
void videoIcon(cairo_t* cr, double cx, double cy, double w, Rgb c = {1, 1, 1});
void plusSign(cairo_t* cr, double cx, double cy, double s, Rgb fill, Rgb outline);
void crossSign(cairo_t* cr, double cx, double cy, double s, Rgb fill);
void tick(cairo_t* cr, double cx, double cy, double s, Rgb fill);
void cloudPuff(cairo_t* cr, double cx, double cy, double w, double h, Rgb c, double alpha = 1.0);

// Creatures.
void seahorse(cairo_t* cr, double cx, double cy, double h, Rgb body);
void skull(cairo_t* cr, double cx, double cy, double s, Rgb c);
void bat(cairo_t* cr, double cx, double cy, double w, Rgb c);
void ghost(cairo_t* cr, double cx, double cy, double h);
void butterfly(cairo_t* cr, double cx, double cy, double w);
void threeEyes(cairo_t* cr, double cx, double cy, double r);
void mouseFace(cairo_t* cr, double cx, double cy, double s);
void frogFace(cairo_t* cr, double cx, double cy, double s);
void owlFace(cairo_t* cr, double cx, double cy, double s);

// UI pieces.
/// A rounded candy button with a darker lip, gloss band and soft shadow.
void candyButton(cairo_t* cr, double x, double y, double w, double h, Rgb base, bool pressed = false);
/// A round candy button.
void roundButton(cairo_t* cr, double cx, double cy, double r, Rgb base);
/// A window panel: plum body, gold frame, corner studs.
void windowPanel(cairo_t* cr, double x, double y, double w, double h);
/// A parchment card.
void parchment(cairo_t* cr, double x, double y, double w, double h);
/// A horizontal night-sky gradient filling the whole canvas, with stars.
void starrySky(cairo_t* cr, int w, int h, Rgb top, Rgb bottom, unsigned seed, int stars);

}  // namespace ag
