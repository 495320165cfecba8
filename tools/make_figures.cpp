// make_figures: builds the skinned figures of content/meshes as glTF 2.0 binaries (.glb), written
// with the glTF library the engine reads them with. Every figure is a few boxes, each following
// one joint, with clips keyed by hand below, so the files are the same on every run.
//
// Usage:   build/debug/tools/make_figures [OUTPUT_FOLDER]      (default: content/meshes)
//
// The game never builds figures at run time: the files are committed. Run this again after
// changing a figure here, look at it in the game and commit the files (the test
// "tools.make_figures_reproduces_the_models" compares).
//
// A figure is written in glTF's own axes: y up, the figure facing +z, its right hand towards -x.
// To add one: describe its joints, boxes and clips in a function like testFigure() and list it
// in kFigures.
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Vec3 {
    float x, y, z;
};

struct Joint {
    std::string name;
    int parent;  // -1 for the root
    Vec3 offset;  // from the parent at rest
};

// A box of one colour that follows one joint rigidly.
struct Box {
    Vec3 center;  // in the figure's space at rest
    Vec3 size;
    unsigned char color[4];
    int joint;
};

// Keys of one joint: rotations as angles (degrees) about x, then y, then z; or positions.
struct Key {
    float time;
    Vec3 value;
};

struct Track {
    int joint;
    bool position;  // false: rotation
    bool step;      // false: linear
    std::vector<Key> keys;
};

struct Event {
    float time;
    std::string operation;
};

struct Clip {
    std::string name;
    std::vector<Track> tracks;
    std::vector<Event> events;
};

struct Figure {
    std::string file;
    std::vector<Joint> joints;
    std::vector<Box> boxes;
    std::vector<Clip> clips;
};

// The test figure: a small swordsman of five joints (hips, body, sword arm and two legs) with the
// clips a character's animator plays: idle, walk, run and a sword swing.
Figure testFigure() {
    Figure f;
    f.file = "figure.glb";
    enum { Hips, Body, Arm, LegLeft, LegRight };
    f.joints = {{"hips", -1, {0, 0.8f, 0}},
                {"body", Hips, {0, 0.1f, 0}},
                {"arm", Body, {-0.3f, 0.45f, 0}},
                {"legLeft", Hips, {0.12f, 0, 0}},
                {"legRight", Hips, {-0.12f, 0, 0}}};
    const unsigned char blue[4] = {60, 90, 200, 255}, skin[4] = {240, 200, 160, 255}, steel[4] = {200, 205, 215, 255},
                        brown[4] = {110, 70, 40, 255}, green[4] = {50, 140, 60, 255};
    auto box = [&](Vec3 center, Vec3 size, const unsigned char* color, int joint) {
        f.boxes.push_back(Box{center, size, {color[0], color[1], color[2], color[3]}, joint});
    };
    box({0, 1.15f, 0}, {0.45f, 0.5f, 0.25f}, green, Body);       // torso
    box({0, 1.56f, 0}, {0.28f, 0.28f, 0.28f}, skin, Body);       // head
    box({0.3f, 1.12f, 0}, {0.12f, 0.46f, 0.12f}, skin, Body);    // shield arm
    box({0.3f, 1.1f, 0.12f}, {0.34f, 0.4f, 0.05f}, brown, Body); // shield
    box({-0.3f, 1.12f, 0}, {0.12f, 0.46f, 0.12f}, skin, Arm);    // sword arm
    box({-0.3f, 0.9f, 0.4f}, {0.05f, 0.06f, 0.7f}, steel, Arm);  // sword
    box({0.12f, 0.4f, 0}, {0.16f, 0.8f, 0.16f}, blue, LegLeft);
    box({-0.12f, 0.4f, 0}, {0.16f, 0.8f, 0.16f}, blue, LegRight);

    f.clips.push_back({"idle",
                       {{Hips, true, false, {{0, {0, 0.8f, 0}}, {1, {0, 0.78f, 0}}, {2, {0, 0.8f, 0}}}},
                        {Arm, false, false, {{0, {0, 0, 0}}, {1, {-8, 0, 0}}, {2, {0, 0, 0}}}}},
                       {}});
    auto gait = [&](const char* name, float period, float legAngle, float bob) {
        const float h = period / 2, q = period / 4;
        f.clips.push_back(
            {name,
             {{LegLeft, false, false, {{0, {legAngle, 0, 0}}, {h, {-legAngle, 0, 0}}, {period, {legAngle, 0, 0}}}},
              {LegRight, false, false, {{0, {-legAngle, 0, 0}}, {h, {legAngle, 0, 0}}, {period, {-legAngle, 0, 0}}}},
              {Arm, false, false, {{0, {-legAngle * 0.6f, 0, 0}}, {h, {legAngle * 0.6f, 0, 0}}, {period, {-legAngle * 0.6f, 0, 0}}}},
              {Hips, true, false,
               {{0, {0, 0.8f, 0}}, {q, {0, 0.8f + bob, 0}}, {h, {0, 0.8f, 0}}, {h + q, {0, 0.8f + bob, 0}}, {period, {0, 0.8f, 0}}}}},
             {{q, "animationEventStep"}, {h + q, "animationEventStep"}}});
    };
    gait("walk", 1.0f, 30, 0.03f);
    gait("run", 0.6f, 50, 0.06f);
    // The swing: the arm goes up and back, then down and across; the body turns with it in two
    // held steps; the hit lands at 0.3 s.
    f.clips.push_back({"swing",
                       {{Arm, false, false, {{0, {0, 0, 0}}, {0.15f, {-150, 0, 0}}, {0.35f, {-60, 0, -30}}, {0.6f, {0, 0, 0}}}},
                        {Body, false, true, {{0, {0, 0, 0}}, {0.15f, {0, -20, 0}}, {0.35f, {0, 25, 0}}, {0.6f, {0, 0, 0}}}}},
                       {{0.3f, "animationEventAttack"}}});
    return f;
}

// --- the characters ---
//
// The boy and the three enemy kinds share one joint layout (the same names, placed to fit each
// body), so every clip below is written once for all of them and the enemies' state machine can
// pose one kind with another's clips. Angles follow glTF's axes as the figure sees them: about x,
// negative raises an arm or leg forwards and positive leans the body forwards or bends a knee;
// about y, positive turns towards the figure's left (+x); about z, negative lifts the right arm
// (at -x) out to the side and positive the left one.
enum HumanJoint { Hips, Chest, Head, ArmR, ForearmR, HandR, ArmL, ForearmL, ThighL, ShinL, ThighR, ShinR, kHumanJoints };

// Where the joints sit at rest: hips height, then each joint's offset from its parent. Arms and
// legs are mirrored from the right-hand numbers (x towards -x).
struct Build {
    float hips;                 // hips above the ground
    float chest;                // chest above the hips
    float neck;                 // head joint above the chest
    float shoulderX, shoulderY; // right shoulder from the chest (x positive: mirrored to -x)
    float upperArm, forearm;    // elbow below the shoulder, wrist below the elbow
    float hipX, thigh;          // right hip from the hips (x positive: mirrored), knee below it
};

std::vector<Joint> humanJoints(const Build& b) {
    return {{"hips", -1, {0, b.hips, 0}},
            {"chest", Hips, {0, b.chest, 0}},
            {"head", Chest, {0, b.neck, 0}},
            {"armR", Chest, {-b.shoulderX, b.shoulderY, 0}},
            {"forearmR", ArmR, {0, -b.upperArm, 0}},
            {"handR", ForearmR, {0, -b.forearm, 0}},
            {"armL", Chest, {b.shoulderX, b.shoulderY, 0}},
            {"forearmL", ArmL, {0, -b.upperArm, 0}},
            {"thighL", Hips, {b.hipX, -0.03f, 0}},
            {"shinL", ThighL, {0, -b.thigh, 0}},
            {"thighR", Hips, {-b.hipX, -0.03f, 0}},
            {"shinR", ThighR, {0, -b.thigh, 0}}};
}

// A figure's boxes are added through this: one call per part, the left/right pair in one.
struct Painter {
    Figure& f;
    void box(Vec3 center, Vec3 size, const unsigned char* color, int joint) {
        f.boxes.push_back(Box{center, size, {color[0], color[1], color[2], color[3]}, joint});
    }
    // A part and its mirror image: `center.x` on the figure's left (+x), the mirror on -x.
    void pair(Vec3 center, Vec3 size, const unsigned char* color, int left, int right) {
        box(center, size, color, left);
        box({-center.x, center.y, center.z}, size, color, right);
    }
};

// How a clip keys one joint: rotation keys or (for the hips) position keys.
Track turn(int joint, std::vector<Key> keys, bool step = false) { return Track{joint, false, step, std::move(keys)}; }
Track move(int joint, std::vector<Key> keys) { return Track{joint, true, false, std::move(keys)}; }

// The pose every clip starts from and returns to: arms hanging a little out, the body leaning by
// `lean` degrees (the grunt stoops), the forearms bent by `elbows`.
struct Stance {
    float lean = 0;
    float elbows = 20;
    float armsOut = 8;
};

// Walk and run cycles: the left foot lands at a quarter of the period, the right at three
// quarters (where the step events are); the arms swing against the legs and the body bobs.
Clip gait(const std::string& name, const Build& b, const Stance& s, float period, float legSwing, float kneeBend,
          float armSwing, float bob, float lean, bool steps) {
    Clip clip{name, {}, {}};
    constexpr int kKeys = 8;
    std::vector<Key> thighL, thighR, shinL, shinR, armL, armR, hips, chest, forearms;
    for (int k = 0; k <= kKeys; ++k) {
        const float t = period * static_cast<float>(k) / kKeys;
        const float phase = 2.0f * static_cast<float>(M_PI) * static_cast<float>(k) / kKeys;
        const float swing = std::sin(phase), passing = std::cos(phase);
        auto knee = [&](float c) { return kneeBend * (0.5f + 0.5f * c) * (0.5f + 0.5f * c); };
        thighL.push_back({t, {-legSwing * swing, 0, 0}});
        thighR.push_back({t, {legSwing * swing, 0, 0}});
        shinL.push_back({t, {knee(passing), 0, 0}});
        shinR.push_back({t, {knee(-passing), 0, 0}});
        armR.push_back({t, {-armSwing * swing, 0, -s.armsOut}});
        armL.push_back({t, {armSwing * swing, 0, s.armsOut}});
        hips.push_back({t, {0, b.hips + bob * (std::fabs(passing) - 0.5f), 0}});
        chest.push_back({t, {s.lean + lean, -6 * swing, 0}});
    }
    clip.tracks = {turn(ThighL, thighL), turn(ThighR, thighR), turn(ShinL, shinL), turn(ShinR, shinR), turn(ArmL, armL),
                   turn(ArmR, armR),     move(Hips, hips),     turn(Chest, chest),
                   turn(ForearmR, {{0, {-s.elbows - lean, 0, 0}}, {period, {-s.elbows - lean, 0, 0}}}),
                   turn(ForearmL, {{0, {-s.elbows - lean, 0, 0}}, {period, {-s.elbows - lean, 0, 0}}})};
    if (steps) clip.events = {{period / 4, "animationEventStep"}, {period * 3 / 4, "animationEventStep"}};
    return clip;
}

// Standing: a slow breath (the body rises and the arms drift out).
Clip idle(const Build& b, const Stance& s, float length) {
    const float h = length / 2;
    return {"idle",
            {move(Hips, {{0, {0, b.hips, 0}}, {h, {0, b.hips - 0.015f, 0}}, {length, {0, b.hips, 0}}}),
             turn(Chest, {{0, {s.lean, 0, 0}}, {h, {s.lean + 3, 0, 0}}, {length, {s.lean, 0, 0}}}),
             turn(Head, {{0, {0, 0, 0}}, {h, {-4, 0, 0}}, {length, {0, 0, 0}}}),
             turn(ArmR, {{0, {-6, 0, -s.armsOut}}, {h, {-9, 0, -s.armsOut - 4}}, {length, {-6, 0, -s.armsOut}}}),
             turn(ArmL, {{0, {-6, 0, s.armsOut}}, {h, {-9, 0, s.armsOut + 4}}, {length, {-6, 0, s.armsOut}}}),
             turn(ForearmR, {{0, {-s.elbows, 0, 0}}, {length, {-s.elbows, 0, 0}}}),
             turn(ForearmL, {{0, {-s.elbows, 0, 0}}, {length, {-s.elbows, 0, 0}}})},
            {}};
}

// Thrown back by a blow: the body and head snap back, the arms fly out, then it recovers.
Clip reel(const std::string& name, const Build& b, const Stance& s, float length, float strength) {
    const float peak = length * 0.25f;
    return {name,
            {move(Hips, {{0, {0, b.hips, 0}}, {peak, {0, b.hips - 0.06f * strength, -0.08f * strength}}, {length, {0, b.hips, 0}}}),
             turn(Chest, {{0, {s.lean, 0, 0}}, {peak, {s.lean - 25 * strength, 8, 0}}, {length, {s.lean, 0, 0}}}),
             turn(Head, {{0, {0, 0, 0}}, {peak, {-20 * strength, 0, 0}}, {length, {0, 0, 0}}}),
             turn(ArmR, {{0, {-6, 0, -s.armsOut}}, {peak, {-30, 0, -45 * strength}}, {length, {-6, 0, -s.armsOut}}}),
             turn(ArmL, {{0, {-6, 0, s.armsOut}}, {peak, {-30, 0, 45 * strength}}, {length, {-6, 0, s.armsOut}}}),
             turn(ThighL, {{0, {0, 0, 0}}, {peak, {-25 * strength, 0, 0}}, {length, {0, 0, 0}}}),
             turn(ShinL, {{0, {0, 0, 0}}, {peak, {20 * strength, 0, 0}}, {length, {0, 0, 0}}}),
             turn(ThighR, {{0, {0, 0, 0}}, {peak, {15 * strength, 0, 0}}, {length, {0, 0, 0}}})},
            {}};
}

// Falling down: the knees give, then the body drops on its back (`forwards`: on its face) and
// lies still. `event` is called `eventAt` seconds in (empty: none).
Clip death(const Build& b, const Stance& s, float length, bool forwards, const std::string& event, float eventAt) {
    const float give = length * 0.25f, down = length * 0.7f, side = forwards ? 1.0f : -1.0f;
    Clip clip{"death",
              {move(Hips, {{0, {0, b.hips, 0}}, {give, {0, b.hips * 0.75f, 0}}, {down, {0, 0.16f, 0.3f * side}}, {length, {0, 0.16f, 0.3f * side}}}),
               turn(Hips, {{0, {0, 0, 0}}, {give, {8 * side, 0, 0}}, {down, {85 * side, 0, 0}}, {length, {85 * side, 0, 0}}}),
               turn(Chest, {{0, {s.lean, 0, 0}}, {give, {s.lean + 10, 0, 0}}, {down, {0, 0, 0}}, {length, {0, 0, 0}}}),
               turn(Head, {{0, {0, 0, 0}}, {down, {-15 * side, 20, 0}}, {length, {-15 * side, 20, 0}}}),
               turn(ThighL, {{0, {0, 0, 0}}, {give, {-40, 0, 0}}, {down, {-5 * side, 0, 5}}, {length, {-5 * side, 0, 5}}}),
               turn(ThighR, {{0, {0, 0, 0}}, {give, {-35, 0, 0}}, {down, {-5 * side, 0, -8}}, {length, {-5 * side, 0, -8}}}),
               turn(ShinL, {{0, {0, 0, 0}}, {give, {70, 0, 0}}, {down, {10, 0, 0}}, {length, {10, 0, 0}}}),
               turn(ShinR, {{0, {0, 0, 0}}, {give, {60, 0, 0}}, {down, {5, 0, 0}}, {length, {5, 0, 0}}}),
               turn(ArmR, {{0, {-6, 0, -s.armsOut}}, {give, {-40, 0, -30}}, {down, {-20 * side, 0, -70}}, {length, {-20 * side, 0, -70}}}),
               turn(ArmL, {{0, {-6, 0, s.armsOut}}, {give, {-40, 0, 30}}, {down, {-20 * side, 0, 75}}, {length, {-20 * side, 0, 75}}})},
              {}};
    if (!event.empty()) clip.events.push_back({eventAt, event});
    return clip;
}

// --- the boy ---

// The boy: about 2 tall with a big head, in a blue tunic and brown boots, a shield on his left
// forearm. His sword is not part of him: the weapon the game gives him is held in his right
// hand ("handR", the fist; a blade along +z of that joint points ahead while his arm hangs).
// His clips are as long as the states of content/assets/animators/boy.json have always been, and
// hit where they always hit: swing1 and swing2 0.5 s with the hit at 0.2, swing3 0.8 s with the
// hit at 0.4; idle 1.2, walk 0.8 and run 0.5 (steps where the feet land), hurt 0.4 (the
// knock-back), death 1.0, shield 0.6.
Figure boyFigure() {
    Figure f;
    f.file = "boy.glb";
    const Build b{0.8f, 0.15f, 0.42f, 0.3f, 0.33f, 0.22f, 0.22f, 0.13f, 0.37f};
    f.joints = humanJoints(b);
    const unsigned char skin[4] = {245, 205, 165, 255}, tunic[4] = {45, 95, 190, 255}, tunicDark[4] = {30, 65, 140, 255},
                        belt[4] = {95, 60, 30, 255}, gold[4] = {235, 190, 60, 255}, hair[4] = {205, 105, 35, 255},
                        eyes[4] = {30, 30, 45, 255}, trousers[4] = {225, 215, 185, 255}, boots[4] = {110, 65, 30, 255},
                        shield[4] = {185, 40, 40, 255}, rim[4] = {205, 205, 215, 255};
    Painter p{f};
    p.box({0, 1.12f, 0}, {0.5f, 0.38f, 0.32f}, tunic, Chest);
    p.box({0, 1.33f, 0}, {0.2f, 0.06f, 0.18f}, skin, Chest);
    p.box({0, 0.9f, 0}, {0.52f, 0.08f, 0.34f}, belt, Hips);
    p.box({0, 0.9f, 0.175f}, {0.09f, 0.07f, 0.02f}, gold, Hips);
    p.box({0, 0.79f, 0}, {0.5f, 0.14f, 0.34f}, tunicDark, Hips);
    p.box({0, 1.62f, 0.02f}, {0.56f, 0.5f, 0.5f}, skin, Head);
    p.box({0, 1.9f, -0.01f}, {0.62f, 0.1f, 0.56f}, hair, Head);
    p.box({0, 1.67f, -0.25f}, {0.62f, 0.42f, 0.1f}, hair, Head);
    p.box({0, 1.82f, 0.26f}, {0.56f, 0.1f, 0.06f}, hair, Head);
    p.pair({0.3f, 1.72f, -0.04f}, {0.06f, 0.3f, 0.44f}, hair, Head, Head);
    p.pair({0.12f, 1.63f, 0.275f}, {0.08f, 0.11f, 0.02f}, eyes, Head, Head);
    p.pair({0.3f, 1.17f, 0}, {0.15f, 0.24f, 0.15f}, tunic, ArmL, ArmR);
    p.pair({0.3f, 0.96f, 0}, {0.13f, 0.22f, 0.13f}, skin, ForearmL, ForearmR);
    p.box({0.3f, 0.83f, 0}, {0.14f, 0.12f, 0.14f}, skin, ForearmL);
    p.box({-0.3f, 0.83f, 0}, {0.15f, 0.13f, 0.15f}, skin, HandR);
    // The shield, on the outside of the left forearm: a red board with a steel rim and boss.
    p.box({0.4f, 0.97f, 0}, {0.04f, 0.44f, 0.38f}, rim, ForearmL);
    p.box({0.42f, 0.97f, 0}, {0.02f, 0.38f, 0.32f}, shield, ForearmL);
    p.box({0.44f, 0.97f, 0}, {0.03f, 0.1f, 0.1f}, gold, ForearmL);
    p.pair({0.13f, 0.6f, 0}, {0.17f, 0.32f, 0.18f}, trousers, ThighL, ThighR);
    p.pair({0.13f, 0.2f, 0.03f}, {0.2f, 0.4f, 0.26f}, boots, ShinL, ShinR);
    p.pair({0.13f, 0.38f, 0.03f}, {0.22f, 0.06f, 0.28f}, belt, ShinL, ShinR);

    const Stance s{0, 25, 8};
    f.clips.push_back(idle(b, s, 1.2f));
    f.clips.push_back(gait("walk", b, s, 0.8f, 28, 45, 22, 0.04f, 4, true));
    f.clips.push_back(gait("run", b, s, 0.5f, 45, 75, 40, 0.07f, 14, true));
    // The swings hold the blade out along the arm (the wrist turned up 90 degrees).
    const Vec3 ready{-6, 0, -s.armsOut}, hang{-s.elbows, 0, 0};
    // swing1: a slash from his right to his left.
    f.clips.push_back({"swing1",
                       {turn(Chest, {{0, {0, 0, 0}}, {0.1f, {5, -35, 0}}, {0.22f, {8, 35, 0}}, {0.32f, {5, 30, 0}}, {0.5f, {0, 0, 0}}}),
                        turn(ArmR, {{0, ready}, {0.1f, {-90, -55, 0}}, {0.22f, {-90, 45, 0}}, {0.32f, {-80, 65, 0}}, {0.5f, ready}}),
                        turn(ForearmR, {{0, hang}, {0.1f, {0, 0, 0}}, {0.32f, {0, 0, 0}}, {0.5f, hang}}),
                        turn(HandR, {{0, {0, 0, 0}}, {0.1f, {90, 0, 0}}, {0.32f, {90, 0, 0}}, {0.5f, {0, 0, 0}}}),
                        turn(ThighL, {{0, {0, 0, 0}}, {0.15f, {-25, 0, 0}}, {0.35f, {-25, 0, 0}}, {0.5f, {0, 0, 0}}}),
                        turn(ShinL, {{0, {0, 0, 0}}, {0.15f, {20, 0, 0}}, {0.35f, {20, 0, 0}}, {0.5f, {0, 0, 0}}}),
                        turn(ThighR, {{0, {0, 0, 0}}, {0.15f, {15, 0, 0}}, {0.35f, {15, 0, 0}}, {0.5f, {0, 0, 0}}}),
                        move(Hips, {{0, {0, b.hips, 0}}, {0.15f, {0, b.hips - 0.05f, 0.04f}}, {0.35f, {0, b.hips - 0.05f, 0.04f}}, {0.5f, {0, b.hips, 0}}})},
                       {{0.2f, "animationEventAttack"}}});
    // swing2: back from his left to his right (it starts where the first ends).
    f.clips.push_back({"swing2",
                       {turn(Chest, {{0, {5, 30, 0}}, {0.08f, {5, 38, 0}}, {0.22f, {8, -35, 0}}, {0.32f, {5, -30, 0}}, {0.5f, {0, 0, 0}}}),
                        turn(ArmR, {{0, {-80, 65, 0}}, {0.08f, {-90, 70, 0}}, {0.22f, {-90, -50, 0}}, {0.32f, {-80, -70, 0}}, {0.5f, ready}}),
                        turn(ForearmR, {{0, {0, 0, 0}}, {0.32f, {0, 0, 0}}, {0.5f, hang}}),
                        turn(HandR, {{0, {90, 0, 0}}, {0.32f, {90, 0, 0}}, {0.5f, {0, 0, 0}}}),
                        turn(ThighR, {{0, {0, 0, 0}}, {0.15f, {-25, 0, 0}}, {0.35f, {-25, 0, 0}}, {0.5f, {0, 0, 0}}}),
                        turn(ShinR, {{0, {0, 0, 0}}, {0.15f, {20, 0, 0}}, {0.35f, {20, 0, 0}}, {0.5f, {0, 0, 0}}}),
                        turn(ThighL, {{0, {0, 0, 0}}, {0.15f, {15, 0, 0}}, {0.35f, {15, 0, 0}}, {0.5f, {0, 0, 0}}}),
                        move(Hips, {{0, {0, b.hips - 0.05f, 0.04f}}, {0.35f, {0, b.hips - 0.05f, 0.04f}}, {0.5f, {0, b.hips, 0}}})},
                       {{0.2f, "animationEventAttack"}}});
    // swing3: a leap with the sword raised over his head, brought down hard as he lands at 0.4.
    f.clips.push_back({"swing3",
                       {move(Hips, {{0, {0, b.hips, 0}}, {0.1f, {0, b.hips - 0.1f, 0}}, {0.28f, {0, b.hips + 0.25f, 0.1f}},
                                    {0.42f, {0, b.hips - 0.15f, 0.2f}}, {0.6f, {0, b.hips - 0.12f, 0.2f}}, {0.8f, {0, b.hips, 0}}}),
                        turn(Chest, {{0, {0, 0, 0}}, {0.28f, {-15, 0, 0}}, {0.42f, {30, 0, 0}}, {0.6f, {25, 0, 0}}, {0.8f, {0, 0, 0}}}),
                        turn(ArmR, {{0, ready}, {0.28f, {-170, 0, -10}}, {0.42f, {-55, 0, -5}}, {0.6f, {-50, 0, -5}}, {0.8f, ready}}),
                        turn(ForearmR, {{0, hang}, {0.2f, {0, 0, 0}}, {0.6f, {0, 0, 0}}, {0.8f, hang}}),
                        turn(HandR, {{0, {0, 0, 0}}, {0.2f, {90, 0, 0}}, {0.6f, {90, 0, 0}}, {0.8f, {0, 0, 0}}}),
                        turn(ArmL, {{0, {-6, 0, s.armsOut}}, {0.28f, {-20, 0, 50}}, {0.42f, {-10, 0, 35}}, {0.8f, {-6, 0, s.armsOut}}}),
                        turn(ThighL, {{0, {0, 0, 0}}, {0.28f, {-50, 0, 0}}, {0.42f, {-45, 0, 0}}, {0.6f, {-45, 0, 0}}, {0.8f, {0, 0, 0}}}),
                        turn(ShinL, {{0, {0, 0, 0}}, {0.28f, {60, 0, 0}}, {0.42f, {45, 0, 0}}, {0.6f, {45, 0, 0}}, {0.8f, {0, 0, 0}}}),
                        turn(ThighR, {{0, {0, 0, 0}}, {0.28f, {10, 0, 0}}, {0.42f, {25, 0, 0}}, {0.6f, {25, 0, 0}}, {0.8f, {0, 0, 0}}}),
                        turn(ShinR, {{0, {0, 0, 0}}, {0.28f, {70, 0, 0}}, {0.42f, {30, 0, 0}}, {0.6f, {30, 0, 0}}, {0.8f, {0, 0, 0}}})},
                       {{0.4f, "animationEventAttack"}}});
    // shield: the left arm brings the shield across in front of him and holds it there.
    f.clips.push_back({"shield",
                       {turn(ArmL, {{0, {-6, 0, s.armsOut}}, {0.1f, {-75, 0, 10}}, {0.5f, {-75, 0, 10}}, {0.6f, {-6, 0, s.armsOut}}}),
                        turn(ForearmL, {{0, hang}, {0.1f, {0, 0, -75}}, {0.5f, {0, 0, -75}}, {0.6f, hang}}),
                        turn(ArmR, {{0, ready}, {0.1f, {10, 0, -20}}, {0.5f, {10, 0, -20}}, {0.6f, ready}}),
                        turn(Chest, {{0, {0, 0, 0}}, {0.1f, {10, -10, 0}}, {0.5f, {10, -10, 0}}, {0.6f, {0, 0, 0}}}),
                        move(Hips, {{0, {0, b.hips, 0}}, {0.1f, {0, b.hips - 0.06f, 0}}, {0.5f, {0, b.hips - 0.06f, 0}}, {0.6f, {0, b.hips, 0}}}),
                        turn(ThighL, {{0, {0, 0, 0}}, {0.1f, {-20, 0, 0}}, {0.5f, {-20, 0, 0}}, {0.6f, {0, 0, 0}}}),
                        turn(ShinL, {{0, {0, 0, 0}}, {0.1f, {25, 0, 0}}, {0.5f, {25, 0, 0}}, {0.6f, {0, 0, 0}}})},
                       {}});
    f.clips.push_back(reel("hurt", b, s, 0.4f, 1));
    f.clips.push_back(death(b, s, 1.0f, false, "", 0));
    return f;
}

// --- the enemies ---

// What sets one kind's clips apart from another's.
struct Fighting {
    Stance stance;
    float walkSwing;   // leg swing of the walk, degrees
    float walkBob;
    bool twoHanded;    // the attack swings both arms (the brute's club)
    bool ranged;       // the attack is a shot, and there is no melee swing
};

// The enemies' clips, as long as the states of content/assets/animators/enemy.json: idle 1.0,
// walk 0.7, attack 0.7 (the blow lands at 0.35: animationEventAttack), shoot 0.5 (the bolt
// leaves at 0.3: animationEventHit) and recover 0.4 after it, stagger 0.4 (a big blow), hurt
// 0.3, surprised 0.6, death 0.8 (animationEventDead at 0.75, which removes the body).
void enemyClips(Figure& f, const Build& b, const Fighting& k) {
    const Stance& s = k.stance;
    f.clips.push_back(idle(b, s, 1.0f));
    f.clips.push_back(gait("walk", b, s, 0.7f, k.walkSwing, 40, k.walkSwing * 0.8f, k.walkBob, 6, false));
    const Vec3 restR{-6, 0, -s.armsOut}, restL{-6, 0, s.armsOut}, bent{-s.elbows, 0, 0};
    if (k.ranged) {
        // The staff comes up level, kicks back as the bolt leaves, and is lowered in recover.
        const Vec3 aim{-85, 10, 0}, kick{-105, 10, 0};
        f.clips.push_back({"shoot",
                           {turn(ArmR, {{0, restR}, {0.2f, aim}, {0.3f, kick}, {0.5f, aim}}),
                            turn(ArmL, {{0, restL}, {0.2f, {-70, -35, 0}}, {0.3f, {-85, -35, 0}}, {0.5f, {-70, -35, 0}}}),
                            turn(ForearmR, {{0, bent}, {0.2f, {0, 0, 0}}, {0.5f, {0, 0, 0}}}),
                            turn(HandR, {{0, {0, 0, 0}}, {0.2f, {85, 0, 0}}, {0.3f, {100, 0, 0}}, {0.5f, {85, 0, 0}}}),
                            turn(Chest, {{0, {s.lean, 0, 0}}, {0.2f, {s.lean + 5, 0, 0}}, {0.3f, {s.lean - 12, 0, 0}}, {0.5f, {s.lean, 0, 0}}})},
                           {{0.3f, "animationEventHit"}}});
        f.clips.push_back({"recover",
                           {turn(ArmR, {{0, aim}, {0.4f, restR}}),
                            turn(ArmL, {{0, {-70, -35, 0}}, {0.4f, restL}}),
                            turn(ForearmR, {{0, {0, 0, 0}}, {0.4f, bent}}),
                            turn(HandR, {{0, {85, 0, 0}}, {0.4f, {0, 0, 0}}}),
                            turn(Chest, {{0, {s.lean, 0, 0}}, {0.4f, {s.lean, 0, 0}}})},
                           {}});
    } else {
        // The weapon goes up over the head, comes down at 0.35 and is held a moment.
        const Vec3 raised{-165, 0, -15}, struck{-45, 0, -5};
        Clip attack{"attack",
                    {turn(ArmR, {{0, restR}, {0.25f, raised}, {0.35f, struck}, {0.5f, struck}, {0.7f, restR}}),
                     turn(ForearmR, {{0, bent}, {0.25f, {-30, 0, 0}}, {0.35f, {0, 0, 0}}, {0.5f, {0, 0, 0}}, {0.7f, bent}}),
                     turn(HandR, {{0, {0, 0, 0}}, {0.25f, {60, 0, 0}}, {0.35f, {90, 0, 0}}, {0.5f, {90, 0, 0}}, {0.7f, {0, 0, 0}}}),
                     turn(Chest, {{0, {s.lean, 0, 0}}, {0.25f, {s.lean - 15, 15, 0}}, {0.35f, {s.lean + 25, -10, 0}}, {0.5f, {s.lean + 25, -10, 0}},
                                  {0.7f, {s.lean, 0, 0}}}),
                     move(Hips, {{0, {0, b.hips, 0}}, {0.25f, {0, b.hips + 0.03f, 0}}, {0.35f, {0, b.hips - 0.08f, 0.06f}},
                                 {0.5f, {0, b.hips - 0.08f, 0.06f}}, {0.7f, {0, b.hips, 0}}}),
                     turn(ThighL, {{0, {0, 0, 0}}, {0.35f, {-30, 0, 0}}, {0.5f, {-30, 0, 0}}, {0.7f, {0, 0, 0}}}),
                     turn(ShinL, {{0, {0, 0, 0}}, {0.35f, {25, 0, 0}}, {0.5f, {25, 0, 0}}, {0.7f, {0, 0, 0}}})},
                    {{0.35f, "animationEventAttack"}}};
        if (k.twoHanded) {
            attack.tracks.push_back(turn(ArmL, {{0, restL}, {0.25f, {-165, 0, 15}}, {0.35f, {-45, 0, 5}}, {0.5f, {-45, 0, 5}}, {0.7f, restL}}));
        } else {
            attack.tracks.push_back(turn(ArmL, {{0, restL}, {0.25f, {-20, 0, 40}}, {0.35f, {10, 0, 20}}, {0.7f, restL}}));
        }
        f.clips.push_back(attack);
    }
    f.clips.push_back(reel("stagger", b, s, 0.4f, 1.3f));
    f.clips.push_back(reel("hurt", b, s, 0.3f, 0.6f));
    // Surprised: a hop with the arms up.
    f.clips.push_back({"surprised",
                       {move(Hips, {{0, {0, b.hips, 0}}, {0.1f, {0, b.hips - 0.08f, 0}}, {0.22f, {0, b.hips + 0.18f, 0}},
                                    {0.36f, {0, b.hips, 0}}, {0.6f, {0, b.hips, 0}}}),
                        turn(ArmR, {{0, restR}, {0.22f, {-30, 0, -70}}, {0.45f, {-20, 0, -40}}, {0.6f, restR}}),
                        turn(ArmL, {{0, restL}, {0.22f, {-30, 0, 70}}, {0.45f, {-20, 0, 40}}, {0.6f, restL}}),
                        turn(Head, {{0, {0, 0, 0}}, {0.22f, {-15, 0, 0}}, {0.6f, {0, 0, 0}}}),
                        turn(Chest, {{0, {s.lean, 0, 0}}, {0.22f, {s.lean - 10, 0, 0}}, {0.6f, {s.lean, 0, 0}}})},
                       {}});
    f.clips.push_back(death(b, s, 0.8f, true, "animationEventDead", 0.75f));
}

// The grunt: small (about 1.6), stooped and red, horned, with a cleaver. Quick little steps.
Figure gruntFigure() {
    Figure f;
    f.file = "grunt.glb";
    const Build b{0.6f, 0.12f, 0.4f, 0.32f, 0.3f, 0.2f, 0.2f, 0.14f, 0.3f};
    f.joints = humanJoints(b);
    const unsigned char skin[4] = {205, 70, 50, 255}, dark[4] = {80, 35, 30, 255}, cloth[4] = {120, 85, 45, 255},
                        bone[4] = {235, 225, 195, 255}, eyes[4] = {255, 225, 60, 255}, steel[4] = {190, 195, 205, 255};
    Painter p{f};
    p.box({0, 0.9f, 0.02f}, {0.56f, 0.4f, 0.42f}, skin, Chest);
    p.box({0, 0.6f, 0}, {0.5f, 0.2f, 0.38f}, cloth, Hips);
    p.box({0, 1.3f, 0.06f}, {0.5f, 0.4f, 0.45f}, skin, Head);
    p.pair({0.18f, 1.56f, 0.04f}, {0.08f, 0.2f, 0.08f}, bone, Head, Head);
    p.pair({0.11f, 1.34f, 0.29f}, {0.1f, 0.06f, 0.02f}, eyes, Head, Head);
    p.box({0, 1.17f, 0.29f}, {0.3f, 0.05f, 0.02f}, bone, Head);
    p.pair({0.32f, 0.9f, 0}, {0.15f, 0.24f, 0.15f}, skin, ArmL, ArmR);
    p.pair({0.32f, 0.72f, 0}, {0.15f, 0.2f, 0.15f}, skin, ForearmL, ForearmR);
    p.box({0.32f, 0.6f, 0}, {0.16f, 0.12f, 0.16f}, dark, ForearmL);
    p.box({-0.32f, 0.6f, 0}, {0.16f, 0.12f, 0.16f}, dark, HandR);
    p.box({-0.32f, 0.62f, 0.38f}, {0.04f, 0.2f, 0.5f}, steel, HandR);  // the cleaver, ahead of the fist
    p.pair({0.14f, 0.44f, 0}, {0.17f, 0.26f, 0.18f}, dark, ThighL, ThighR);
    p.pair({0.14f, 0.15f, 0.04f}, {0.18f, 0.3f, 0.26f}, skin, ShinL, ShinR);
    enemyClips(f, b, {{18, 30, 8}, 35, 0.05f, false, false});
    return f;
}

// The brute: big (about 2.3) and broad, grey armour with a yellow visor, a club in its right
// hand that it swings with both.
Figure bruteFigure() {
    Figure f;
    f.file = "brute.glb";
    const Build b{1.0f, 0.2f, 0.72f, 0.62f, 0.6f, 0.4f, 0.38f, 0.25f, 0.5f};
    f.joints = humanJoints(b);
    const unsigned char armour[4] = {95, 105, 120, 255}, plate[4] = {70, 78, 92, 255}, visor[4] = {245, 190, 50, 255},
                        skin[4] = {150, 115, 90, 255}, dark[4] = {55, 55, 60, 255}, wood[4] = {105, 70, 40, 255};
    Painter p{f};
    p.box({0, 1.5f, 0}, {1.1f, 0.75f, 0.75f}, armour, Chest);
    p.box({0, 1.3f, 0.38f}, {0.8f, 0.3f, 0.04f}, plate, Chest);
    p.box({0, 2.1f, 0.1f}, {0.44f, 0.4f, 0.44f}, armour, Head);
    p.box({0, 2.1f, 0.32f}, {0.38f, 0.08f, 0.03f}, visor, Head);
    p.box({0, 1.02f, 0}, {0.9f, 0.32f, 0.62f}, dark, Hips);
    p.pair({0.62f, 1.88f, 0}, {0.44f, 0.2f, 0.52f}, plate, ArmL, ArmR);
    p.pair({0.62f, 1.6f, 0}, {0.28f, 0.4f, 0.28f}, skin, ArmL, ArmR);
    p.pair({0.62f, 1.21f, 0}, {0.32f, 0.38f, 0.32f}, armour, ForearmL, ForearmR);
    p.box({0.62f, 0.98f, 0}, {0.26f, 0.2f, 0.26f}, skin, ForearmL);
    p.box({-0.62f, 0.98f, 0}, {0.26f, 0.2f, 0.26f}, skin, HandR);
    p.box({-0.62f, 1.0f, 0.4f}, {0.1f, 0.1f, 0.6f}, wood, HandR);   // the club's handle
    p.box({-0.62f, 1.0f, 0.85f}, {0.32f, 0.32f, 0.45f}, wood, HandR); // and its head
    p.pair({0.25f, 0.72f, 0}, {0.34f, 0.46f, 0.38f}, dark, ThighL, ThighR);
    p.pair({0.25f, 0.23f, 0.04f}, {0.38f, 0.46f, 0.46f}, armour, ShinL, ShinR);
    enemyClips(f, b, {{8, 15, 18}, 22, 0.06f, true, false});
    return f;
}

// The shooter: tall and thin (about 2), a purple robe and hood with a dark face and cyan eyes,
// a staff tipped with a crystal that it levels to shoot.
Figure shooterFigure() {
    Figure f;
    f.file = "shooter.glb";
    const Build b{0.85f, 0.2f, 0.5f, 0.24f, 0.38f, 0.26f, 0.24f, 0.1f, 0.4f};
    f.joints = humanJoints(b);
    const unsigned char robe[4] = {125, 60, 175, 255}, robeDark[4] = {70, 35, 100, 255}, face[4] = {25, 20, 30, 255},
                        glow[4] = {80, 230, 255, 255}, staff[4] = {185, 185, 200, 255};
    Painter p{f};
    p.box({0, 1.25f, 0}, {0.44f, 0.46f, 0.3f}, robe, Chest);
    p.box({0, 0.62f, 0}, {0.5f, 0.6f, 0.4f}, robeDark, Hips);
    p.box({0, 1.74f, 0}, {0.42f, 0.44f, 0.42f}, robe, Head);
    p.box({0, 1.99f, -0.05f}, {0.2f, 0.1f, 0.22f}, robe, Head);
    p.box({0, 1.7f, 0.2f}, {0.3f, 0.28f, 0.04f}, face, Head);
    p.pair({0.07f, 1.72f, 0.225f}, {0.06f, 0.04f, 0.02f}, glow, Head, Head);
    p.pair({0.25f, 1.3f, 0}, {0.11f, 0.26f, 0.11f}, robe, ArmL, ArmR);
    p.pair({0.25f, 1.05f, 0}, {0.12f, 0.24f, 0.12f}, robeDark, ForearmL, ForearmR);
    p.box({0.25f, 0.92f, 0}, {0.1f, 0.1f, 0.1f}, face, ForearmL);
    p.box({-0.25f, 0.92f, 0}, {0.1f, 0.1f, 0.1f}, face, HandR);
    p.box({-0.25f, 0.93f, 0.3f}, {0.06f, 0.06f, 0.95f}, staff, HandR);
    p.box({-0.25f, 0.93f, 0.82f}, {0.15f, 0.15f, 0.15f}, glow, HandR);
    p.pair({0.1f, 0.6f, 0}, {0.12f, 0.36f, 0.12f}, robeDark, ThighL, ThighR);
    p.pair({0.1f, 0.2f, 0.03f}, {0.14f, 0.4f, 0.2f}, face, ShinL, ShinR);
    enemyClips(f, b, {{4, 20, 6}, 20, 0.03f, false, true});
    return f;
}

const std::vector<Figure (*)()> kFigures = {&testFigure, &boyFigure, &gruntFigure, &bruteFigure, &shooterFigure};

// --- writing ---

// Rotation about x, then y, then z (degrees) as a quaternion (x, y, z, w).
std::vector<double> quaternion(const Vec3& degrees) {
    const double rx = degrees.x * M_PI / 360.0, ry = degrees.y * M_PI / 360.0, rz = degrees.z * M_PI / 360.0;
    const double cx = std::cos(rx), sx = std::sin(rx), cy = std::cos(ry), sy = std::sin(ry), cz = std::cos(rz), sz = std::sin(rz);
    // q = qz * qy * qx: x applied first.
    const double w = cz * cy * cx + sz * sy * sx;
    const double x = cz * cy * sx - sz * sy * cx;
    const double y = cz * sy * cx + sz * cy * sx;
    const double z = sz * cy * cx - cz * sy * sx;
    return {x, y, z, w};
}

class Writer {
public:
    // Appends raw bytes to the one buffer, in a view of its own; answers the view.
    int view(const void* data, size_t bytes, int target) {
        std::vector<unsigned char>& buffer = model_.buffers[0].data;
        while (buffer.size() % 4 != 0) buffer.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = buffer.size();
        v.byteLength = bytes;
        v.target = target;
        const auto* at = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), at, at + bytes);
        model_.bufferViews.push_back(v);
        return static_cast<int>(model_.bufferViews.size()) - 1;
    }

    template <typename T>
    int accessor(const std::vector<T>& values, int components, int type, int componentType, size_t count, bool normalized = false,
                 int target = 0, std::vector<double> min = {}, std::vector<double> max = {}) {
        tinygltf::Accessor a;
        a.bufferView = view(values.data(), values.size() * sizeof(T), target);
        a.componentType = componentType;
        a.type = type;
        a.count = count;
        a.normalized = normalized;
        a.minValues = std::move(min);
        a.maxValues = std::move(max);
        (void)components;
        model_.accessors.push_back(a);
        return static_cast<int>(model_.accessors.size()) - 1;
    }

    bool write(const Figure& f, const std::string& path) {
        model_ = tinygltf::Model{};
        model_.asset.version = "2.0";
        model_.asset.generator = "kestrel make_figures";
        model_.buffers.resize(1);

        // Geometry: 24 corners per box (flat faces), weighted wholly to the box's joint.
        std::vector<float> positions, normals;
        std::vector<unsigned char> colors, joints;
        std::vector<float> weights;
        std::vector<unsigned short> indices;
        std::vector<double> low{1e9, 1e9, 1e9}, high{-1e9, -1e9, -1e9};
        static const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const Box& b : f.boxes) {
            for (const auto& n : faces) {
                // Two axes across the face, chosen so the corners run counter-clockwise seen from outside.
                float u[3] = {n[1] != 0 ? 1.0f : 0.0f, n[0] != 0 ? 1.0f : 0.0f, 0};
                if (n[2] != 0) u[0] = 1, u[1] = 0;
                if (n[0] != 0) u[0] = 0, u[1] = 0, u[2] = 1;
                const float v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
                const auto base = static_cast<unsigned short>(positions.size() / 3);
                const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
                for (int c = 0; c < 4; ++c) {
                    const float p[3] = {b.center.x + 0.5f * b.size.x * (n[0] + su[c] * u[0] + sv[c] * v[0]),
                                        b.center.y + 0.5f * b.size.y * (n[1] + su[c] * u[1] + sv[c] * v[1]),
                                        b.center.z + 0.5f * b.size.z * (n[2] + su[c] * u[2] + sv[c] * v[2])};
                    for (int k = 0; k < 3; ++k) {
                        positions.push_back(p[k]);
                        normals.push_back(n[k]);
                        low[static_cast<size_t>(k)] = std::min(low[static_cast<size_t>(k)], static_cast<double>(p[k]));
                        high[static_cast<size_t>(k)] = std::max(high[static_cast<size_t>(k)], static_cast<double>(p[k]));
                    }
                    colors.insert(colors.end(), b.color, b.color + 4);
                    joints.insert(joints.end(), {static_cast<unsigned char>(b.joint), 0, 0, 0});
                    weights.insert(weights.end(), {1, 0, 0, 0});
                }
                // u x v = n, so (0, 1, 2) runs counter-clockwise seen from outside.
                indices.insert(indices.end(), {base, static_cast<unsigned short>(base + 1), static_cast<unsigned short>(base + 2), base,
                                               static_cast<unsigned short>(base + 2), static_cast<unsigned short>(base + 3)});
            }
        }
        const size_t vertices = positions.size() / 3;
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.attributes["POSITION"] = accessor(positions, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, vertices, false,
                                                    TINYGLTF_TARGET_ARRAY_BUFFER, low, high);
        primitive.attributes["NORMAL"] = accessor(normals, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, vertices, false,
                                                  TINYGLTF_TARGET_ARRAY_BUFFER);
        primitive.attributes["COLOR_0"] = accessor(colors, 4, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, vertices,
                                                   true, TINYGLTF_TARGET_ARRAY_BUFFER);
        primitive.attributes["JOINTS_0"] = accessor(joints, 4, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, vertices,
                                                    false, TINYGLTF_TARGET_ARRAY_BUFFER);
        primitive.attributes["WEIGHTS_0"] = accessor(weights, 4, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT, vertices, false,
                                                     TINYGLTF_TARGET_ARRAY_BUFFER);
        primitive.indices = accessor(indices, 1, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, indices.size(), false,
                                     TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        tinygltf::Mesh mesh;
        mesh.name = f.file;
        mesh.primitives.push_back(primitive);
        model_.meshes.push_back(mesh);

        // Nodes: 0 the mesh, then one per joint.
        tinygltf::Node meshNode;
        meshNode.name = "mesh";
        meshNode.mesh = 0;
        meshNode.skin = 0;
        model_.nodes.push_back(meshNode);
        std::vector<Vec3> global;
        tinygltf::Skin skin;
        std::vector<float> inverseBind;
        for (size_t j = 0; j < f.joints.size(); ++j) {
            const Joint& joint = f.joints[j];
            tinygltf::Node node;
            node.name = joint.name;
            node.translation = {joint.offset.x, joint.offset.y, joint.offset.z};
            model_.nodes.push_back(node);
            Vec3 at = joint.offset;
            if (joint.parent >= 0) {
                const Vec3& p = global[static_cast<size_t>(joint.parent)];
                at = {p.x + at.x, p.y + at.y, p.z + at.z};
                model_.nodes[static_cast<size_t>(joint.parent) + 1].children.push_back(static_cast<int>(j) + 1);
            }
            global.push_back(at);
            skin.joints.push_back(static_cast<int>(j) + 1);
            // Rest joints are only moved, never turned: the inverse bind moves back.
            const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -at.x, -at.y, -at.z, 1};
            inverseBind.insert(inverseBind.end(), m, m + 16);
        }
        skin.skeleton = 1;
        skin.inverseBindMatrices =
            accessor(inverseBind, 16, TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT, f.joints.size());
        model_.skins.push_back(skin);

        for (const Clip& clip : f.clips) {
            tinygltf::Animation animation;
            animation.name = clip.name;
            for (const Track& track : clip.tracks) {
                std::vector<float> times, values;
                for (const Key& key : track.keys) {
                    times.push_back(key.time);
                    if (track.position) {
                        values.insert(values.end(), {key.value.x, key.value.y, key.value.z});
                    } else {
                        for (double c : quaternion(key.value)) values.push_back(static_cast<float>(c));
                    }
                }
                tinygltf::AnimationSampler sampler;
                sampler.input = accessor(times, 1, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_FLOAT, times.size(), false, 0,
                                         {times.front()}, {times.back()});
                sampler.output = accessor(values, track.position ? 3 : 4, track.position ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC4,
                                          TINYGLTF_COMPONENT_TYPE_FLOAT, times.size());
                sampler.interpolation = track.step ? "STEP" : "LINEAR";
                animation.samplers.push_back(sampler);
                tinygltf::AnimationChannel channel;
                channel.sampler = static_cast<int>(animation.samplers.size()) - 1;
                channel.target_node = track.joint + 1;
                channel.target_path = track.position ? "translation" : "rotation";
                animation.channels.push_back(channel);
            }
            if (!clip.events.empty()) {
                tinygltf::Value::Array events;
                for (const Event& e : clip.events) {
                    tinygltf::Value::Object event;
                    event["time"] = tinygltf::Value(static_cast<double>(e.time));
                    event["operation"] = tinygltf::Value(e.operation);
                    events.push_back(tinygltf::Value(event));
                }
                tinygltf::Value::Object extras;
                extras["events"] = tinygltf::Value(events);
                animation.extras = tinygltf::Value(extras);
            }
            model_.animations.push_back(animation);
        }
        model_.buffers[0].data.resize((model_.buffers[0].data.size() + 3) / 4 * 4, 0);

        tinygltf::Scene scene;
        scene.nodes = {0, 1};
        model_.scenes.push_back(scene);
        model_.defaultScene = 0;

        tinygltf::TinyGLTF gltf;
        std::ostringstream out;
        if (!gltf.WriteGltfSceneToStream(&model_, out, false, true)) return false;
        std::ofstream file(path, std::ios::binary);
        const std::string bytes = out.str();
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(file);
    }

private:
    tinygltf::Model model_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "content/meshes";
    Writer writer;
    for (auto make : kFigures) {
        const Figure figure = make();
        const std::string path = folder + "/" + figure.file;
        if (!writer.write(figure, path)) {
            std::fprintf(stderr, "make_figures: can't write %s\n", path.c_str());
            return 1;
        }
        std::printf("make_figures: wrote %s\n", path.c_str());
    }
    return 0;
}
