/*
 * Ties the interface components and sprite assets to the names content uses for them, in a single
 * call on the registry it is given.
 */
#include "engine/ui/ui_types.h"

#include "engine/assets/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_asset.h"
#include "engine/ui/sprite_sheet.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "engine/ui/video_player.h"
#include "engine/ui/world_label.h"

namespace engine {

void registerUiTypes(TypeRegistry& types) {
    // Content finds the type through the string, not the C++ name, so renaming a class can leave
    // it alone, while changing it breaks content that holds the old name.
    types.registerComponent<Canvas>("Canvas");
    types.registerComponent<RectTransform>("RectTransform");
    types.registerComponent<CanvasGroup>("CanvasGroup");
    types.registerComponent<Image>("Image");
    types.registerComponent<RawImage>("RawImage");
    types.registerComponent<Text>("Text");
    types.registerComponent<Button>("Button");
    types.registerComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    types.registerComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
    types.registerComponent<EventSystem>("EventSystem");
    types.registerComponent<WorldLabel>("WorldLabel");
    types.registerComponent<VideoPlayer>("VideoPlayer");
    // The last two are assets, not components, so they go through registerAsset, under lower-case
    // plural names.
    types.registerAsset<SpriteAsset>("sprites");
    types.registerAsset<SpriteSheet>("sprite_sheets");
}

}  // namespace engine
