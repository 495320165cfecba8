// Clip choice, volume and pitch of a sound asset, and what an effect makes of them.
#include "game/audio/sound_effect.h"

#include <set>
#include <stdexcept>

#include "engine/math/random.h"
#include "tests/game/audio/audio_fixture.h"

using game::SoundEffect;
using Mode = game::SoundEffect::Mode;
using Type = game::SoundEffect::Type;

namespace audio_test {
namespace {

// Checks how a SoundEffect picks its clip, volume and pitch, first by asking the asset directly
// and then by playing it through effects in a test world. Random and cycle mode both go on from
// currentClip, which getClip() updates with each pick, so the order of calls matters and the asset
// carries state from one to the next. The later tests follow errors, shared sequences and missing
// clips through play() to the clips that were really played.
class SoundEffectTest : public AudioFixture {
protected:
    // Leaves the single clip null, so a pick that ignored the list would show up as no clip at
    // all. The clips are named by index: clip0, clip1 and so on.
    SoundEffect& listed(Mode mode, int count) {
        SoundEffect& made = sound(Type::effect, nullptr);
        made.mode = mode;
        for (int i = 0; i < count; ++i) made.clipList.push_back(clip("clip" + std::to_string(i)));
        return made;
    }
    // Compares pointers, not names, and gives -1 for a clip outside the list.
    int indexOf(const SoundEffect& played, const engine::AudioClip* chosen) {
        for (size_t i = 0; i < played.clipList.size(); ++i) {
            if (played.clipList[i] == chosen) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(SoundEffectTest, SingleModePlaysItsOneClip) {
    SoundEffect& played = sound(Type::effect, clip("only"));
    // A filled list must not matter in single mode.
    played.clipList = {clip("unused")};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(played.getClip(), played.singleClip);
}

TEST_F(SoundEffectTest, RandomModeNeverRepeatsAndStartsAwayFromTheFirstClip) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        // The generator is shared by the whole program; seeding it makes every run draw the same
        // picks.
        engine::sharedRandom().seed(seed);
        SoundEffect& played = listed(Mode::random, 3);
        const int first = indexOf(played, played.getClip());
        // currentClip starts at 0 and counts as the clip played last, so the first pick has to be
        // one of the other two.
        EXPECT_TRUE(first == 1 || first == 2) << "seed " << seed << " began with " << first;
        EXPECT_EQ(played.currentClip, first);
        int last = first;
        std::set<int> seen{first};
        for (int i = 0; i < 200; ++i) {
            const int next = indexOf(played, played.getClip());
            ASSERT_NE(next, last) << "seed " << seed << ", pick " << i;
            EXPECT_EQ(played.currentClip, next);
            seen.insert(next);
            last = next;
        }
        // Over 200 picks all three clips turn up, so the first clip is only skipped at the start
        // and not left out for good.
        EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    }
}

TEST_F(SoundEffectTest, CycleModeGoesOnFromTheSecondClip) {
    SoundEffect& played = listed(Mode::cycle, 3);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) order.push_back(indexOf(played, played.getClip()));
    // Each pick is (currentClip + 1) % 3. From 0 this gives 1, 2, 0, 1, 2, and currentClip ends on
    // the last of them.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_EQ(played.currentClip, 2);
}

// Fewer clips than the mode needs: answered at once, never a stall or a division by zero; an
// authored index outside the list still lands on a clip.
TEST_F(SoundEffectTest, ShortListsAndOddIndicesStillAnswer) {
    struct Case {
        Mode mode;
        int clips;
        int currentClip;
        int expected;  // index into the list, -1 for no clip
    };
    // Cycle mode steps on before it wraps: -1 gives 0, and 7 gives 8 % 3 = 2. The largest int must
    // give 2147483648 % 2 = 0, so the step may not overflow a signed int. Random mode with one
    // clip has no other to move to and must repeat it.
    const Case cases[] = {
        {Mode::random, 0, 0, -1}, {Mode::random, 1, 0, 0},  {Mode::random, 1, 5, 0},
        {Mode::cycle, 0, 0, -1},  {Mode::cycle, 1, 0, 0},   {Mode::cycle, 3, -1, 0},
        {Mode::cycle, 3, 7, 2},   {Mode::cycle, 2, 2147483647, 0},
    };
    for (const Case& c : cases) {
        SoundEffect& played = listed(c.mode, c.clips);
        played.currentClip = c.currentClip;
        const engine::AudioClip* chosen = played.getClip();
        EXPECT_EQ(chosen ? indexOf(played, chosen) : -1, c.expected)
            << "mode " << static_cast<int>(c.mode) << ", " << c.clips << " clips, index " << c.currentClip;
    }
    // An index outside the list in random mode: any clip may come first.
    SoundEffect& random = listed(Mode::random, 2);
    random.currentClip = 9;
    EXPECT_NE(random.getClip(), nullptr);
}

TEST_F(SoundEffectTest, VolumeByTypeAndPitchWithinItsSpread) {
    struct Case {
        Type type;
        float playbackVolume;
        float volume;
    };
    // Only the effect type is scaled, by 0.2; music and ambience return their playback volume
    // unchanged.
    for (const Case& c : {Case{Type::effect, 1.0f, 0.2f}, Case{Type::music, 0.5f, 0.5f}, Case{Type::ambience, 0.8f, 0.8f}}) {
        SoundEffect& played = sound(c.type, nullptr);
        played.playbackVolume = c.playbackVolume;
        EXPECT_FLOAT_EQ(played.getVolume(), c.volume) << static_cast<int>(c.type);
    }

    SoundEffect& steady = sound(Type::effect, nullptr);
    EXPECT_EQ(steady.getPitch(), 1.0f);
    SoundEffect& wobbly = sound(Type::effect, nullptr);
    // A spread of 0.3 around 1 allows pitches from 0.7 to 1.3, while the default above gives
    // exactly 1.
    wobbly.randomizePitch = 0.3f;
    std::set<float> pitches;
    for (int i = 0; i < 100; ++i) {
        const float pitch = wobbly.getPitch();
        EXPECT_GE(pitch, 0.7f);
        EXPECT_LE(pitch, 1.3f);
        pitches.insert(pitch);
    }
    // Shows that each call draws a new pitch; one fixed value within the range would pass the two
    // limits above.
    EXPECT_GT(pitches.size(), 50u);
}

TEST_F(SoundEffectTest, UnknownTypeOrModeIsAnErrorThatAbandonsThePlay) {
    SoundEffect& badMode = sound(Type::effect, clip("a"));
    badMode.mode = static_cast<Mode>(7);
    try {
        badMode.getClip();
        // Reached only when nothing was thrown; without it a missing error would pass unnoticed.
        ADD_FAILURE() << "no error for an unknown mode";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "¯\\_(ツ)_/¯");
    }
    SoundEffect& badType = sound(static_cast<Type>(9), clip("b"));
    try {
        badType.getVolume();
        ADD_FAILURE() << "no error for an unknown type";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "");
    }

    // Each asset is bad in one respect only, so the two plays fail at different points, one on the
    // clip and one on the volume. Both errors must come out of play() and leave nothing playing.
    for (const SoundEffect* bad : {&badMode, &badType}) {
        Track speaker = track("Speaker", bad);
        EXPECT_THROW(speaker.effect->play(), std::runtime_error);
        EXPECT_FALSE(speaker.effect->isPlaying());
    }
    // Gives a play that did get through a frame to show up before the list is checked.
    world.step();
    EXPECT_TRUE(playedClips().empty());
}

// The last-played index lives on the shared asset: two effects playing one sound continue one
// sequence between them.
TEST_F(SoundEffectTest, EffectsOfOneSoundShareItsSequence) {
    SoundEffect& shared = listed(Mode::cycle, 3);
    Track left = track("Left", &shared);
    Track right = track("Right", &shared);
    for (Track* speaker : {&left, &right, &left, &right}) {
        speaker->effect->play();
        world.step();
    }
    // With an index of its own, each effect would begin at clip1 and the order would be clip1,
    // clip1, clip2, clip2.
    EXPECT_EQ(playedClips(), (std::vector<std::string>{"clip1", "clip2", "clip0", "clip1"}));
}

// A random sound with an empty list plays nothing, and asking again does not hang.
TEST_F(SoundEffectTest, AnEffectWithNoClipPlaysNothing) {
    SoundEffect& empty = listed(Mode::random, 0);
    Track speaker = track("Speaker", &empty);
    // Asked three times, since looking for a clip other than the last one could loop forever on an
    // empty list.
    for (int i = 0; i < 3; ++i) speaker.effect->play();
    world.step();
    EXPECT_FALSE(speaker.effect->isPlaying());
    EXPECT_TRUE(playedClips().empty());
}

}  // namespace
}  // namespace audio_test
