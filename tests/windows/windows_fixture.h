#pragma once
// The map and its windows, with helpers to find a window of a kind and to tap its
// widgets by name once it has appeared.

#include <string>

#include "app/popup_window.h"
#include "ui/ui_fixture.h"

class WindowsFixture : public UiFixture {
  public:
    /// The last child of `parent` that is a T (null when none).
    template <class T>
    static T* childOf(const ge::Element* parent) {
        if (!parent) return nullptr;
        T* found = nullptr;
        for (const auto& c : parent->children())
            if (auto* t = dynamic_cast<T*>(c.get())) found = t;
        return found;
    }
    template <class T>
    static T* onStage() {
        return childOf<T>(ge::App::get().runningStage());
    }

    static ge::Element* widget(const PopupWindow* w, const std::string& name) {
        return w && w->layoutRoot() ? w->layoutRoot()->findDeep(name) : nullptr;
    }
    void tapName(const PopupWindow* w, const std::string& name) { tap(widget(w, name)); }

    /// Ticks until the window has appeared (its buttons act).
    void appear(const PopupWindow* w) {
        ASSERT_NE(w, nullptr);
        for (int i = 0; i < 120 && !w->isReady(); ++i) harness->tick();
        ASSERT_TRUE(w->isReady());
    }
    /// A window added to the ready map, appeared.
    template <class T>
    T* openOnMap(MapUI* map, T* window, int z = 0) {
        map->addChild(window, z);
        appear(window);
        return window;
    }
    void back() { harness->releaseKey(ge::KeyCode::back); }
};
