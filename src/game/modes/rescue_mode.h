#pragma once
// RescueMode: the caged animals of a save level (mode 1).
//
// An animal is a group of ANIMAL cells (53): a mouse in one, a frog in three, an owl in
// seven, each under its cage picture. A cage never pops like a colour; the animal is
// freed when any cell of its cage is taken off the board (the hang search, a row clear,
// a bomb, the fire ball). Its cells then fall into the pots like bubbles, and the
// animal's picture flies to the top bar, where it counts one towards the target.
//
// The board rules hand the ANIMAL cells they tried to take off to m_animalPop_vt; the
// check after every shot (check_animal_drop) frees their animals in list order. A cell
// that belongs to no animal (any more) frees nothing and leaves the list.
//
// Groups of other sizes still count as animals but have no cage picture; each animal
// keeps its own picture, so a cageless one never takes another's.

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/shared.h"
#include "engine/graph/picture.h"

class Bubble;
class GameUI;

class RescueMode {
  public:
    using Cell = std::pair<int, int>;
    using BubbleList = std::vector<ge::Shared<Bubble>>;

    struct Animal {
        BubbleList cells;              ///< its ANIMAL bubbles, in grouping order
        ge::Shared<ge::Picture> cage;  ///< its cage picture (null for other sizes)
        /// The cell the cage stands by: the largest column of the lowest row.
        Cell anchor{0, 0};
        int index = 0;  ///< its place in the level's list of animals
    };

    explicit RescueMode(GameUI& ui);

    bool active() const;

    /// Save levels: the animals grouped from their cells, with their cages.
    void init_animal();
    /// After every shot: frees the animals of the cells in m_animalPop_vt.
    void check_animal_drop();
    /// A shot landed touching one of `cells`: the cage of its animal shakes.
    void Animal_move(const BubbleList& cells);
    /// The animal of this cell was freed: the cell falls like a bubble.
    bool isFreed(const Bubble& cell) const { return m_freed.count(&cell) != 0; }

    /// Animals still caged.
    int left() const { return static_cast<int>(m_animals.size()); }
    const std::vector<std::shared_ptr<Animal>>& animals() const { return m_animals; }
    /// The animal holding a cell at the grid position of `cell`, or null.
    Animal* animalAt(const Bubble& cell) const;

  private:
    void makeCage(Animal& animal);
    void free(const std::shared_ptr<Animal>& animal);

    GameUI& m_ui;
    std::vector<std::shared_ptr<Animal>> m_animals;
    /// Cells of freed animals (held, so that the marks outlive nothing).
    std::set<const Bubble*> m_freed;
    BubbleList m_freed_cells;
};
