#pragma once
// One key of an AnimationCurve. Tangents are slopes (value per second) on either side of the key;
// an infinite tangent holds the previous value until the next key (a step).
namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float timeValue, float valueValue, float inSlope = 0.0f, float outSlope = 0.0f)
        : time(timeValue), value(valueValue), inTangent(inSlope), outTangent(outSlope) {}

    constexpr bool operator==(const Keyframe&) const = default;
};

}  // namespace engine
