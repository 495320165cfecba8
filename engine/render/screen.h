#pragma once
// The size in pixels of the window that cameras without a target texture and overlay canvases
// draw into. The window backend sets it when the window opens or changes size (and also reports
// the size to Input through its ScreenSize event, so touches and drawing agree); tests set it
// directly. Until then it is the same default as Input's.
namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    static int width();
    static int height();
    // Sizes below 1 pixel are taken as 1, so aspect ratios stay finite.
    static void setSize(int width, int height);
};

}  // namespace engine
