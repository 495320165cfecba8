/*
 * Holds one process-wide window size, 1920 by 1080 at first; each side is clamped by itself, so 0
 * by 720 becomes 1 by 720.
 */
#include "engine/render/screen.h"

namespace engine {
namespace {

struct Size {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};

Size& size() {
    static Size current;
    return current;
}

}  // namespace

int Screen::width() { return size().width; }
int Screen::height() { return size().height; }

void Screen::setSize(int width, int height) {
    size().width = width < 1 ? 1 : width;
    size().height = height < 1 ? 1 : height;
}

}  // namespace engine
