#pragma once
// Writes Ogg Vorbis files of a given length for tests and benchmarks: a slow two-tone melody, so
// the file decodes like music rather than silence. Long tracks are made when a test needs them,
// not committed.
#include <filesystem>
#include <string>

namespace testing_support {

struct OggVorbisTrack {
    double seconds = 1;
    int channels = 1;
    int frequency = 22050;
    float quality = 0.0f;  // libvorbisenc's -0.1 .. 1
};

// Answers an empty string on success, else the reason.
std::string writeOggVorbis(const std::filesystem::path& file, const OggVorbisTrack& track);

}  // namespace testing_support
