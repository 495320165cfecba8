#pragma once
// AmbienceController: keeps one ambient loop (forest, rain, wind ...) playing and cross-fades to
// another when asked. All loops start silent; the current one is faded in.
#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class AudioEffect;

class AmbienceController : public engine::Component {
public:
    enum class Ambience {
        Forest = 0,
        Night = 1,
        Castle = 2,
        Cave = 3,
        Rain = 4,
        Wind = 5,
    };

    // Settings (level data).
    Ambience currentAmbience = Ambience::Forest;
    bool playOnStart = false;
    engine::Ref<AudioEffect> forestAmbience;
    engine::Ref<AudioEffect> nightAmbience;
    engine::Ref<AudioEffect> castleAmbience;
    engine::Ref<AudioEffect> caveAmbience;
    engine::Ref<AudioEffect> rainAmbience;
    engine::Ref<AudioEffect> windAmbience;

    // State.
    engine::Ref<AudioEffect> currentAmbienceAudio;

    // Fades the current loop out and `ambience` in, both over `fadeDuration` (starting it if it is
    // silent). Nothing when `ambience` is already current and playing, or is not an ambience.
    void switchAmbience(Ambience ambience, float fadeDuration);

    // The field for `ambience`; nullptr for a value that is no ambience.
    const engine::Ref<AudioEffect>* ambienceFor(Ambience ambience) const;

    void start() override;

    static void declareFields(engine::Fields<AmbienceController>& f);
};

}  // namespace game

template <>
struct engine::EnumNames<game::AmbienceController::Ambience> {
    using E = game::AmbienceController::Ambience;
    static constexpr EnumName<E> names[] = {{E::Forest, "Forest"}, {E::Night, "Night"}, {E::Castle, "Castle"},
                                            {E::Cave, "Cave"},     {E::Rain, "Rain"},   {E::Wind, "Wind"}};
};
